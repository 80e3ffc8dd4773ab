/*
 * Connects the main frame's "services" command and the navigator's Services jump to the
 * Tfrmserviceman list screen; the jump also shows the record whose number it receives.
 */
#include "crm/services/servicesfeature.h"

#include "crm/services/tfrmserviceman.h"
#include "common/frame/listjumps.h"
#include "common/frame/tmainframe.h"

namespace orvo::crm {

void RegisterServices(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("services"),
                        [&main] { OpenListScreen<Tfrmserviceman>(main, QStringLiteral("客户管理")); });
    main.navigator().registerJump(Jumps::Services, [&main](const QVariant &number) {
        OpenListScreen<Tfrmserviceman>(main, QStringLiteral("客户管理"))->showRecord(number);
    });
}

} // namespace orvo::crm
