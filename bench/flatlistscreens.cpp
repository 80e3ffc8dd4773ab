// Times a flat list screen, or its edit dialog, on a filled database:
//   orvo_bench_flatlists --server TARGET [--os-auth] [--operator NAME]
//                        --screen contracts|fees|services|products [--dialog | --click TYPE] [--grab FILE.png]
// Without --os-auth the lines "login=..." and "password=..." are read from
// standard input. Prints one line of figures:
//   first_paint_ms  from the start of main until the grid (or the dialog) has
//                   finished painting its first rows (its fields)
//   since_exec_ms   the same moment counted from the start of the process
//   open_ms         of it, the screen opening its list (the dialog reading
//                   its lists: every customer among them)
//   count           the rows listed (the customers offered)
//   click_ms        (products, --click) a click on the type TYPE in the tree
//                   until the grid has painted its rows; click_count the rows
//   peak_rss_mb     the process's peak resident memory
#include "bench/benchconnection.h"
#include "bench/benchscreen.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "crm/contracts/tcontractinfofrm.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/fees/tfareinfofrm.h"
#include "crm/fees/tfrmfareman.h"
#include "crm/products/tfrmprodman.h"
#include "crm/products/tproductinfofrm.h"
#include "crm/services/tfrmserviceman.h"
#include "crm/services/tservicefrm.h"
#include "common/data/codetree.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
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
                       "--screen contracts|fees|services|products [--dialog | --click TYPE] [--grab FILE.png]\n"
                       "without --os-auth, \"login=...\" and \"password=...\" lines are read from standard input"));
    return 2;
}

std::unique_ptr<FlatListScreen> makeScreen(const QString &name, const ScreenContext &context)
{
    if (name == QLatin1String("contracts"))
        return std::make_unique<crm::Tfrmcontractman>(context);
    if (name == QLatin1String("services"))
        return std::make_unique<crm::Tfrmserviceman>(context);
    if (name == QLatin1String("products"))
        return std::make_unique<crm::Tfrmprodman>(context);
    return std::make_unique<crm::Tfrmfareman>(context);
}

std::unique_ptr<QDialog> makeDialog(const QString &name, const ScreenContext &context)
{
    if (name == QLatin1String("contracts"))
        return std::make_unique<crm::TContractinfoFrm>(context, crm::TContractinfoFrm::Add);
    if (name == QLatin1String("services"))
        return std::make_unique<crm::TServiceFrm>(context, crm::TServiceFrm::Add);
    if (name == QLatin1String("products"))
        return std::make_unique<crm::TProductinfoFrm>(context, crm::TProductinfoFrm::Add);
    return std::make_unique<crm::TfareinfoFrm>(context, crm::TfareinfoFrm::Add);
}

} // namespace

int main(int argc, char *argv[])
{
    mainClock.start();
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString screenName = OptionValue(arguments, QStringLiteral("--screen"));
    const QStringList screens{"contracts", "fees", "services", "products"};
    if (!screens.contains(screenName))
        return usage();
    const QString clickType = OptionValue(arguments, QStringLiteral("--click"));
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
    crm::Tfrmprodman *clickable = nullptr;
    if (dialogOnly) {
        opening.start();
        std::unique_ptr<QDialog> dialog = makeDialog(screenName, context);
        openMs = opening.elapsed();
        const auto *customers = dialog->findChild<QComboBox *>(
            QLatin1String(screenName == QLatin1String("contracts") ? "cbcusterm" : "CmbCusterm"));
        count = QString::number(customers ? customers->count() : 0);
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
        clickable = qobject_cast<crm::Tfrmprodman *>(screen.get());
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
    qint64 clickMs = -1;
    int clickCount = -1;
    QElapsedTimer clicking;
    app.watchPaints(painted, [&] {
        if (firstPaintMs < 0) {
            firstPaintMs = mainClock.elapsed();
            sinceExecMs = msSinceExec();
            if (clickType.isEmpty() || !clickable) {
                QTimer::singleShot(0, &app, &QApplication::quit);
                return;
            }
            // Then the click on the type, until the grid has painted its rows.
            QTimer::singleShot(0, &app, [&] {
                const QModelIndexList nodes = clickable->tree()->model()->match(
                    clickable->tree()->model()->index(0, 0), CodeRole, clickType, 1,
                    Qt::MatchExactly | Qt::MatchRecursive);
                if (nodes.isEmpty()) {
                    Say(QStringLiteral("no type %1").arg(clickType));
                    app.exit(1);
                    return;
                }
                clicking.start();
                clickable->treeClick(nodes.first());
                clickCount = clickable->dstgrid().recordCount();
                clickable->grid()->viewport()->update();
            });
            return;
        }
        if (clicking.isValid() && clickMs < 0) {
            clickMs = clicking.elapsed();
            QTimer::singleShot(0, &app, &QApplication::quit);
        }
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
    std::printf("first_paint_ms=%lld since_exec_ms=%.0f open_ms=%lld count=%s", firstPaintMs, sinceExecMs, openMs,
                qPrintable(count));
    if (clickMs >= 0)
        std::printf(" click_ms=%lld click_count=%d", clickMs, clickCount);
    std::printf(" peak_rss_mb=%.1f\n", peakRssMb());
    return 0;
}
