/*
 * Binds each main-frame command id to opening an operator screen. The CRM client gets TfrmOperator
 * and any other client gets TFrmoperator. Each screen is built from the frame's services, and its
 * terminateRequested is forwarded to the frame's own signal.
 */
#include "shared/operators/operatorsfeature.h"

#include "common/frame/tmainframe.h"
#include "shared/operators/tfrmoperator.h"
#include "shared/operators/tfrmoperatoradmin.h"

namespace orvo {

namespace {

template<class Screen>
void openOperatorScreen(TMainFrame &main)
{
    // openChild receives a factory lambda that builds the screen and wires its end-of-program
    // request before handing it back.
    main.openChild<Screen>([&main] {
        // Opened in its constructor, which may already ask for the program's end.
        auto *screen = new Screen({main.dm(), main.messages(), main.permissions(), &main.navigator()});
        QObject::connect(screen, &Screen::terminateRequested, &main, &TMainFrame::terminateRequested);
        return screen;
    });
}

} // namespace

void RegisterOperators(TMainFrame &main, OperatorClient client, const QStringList &commandIds)
{
    for (const QString &id : commandIds) {
        if (client == OperatorClient::Crm)
            main.connectCommand(id, [&main] { openOperatorScreen<TfrmOperator>(main); });
        else
            main.connectCommand(id, [&main] { openOperatorScreen<TFrmoperator>(main); });
    }
}

} // namespace orvo
