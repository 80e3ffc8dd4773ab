#include "crm/main/crmfeatures.h"

#include "common/dictionaries/dictionariesfeature.h"
#include "common/operators/operatorsfeature.h"
#include "crm/customers/customersfeature.h"
#include "crm/main/tfrmmain.h"

namespace orvo::crm {

void RegisterCrmFeatures(Tfrmmain &main)
{
    RegisterOperators(main, OperatorClient::Crm, {QStringLiteral("operators")});
    RegisterDictionaries(main, OperatorClient::Crm);
    RegisterCustomers(main);
}

} // namespace orvo::crm
