/*
 * Wires the customer screen into the main frame. One command opens the list screen, and two print
 * commands are forwarded to that screen's actions. A navigator jump opens the screen and, when
 * given a customer number, narrows it to that customer.
 */
#include "crm/customers/customersfeature.h"

#include "crm/customers/tfrmcusterman.h"
#include "common/frame/tmainframe.h"

namespace orvo::crm {

namespace {

Tfrmcusterman *openCustomers(TMainFrame &main)
{
    return OpenListScreen<Tfrmcusterman>(main, QStringLiteral("客户管理"));
}

} // namespace

void RegisterCustomers(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("customers"), [&main] { openCustomers(main); });
    main.connectScreenCommands({{QStringLiteral("customers.printList"), QStringLiteral("printList")},
                                {QStringLiteral("customers.printCard"), QStringLiteral("printCard")}},
                               [&main](const QString &id) { return openCustomers(main)->commandAction(id); });
    main.navigator().registerJump(Jumps::Customers, [&main](const QVariant &customerNo) {
        Tfrmcusterman *screen = openCustomers(main);
        // A null number only opens the screen.
        if (!customerNo.isNull())
            screen->showOnlyCustomer(customerNo.toString());
    });
}

} // namespace orvo::crm
