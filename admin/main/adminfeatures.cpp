#include "admin/main/adminfeatures.h"

#include "admin/log/logfeature.h"
#include "admin/main/tfrmmain.h"
#include "admin/staff/stafffeature.h"
#include "admin/tools/toolsfeature.h"
#include "shared/dictionaries/dictionariesfeature.h"
#include "shared/handbook/handbookfeature.h"
#include "shared/history/historyfeature.h"
#include "shared/operators/operatorsfeature.h"

namespace orvo::admin {

void RegisterAdminFeatures(Tfrmmain &main)
{
    RegisterOperators(main, OperatorClient::Admin, {QStringLiteral("users"), QStringLiteral("operators")});
    RegisterDictionaries(main, AdminDictionaries(), Tfrmsysparaset::DeleteKey::CtrlDeleteAsks);
    RegisterLog(main);
    RegisterStaff(main);
    RegisterAdminTools(main);
    RegisterHandbook(main, handbook::HandbookClient::Admin);
    history::RegisterHistory(main);
    history::RegisterHistoryBrowser(main);
}

} // namespace orvo::admin
