// Fills and times the address book:
//   orvo_bench_handbook --server TARGET [--os-auth] --owner EMPLOYEE --fill N [--seed S]
//   orvo_bench_handbook --server TARGET [--os-auth] --owner EMPLOYEE [--mode first-paint|full]
//                       [--grab FILE.png]
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. --fill gives the owner 20 groups of 10 categories and N
// entries spread over them (generated Chinese names, numbers following every
// owner's rows), in one transaction. Otherwise one line of figures:
//   first_paint_ms  from the start of main until the list has painted its
//                   first entries and the record count has arrived
//   since_exec_ms   the same moment counted from the start of the process
//   open_ms         of it, the screen loading its tree and list (FormCreate)
//   count           the record count the screen reported
//   (full mode, each until the paint that shows the result)
//   small_icons_ms, list_ms, details_ms, large_icons_ms   the view switches
//   search_ms       "姓名:" with the commonest surname, Enter, until painted
//   selected        entries the search selected
//   search_rows_ms  of the search, the statements that find those entries
//   pages_held      pages of rows the list holds at the end
//   peak_rss_mb     the process's peak resident memory, after all of it
#include "bench/benchconnection.h"
#include "bench/benchscreen.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/rowwindow.h"
#include "common/data/transaction.h"
#include "common/ui/messageseam.h"
#include "shared/handbook/tfrmhandbook.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace orvo;
using namespace orvo::handbook;
using orvo::bench::msSinceExec;
using orvo::bench::peakRssMb;

namespace {

// Started before the application object is built, so first_paint_ms includes Qt's own start-up as
// well as opening the screen.
QElapsedTimer mainClock;

// The fill gives the owner 20 × 10 = 200 categories, and every entry goes into one of them.
constexpr int Groups = 20;
constexpr int CategoriesEach = 10;
// Each entry binds 8 values, so a full statement of 400 rows binds 3 200. For example, 1 000
// entries go in as 400, 400 and 200 rows.
constexpr int RowsPerStatement = 400;

// Every info, question, message and error is printed and counted in errors, and main gives up with
// status 1 if any arrive while the screen opens. Questions are answered no. Dialogs are printed
// and cancelled but not counted.
class PrintingMessages : public MessageSeam
{
public:
    void ShowInfo(const QString &text) override { say(QStringLiteral("info: ") + text); }
    bool AskConfirm(const QString &text) override
    {
        say(QStringLiteral("question (answered no): ") + text);
        return false;
    }
    void ShowMessage(const QString &text) override { say(QStringLiteral("message: ") + text); }
    void ShowError(const QString &text) override { say(QStringLiteral("error: ") + text); }
    int ExecDialog(QDialog &dialog) override
    {
        bench::Say(QStringLiteral("dialog (cancelled): ") + dialog.windowTitle());
        return QDialog::Rejected;
    }

    int errors = 0;

private:
    void say(const QString &text)
    {
        bench::Say(text);
        ++errors;
    }
};

// Passes each Paint event, whatever its receiver, to one callback after Qt has delivered it. The
// callback therefore sees the widget as painted, which an event filter would not, since it runs
// before delivery.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // A second call replaces the first callback; only one is held.
    void watchPaints(std::function<void(QObject *)> afterPaint) { m_afterPaint = std::move(afterPaint); }

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        const bool result = QApplication::notify(receiver, event);
        if (paint && m_afterPaint)
            m_afterPaint(receiver);
        return result;
    }

private:
    std::function<void(QObject *)> m_afterPaint;
};

int usage()
{
    bench::Say(QStringLiteral("usage: orvo_bench_handbook --server TARGET [--os-auth] --owner EMPLOYEE "
                              "(--fill N [--seed S] | [--mode first-paint|full] [--grab FILE.png])\n"
                              "without --os-auth, \"login=...\" and \"password=...\" lines are read from standard input"));
    return 2;
}

// --- filling ---

const QStringList Surnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
                           "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹"};
const QString GivenChars = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰萍红建文辉力永健世广志义兴良海山仁波宁贵福生龙元全国胜学祥才发武新利清飞彬富顺信子杰涛昌成康星光天达安岩中茂进林有坚和彪博诚先敬震振壮会思群豪心邦承乐绍功松善厚庆磊民友裕河哲江超浩亮政谦亨奇固之轮翰朗伯宏言若鸣朋斌梁栋维启克伦翔旭鹏泽晨辰士以建家致树炎德行时泰盛雄琛钧冠策腾楠榕风航弘");

