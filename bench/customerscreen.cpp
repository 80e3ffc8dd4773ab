// Times the customer screen (or the activity screen, whose customer level is
// the same list) on a filled database:
//   orvo_bench_customers --server TARGET [--os-auth] [--operator NAME] [--mode first-paint|full]
//                        [--screen customers|activities] [--grab FILE.png]
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. Prints one line of figures:
//   first_paint_ms  from the start of main until the grid has finished painting
//                   its first rows
//   count_ms        from the start of main until the record count arrived
//                   (in first-paint mode only if it came before the first paint)
//   since_exec_ms   the same moment counted from the start of the process
//   open_ms         of it, the screen opening its lists (FormCreate)
//   count           the record count the screen reported
//   rows_read       rows the grid's data set held by then
//   (full mode, each until the paint that shows the result)
//   scroll_to_end_ms  the scroll bar dragged to the last row
//   back_to_top_ms    and back to the first
//   expand_ms         the first customer expanded (its contact persons read)
//   sort_by_name_ms   the list sorted by name (the custom sort)
//   pages_held        pages of rows the data set holds at the end
//   peak_rss_mb     the process's peak resident memory, after all of it
// --mode first-paint quits right after the first figure, for timing the whole process.
#include "bench/benchconnection.h"
#include "bench/benchscreen.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/rowwindow.h"
#include "common/ui/messageseam.h"
#include "crm/activities/tfrmactionman.h"
#include "crm/customers/tfrmcusterman.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

using namespace orvo;
using namespace orvo::bench;

namespace {

QElapsedTimer mainClock;

int usage()
{
    bench::Say(QStringLiteral("usage: orvo_bench_customers --server TARGET [--os-auth] [--operator NAME] "
                       "[--mode first-paint|full] [--screen customers|activities] [--grab FILE.png]\n"
                       "without --os-auth, \"login=...\" and \"password=...\" lines are read from standard input"));
    return 2;
}

struct Figures
{
    qint64 firstPaintMs = -1;
    qint64 openMs = -1; // the screen's FormCreate: its statements and lists
    double sinceExecMs = -1;
    int rowsRead = 0; // rows the data set held at the first paint
    QString countText;
    qint64 countMs = -1;
    qint64 scrollMs = -1;
    qint64 backMs = -1;
    qint64 expandMs = -1;
    qint64 sortMs = -1;
    int pagesHeld = 0;
};

bool rowVisible(QTreeView &grid, int row)
{
    if (row < 0 || row >= grid.model()->rowCount())
        return false;
    const QModelIndex index = grid.model()->index(row, 0);
    const QRect rect = grid.visualRect(index);
    return rect.isValid() && grid.viewport()->rect().intersects(rect) && !index.data().toString().isEmpty();
}

// Runs the measurement from the event loop, one step per paint and never in
// a nested loop, so that layouts and paints come between the steps as they do
// for a user: first paint, the scroll bar dragged to the end and back to the
// top, a customer expanded, the list sorted by name.
class Run
{
public:
    Run(QApplication &app, TDataSet &customers, QTreeView &grid, bool full, Figures &figures)
        : m_app(app)
        , m_customers(customers)
        , m_grid(grid)
        , m_full(full)
        , m_figures(figures)
    {}

    // Called after every paint of the grid's viewport.
    void afterPaint()
    {
        switch (m_phase) {
        case Phase::FirstRows:
            if (!rowVisible(m_grid, 0))
                return;
            m_figures.firstPaintMs = mainClock.elapsed();
            m_figures.sinceExecMs = msSinceExec();
            m_figures.rowsRead = window().pagesHeld() * RowWindow::PageRows;
            if (!m_full)
                return finish(0);
            m_phase = Phase::Counted;
            [[fallthrough]];
        case Phase::Counted:
            // The scroll bar reaches the end of the list once it is counted.
            if (m_figures.countText.isEmpty())
                return;
            next(Phase::LastRow, [this] { m_grid.scrollToBottom(); });
            break;
        case Phase::LastRow:
            if (!rowVisible(m_grid, m_grid.model()->rowCount() - 1))
                return;
            m_figures.scrollMs = m_clock.elapsed();
            next(Phase::FirstRowAgain, [this] { m_grid.scrollToTop(); });
            break;
        case Phase::FirstRowAgain:
            if (!rowVisible(m_grid, 0))
                return;
            m_figures.backMs = m_clock.elapsed();
            next(Phase::Expanded, [this] { m_grid.expand(m_grid.model()->index(0, 0)); });
            break;
        case Phase::Expanded:
            if (!m_grid.isExpanded(m_grid.model()->index(0, 0)))
                return;
            m_figures.expandMs = m_clock.elapsed();
            next(Phase::Sorted, [this] { sortByName(); });
            break;
        case Phase::Sorted:
            if (!m_sorted || !rowVisible(m_grid, 0))
                return;
            m_figures.sortMs = m_clock.elapsed();
            m_figures.pagesHeld = window().pagesHeld();
            finish(0);
            break;
        case Phase::Done:
            break;
        }
    }

