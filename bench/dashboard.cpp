// The dashboard "经营分析" on a filled database:
//   orvo_bench_dashboard --server TARGET [--os-auth] --from YYYY-MM-DD --to YYYY-MM-DD
//                        [--operator NAME] [--employee NAME] [--grab FILE.png]
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. Prints every figure of the charts shown as a tab-separated
// line "chart, label, currency (or -), value", then on standard error one line:
//   paint_ms     from making the window until every chart has been read and
//                the window has finished painting
//   chart_ms     after a filter change (--employee, else the first employee
//                with sales), the slowest single chart read again
//   peak_rss_mb  the process's peak resident memory
#include "bench/benchconnection.h"
#include "bench/benchscreen.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "crm/dashboard/dashboardstore.h"
#include "crm/dashboard/tfrmdashboard.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace orvo;
using namespace orvo::bench;

namespace {

int usage()
{
    Say(QStringLiteral("usage: orvo_bench_dashboard --server TARGET [--os-auth] --from YYYY-MM-DD --to YYYY-MM-DD "
                       "[--operator NAME] [--employee NAME] [--grab FILE.png]\n"
                       "without --os-auth, \"login=...\" and \"password=...\" lines are read from standard input"));
    return 2;
}

void printFigures(const QList<crm::DashboardChartFigures> &charts)
{
    for (const crm::DashboardChartFigures &chart : charts)
        for (const crm::DashboardFigure &figure : chart.figures) {
            const QString currency = figure.isCount ? QStringLiteral("-")
                                     : figure.currency.isEmpty() ? QStringLiteral("人民币")
                                                                 : figure.currency;
            std::printf("%s\t%s\t%s\t%s\n", qPrintable(chart.key), qPrintable(figure.label), qPrintable(currency),
                        qPrintable(figure.valueText()));
        }
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QDate from = QDate::fromString(OptionValue(arguments, QStringLiteral("--from")), Qt::ISODate);
    const QDate to = QDate::fromString(OptionValue(arguments, QStringLiteral("--to")), Qt::ISODate);
    if (!from.isValid() || !to.isValid() || to < from)
        return usage();
    const BenchTarget target = ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        Say(target.error);
        return usage();
    }
    const QString operatorName = OptionValue(arguments, QStringLiteral("--operator"), QStringLiteral("sa"));
    QString employee = OptionValue(arguments, QStringLiteral("--employee"));
    const QString grabFile = OptionValue(arguments, QStringLiteral("--grab"));

    TdmMain dm;
    Permissions permissions;
    try {
        dm.open(target.params);
        dm.session.LoginOperator = operatorName;
        permissions = Permissions::Read(dm, operatorName);
        if (employee.isEmpty())
            employee = dm.selectValue(QStringLiteral("SELECT MIN(employee) FROM saleinfo")).toString();
    } catch (const DbError &error) {
        Say(QStringLiteral("cannot connect: %1").arg(error.serverText()));
        return 1;
    }
    PrintingMessages messages;

    QElapsedTimer painting;
    painting.start();
    auto host = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *screen = new crm::TfrmDashboard({dm, messages, permissions, nullptr});
    crm::DashboardFilter filter = screen->filter();
    filter.from = from;
    filter.to = to;
    screen->setFilter(filter);
    screen->FormCreate(); // the filters' lists and every chart, read once
    QToolBar *bar = screen->toolBar1();
    layout->addWidget(screen, 1);
    layout->insertWidget(0, bar);
    host->resize(1280, 800);
    if (messages.errors > 0)
        return 1;

    qint64 paintMs = -1;
    app.watchPaints(host.get(), [&] {
        if (paintMs < 0) {
            paintMs = painting.elapsed();
            QTimer::singleShot(0, &app, &QApplication::quit);
        }
    });
    QTimer::singleShot(600000, &app, [&app] {
        Say(QStringLiteral("timed out"));
        app.exit(3);
    });
    host->show();
    if (const int status = app.exec(); status != 0)
        return status;
    if (!grabFile.isEmpty())
        host->grab().save(grabFile);
    printFigures(screen->shownFigures());

    // A filter change: each chart read again on its own.
    filter.employee = employee;
    qint64 slowest = 0;
    try {
        for (crm::DashboardChart chart : crm::AllDashboardCharts()) {
            if (!crm::MayShowDashboardChart(permissions, chart))
                continue;
            QElapsedTimer one;
            one.start();
            crm::ReadDashboardChart(dm, chart, filter);
            slowest = std::max(slowest, one.elapsed());
        }
    } catch (const DbError &error) {
        Say(QStringLiteral("refused: %1").arg(error.serverText()));
        return 1;
    }
    Say(QStringLiteral("paint_ms=%1 chart_ms=%2 peak_rss_mb=%3")
            .arg(paintMs)
            .arg(slowest)
            .arg(peakRssMb(), 0, 'f', 1));
    return 0;
}