// Squaring a uniform draw in [0, 1) pulls the index towards 0 and never reaches 30. The first
// surname comes up whenever the draw is below about 0.183, so about 18% of names start with it. A
// draw of 0.5 gives 0.25 × 30 = 7.5, which is index 7. One or two given characters follow, because
// the upper bound is exclusive.
QString randomName(QRandomGenerator &random)
{
    // Surnames are weighted towards the front of the list, as they are in life.
    const int s = int(std::pow(random.generateDouble(), 2.0) * Surnames.size());
    QString name = Surnames.at(s);
    const int given = random.bounded(1, 3);
    for (int i = 0; i < given; ++i)
        name += GivenChars.at(random.bounded(int(GivenChars.size())));
    return name;
}

// Each character is a decimal digit from 0 to 9, so the result is exactly count characters long.
QString digits(QRandomGenerator &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + random.bounded(10));
    return text;
}

// New numbers start one past lxr_last_numbers, with a NULL column counted as 0. All groups,
// categories and entries go in one transaction, which is committed only after the last batch. With
// zero entries, only the groups and categories are written.
int fill(TdmMain &dm, const QString &owner, int entries, quint32 seed)
{
    QRandomGenerator random(seed);
    Transaction transaction(dm);
    const int firstGroup = dm.selectValue(QStringLiteral("SELECT COALESCE(lxrzbh, 0) FROM lxr_last_numbers")).toInt() + 1;
    const int firstCategory
        = dm.selectValue(QStringLiteral("SELECT COALESCE(lxrlbbh, 0) FROM lxr_last_numbers")).toInt() + 1;
    int nextEntry = dm.selectValue(QStringLiteral("SELECT COALESCE(lxrbh, 0) FROM lxr_last_numbers")).toInt() + 1;
    // Group g gets number firstGroup + g and categories firstCategory + g·10 up to + g·10 + 9. For
    // example, g = 2 and c = 3 give firstCategory + 23, named with 24.
    for (int g = 0; g < Groups; ++g) {
        dm.exec(QStringLiteral("INSERT INTO lxrz (lxrzbh, lxrzmc, syrbh) VALUES (?, ?, ?)"),
                {firstGroup + g, QStringLiteral("组%1").arg(g + 1), owner});
        for (int c = 0; c < CategoriesEach; ++c)
            dm.exec(QStringLiteral("INSERT INTO lxrlb (lxrlbbh, lxrlbmc, lxrzbh) VALUES (?, ?, ?)"),
                    {firstCategory + g * CategoriesEach + c, QStringLiteral("类别%1").arg(g * CategoriesEach + c + 1),
                     firstGroup + g});
    }
    const int categories = Groups * CategoriesEach;
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");
    for (int done = 0; done < entries;) {
        const int n = qMin(RowsPerStatement, entries - done);
        QStringList rows;
        QVariantList values;
        // Values are appended in the column order of the INSERT. The mobile number is "1" plus 10
        // digits; the phone number is "0", 2 digits, "-" and 8 digits. The branch number runs from
        // 1 to 98 and the house number from 1 to 998. The street takes two adjacent characters,
        // and since it starts at most three from the end, both always exist. The category is drawn
        // uniformly among the 200.
        for (int i = 0; i < n; ++i) {
            rows << row;
            values << nextEntry++ << randomName(random) << (random.bounded(2) ? QStringLiteral("男") : QStringLiteral("女"))
                   << QStringLiteral("1%1").arg(digits(random, 10)) << QStringLiteral("0%1-%2").arg(digits(random, 2), digits(random, 8))
                   << QStringLiteral("%1市第%2分公司").arg(Surnames.at(random.bounded(int(Surnames.size()))))
                          .arg(random.bounded(1, 99))
                   << QStringLiteral("%1路%2号").arg(GivenChars.mid(random.bounded(int(GivenChars.size()) - 2), 2))
                          .arg(random.bounded(1, 999))
                   << firstCategory + random.bounded(categories);
        }
        dm.exec(QStringLiteral("INSERT INTO txl (lxrbh, xm, xb, sj, dh, gzdw, dz, lxrlbbh) VALUES %1")
                    .arg(rows.join(QStringLiteral(", "))),
                values);
        done += n;
    }
    transaction.commit();
    // Runs after the commit, so the planner's statistics describe the filled tables before any
    // timing run reads them.
    for (const char *table : {"lxrz", "lxrlb", "txl"})
        dm.exec(QStringLiteral("ANALYZE %1").arg(QString::fromLatin1(table)));
    return entries;
}

// --- timing ---

