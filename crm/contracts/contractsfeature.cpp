/*
 * Connects the contract screen to the main frame in three ways: the "contracts" command, the
 * side-bar ids that forward to the screen's own commands, and the Contracts jump. Each handler
 * first calls openContracts, which goes through OpenListScreen, so that the handler has a screen
 * to act on.
 */
#include "crm/contracts/contractsfeature.h"

#include "common/frame/tmainframe.h"
#include "crm/contracts/tfrmcontractman.h"


namespace orvo::crm {

namespace {

Tfrmcontractman *openContracts(TMainFrame &main)
{
    return OpenListScreen<Tfrmcontractman>(main, QStringLiteral("合同管理"));
}

} // namespace

void RegisterContracts(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("contracts"), [&main] { openContracts(main); });
    // Each pair maps a main-frame id to a screen command id, for example "contracts.fitColumns" to
    // "fit". The lambda opens the screen and returns its action for that id.
    main.connectScreenCommands({{QStringLiteral("contracts.add"), QStringLiteral("add")},
                                {QStringLiteral("contracts.modify"), QStringLiteral("modify")},
                                {QStringLiteral("contracts.delete"), QStringLiteral("delete")},
                                {QStringLiteral("contracts.query"), QStringLiteral("query")},
                                {QStringLiteral("contracts.fitColumns"), QStringLiteral("fit")}},
                               [&main](const QString &id) { return openContracts(main)->commandAction(id); });
    main.navigator().registerJump(Jumps::Contracts, [&main](const QVariant &number) {
        Tfrmcontractman *screen = openContracts(main);
        // A null number only opens the screen; otherwise the given contract is shown.
        if (!number.isNull())
            screen->showRecord(number);
    });
}

} // namespace orvo::crm
