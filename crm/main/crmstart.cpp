#include "crm/main/crmstart.h"

#include "common/data/dmmain.h"
#include "common/frame/commandicons.h"
#include "common/startup/chineselocale.h"
#include "common/startup/firstdatabase.h"
#include "common/startup/tfrmsplash.h"
#include "common/ui/asteriskstyle.h"
#include "common/ui/messageseam.h"
#include "crm/main/tfrmmain.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <memory>

namespace orvo::crm {

int RunCrmClient(QApplication &app)
{
    QApplication::setStyle(new AsteriskStyle);
    UseChineseLocale(app);
    QApplication::setWindowIcon(ApplicationIcon());
    auto splash = std::make_unique<TfrmSplash>(QStringLiteral("客户关系管理系统 V2.1"));
    splash->showAndPaint();
    WaitMs(1000);
    SetApplicationTitle(QStringLiteral("Orvo客户关系管理系统Ver2.1"));
    TdmMain dmMain;
    WidgetMessageSeam messages;
    Tfrmmain mainWindow(dmMain, messages);
    messages.setParent(&mainWindow);
    QObject::connect(&mainWindow, &TMainFrame::terminateRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    splash->fadeOut();
    splash.reset();
    mainWindow.showMaximizedOnDesktop();
    // Inside the message loop, so that a refused login can end it.
    QTimer::singleShot(0, &mainWindow, [&mainWindow, &messages] {
        OfferEmbeddedDatabase(messages, &mainWindow);
        mainWindow.loginSequence();
    });
    return app.exec();
}

} // namespace orvo::crm