struct Figures
{
    // A value of -1 means that step was never reached. main prints the search figures only when
    // searchMs has been set, which happens in full mode alone.
    qint64 firstPaintMs = -1;
    qint64 openMs = -1;
    double sinceExecMs = -1;
    QString countText;
    // Indexed in the order of the ids in nextStyle: small icons, list, details, large icons.
    qint64 styleMs[4] = {-1, -1, -1, -1};
    qint64 searchMs = -1;
    int selected = 0;
    int pagesHeld = 0;
};

// True only when the row's rectangle overlaps the viewport and its text is non-empty, so a paint
// that shows a row still without data does not count.
bool rowShown(QAbstractItemView &view, const QModelIndex &index)
{
    if (!index.isValid())
        return false;
    const QRect rect = view.visualRect(index);
    return rect.isValid() && view.viewport()->rect().intersects(rect) && !index.data().toString().isEmpty();
}

// One step per paint, from the event loop, as for a user: the first paint,
// each view style in turn, the name search.
class Run
{
public:
    // Keeps references only, so app, screen and figures must outlive the Run; main keeps all four
    // on its stack until exec returns.
    Run(QApplication &app, Tfrmhandbook &screen, bool full, Figures &figures)
        : m_app(app)
        , m_screen(screen)
        , m_full(full)
        , m_figures(figures)
    {}

    // Called for every paint in the process. Only a paint of the current view's viewport that
    // shows the awaited row moves the run on. Any other paint, or one during Done, is ignored.
    void afterPaint(QObject *painted)
    {
        QAbstractItemView *shown = m_screen.currentView();
        // The search shows its first match; everything else the first entry.
        const QModelIndex awaited = m_phase == Phase::Search ? m_screen.selection()->currentIndex()
                                                             : shown->model()->index(0, 1);
        if (m_phase == Phase::Done || painted != shown->viewport() || !rowShown(*shown, awaited))
            return;
        switch (m_phase) {
        // The first rows alone are not enough: the record count must also have arrived. Until
        // then, later paints are checked again.
        case Phase::FirstRows:
            if (m_figures.countText.isEmpty())
                return;
            m_figures.firstPaintMs = mainClock.elapsed();
            m_figures.sinceExecMs = msSinceExec();
            if (!m_full)
                return finish(0);
            nextStyle(0);
            break;
        case Phase::Style:
            m_figures.styleMs[m_style] = m_clock.elapsed();
            if (m_style < 3)
                return nextStyle(m_style + 1);
            // The phase changes before the search is queued, so the next qualifying paint is
            // judged against the selection's current row rather than row 0.
            m_phase = Phase::Search;
            step([this] {
                m_screen.nameBox()->setText(Surnames.first());
                m_screen.searchName();
            });
            break;
        case Phase::Search:
            m_figures.searchMs = m_clock.elapsed();
            // Counts the selected rows that have column 1 selected.
            m_figures.selected = int(m_screen.selection()->selectedRows(1).size());
            // This cast relies on the list's model being a RowWindow.
            m_figures.pagesHeld = static_cast<RowWindow *>(m_screen.dstlist().model())->pagesHeld();
            finish(0);
            break;
        case Phase::Done:
            break;
        }
    }

    // Marking Done before exiting makes any later paint, including one during shutdown or after
    // the timeout, a no-op.
    void finish(int status)
    {
        m_phase = Phase::Done;
        m_app.exit(status);
    }

private:
    enum class Phase { FirstRows, Style, Search, Done };

    // The phase and index are set before the action is queued, so the paint it causes is credited
    // to this style.
    void nextStyle(int style)
    {
        static const char *const ids[] = {"smallIcons", "list", "details", "largeIcons"};
        m_phase = Phase::Style;
        m_style = style;
        step([this, style] { m_screen.commandAction(QString::fromLatin1(ids[style]))->trigger(); });
    }

    // Deferring the work to the event loop lets the current paint finish first. The clock starts
    // just before the work, so each figure covers the action plus everything up to its qualifying
    // paint.
    void step(std::function<void()> work)
    {
        QTimer::singleShot(0, &m_app, [this, work = std::move(work)] {
            m_clock.start();
            work();
        });
    }

    QApplication &m_app;
    Tfrmhandbook &m_screen;
    bool m_full;
    Figures &m_figures;
    Phase m_phase = Phase::FirstRows;
    int m_style = 0;
    QElapsedTimer m_clock;
};

} // namespace

