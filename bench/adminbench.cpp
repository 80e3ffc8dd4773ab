// The maintenance client's log viewer and backup on a filled database:
//   orvo_bench_admin --server TARGET [--os-auth] --mode fill-log --rows N
//   orvo_bench_admin --server TARGET [--os-auth] --mode first-paint|log [--grab FILE.png]
//   orvo_bench_admin --server TARGET [--os-auth] --mode backup --file PATH
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. Prints one line of figures:
//   fill-log: rows, fill_ms (N log rows of 40 operators on 25 computers over
//             two years, one transaction of multi-row INSERT statements)
//   first-paint: first_paint_ms (from the start of main until the grid has
//             painted its first rows) and count, then quits, for timing the
//             whole process
//   log:      first_paint_ms, count, menu_ms (the popup built with
//             its operators), operator_ms and filter_ms (an operator chosen,
//             then a time filter, each until the grid has painted the result),
//             filtered (rows after both), pages_held, peak_rss_mb
//   backup:   backup_ms (the whole backup with its check), bytes
//
//   orvo_bench_admin ... --mode fill-staff [--departments 5000] [--employees 100000]
//   orvo_bench_admin ... --mode employees-first-paint|employees [--grab FILE.png]
//   fill-staff: departments in five levels under ten new top-level ones, and
//             employees spread so that each new top-level department has a
//             tenth of them below it; every tenth employee has a photo of
//             about 100 KB. Prints the code of the first new top-level
//             department as dept=CODE, and fill_ms
//   employees-first-paint: first_paint_ms (main until the employee grid has
//             painted its first rows) and count
//   orvo_bench_admin ... --mode departments
//   departments: screen_ms (the department screen made with its tree,
//             inside the program), tree_ms (its tree read and built again,
//             fully open, as "部门刷新" does), nodes
//   employees: first_paint_ms, count, click_ms (a click on the department
//             given by --dept, until the grid has painted its employees),
//             clicked (their count), peak_rss_mb
#include "admin/log/tfrmlog.h"
#include "admin/staff/deptstore.h"
#include "admin/staff/tfrmdept.h"
#include "admin/staff/tfrmemployee.h"
#include "admin/tools/databasebackup.h"
#include "bench/benchconnection.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/codetree.h"
#include "common/data/transaction.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QRandomGenerator>

#include <sys/resource.h>

using namespace orvo;

namespace {

QElapsedTimer mainClock;

class PrintingMessages : public MessageSeam
{
public:
    void ShowInfo(const QString &text) override { bench::Say(QStringLiteral("info: ") + text); }
    bool AskConfirm(const QString &text) override
    {
        bench::Say(QStringLiteral("question (answered no): ") + text);
        return false;
    }
    void ShowMessage(const QString &text) override { bench::Say(QStringLiteral("message: ") + text); }
    void ShowError(const QString &text) override { bench::Say(QStringLiteral("error: ") + text); }
    // The time filter's dialog: the last 30 days, any computer.
    int ExecDialog(QDialog &) override { return QDialog::Accepted; }
};

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Processes events until the grid has painted (its viewport took a paint).
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *viewport)
        : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }
    void waitForPaint()
    {
        m_painted = false;
        m_viewport->update();
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The paint itself is done once its event has been handled.
        QCoreApplication::processEvents();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget *m_viewport;
    bool m_painted = false;
};

int fillLog(TdmMain &dm, int rows)
{
    QElapsedTimer clock;
    clock.start();
    QRandomGenerator random(20261213);
    const QDateTime start(QDate(2025, 1, 1), QTime(8, 0));
    constexpr int PerStatement = 500;
    Transaction transaction(dm);
    for (int done = 0; done < rows; done += PerStatement) {
        const int count = std::min(PerStatement, rows - done);
        QStringList marks;
        QVariantList values;
        for (int i = 0; i < count; ++i) {
            marks << QStringLiteral("(?, ?, ?, ?)");
            values << QStringLiteral("op%1").arg(random.bounded(40), 2, 10, QLatin1Char('0'))
                   << QStringLiteral("PC-%1").arg(random.bounded(25), 2, 10, QLatin1Char('0'))
                   << start.addSecs(random.bounded(2 * 365 * 24 * 3600))
                   << QStringLiteral("修改客户信息：客户编号%1").arg(random.bounded(100000), 12, 10, QLatin1Char('0'));
        }
        dm.exec(QStringLiteral("INSERT INTO czrz VALUES ") + marks.join(QStringLiteral(", ")), values);
    }
    transaction.commit();
    if (dm.engine() == Engine::PostgreSQL)
        dm.exec(QStringLiteral("VACUUM ANALYZE czrz"));
    else
        dm.exec(QStringLiteral("ANALYZE czrz"));
    std::printf("rows=%d fill_ms=%lld\n", rows, clock.elapsed());
    return 0;
}

