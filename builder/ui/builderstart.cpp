#include "builder/ui/builderstart.h"

#include "builder/core/builderconfig.h"
#include "builder/ui/tfrmmain.h"
#include "builder/ui/tfrmpass.h"
#include "common/data/dmmain.h"
#include "common/frame/commandicons.h"
#include "common/startup/chineselocale.h"
#include "common/ui/asteriskstyle.h"
#include "common/ui/messageseam.h"

#include <QApplication>
#include <QScreen>

namespace orvo::builder {

namespace {

void centre(QWidget &widget)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        widget.move(screen->geometry().center() - widget.rect().center());
}

} // namespace

int RunBuilder(QApplication &app)
{
    SetApplicationTitle(QStringLiteral("系统构造程序"));
    QApplication::setStyle(new AsteriskStyle);
    UseChineseLocale(app);
    QApplication::setWindowIcon(ApplicationIcon());
    WidgetMessageSeam messages;
    QApplication::beep();
    QApplication::beep();
    const QString iniPath = BuilderIniPath();
    Tfrmpass access(messages, [&](const QString &code) { return CheckAccessCode(iniPath, code); });
    access.adjustSize();
    centre(access);
    if (messages.ExecDialog(access) != QDialog::Accepted) {
        messages.ShowMessage(QStringLiteral("密码无效或者不正确取消对系统进行构造操作，系统将退出！"));
        return 1;
    }

    TdmMain dm;
    TfrmMain window(dm, messages, iniPath);
    messages.setParent(&window);
    window.adjustSize();
    centre(window);
    QObject::connect(&window, &TfrmMain::buildFinished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    app.exec();
    return window.built() ? 0 : 1;
}

} // namespace orvo::builder
