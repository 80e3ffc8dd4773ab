#include "crm/customers/customersfeature.h"

#include "crm/customers/tfrmcusterman.h"
#include "common/frame/tmainframe.h"

namespace orvo::crm {

namespace {

const QString Group = QStringLiteral("客户管理");

Tfrmcusterman *openCustomers(TMainFrame &main)
{
    return main.openChild<Tfrmcusterman>([&main] {
        auto *screen = new Tfrmcusterman(main.dm(), main.messages(), main.permissions(), &main.navigator());
        QObject::connect(screen, &Tfrmcusterman::recordCountChanged, &main, &TMainFrame::setRecordCountText);
        QObject::connect(&main, &TMainFrame::permissionsChanged, screen, &Tfrmcusterman::setcontrol);
        screen->FormCreate();
        return screen;
    });
}

} // namespace

void RegisterCustomers(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("customers"), [&main] {
        main.openGroup(Group);
        openCustomers(main);
    });
    main.connectScreenCommands({{QStringLiteral("customers.printList"), QStringLiteral("printList")},
                                {QStringLiteral("customers.printCard"), QStringLiteral("printCard")}},
                               [&main](const QString &id) { return openCustomers(main)->commandAction(id); });
    main.navigator().registerJump(Jumps::Customers, [&main](const QVariant &customerNo) {
        main.openGroup(Group);
        Tfrmcusterman *screen = openCustomers(main);
        if (!customerNo.isNull())
            screen->showOnlyCustomer(customerNo.toString());
    });
}

} // namespace orvo::crm
