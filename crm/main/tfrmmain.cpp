#include "crm/main/tfrmmain.h"

#include "common/login/loginsystem.h"
#include "shared/search/searchbox.h"
#include "crm/main/crmfeatures.h"
#include "crm/main/tsidebar.h"

#include <QDockWidget>

namespace orvo::crm {

namespace {

const QString &Separator = CommandRegistry::Separator;

const QList<TSideBar::Group> &sideBarGroups()
{
    static const QList<TSideBar::Group> groups{
        {"产品管理",
         "products",
         {{"添加产品信息", "products.add"},
          {"修改产品信息", "products.modify"},
          {"删除产品信息", "products.delete"},
          {nullptr},
          {"产品明细报表", "products.printDetail"},
          {"产品报表", "products.printList"},
          {nullptr},
          {"万能查询", "products.query"},
          {"自定义显示字段", "products.displayFields"}}},
        {"客户管理",
         "customers",
         {{"客户子项管理", "customers"},
          {"客户活动管理", "activities"},
          {nullptr},
          {"客户列表", "customers.printList"},
          {"客户详细报表", "customers.printCard"},
          {nullptr},
          {"费用管理", "fees"},
          {"服务管理", "services"}}},
        {"合同管理",
         "contracts",
         {{"合同登记", "contracts.add"},
          {"合同修改", "contracts.modify"},
          {"合同删除", "contracts.delete"},
          {nullptr},
          {"万能查询", "contracts.query"},
          {"自适应列款", "contracts.fitColumns"}}},
        {"销售管理",
         "sales",
         {{"销售登记", "sales.add"},
          {"销售单据修改", "sales.modify"},
          {"删除销售单据", "sales.delete"},
          {nullptr},
          {"销售列表", "sales.printList"},
          {"销售单据", "sales.printDocument"},
          {nullptr},
          {"成功销售", "sales.close"},
          {nullptr},
          {"万能查询", "sales.query"},
          // Captioned "自适应列宽", it runs "自定义显示": the sales screen has no
          // fitting command, its tree fits the columns at every opening.
          {"自适应列宽", "sales.displayFields"}}},
        {"经营分析", "dashboard", {{"经营分析", "dashboard"}}},
    };
    return groups;
}

} // namespace

Tfrmmain::Tfrmmain(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : TMainFrame(dm, messages, QStringLiteral("Orvo客户关系管理系统Ver2.1"),
                 QStringLiteral("欢迎使用Mobvalt CRM客户资源管理系统"), {"客户关系管理系统", "客户关系管理系统 V2.1", "1901008", "1901009", ""}, parent)
{
    declareCommands();
    buildMenusAndBars();
    buildSideBar();
    setRecordCountText(QStringLiteral("共:19039条记录"));
    connectSharedCommands();
    RegisterCrmFeatures(*this);
}

void Tfrmmain::declareCommands()
{
    commands().declare({
        {"products", "产品信息管理", "1901006"},
        {"customers", "客户信息管理", "1901002"},
        {"activities", "客户活动管理", "1901003"},
        {"fees", "费用管理", "1901004"},
        {"services", "服务管理", "1901005"},
        {"contracts", "合同信息管理", "1901001"},
        {"sales", "销售信息管理", "1901007"},
        {"dashboard", "经营分析", "1901010"},
        {"operators", "权限管理", "*"},
        // Side-bar items that run a command of a screen, gated by that command's code.
        {"products.add", "添加产品", "1902004"},
        {"products.modify", "产品修改", "1902005"},
        {"products.delete", "删除产品", "1902006"},
        {"products.printDetail", "打印报表", "1902010"},
        {"products.printList", "产品一览报表", "1902009"},
        {"products.query", "万能查询"},
        {"products.displayFields", "自定义显示字段"},
        {"customers.printList", "打印客户信息列表", "1903009"},
        {"customers.printCard", "打印客户资料卡", "1903010"},
        {"contracts.add", "合同信息登记", "1907001"},
        {"contracts.modify", "合同信息修改", "1907002"},
        {"contracts.delete", "合同信息删除", "1907003"},
        {"contracts.query", "万能查询"},
        {"contracts.fitColumns", "自适应列宽"},
        {"sales.add", "新建销售记录", "1908001"},
        {"sales.modify", "修改销售记录", "1908002"},
        {"sales.delete", "删除销售记录", "1908003"},
        {"sales.printList", "打印销售列表", "1908005"},
        {"sales.printDocument", "打印销售单据", "1908006"},
        {"sales.close", "成交销售", "1908004"},
        {"sales.query", "万能查询"},
        {"sales.displayFields", "自定义显示"},
    });
}

void Tfrmmain::buildMenusAndBars()
{
    addFileMenu();
    addCommandMenu(QStringLiteral("业务功能"),
                   {QStringLiteral("products"), Separator, QStringLiteral("customers"), QStringLiteral("activities"),
                    Separator, QStringLiteral("fees"), QStringLiteral("services"), Separator,
                    QStringLiteral("contracts"), Separator, QStringLiteral("sales"), Separator,
                    QStringLiteral("dashboard")});
    addSystemMenus();

    search::AddSearchBox(*this, addMainToolBar(),
                         {search::Kind::Customer, search::Kind::Contact, search::Kind::Product, search::Kind::Sale,
                                  search::Kind::Contract, search::Kind::Service, search::Kind::BookEntry});
    addCommandBar(QStringLiteral("窗口工具栏"),
                  {QStringLiteral("cascade"), QStringLiteral("arrange"), QStringLiteral("tileVertically"),
                   QStringLiteral("tileHorizontally"), Separator, QStringLiteral("about"),
                   QStringLiteral("onlineHelp"), QStringLiteral("contactUs")});
    addToolBarBreak();
    addCommandBar(QStringLiteral("设置工具栏"),
                  {QStringLiteral("settings"), QStringLiteral("options"), Separator, QStringLiteral("calendar"),
                   QStringLiteral("calculator"), QStringLiteral("notepad"), QStringLiteral("internet"),
                   QStringLiteral("mediaPlayer")});
}

void Tfrmmain::buildSideBar()
{
    m_gbars = new TSideBar(commands(), sideBarGroups());
    m_gbars->setCurrentIndex(m_gbars->groupIndex(QStringLiteral("客户管理")));
    auto *dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("gbarsdock"));
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(m_gbars);
    dock->setFixedWidth(193);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
}

void Tfrmmain::openGroup(const QString &caption)
{
    m_gbars->openGroup(caption);
}

bool Tfrmmain::runLogin()
{
    return CrmLoginSystem(dm(), messages(), this);
}

void Tfrmmain::loginRefused()
{
    emit terminateRequested();
}

void Tfrmmain::loggedIn()
{
    command(QStringLiteral("customers"))->trigger();
}

} // namespace orvo::crm
