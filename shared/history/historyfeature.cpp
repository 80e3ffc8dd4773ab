/*
 * Hooks the two history dialogs into the main frame: a navigator jump that opens one record's
 * history, and the "history" command that opens the browser over all of it. Each builds its dialog
 * on the stack and runs it modally through the message seam.
 */
#include "shared/history/historyfeature.h"

#include "common/frame/navigator.h"
#include "common/kit/recordhistory.h"
#include "common/frame/tmainframe.h"
#include "common/ui/messageseam.h"
#include "shared/history/tfrmhistory.h"
#include "shared/history/tfrmhistorybrowser.h"

namespace orvo::history {

void RegisterHistory(TMainFrame &main)
{
    main.navigator().registerJump(Jumps::RecordHistory, [&main](const QVariant &argument) {
        // An argument that is not a RecordHistoryRequest is ignored without a message.
        if (!argument.canConvert<RecordHistoryRequest>())
            return;
        TfrmHistory dialog(main.dm(), main.messages(), main.permissions(), argument.value<RecordHistoryRequest>(),
                           &main);
        main.messages().ExecDialog(dialog);
    });
}

void RegisterHistoryBrowser(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("history"), [&main] {
        TfrmHistoryBrowser dialog(main.dm(), main.messages(), main.permissions(), &main);
        // The browser is filled by FormCreate before it is shown.
        dialog.FormCreate();
        main.messages().ExecDialog(dialog);
    });
}

} // namespace orvo::history