int viewLog(TdmMain &dm, const QString &grab, bool onlyFirstPaint)
{
    PrintingMessages messages;
    admin::TfrmLog screen({dm, messages, {}});
    screen.resize(1280, 800);
    screen.setClock([&dm] { return dm.selectValue(QStringLiteral("SELECT MAX(czsj) FROM czrz")).toDateTime(); });
    PaintWatch watch(screen.grdLog()->viewport());
    screen.FormCreate();
    screen.show();
    watch.waitForPaint();
    const qint64 firstPaint = mainClock.elapsed();
    const int count = screen.qryLog().recordCount();
    if (onlyFirstPaint) {
        std::printf("first_paint_ms=%lld count=%d\n", firstPaint, count);
        return 0;
    }

    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<QMenu> popup = screen.buildPopup();
    const qint64 menuMs = clock.elapsed();
    QAction *someone = popup->actions().value(5);

    clock.restart();
    if (someone)
        someone->trigger();
    watch.waitForPaint();
    const qint64 operatorMs = clock.elapsed();

    clock.restart();
    screen.filterData(); // the dialog's presets: yesterday and today of the last row
    watch.waitForPaint();
    const qint64 filterMs = clock.elapsed();

    if (!grab.isEmpty())
        screen.grab().save(grab);
    std::printf("first_paint_ms=%lld count=%d menu_ms=%lld operator_ms=%lld filter_ms=%lld filtered=%d "
                "peak_rss_mb=%.1f\n",
                firstPaint, count, menuMs, operatorMs, filterMs, screen.qryLog().recordCount(), peakRssMb());
    return 0;
}

// Rows of one table in multi-row INSERT statements of `perStatement` rows.
void insertRows(TdmMain &dm, const QString &head, int columns, const QList<QVariantList> &rows, int perStatement)
{
    const QString mark = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    for (qsizetype done = 0; done < rows.size(); done += perStatement) {
        const qsizetype count = std::min<qsizetype>(perStatement, rows.size() - done);
        QVariantList values;
        for (qsizetype i = done; i < done + count; ++i)
            values += rows.at(i);
        dm.exec(head + QStringList(count, mark).join(QStringLiteral(", ")), values);
    }
}

