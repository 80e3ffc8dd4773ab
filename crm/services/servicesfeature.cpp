#include "crm/services/servicesfeature.h"

#include "crm/services/tfrmserviceman.h"

namespace orvo::crm {

void RegisterServices(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("services"),
                        [&main] { OpenListScreen<Tfrmserviceman>(main, QStringLiteral("客户管理")); });
}

} // namespace orvo::crm
