#include "admin/main/tfrmmain.h"

#include "admin/main/adminfeatures.h"
#include "common/login/loginsystem.h"
#include "shared/search/searchbox.h"

namespace orvo::admin {

namespace {

const QString &Separator = CommandRegistry::Separator;

} // namespace

Tfrmmain::Tfrmmain(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : TMainFrame(dm, messages, QStringLiteral("ORVO2.1维护管理子系统"),
                 QStringLiteral("欢迎使用Mobvalt Halvar2.1维护管理子系统"), {"维护管理子系统", "维护管理子系统4.1", "2001006", "2001006", "2001007"}, parent)
{
    // "权限管理" opens the same operator screen as "用户权限管理", so it needs the same right.
    commands().declare({
        {"departments", "部门管理", "2001001"},
        {"employees", "员工管理", "2001002"},
        {"users", "用户权限管理", "2001003"},
        {"operators", "权限管理", "2001003"},
        {"logView", "日志察看", "2001004"},
        {"logClear", "清除日志", "2001005"},
        {"history", "修改历史", "2001004"},
        {"backup", "备份数据库"},
        {"storage", "数据库存储情况"},
    });
    buildMenusAndBars();
    connectSharedCommands();
    RegisterAdminFeatures(*this);
}

void Tfrmmain::buildMenusAndBars()
{
    addFileMenu();
    addCommandMenu(QStringLiteral("业务功能"), {QStringLiteral("departments"), QStringLiteral("employees"), Separator,
                                                QStringLiteral("users"), Separator, QStringLiteral("sendNotice")});
    addCommandMenu(QStringLiteral("日志管理"), {QStringLiteral("logView"), QStringLiteral("logClear"), Separator, QStringLiteral("history")});
    // The storage chart has no other place where it could be reached.
    addSystemMenus({Separator, QStringLiteral("storage")});

    search::AddSearchBox(*this, addMainToolBar(),
                         {search::Kind::Employee, search::Kind::BookEntry});
    // Its own row: beside the main tool bar it would not fit 1280 pixels.
    addToolBarBreak();
    addCommandBar(QStringLiteral("窗口工具栏"),
                  {QStringLiteral("departments"), QStringLiteral("employees"), QStringLiteral("users"),
                   QStringLiteral("backup"), Separator, QStringLiteral("cascade"), QStringLiteral("sendNotice"),
                   QStringLiteral("arrange"), QStringLiteral("tileVertically"), QStringLiteral("tileHorizontally"),
                   Separator, QStringLiteral("about"), QStringLiteral("onlineHelp"), QStringLiteral("contactUs")});
    addToolBarBreak();
    addCommandBar(QStringLiteral("设置工具栏"),
                  {QStringLiteral("operators"), QStringLiteral("settings"), QStringLiteral("parameters"),
                   QStringLiteral("addressBook"), QStringLiteral("options"), Separator, QStringLiteral("calendar"),
                   QStringLiteral("calculator"), QStringLiteral("notepad"), QStringLiteral("internet"),
                   QStringLiteral("mediaPlayer")});
}

bool Tfrmmain::runLogin()
{
    return AdminLoginSystem(dm(), messages(), this);
}

} // namespace orvo::admin
