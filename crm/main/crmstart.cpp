#include "crm/main/crmstart.h"

#include "common/data/dmmain.h"
#include "common/startup/tfrmsplash.h"
#include "common/ui/messageseam.h"
#include "crm/main/tfrmmain.h"

#include <QApplication>

#include <memory>

namespace orvo::crm {

int RunCrmClient(QApplication &app)
{
    auto splash = std::make_unique<TfrmSplash>(QStringLiteral("客户关系管理系统 V2.1"));
    splash->showAndPaint();
    WaitMs(1000);
    SetApplicationTitle(QStringLiteral("Orvo客户关系管理系统Ver2.1"));
    Tfrmmain mainWindow;
    TdmMain dmMain;
    splash->fadeOut();
    splash.reset();
    mainWindow.showMaximizedOnDesktop();
    return app.exec();
}

} // namespace orvo::crm
