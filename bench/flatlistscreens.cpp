// Times a flat list screen, or its edit dialog, on a filled database:
//   orvo_bench_flatlists --server TARGET [--os-auth] [--operator NAME] --screen contracts|fees [--dialog]
//                        [--grab FILE.png]
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. Prints one line of figures:
//   first_paint_ms  from the start of main until the grid (or the dialog) has
//                   finished painting its first rows (its fields)
//   since_exec_ms   the same moment counted from the start of the process
//   open_ms         of it, the screen opening its list (the dialog reading
//                   its lists: every customer among them)
//   count           the rows listed (the customers offered)
//   peak_rss_mb     the process's peak resident memory
#include "bench/benchconnection.h"
#include "bench/benchscreen.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "crm/contracts/tcontractinfofrm.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/fees/tfareinfofrm.h"
#include "crm/fees/tfrmfareman.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace orvo;
using namespace orvo::bench;

namespace {

QElapsedTimer mainClock;

int usage()
{
    Say(QStringLiteral("usage: orvo_bench_flatlists --server TARGET [--os-auth] [--operator NAME] "
                       "--screen contracts|fees [--dialog] [--grab FILE.png]\n"
                       "without --os-auth, \"login=...\" and \"password=...\" lines are read from standard input"));
    return 2;
}

std::unique_ptr<FlatListScreen> makeScreen(const QString &name, const ScreenContext &context)
{
    if (name == QLatin1String("contracts"))
        return std::make_unique<crm::Tfrmcontractman>(context);
    return std::make_unique<crm::Tfrmfareman>(context);
}

std::unique_ptr<QDialog> makeDialog(const QString &name, const ScreenContext &context)
{
    if (name == QLatin1String("contracts"))
        return std::make_unique<crm::TContractinfoFrm>(context, crm::TContractinfoFrm::Add);
    return std::make_unique<crm::TfareinfoFrm>(context, crm::TfareinfoFrm::Add);
}

} // namespace

int main(int argc, char *argv[])
{
    mainClock.start();
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString screenName = OptionValue(arguments, QStringLiteral("--screen"));
    if (screenName != QLatin1String("contracts") && screenName != QLatin1String("fees"))
        return usage();
    const bool dialogOnly = arguments.contains(QStringLiteral("--dialog"));
    const QString grabFile = OptionValue(arguments, QStringLiteral("--grab"));
    const BenchTarget target = ReadBenchTarget(arguments);
    if (!target.error.isEmpty()) {
        Say(target.error);
        return usage();
    }
    const QString operatorName = OptionValue(arguments, QStringLiteral("--operator"), QStringLiteral("sa"));

    TdmMain dm;
    Permissions permissions;
    try {
        dm.open(target.params);
        dm.session.LoginOperator = operatorName;
        permissions = Permissions::Read(dm, operatorName);
    } catch (const DbError &error) {
        Say(QStringLiteral("cannot connect: %1").arg(error.serverText()));
        return 1;
    }
    PrintingMessages messages;
    const ScreenContext context{dm, messages, permissions};

    QElapsedTimer opening;
    QString count;
    qint64 openMs = 0;
    std::unique_ptr<QWidget> shown;
    QWidget *painted = nullptr;
    if (dialogOnly) {
        opening.start();
        std::unique_ptr<QDialog> dialog = makeDialog(screenName, context);
        openMs = opening.elapsed();
        const auto *customers = dialog->findChild<QComboBox *>(
            QLatin1String(screenName == QLatin1String("contracts") ? "cbcusterm" : "CmbCusterm"));
        count = QString::number(customers ? customers->count() : -1);
        painted = dialog.get();
        shown = std::move(dialog);
    } else {
        auto host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        std::unique_ptr<FlatListScreen> screen = makeScreen(screenName, context);
        opening.start();
        screen->FormCreate();
        openMs = opening.elapsed();
        count = QString::number(screen->dstgrid().recordCount());
        painted = screen->grid()->viewport();
        // The screen goes into the host first: it deletes its own bar.
        QToolBar *bar = screen->toolBar1();
        layout->addWidget(screen.release(), 1);
        layout->insertWidget(0, bar);
        host->resize(1280, 800);
        shown = std::move(host);
    }
    if (messages.errors > 0)
        return 1;

    qint64 firstPaintMs = -1;
    double sinceExecMs = -1;
    app.watchPaints(painted, [&] {
        if (firstPaintMs >= 0)
            return;
        firstPaintMs = mainClock.elapsed();
        sinceExecMs = msSinceExec();
        QTimer::singleShot(0, &app, &QApplication::quit);
    });
    QTimer::singleShot(600000, &app, [&app] {
        Say(QStringLiteral("timed out"));
        app.exit(3);
    });
    shown->show();
    const int status = app.exec();
    if (status != 0)
        return status;
    if (!grabFile.isEmpty())
        shown->grab().save(grabFile);
    std::printf("first_paint_ms=%lld since_exec_ms=%.0f open_ms=%lld count=%s peak_rss_mb=%.1f\n", firstPaintMs,
                sinceExecMs, openMs, qPrintable(count), peakRssMb());
    return 0;
}
