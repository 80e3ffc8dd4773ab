#include "admin/log/logfeature.h"

#include "admin/log/tfrmclearlog.h"
#include "admin/log/tfrmlog.h"
#include "common/frame/tmainframe.h"
#include "common/ui/messageseam.h"

#include <QDate>

namespace orvo::admin {

void RegisterLog(TMainFrame &main)
{
    main.connectCommand(QStringLiteral("logView"), [&main] { OpenListScreen<TfrmLog>(main); });
    main.connectCommand(QStringLiteral("logClear"), [&main] {
        TfrmClearLog dialog(main.dm(), main.messages(), QDate::currentDate(), &main);
        dialog.FormCreate();
        main.messages().ExecDialog(dialog);
    });
}

} // namespace orvo::admin
