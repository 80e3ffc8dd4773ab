#include "admin/main/tfrmmain.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/dictionaries/dictionaries.h"
#include "common/dictionaries/tfrmsysparaset.h"
#include "common/login/loginsystem.h"
#include "common/operators/tfrmoperatoradmin.h"
#include "common/ui/messageseam.h"

namespace orvo::admin {

namespace {

const QString Separator = QStringLiteral("|");

// "权限管理" opens the same operator screen as "用户权限管理", so it needs the same right.
const QList<QPair<QString, QStringList>> &gates()
{
    static const QList<QPair<QString, QStringList>> table{
        {QStringLiteral("2001001"), {QStringLiteral("部门管理")}},
        {QStringLiteral("2001002"), {QStringLiteral("员工管理")}},
        {QStringLiteral("2001003"), {QStringLiteral("用户权限管理"), QStringLiteral("权限管理")}},
        {QStringLiteral("2001004"), {QStringLiteral("日志察看")}},
        {QStringLiteral("2001005"), {QStringLiteral("清除日志")}},
        {QStringLiteral("2001006"), {QStringLiteral("系统设置"), QStringLiteral("系统参数管理")}},
        {QStringLiteral("2001007"), {QStringLiteral("通信录管理")}},
    };
    return table;
}

} // namespace

Tfrmmain::Tfrmmain(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : TMainFrame(dm, messages, QStringLiteral("ORVO2.1维护管理子系统"),
                 QStringLiteral("欢迎使用Mobvalt Halvar2.1维护管理子系统"), parent)
{
    buildMenusAndBars();
    connectSharedCommands();
    connectCommand(QStringLiteral("系统参数管理"), [this] {
        Tfrmsysparaset::execute(this->dm(), this->messages(), AdminDictionaries(),
                                Tfrmsysparaset::DeleteKey::CtrlDeleteAsks, this);
    });
    for (const char *caption : {"用户权限管理", "权限管理"})
        connectCommand(QString::fromUtf8(caption), [this] { openOperators(); });
}

void Tfrmmain::openOperators()
{
    openChild<TFrmoperator>([this] {
        auto *screen = new TFrmoperator(dm(), messages());
        connect(screen, &TFrmoperator::terminateRequested, this, &TMainFrame::terminateRequested);
        return screen;
    });
}

void Tfrmmain::buildMenusAndBars()
{
    addFileMenu();
    addCommandMenu(QStringLiteral("业务功能"),
                   {QStringLiteral("部门管理"), QStringLiteral("员工管理"), Separator, QStringLiteral("用户权限管理"),
                    Separator, QStringLiteral("发送通知...")});
    addCommandMenu(QStringLiteral("日志管理"), {QStringLiteral("日志察看"), QStringLiteral("清除日志")});
    addSystemMenus();

    addMainToolBar();
    addCommandBar(QStringLiteral("窗口工具栏"),
                  {QStringLiteral("部门管理"), QStringLiteral("员工管理"), QStringLiteral("用户权限管理"),
                   QStringLiteral("备份数据库"), Separator, QStringLiteral("层叠窗口"), QStringLiteral("发送通知..."),
                   QStringLiteral("排列窗口"), QStringLiteral("垂直平铺"), QStringLiteral("水平平铺"), Separator,
                   QStringLiteral("关于本系统..."), QStringLiteral("在线帮助"), QStringLiteral("联系我们...")});
    addToolBarBreak();
    addCommandBar(QStringLiteral("设置工具栏"),
                  {QStringLiteral("权限管理"), QStringLiteral("系统设置"), QStringLiteral("系统参数管理"),
                   QStringLiteral("通信录管理"), QStringLiteral("系统选项设置"), Separator, QStringLiteral("日历"),
                   QStringLiteral("计算器"), QStringLiteral("记事本"), QStringLiteral("连接Internet..."),
                   QStringLiteral("媒体播放器")});
}

void Tfrmmain::setcontrol(bool apply)
{
    const QString login = dm().session.LoginOperator;
    const bool superUser = login == QLatin1String("sa") || login == QLatin1String("SA");
    if (!superUser && !apply)
        return;
    const QSet<QString> granted = superUser ? QSet<QString>() : grantedCodes();
    for (const auto &[code, commands] : gates()) {
        for (const QString &caption : commands)
            setCommandEnabled(caption, superUser || granted.contains(code));
    }
}

void Tfrmmain::loginSequence()
{
    freeOtherWindows();
    setcontrol(false);
    // A refused login leaves the program running with the commands as they were.
    if (!AdminLoginSystem(dm(), messages(), this))
        return;
    try {
        setcontrol(true);
    } catch (const DbError &error) {
        messages().ShowError(error.serverText());
    }
    startListeningForNotices();
}

} // namespace orvo::admin
