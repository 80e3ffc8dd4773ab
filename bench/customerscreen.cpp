// Times the customer screen on a filled database:
//   orvo_bench_customers --server TARGET [--os-auth] [--operator NAME] [--mode first-paint|full]
//                        [--grab FILE.png]
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. Prints one line of figures:
//   first_paint_ms  from the start of main until the grid has finished painting
//                   its first rows and the record count has arrived
//   since_exec_ms   the same moment counted from the start of the process
//   count           the record count the screen reported
//   rows_at_first_paint  rows read into the grid's model by then
//   scroll_to_end_ms, rows   (full mode) scrolling the grid to its last row
//   peak_rss_mb     the process's peak resident memory
// --mode first-paint quits right after the first figure, for timing the whole process.
#include "bench/benchconnection.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/ui/messageseam.h"
#include "crm/customers/tfrmcusterman.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace orvo;

namespace {

QElapsedTimer mainClock;

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Milliseconds since the kernel started this process (10 ms resolution), so
// that loading the program and its libraries is counted as well; -1 when
// /proc cannot tell.
double msSinceExec()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Field 22, counted after the command name, which may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startSeconds = fields.at(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startSeconds) * 1000.0;
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Messages are printed instead of shown: a modal box would stop the run.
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
    void ShowError(const QString &text) override
    {
        say(QStringLiteral("error: ") + text);
        ++errors;
    }
    int ExecDialog(QDialog &dialog) override
    {
        say(QStringLiteral("dialog (cancelled): ") + dialog.windowTitle());
        return QDialog::Rejected;
    }

    int errors = 0;
};

// Calls a check after every paint of one widget has been processed. An event
// filter would see the paint before it happens; notify() returns after it.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    void watchPaints(QWidget *widget, std::function<void()> afterPaint)
    {
        m_watched = widget;
        m_afterPaint = std::move(afterPaint);
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint && receiver == m_watched;
        const bool result = QApplication::notify(receiver, event);
        if (paint && m_afterPaint)
            m_afterPaint();
        return result;
    }

private:
    QObject *m_watched = nullptr;
    std::function<void()> m_afterPaint;
};

int usage()
{
    say(QStringLiteral("usage: orvo_bench_customers --server TARGET [--os-auth] [--operator NAME] "
                       "[--mode first-paint|full] [--grab FILE.png]\n"
                       "without --os-auth, \"login=...\" and \"password=...\" lines are read from standard input"));
    return 2;
}

struct Figures
{
    qint64 firstPaintMs = -1;
    double sinceExecMs = -1;
    int firstRows = 0; // rows the grid's model held at the first paint
    QString countText;
    qint64 scrollMs = -1;
    int rows = 0;
};

bool lastRowVisible(QTreeView &grid)
{
    const int rows = grid.model()->rowCount();
    if (rows == 0)
        return false;
    const QRect last = grid.visualRect(grid.model()->index(rows - 1, 0));
    return last.isValid() && grid.viewport()->rect().intersects(last);
}

// Runs the measurement from the event loop, one step per turn and never in a
// nested loop, so that layouts and paints come between the steps as they do
// for a user.
class Run
{
public:
    Run(QApplication &app, QTreeView &grid, bool full, Figures &figures)
        : m_app(app)
        , m_grid(grid)
        , m_full(full)
        , m_figures(figures)
    {
        m_stepper.setInterval(0);
        QObject::connect(&m_stepper, &QTimer::timeout, [this] { scrollStep(); });
    }

    // Called after every paint of the grid's viewport.
    void afterPaint()
    {
        if (m_phase == Phase::FirstRows) {
            if (m_grid.model()->rowCount() == 0 || !m_grid.indexAt(QPoint(1, 1)).isValid()
                || m_figures.countText.isEmpty())
                return;
            m_figures.firstPaintMs = mainClock.elapsed();
            m_figures.sinceExecMs = msSinceExec();
            m_figures.firstRows = m_grid.model()->rowCount();
            if (!m_full) {
                finish(0);
                return;
            }
            m_phase = Phase::Scrolling;
            m_scrollClock.start();
            m_stepper.start();
        } else if (m_phase == Phase::LastRow && lastRowVisible(m_grid)) {
            m_figures.scrollMs = m_scrollClock.elapsed();
            m_figures.rows = m_grid.model()->rowCount();
            finish(0);
        }
    }

