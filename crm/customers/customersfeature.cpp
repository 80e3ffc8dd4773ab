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

// A side-bar item that runs a command of the screen: open it, then run the command.
void connectScreenCommand(TMainFrame &main, const QString &mainId, const QString &screenId)
{
    main.connectCommand(mainId, [&main, screenId] { openCustomers(main)->commandAction(screenId)->trigger(); });
}

} // namespace

void RegisterCustomers(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("customers"), [&main] {
        main.openGroup(Group);
        openCustomers(main);
    });
    connectScreenCommand(main, QStringLiteral("customers.printList"), QStringLiteral("printList"));
    connectScreenCommand(main, QStringLiteral("customers.printCard"), QStringLiteral("printCard"));
    main.navigator().registerJump(Jumps::Customers, [&main](const QVariant &customerNo) {
        main.openGroup(Group);
        Tfrmcusterman *screen = openCustomers(main);
        if (!customerNo.isNull())
            screen->showOnlyCustomer(customerNo.toString());
    });
}

} // namespace orvo::crm
