/*
 * Wires the "activities" command to open the activity list screen, and the customer jump to open
 * it limited to one customer number.
 */
#include "crm/activities/activitiesfeature.h"

#include "crm/activities/tfrmactionman.h"

namespace orvo::crm {

void RegisterActivities(TMainFrame &main)
{
    const auto open = [&main] {
        return OpenListScreen<Tfrmactionman>(main, QStringLiteral("客户管理"));
    };
    main.connectCommand(QStringLiteral("activities"), open);
    main.navigator().registerJump(Jumps::ActivitiesOfCustomer, [open](const QVariant &customerNo) {
        open()->showOnlyCustomer(customerNo.toString());
    });
}

} // namespace orvo::crm