    void finish(int status)
    {
        m_phase = Phase::Done;
        m_stepper.stop();
        m_app.exit(status);
    }

private:
    // As a user dragging the scroll bar to its end: the view fetches the next
    // rows each time it reaches the bottom.
    void scrollStep()
    {
        QAbstractItemModel *model = m_grid.model();
        if (model->canFetchMore({})) {
            const int before = model->rowCount();
            m_grid.scrollToBottom();
            if (model->rowCount() > before) {
                m_stalled = 0;
            } else if (++m_stalled == 3) {
                say(QStringLiteral("warning: the view stopped fetching at row %1; fetching directly").arg(before));
                model->fetchMore({});
                m_stalled = 0;
            }
            return;
        }
        m_stepper.stop();
        m_phase = Phase::LastRow;
        m_grid.scrollToBottom();
        m_grid.viewport()->update();
    }

    enum class Phase { FirstRows, Scrolling, LastRow, Done };

    QApplication &m_app;
    QTreeView &m_grid;
    bool m_full;
    Figures &m_figures;
    Phase m_phase = Phase::FirstRows;
    QTimer m_stepper;
    QElapsedTimer m_scrollClock;
    int m_stalled = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    mainClock.start();
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = bench::OptionValue(arguments, QStringLiteral("--mode"), QStringLiteral("full"));
    if (mode != QLatin1String("full") && mode != QLatin1String("first-paint"))
        return usage();
    const QString operatorName = bench::OptionValue(arguments, QStringLiteral("--operator"), QStringLiteral("demo"));
    const QString grabFile = bench::OptionValue(arguments, QStringLiteral("--grab"));
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        say(target.error);
        return usage();
    }

    TdmMain dm;
    Permissions permissions;
    try {
        dm.open(target.params);
        dm.session.LoginOperator = operatorName;
        permissions = Permissions::Read(dm, operatorName);
        if (!permissions.holds(QStringLiteral("1903011")))
            say(QStringLiteral("warning: operator \"%1\" lacks 1903011; only public customers are listed")
                    .arg(operatorName));
    } catch (const DbError &error) {
        say(QStringLiteral("cannot connect: %1").arg(error.serverText()));
        return 1;
    }

    PrintingMessages messages;
    Figures figures;
    QWidget host;
    host.setWindowTitle(QStringLiteral("客户信息管理"));
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *screen = new crm::Tfrmcusterman(dm, messages, permissions, nullptr, &host);
    QObject::connect(screen, &crm::Tfrmcusterman::recordCountChanged,
                     [&figures](const QString &text) { figures.countText = text; });
    screen->FormCreate();
    if (messages.errors > 0)
        return 1;
    // Where the main window docks the screen's bar while it is active.
    layout->addWidget(screen->toolBar1());
    layout->addWidget(screen->toolBar1SecondRow());
    layout->addWidget(screen, 1);
    host.resize(1280, 800);

    Run run(app, *screen->grid(), mode == QLatin1String("full"), figures);
    app.watchPaints(screen->grid()->viewport(), [&run] { run.afterPaint(); });
    // A run that never gets there is a failure, not a hang.
    QTimer::singleShot(600000, &app, [&run] {
        say(QStringLiteral("timed out"));
        run.finish(3);
    });

    host.show();
    const int status = app.exec();
    if (status != 0)
        return status;
    if (!grabFile.isEmpty())
        host.grab().save(grabFile);

    static const QRegularExpression number(QStringLiteral("\\d+"));
    const QString count = number.match(figures.countText).captured(0);
    std::printf("first_paint_ms=%lld since_exec_ms=%.0f count=%s rows_at_first_paint=%d", figures.firstPaintMs,
                figures.sinceExecMs, qPrintable(count.isEmpty() ? QStringLiteral("?") : count), figures.firstRows);
    if (figures.scrollMs >= 0)
        std::printf(" scroll_to_end_ms=%lld rows=%d", figures.scrollMs, figures.rows);
    std::printf(" peak_rss_mb=%.1f\n", peakRssMb());
    return 0;
}
