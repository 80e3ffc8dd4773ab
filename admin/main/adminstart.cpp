#include "admin/main/adminstart.h"

#include "admin/main/tfrmmain.h"
#include "common/data/dmmain.h"
#include "common/frame/commandicons.h"
#include "common/startup/chineselocale.h"
#include "common/startup/singleinstance.h"
#include "common/startup/tfrmsplash.h"
#include "common/ui/asteriskstyle.h"
#include "common/ui/messageseam.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <memory>

namespace orvo::admin {

int RunAdminClient(QApplication &app)
{
    // The Chinese texts first, so even the refusal below has a Chinese button.
    UseChineseLocale(app);
    SingleInstance instance(SingleInstanceName(QStringLiteral("orvoadmin")));
    if (!instance.acquired()) {
        WidgetMessageSeam messages;
        SetApplicationTitle(QStringLiteral("ORVO客户关系管理维护子系统2.1"));
        messages.ShowInfo(QStringLiteral("维护管理子系统已经在运行！"));
        return 0;
    }
    QApplication::setStyle(new AsteriskStyle);
    QApplication::setWindowIcon(ApplicationIcon());
    // Hints in blue, 16 pixels high.
    app.setStyleSheet(QStringLiteral("QToolTip { color: blue; font-family: \"宋体\"; font-size: 16px; }"));
    auto splash = std::make_unique<TfrmSplash>(QStringLiteral("维护管理子系统4.1"));
    splash->showAndPaint();
    WaitMs(1000);
    SetApplicationTitle(QStringLiteral("工程流程管理系统"));
    splash->fadeOut();
    SetApplicationTitle(QStringLiteral("ORVO客户关系管理维护子系统2.1"));
    TdmMain dmMain;
    WidgetMessageSeam messages;
    Tfrmmain mainWindow(dmMain, messages);
    messages.setParent(&mainWindow);
    splash.reset();
    mainWindow.showMaximizedOnDesktop();
    QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.loginSequence(); });
    return app.exec();
}

} // namespace orvo::admin
