#include "crm/fees/feesfeature.h"

#include "crm/fees/tfrmfareman.h"

namespace orvo::crm {

void RegisterFees(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("fees"),
                        [&main] { OpenListScreen<Tfrmfareman>(main, QStringLiteral("客户管理")); });
}

} // namespace orvo::crm
