/*
 * Hooks the sales list screen into the main window: one command opens it, and each side-bar item
 * opens it too and returns the action of the matching screen command.
 */
#include "crm/sales/salesfeature.h"

#include "crm/sales/tfrmsaleman.h"

namespace orvo::crm {

void RegisterSales(TMainFrame &main)
{
    const auto open = [&main] {
        return OpenListScreen<Tfrmsaleman>(main, QStringLiteral("销售管理"));
    };
    main.connectCommand(QStringLiteral("sales"), open);
    // Each pair maps a side-bar id to the screen's own command name; sales.close runs the screen's
    // success command.
    main.connectScreenCommands({{QStringLiteral("sales.add"), QStringLiteral("add")},
                                {QStringLiteral("sales.modify"), QStringLiteral("modify")},
                                {QStringLiteral("sales.delete"), QStringLiteral("delete")},
                                {QStringLiteral("sales.printList"), QStringLiteral("printList")},
                                {QStringLiteral("sales.printDocument"), QStringLiteral("printDocument")},
                                {QStringLiteral("sales.close"), QStringLiteral("success")},
                                {QStringLiteral("sales.query"), QStringLiteral("query")},
                                {QStringLiteral("sales.displayFields"), QStringLiteral("displayFields")}},
                               [open](const QString &id) { return open()->commandAction(id); });
}

} // namespace orvo::crm