int main(int argc, char *argv[])
{
    mainClock.start();
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString owner = bench::OptionValue(arguments, QStringLiteral("--owner"));
    const QString fillCount = bench::OptionValue(arguments, QStringLiteral("--fill"));
    // The mode defaults to full; any value other than full or first-paint is rejected along with a
    // missing owner.
    const QString mode = bench::OptionValue(arguments, QStringLiteral("--mode"), QStringLiteral("full"));
    const QString grabFile = bench::OptionValue(arguments, QStringLiteral("--grab"));
    if (owner.isEmpty() || (mode != QLatin1String("full") && mode != QLatin1String("first-paint")))
        return usage();
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        bench::Say(target.error);
        return usage();
    }

    TdmMain dm;
    try {
        dm.open(target.params);
        // With --fill the program fills, reports and exits with 0 without showing anything. A
        // missing --seed gives 1; a non-numeric --fill gives 0 entries.
        if (!fillCount.isEmpty()) {
            const quint32 seed = bench::OptionValue(arguments, QStringLiteral("--seed"), QStringLiteral("1")).toUInt();
            QElapsedTimer filling;
            filling.start();
            fill(dm, owner, fillCount.toInt(), seed);
            bench::Say(QStringLiteral("filled %1 entries for %2 in %3 ms").arg(fillCount, owner).arg(filling.elapsed()));
            return 0;
        }
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("database: %1").arg(error.serverText()));
        return 1;
    }
    dm.session.LoginEmployeeNo = owner;

    PrintingMessages messages;
    Figures figures;
    QWidget host;
    host.setWindowTitle(QStringLiteral("通信录管理系统"));
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *screen = new Tfrmhandbook({dm, messages, Permissions::Granting(QStringLiteral("bench"), {})},
                                    HandbookClient::Crm, &host);
    // Connected before FormCreate, so a count emitted while the screen opens is not lost.
    QObject::connect(screen, &Tfrmhandbook::recordCountChanged, [&figures](const QString &text) { figures.countText = text; });
    QElapsedTimer opening;
    opening.start();
    screen->FormCreate();
    figures.openMs = opening.elapsed();
    // Exits with status 1 before showing anything if the screen reported anything while opening.
    if (messages.errors > 0)
        return 1;
    // The toolbar goes above the screen; the stretch of 1 gives the screen the rest of the height.
    // The window is 1280 × 800, like the floor program's table.
    layout->addWidget(screen->toolBar1());
    layout->addWidget(screen, 1);
    host.resize(1280, 800);

    Run run(app, *screen, mode == QLatin1String("full"), figures);
    // The callback holds run by reference; this is valid because run outlives exec.
    app.watchPaints([&run](QObject *painted) { run.afterPaint(painted); });
    // After 600 000 ms (ten minutes) the run ends with status 3. Since finish marks Done, no
    // figure is taken afterwards.
    QTimer::singleShot(600000, &app, [&run] {
        bench::Say(QStringLiteral("timed out"));
        run.finish(3);
    });
    host.show();
    const int status = app.exec();
    if (status != 0)
        return status;
    // Grabbed after the loop has ended, while host still exists, so the picture shows the final
    // state.
    if (!grabFile.isEmpty())
        host.grab().save(grabFile);

    // Only the first run of digits in the reported text is printed. For example, "1234 records"
    // gives 1234, and a text with no digits gives an empty count.
    static const QRegularExpression number(QStringLiteral("\\d+"));
    std::printf("first_paint_ms=%lld since_exec_ms=%.0f open_ms=%lld count=%s", figures.firstPaintMs,
                figures.sinceExecMs, figures.openMs, qPrintable(number.match(figures.countText).captured(0)));
    // Timed on its own after the screen has finished, only when the search ran. A DbError is
    // printed and its figure left out, but the other figures are still printed and the program
    // still exits with 0.
    if (figures.searchMs >= 0) {
        QElapsedTimer finding;
        finding.start();
        try {
            RowsWithNamePrefix(screen->dstlist(), Surnames.first());
            std::printf(" search_rows_ms=%lld", finding.elapsed());
        } catch (const DbError &error) {
            bench::Say(QStringLiteral("search: %1").arg(error.serverText()));
        }
    }
    if (figures.searchMs >= 0)
        std::printf(" small_icons_ms=%lld list_ms=%lld details_ms=%lld large_icons_ms=%lld search_ms=%lld selected=%d "
                    "pages_held=%d",
                    figures.styleMs[0], figures.styleMs[1], figures.styleMs[2], figures.styleMs[3], figures.searchMs,
                    figures.selected, figures.pagesHeld);
    // Read last, so the peak covers the open, every view switch, the search and the separate row
    // lookup.
    std::printf(" peak_rss_mb=%.1f\n", peakRssMb());
    return 0;
}
