#include "crm/main/crmfeatures.h"

#include "shared/dictionaries/dictionariesfeature.h"
#include "shared/operators/operatorsfeature.h"
#include "crm/customers/customersfeature.h"
#include "crm/main/tfrmmain.h"

namespace orvo::crm {

void RegisterCrmFeatures(Tfrmmain &main)
{
    RegisterOperators(main, OperatorClient::Crm, {QStringLiteral("operators")});
    RegisterDictionaries(main, CrmDictionaries(), Tfrmsysparaset::DeleteKey::MenuOnly);
    RegisterCustomers(main);
}

} // namespace orvo::crm
