#include "crm/sales/salesfeature.h"

#include "common/frame/tmainframe.h"
#include "crm/sales/tfrmsaleman.h"

namespace orvo::crm {

namespace {

Tfrmsaleman *openSales(TMainFrame &main)
{
    main.openGroup(QStringLiteral("销售管理"));
    return main.openChild<Tfrmsaleman>([&main] {
        auto *screen = new Tfrmsaleman({main.dm(), main.messages(), main.permissions(), &main.navigator()});
        QObject::connect(screen, &Tfrmsaleman::recordCountChanged, &main, &TMainFrame::setRecordCountText);
        QObject::connect(&main, &TMainFrame::permissionsChanged, screen, &Tfrmsaleman::setcontrol);
        screen->FormCreate();
        return screen;
    });
}

} // namespace

void RegisterSales(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("sales"), [&main] { openSales(main); });
    main.connectScreenCommands({{QStringLiteral("sales.add"), QStringLiteral("add")},
                                {QStringLiteral("sales.modify"), QStringLiteral("modify")},
                                {QStringLiteral("sales.delete"), QStringLiteral("delete")},
                                {QStringLiteral("sales.printList"), QStringLiteral("printList")},
                                {QStringLiteral("sales.printDocument"), QStringLiteral("printDocument")},
                                {QStringLiteral("sales.close"), QStringLiteral("success")},
                                {QStringLiteral("sales.query"), QStringLiteral("query")},
                                {QStringLiteral("sales.displayFields"), QStringLiteral("displayFields")}},
                               [&main](const QString &id) { return openSales(main)->commandAction(id); });
}

} // namespace orvo::crm