// A bitmap of about 100 KB, like a scanned photo.
QByteArray benchPhoto()
{
    QImage image(184, 184, QImage::Format_RGB888);
    QRandomGenerator random(17);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, random.bounded(256)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

int fillStaff(TdmMain &dm, int departments, int employees)
{
    QElapsedTimer clock;
    clock.start();
    QRandomGenerator random(20261213);
    Transaction transaction(dm);
    const int firstTop = dm.selectValue(QStringLiteral("SELECT MAX(bmbh) FROM bmjl WHERE LEN(bmbh) = 2")).toInt() + 1;
    constexpr int Tops = 10;
    // Each level has five times the one above it, the fifth level the rest.
    QList<QStringList> below(Tops); // every department code under each new top
    QList<QVariantList> deptRows;
    QStringList level;
    for (int t = 0; t < Tops; ++t)
        level << QStringLiteral("%1").arg(firstTop + t, 2, 10, QLatin1Char('0'));
    int made = 0;
    for (int depth = 1; depth <= 5 && made < departments; ++depth) {
        QStringList next;
        const int children = depth == 5 ? 0 : (depth == 4 ? 3 : 5);
        for (const QString &code : std::as_const(level)) {
            if (made == departments)
                break;
            deptRows << QVariantList{code, QStringLiteral("部门") + code};
            below[code.left(2).toInt() - firstTop] << code;
            ++made;
            for (int c = 1; c <= children; ++c)
                next << code + QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
        }
        level = next;
    }
    insertRows(dm, QStringLiteral("INSERT INTO bmjl (bmbh, bmmc) VALUES "), 2, deptRows, 500);

    const QByteArray photo = benchPhoto();
    const QStringList surnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴"};
    const QStringList given{"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳"};
    qint64 number = dm.selectValue(QStringLiteral("SELECT MAX(ygbh) FROM rsxx")).toLongLong();
    QList<QVariantList> rows;
    for (int i = 0; i < employees; ++i) {
        const QStringList &depts = below.at(i % Tops);
        const bool withPhoto = i % 10 == 9;
        rows << QVariantList{QStringLiteral("%1").arg(++number, 8, 10, QLatin1Char('0')),
                             surnames.at(random.bounded(surnames.size())) + given.at(random.bounded(given.size())),
                             i % 2 ? QStringLiteral("女") : QStringLiteral("男"),
                             BindDate(dm, QDate(1960, 1, 1).addDays(random.bounded(15000))),
                             depts.at(random.bounded(depts.size())),
                             QStringLiteral("0%1").arg(1 + random.bounded(4)),
                             QStringLiteral("0%1").arg(1 + random.bounded(4)),
                             withPhoto ? QVariant(photo) : QVariant(QMetaType::fromType<QByteArray>())};
    }
    insertRows(dm, QStringLiteral("INSERT INTO rsxx (ygbh, xm, xb, csrq, bmbh, rylbbh, zwbh, zp) VALUES "), 8, rows,
               50);
    transaction.commit();
    dm.exec(dm.engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE rsxx, bmjl") : QStringLiteral("ANALYZE"));
    std::printf("dept=%s departments=%d employees=%d fill_ms=%lld\n", qPrintable(below.at(0).first()), made,
                employees, clock.elapsed());
    return 0;
}

int viewEmployees(TdmMain &dm, const QString &grab, const QString &dept, bool onlyFirstPaint)
{
    PrintingMessages messages;
    admin::Tfrmemployee screen({dm, messages, Permissions::Granting(QStringLiteral("sa"), {})});
    screen.resize(1280, 800);
    PaintWatch watch(screen.grid()->viewport());
    screen.FormCreate();
    screen.show();
    watch.waitForPaint();
    const qint64 firstPaint = mainClock.elapsed();
    const int count = screen.dstgrid().recordCount();
    if (onlyFirstPaint) {
        std::printf("first_paint_ms=%lld count=%d\n", firstPaint, count);
        return 0;
    }
    const QModelIndexList found = screen.deptModel()->match(screen.deptModel()->index(0, 0), CodeRole, dept, 1,
                                                            Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) {
        bench::Say(QStringLiteral("no department ") + dept);
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    screen.tvwDeptClick(found.first());
    watch.waitForPaint();
    const qint64 clickMs = clock.elapsed();
    if (!grab.isEmpty())
        screen.grab().save(grab);
    std::printf("first_paint_ms=%lld count=%d click_ms=%lld clicked=%d peak_rss_mb=%.1f\n", firstPaint, count,
                clickMs, screen.dstgrid().recordCount(), peakRssMb());
    return 0;
}

int buildDepartments(TdmMain &dm)
{
    PrintingMessages messages;
    QElapsedTimer clock;
    clock.start();
    admin::Tfrmdept screen({dm, messages, Permissions::Granting(QStringLiteral("sa"), {})});
    screen.FormCreate();
    const qint64 screenMs = clock.elapsed();
    // "部门刷新": the tree read and built again, fully open, in the screen.
    clock.restart();
    screen.RefreshData();
    const qint64 treeMs = clock.elapsed();
    int nodes = 0;
    for (QModelIndexList pending{screen.model()->index(0, 0)}; !pending.isEmpty();) {
        const QModelIndex node = pending.takeLast();
        ++nodes;
        for (int row = 0; row < screen.model()->rowCount(node); ++row)
            pending << screen.model()->index(row, 0, node);
    }
    std::printf("screen_ms=%lld tree_ms=%lld nodes=%d\n", screenMs, treeMs, nodes);
    return 0;
}

int backup(TdmMain &dm, const QString &file)
{
    QElapsedTimer clock;
    clock.start();
    try {
        const QFileInfo info(file);
        admin::BackupDatabase(dm, info.absolutePath(), info.fileName(), true);
    } catch (const admin::BackupError &error) {
        bench::Say(QStringLiteral("backup failed: ") + QString::fromUtf8(error.what()));
        return 1;
    }
    std::printf("backup_ms=%lld bytes=%lld\n", clock.elapsed(), QFileInfo(file).size());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    mainClock.start();
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    const QString mode = bench::OptionValue(arguments, QStringLiteral("--mode"));
    if (!target.error.isEmpty() || mode.isEmpty()) {
        bench::Say(QStringLiteral("usage: orvo_bench_admin --server TARGET [--os-auth] --mode fill-log --rows N | "
                                  "first-paint | log [--grab FILE.png] | backup --file PATH | fill-staff [--departments D] "
                                  "[--employees E] | departments | employees-first-paint | employees --dept CODE [--grab FILE.png]"));
        return 2;
    }
    TdmMain dm;
    try {
        dm.open(target.params);
        dm.session.LoginOperator = target.params.user;
        if (mode == QLatin1String("fill-log"))
            return fillLog(dm, bench::OptionValue(arguments, QStringLiteral("--rows"), QStringLiteral("1000000")).toInt());
        if (mode == QLatin1String("log") || mode == QLatin1String("first-paint"))
            return viewLog(dm, bench::OptionValue(arguments, QStringLiteral("--grab")),
                           mode == QLatin1String("first-paint"));
        if (mode == QLatin1String("fill-staff"))
            return fillStaff(dm,
                             bench::OptionValue(arguments, QStringLiteral("--departments"), QStringLiteral("5000")).toInt(),
                             bench::OptionValue(arguments, QStringLiteral("--employees"), QStringLiteral("100000")).toInt());
        if (mode == QLatin1String("employees") || mode == QLatin1String("employees-first-paint"))
            return viewEmployees(dm, bench::OptionValue(arguments, QStringLiteral("--grab")),
                                 bench::OptionValue(arguments, QStringLiteral("--dept")),
                                 mode == QLatin1String("employees-first-paint"));
        if (mode == QLatin1String("departments"))
            return buildDepartments(dm);
        if (mode == QLatin1String("backup"))
            return backup(dm, bench::OptionValue(arguments, QStringLiteral("--file")));
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("refused: ") + error.serverText());
        return 1;
    }
    bench::Say(QStringLiteral("unknown mode ") + mode);
    return 2;
}
