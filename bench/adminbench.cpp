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
#include "admin/log/tfrmlog.h"
#include "admin/tools/databasebackup.h"
#include "bench/benchconnection.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/ui/messageseam.h"

#include <QApplication>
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
                                  "first-paint | log [--grab FILE.png] | backup --file PATH"));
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
        if (mode == QLatin1String("backup"))
            return backup(dm, bench::OptionValue(arguments, QStringLiteral("--file")));
    } catch (const DbError &error) {
        bench::Say(QStringLiteral("refused: ") + error.serverText());
        return 1;
    }
    bench::Say(QStringLiteral("unknown mode ") + mode);
    return 2;
}
