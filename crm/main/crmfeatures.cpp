#include "crm/main/crmfeatures.h"

#include "shared/dictionaries/dictionariesfeature.h"
#include "shared/handbook/handbookfeature.h"
#include "shared/history/historyfeature.h"
#include "shared/operators/operatorsfeature.h"
#include "crm/activities/activitiesfeature.h"
#include "crm/contracts/contractsfeature.h"
#include "crm/customers/customersfeature.h"
#include "crm/dashboard/dashboardfeature.h"
#include "crm/fees/feesfeature.h"
#include "crm/main/tfrmmain.h"
#include "crm/products/productsfeature.h"
#include "crm/sales/salesfeature.h"
#include "crm/services/servicesfeature.h"

namespace orvo::crm {

void RegisterCrmFeatures(Tfrmmain &main)
{
    RegisterOperators(main, OperatorClient::Crm, {QStringLiteral("operators")});
    RegisterDictionaries(main, CrmDictionaries(), Tfrmsysparaset::DeleteKey::MenuOnly);
    RegisterCustomers(main);
    RegisterActivities(main);
    RegisterContracts(main);
    RegisterFees(main);
    RegisterServices(main);
    RegisterProducts(main);
    RegisterSales(main);
    RegisterDashboard(main);
    RegisterHandbook(main, handbook::HandbookClient::Crm);
    history::RegisterHistory(main);
}

} // namespace orvo::crm