    void finish(int status)
    {
        m_phase = Phase::Done;
        m_app.exit(status);
    }

private:
    enum class Phase { FirstRows, Counted, LastRow, FirstRowAgain, Expanded, Sorted, Done };

    RowWindow &window() { return static_cast<RowWindow &>(*m_customers.model()); }

    // The step runs from the event loop after this paint, timed to the paint that shows its result.
    void next(Phase phase, std::function<void()> step)
    {
        m_phase = phase;
        QTimer::singleShot(0, &m_app, [this, step = std::move(step)] {
            m_clock.start();
            step();
            m_grid.viewport()->update();
        });
    }

    void sortByName()
    {
        m_customers.sortBy({SortKey{m_customers.fieldIndex(QStringLiteral("custerm")), Qt::AscendingOrder}});
        m_sorted = true;
    }

    QApplication &m_app;
    TDataSet &m_customers;
    QTreeView &m_grid;
    bool m_full;
    Figures &m_figures;
    Phase m_phase = Phase::FirstRows;
    QElapsedTimer m_clock;
    bool m_sorted = false;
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
    const QString screenName = bench::OptionValue(arguments, QStringLiteral("--screen"), QStringLiteral("customers"));
    if (screenName != QLatin1String("customers") && screenName != QLatin1String("activities"))
        return usage();
    const bench::BenchTarget target = bench::ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        bench::Say(target.error);
        return usage();
    }

    TdmMain dm;
    Permissions permissions;
    try {
        dm.open(target.params);
        dm.session.LoginOperator = operatorName;
        permissions = Permissions::Read(dm, operatorName);
        if (!permissions.holds(QStringLiteral("1903011")))
            bench::Say(QStringLiteral("warning: operator \"%1\" lacks 1903011; only public customers are listed")
                    .arg(operatorName));
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("cannot connect: %1").arg(error.serverText()));
        return 1;
    }

    PrintingMessages messages;
    Figures figures;
    QWidget host;
    host.setWindowTitle(QStringLiteral("客户信息管理"));
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QElapsedTimer opening;
    ChildScreen *screen = nullptr;
    TDataSet *customers = nullptr;
    QTreeView *grid = nullptr;
    if (screenName == QLatin1String("activities")) {
        auto *activities = new crm::Tfrmactionman({dm, messages, permissions}, &host);
        opening.start();
        // The screen shows no count; the customers it lists are counted all the same.
        QObject::connect(&activities->dstgrid(), &TDataSet::recordCountKnown, [&figures, grid = activities->grid()](int count) {
            figures.countText = QString::number(count);
            figures.countMs = mainClock.elapsed();
            grid->viewport()->update();
        });
        activities->FormCreate();
        figures.openMs = opening.elapsed();
        screen = activities;
        customers = &activities->dstgrid();
        grid = activities->grid();
    } else {
        auto *custerman = new crm::Tfrmcusterman(ScreenContext{dm, messages, permissions}, &host);
        QObject::connect(custerman, &crm::Tfrmcusterman::recordCountChanged, [&figures, custerman](const QString &text) {
            figures.countText = text;
            figures.countMs = mainClock.elapsed();
            custerman->grid()->viewport()->update();
        });
        opening.start();
        custerman->FormCreate();
        figures.openMs = opening.elapsed();
        screen = custerman;
        customers = &custerman->dstgrid();
        grid = custerman->grid();
    }
    if (messages.errors > 0)
        return 1;
    // Where the main window docks the screen's bar while it is active.
    layout->addWidget(screen->toolBar1());
    if (QToolBar *secondRow = screen->secondRowIfAny())
        layout->addWidget(secondRow);
    layout->addWidget(screen, 1);
    host.resize(1280, 800);

    Run run(app, *customers, *grid, mode == QLatin1String("full"), figures);
    app.watchPaints(grid->viewport(), [&run] { run.afterPaint(); });
    // A run that never gets there is a failure, not a hang.
    QTimer::singleShot(600000, &app, [&run] {
        bench::Say(QStringLiteral("timed out"));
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
    std::printf("first_paint_ms=%lld since_exec_ms=%.0f open_ms=%lld count=%s count_ms=%lld rows_read=%d",
                figures.firstPaintMs, figures.sinceExecMs, figures.openMs,
                qPrintable(count.isEmpty() ? QStringLiteral("?") : count), figures.countMs, figures.rowsRead);
    if (figures.sortMs >= 0)
        std::printf(" scroll_to_end_ms=%lld back_to_top_ms=%lld expand_ms=%lld sort_by_name_ms=%lld pages_held=%d",
                    figures.scrollMs, figures.backMs, figures.expandMs, figures.sortMs, figures.pagesHeld);
    std::printf(" peak_rss_mb=%.1f\n", peakRssMb());
    return 0;
}
