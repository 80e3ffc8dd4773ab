/*
 * Registers the dashboard with the main frame. The "dashboard" command opens the overview screen.
 * The DashboardRows jump unpacks a DrillDown from a QVariant and lists the rows behind one figure,
 * choosing the screen by the drill's target.
 */
#include "crm/dashboard/dashboardfeature.h"

#include "common/frame/navigator.h"
#include "common/frame/tmainframe.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/dashboard/tfrmdashboard.h"
#include "crm/dashboard/tfrmdashboardrows.h"
#include "crm/fees/tfrmfareman.h"
#include "crm/services/tfrmserviceman.h"

namespace orvo::crm {

namespace {

// Screen group under which the dashboard and its generic row list open.
const QString Group = QStringLiteral("经营分析");

// Contracts, fees and services open on their own screens, listing just those
// rows; what those screens cannot list opens in "经营分析明细".
void showRows(TMainFrame &main, const DrillDown &drill)
{
    switch (drill.target) {
    case DrillTarget::Contracts:
        OpenListScreen<Tfrmcontractman>(main, QStringLiteral("合同管理"))->openList(drill.statement, drill.params);
        return;
    case DrillTarget::Fees:
        OpenListScreen<Tfrmfareman>(main, QStringLiteral("客户管理"))->openList(drill.statement, drill.params);
        return;
    case DrillTarget::Services:
        OpenListScreen<Tfrmserviceman>(main, QStringLiteral("客户管理"))->openList(drill.statement, drill.params);
        return;
    case DrillTarget::Sales:
    case DrillTarget::SaleLines:
    // These three targets fall through to the generic rows screen below.
    case DrillTarget::Activities: break;
    }
    OpenListScreen<TfrmDashboardRows>(main, Group)->showRows(drill);
}

} // namespace

void RegisterDashboard(TMainFrame &main)
{
    // main is captured by reference, so the frame must outlive both registered callbacks.
    main.connectCommand(QStringLiteral("dashboard"), [&main] { OpenListScreen<TfrmDashboard>(main, Group); });
    main.navigator().registerJump(Jumps::DashboardRows, [&main](const QVariant &argument) {
        // An argument that is not a DrillDown is ignored without a message.
        if (argument.canConvert<DrillDown>())
            showRows(main, argument.value<DrillDown>());
    });
}

} // namespace orvo::crm
