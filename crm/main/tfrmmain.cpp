#include "crm/main/tfrmmain.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/dictionaries/dictionaries.h"
#include "common/dictionaries/tfrmsysparaset.h"
#include "common/frame/commandicons.h"
#include "common/login/loginsystem.h"
#include "common/operators/tfrmoperator.h"
#include "common/ui/messageseam.h"
#include "crm/customers/tfrmcusterman.h"

#include <QDockWidget>
#include <QListWidget>
#include <QToolBox>

namespace orvo::crm {

namespace {

const QString Separator = QStringLiteral("|");

// Each item: "caption>command" runs that command of the main window; "|" is a separator.
struct SideBarGroup
{
    QString caption;
    QString openCommand;
    QStringList items;
};

const QList<SideBarGroup> &sideBarGroups()
{
    static const QList<SideBarGroup> groups{
        {QStringLiteral("产品管理"),
         QStringLiteral("产品信息管理"),
         {QStringLiteral("添加产品信息>添加产品"), QStringLiteral("修改产品信息>产品修改"),
          QStringLiteral("删除产品信息>删除产品"), Separator, QStringLiteral("产品明细报表>打印报表"),
          QStringLiteral("产品报表>产品一览报表"), Separator, QStringLiteral("万能查询>产品:万能查询"),
          QStringLiteral("自定义显示字段>产品:自适应列宽")}},
        {QStringLiteral("客户管理"),
         QStringLiteral("客户信息管理"),
         {QStringLiteral("客户子项管理>客户信息管理"), QStringLiteral("客户活动管理>客户活动管理"), Separator,
          QStringLiteral("客户列表>打印客户信息列表"), QStringLiteral("客户详细报表>打印客户资料卡"), Separator,
          QStringLiteral("费用管理>费用管理"), QStringLiteral("服务管理>服务管理")}},
        {QStringLiteral("合同管理"),
         QStringLiteral("合同信息管理"),
         {QStringLiteral("合同登记>合同信息登记"), QStringLiteral("合同修改>合同信息修改"),
          QStringLiteral("合同删除>合同信息删除"), Separator, QStringLiteral("万能查询>合同:万能查询"),
          QStringLiteral("自适应列款>合同:自适应列宽")}},
        {QStringLiteral("销售管理"),
         QStringLiteral("销售信息管理"),
         {QStringLiteral("销售登记>新建销售记录"), QStringLiteral("销售单据修改>修改销售记录"),
          QStringLiteral("删除销售单据>删除销售记录"), Separator, QStringLiteral("销售列表>打印销售列表"),
          QStringLiteral("销售单据>打印销售单据"), Separator, QStringLiteral("成功销售>成交销售"), Separator,
          QStringLiteral("万能查询>销售:万能查询"), QStringLiteral("自适应列宽>销售:自定义显示")}},
    };
    return groups;
}

constexpr int ItemCommandRole = Qt::UserRole + 1;

// A disabled side-bar item can be neither clicked nor selected.
void setItemEnabled(QListWidgetItem *item, bool enabled)
{
    item->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
}

} // namespace

Tfrmmain::Tfrmmain(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : TMainFrame(dm, messages, QStringLiteral("Orvo客户关系管理系统Ver2.1"),
                 QStringLiteral("欢迎使用Mobvalt CRM客户资源管理系统"), parent)
    , m_gbars(new QToolBox)
{
    buildMenusAndBars();
    buildSideBar();
    setRecordCountText(QStringLiteral("共:19039条记录"));
    connectSharedCommands();
    connectCommand(QStringLiteral("客户信息管理"), [this] {
        openGroup(QStringLiteral("客户管理"));
        openCustomers();
    });
    connectCommand(QStringLiteral("客户活动管理"), [this] { openGroup(QStringLiteral("客户管理")); });
    connectCommand(QStringLiteral("产品信息管理"), [this] { openGroup(QStringLiteral("产品管理")); });
    connectCommand(QStringLiteral("合同信息管理"), [this] { openGroup(QStringLiteral("合同管理")); });
    connectCommand(QStringLiteral("销售信息管理"), [this] { openGroup(QStringLiteral("销售管理")); });
    connectScreenCommands();
    connectCommand(QStringLiteral("系统参数管理"), [this] {
        Tfrmsysparaset::execute(this->dm(), this->messages(), CrmDictionaries(), Tfrmsysparaset::DeleteKey::MenuOnly,
                                this);
    });
    connectCommand(QStringLiteral("权限管理"), [this] {
        openChild<TfrmOperator>([this] {
            auto *screen = new TfrmOperator(this->dm(), this->messages());
            connect(screen, &TfrmOperator::terminateRequested, this, &TMainFrame::terminateRequested);
            return screen;
        });
    });
}

void Tfrmmain::connectScreenCommands()
{
    // Side-bar items that run a command of a screen: open it, then run the command.
    for (const char *caption : {"打印客户信息列表", "打印客户资料卡"}) {
        const QString command = QString::fromUtf8(caption);
        connectCommand(command, [this, command] { openCustomers()->commandAction(command)->trigger(); });
    }
}

Tfrmcusterman *Tfrmmain::openCustomers()
{
    return openChild<Tfrmcusterman>([this] {
        auto *screen = new Tfrmcusterman(dm(), messages());
        connect(screen, &Tfrmcusterman::recordCountChanged, this, &TMainFrame::setRecordCountText);
        connect(screen, &Tfrmcusterman::printRightsRead, this, [this](bool list, bool card) {
            QListWidget *items = groupItems(QStringLiteral("客户管理"));
            setItemEnabled(items->item(3), list);
            setItemEnabled(items->item(4), card);
        });
        screen->FormCreate();
        return screen;
    });
}

void Tfrmmain::buildMenusAndBars()
{
    addFileMenu();
    addCommandMenu(QStringLiteral("业务功能"),
                   {QStringLiteral("产品信息管理"), Separator, QStringLiteral("客户信息管理"),
                    QStringLiteral("客户活动管理"), Separator, QStringLiteral("费用管理"), QStringLiteral("服务管理"),
                    Separator, QStringLiteral("合同信息管理"), Separator, QStringLiteral("销售信息管理")});
    addSystemMenus();

    addMainToolBar();
    addCommandBar(QStringLiteral("窗口工具栏"),
                  {QStringLiteral("层叠窗口"), QStringLiteral("排列窗口"), QStringLiteral("垂直平铺"),
                   QStringLiteral("水平平铺"), Separator, QStringLiteral("关于本系统..."), QStringLiteral("在线帮助"),
                   QStringLiteral("联系我们...")});
    addToolBarBreak();
    addCommandBar(QStringLiteral("设置工具栏"),
                  {QStringLiteral("系统设置"), QStringLiteral("系统选项设置"), Separator, QStringLiteral("日历"),
                   QStringLiteral("计算器"), QStringLiteral("记事本"), QStringLiteral("连接Internet..."),
                   QStringLiteral("媒体播放器")});
}

void Tfrmmain::buildSideBar()
{
    m_gbars->setObjectName(QStringLiteral("gbars"));
    for (const SideBarGroup &group : sideBarGroups())
        addGroup(group.caption, group.openCommand, group.items);
    m_gbars->setCurrentIndex(groupIndex(QStringLiteral("客户管理")));
    connect(m_gbars, &QToolBox::currentChanged, this, &Tfrmmain::onGroupChanged);

    auto *dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("gbarsdock"));
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(m_gbars);
    dock->setFixedWidth(193);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
}

void Tfrmmain::addGroup(const QString &caption, const QString &openCommand, const QStringList &items)
{
    auto *list = new QListWidget;
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setIconSize(QSize(32, 32));
    list->setSpacing(4);
    for (const QString &entry : items) {
        auto *item = new QListWidgetItem(list);
        if (entry == Separator) {
            item->setFlags(Qt::NoItemFlags);
            item->setSizeHint(QSize(170, 8));
            continue;
        }
        const QString itemCaption = entry.section(QLatin1Char('>'), 0, 0);
        item->setText(itemCaption);
        item->setIcon(CommandIcon(itemCaption));
        item->setData(ItemCommandRole, entry.section(QLatin1Char('>'), 1));
        item->setSizeHint(QSize(170, 58));
    }
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QString target = item->data(ItemCommandRole).toString();
        if (hasCommand(target))
            command(target)->trigger();
    });
    m_gbars->addItem(list, CommandIcon(caption), caption);
    m_groupCommands << openCommand;
}

