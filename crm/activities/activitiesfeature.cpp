#include "crm/activities/activitiesfeature.h"

#include "common/frame/tmainframe.h"
#include "crm/activities/tfrmactionman.h"

namespace orvo::crm {

namespace {

Tfrmactionman *openActivities(TMainFrame &main)
{
    main.openGroup(QStringLiteral("客户管理"));
    return main.openChild<Tfrmactionman>([&main] {
        auto *screen = new Tfrmactionman({main.dm(), main.messages(), main.permissions(), &main.navigator()});
        QObject::connect(&main, &TMainFrame::permissionsChanged, screen, &Tfrmactionman::setcontrol);
        screen->FormCreate();
        return screen;
    });
}

} // namespace

void RegisterActivities(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("activities"), [&main] { openActivities(main); });
    main.navigator().registerJump(Jumps::ActivitiesOfCustomer, [&main](const QVariant &customerNo) {
        openActivities(main)->showOnlyCustomer(customerNo.toString());
    });
}

} // namespace orvo::crm
