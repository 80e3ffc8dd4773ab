#include "admin/main/adminfeatures.h"

#include "admin/main/tfrmmain.h"
#include "common/dictionaries/dictionariesfeature.h"
#include "common/operators/operatorsfeature.h"

namespace orvo::admin {

void RegisterAdminFeatures(Tfrmmain &main)
{
    RegisterOperators(main, OperatorClient::Admin, {QStringLiteral("users"), QStringLiteral("operators")});
    RegisterDictionaries(main, OperatorClient::Admin);
}

} // namespace orvo::admin