int Tfrmmain::groupIndex(const QString &caption) const
{
    for (int i = 0; i < m_gbars->count(); ++i)
        if (m_gbars->itemText(i) == caption)
            return i;
    return -1;
}

QListWidget *Tfrmmain::groupItems(const QString &caption) const
{
    return qobject_cast<QListWidget *>(m_gbars->widget(groupIndex(caption)));
}

bool Tfrmmain::isGroupEnabled(const QString &caption) const
{
    return m_gbars->isItemEnabled(groupIndex(caption));
}

void Tfrmmain::openGroup(const QString &caption)
{
    const int index = groupIndex(caption);
    if (index < 0 || !m_gbars->isItemEnabled(index))
        return;
    m_openingGroup = true;
    m_gbars->setCurrentIndex(index);
    m_openingGroup = false;
}

void Tfrmmain::onGroupChanged(int index)
{
    // A group opened by the user opens its screen; a command opening it opens the screen itself.
    if (m_openingGroup || index < 0 || index >= m_groupCommands.size())
        return;
    command(m_groupCommands.at(index))->trigger();
}

void Tfrmmain::clickSideBarItem(const QString &group, int index)
{
    QListWidget *list = groupItems(group);
    if (QListWidgetItem *item = list ? list->item(index) : nullptr)
        emit list->itemClicked(item);
}

void Tfrmmain::setcontrol(bool apply)
{
    const QString login = dm().session.LoginOperator;
    if (login == QLatin1String("sa") || login == QLatin1String("SA")) {
        for (const char *caption :
             {"部门管理", "员工管理", "用户权限管理", "日志察看", "清除日志", "系统设置", "系统参数管理", "通信录管理"})
            setCommandEnabled(QString::fromUtf8(caption), true);
        return;
    }
    if (!apply)
        return;
    // Code, command, side-bar group, item of the group "客户管理".
    struct Gate
    {
        const char *code;
        const char *command;
        const char *group;
        int customerItem;
    };
    static const Gate gates[] = {
        {"1901006", "产品信息管理", "产品管理", -1}, {"1901002", "客户信息管理", "客户管理", -1},
        {"1901001", "合同信息管理", "合同管理", -1}, {"1901003", "客户活动管理", nullptr, -1},
        {"1901004", "费用管理", nullptr, 6},         {"1901005", "服务管理", nullptr, 7},
        {"1901007", "销售信息管理", "销售管理", -1}, {"1901009", "系统参数管理", nullptr, -1},
        {"1901008", "系统设置", nullptr, -1},
    };
    const QSet<QString> granted = grantedCodes();
    QListWidget *customers = groupItems(QStringLiteral("客户管理"));
    for (const Gate &gate : gates) {
        const bool holds = granted.contains(QLatin1String(gate.code));
        setCommandEnabled(QString::fromUtf8(gate.command), holds);
        if (gate.group)
            m_gbars->setItemEnabled(groupIndex(QString::fromUtf8(gate.group)), holds);
        if (gate.customerItem >= 0)
            setItemEnabled(customers->item(gate.customerItem), holds);
    }
}

void Tfrmmain::loginSequence()
{
    freeOtherWindows();
    setcontrol(false);
    if (!CrmLoginSystem(dm(), messages(), this)) {
        emit terminateRequested();
        return;
    }
    try {
        setcontrol(true);
    } catch (const DbError &error) {
        messages().ShowError(error.serverText());
    }
    startListeningForNotices();
    command(QStringLiteral("客户信息管理"))->trigger();
}

} // namespace orvo::crm
