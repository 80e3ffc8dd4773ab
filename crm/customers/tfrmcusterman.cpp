#include "crm/customers/tfrmcusterman.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/grid/gridtools.h"
#include "common/report/showreport.h"
#include "common/ui/messageseam.h"
#include "crm/customers/customerstore.h"
#include "crm/customers/customertreemodel.h"
#include "crm/customers/tctmlinkerfrm.h"
#include "crm/customers/tcusterinfofrm.h"
#include "crm/customers/tfrmcustermprop.h"
#include "crm/customers/tfrmnewacount.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace orvo::crm {

namespace {

const QString Separator = QStringLiteral("|");
const QString AllCustomers = QStringLiteral("select * from custerminfo");
const QString AllTypes = QStringLiteral("所有类型");
const QString Public = QStringLiteral("公开");
const QString SeeAllCode = QStringLiteral("1903011");

// Caption, slot, permission code (empty: always enabled).
struct Command
{
    const char *caption;
    void (Tfrmcusterman::*slot)();
    const char *code;
};

const Command commands[] = {
    {"添加客户信息", &Tfrmcusterman::btnnewClick, "1903001"},
    {"修改客户信息", &Tfrmcusterman::btnmodClick, "1903002"},
    {"删除客户信息", &Tfrmcusterman::btndelClick, "1903003"},
    {"客户财务信息", &Tfrmcusterman::btnacountClick, "1903007"},
    {"公开当前所有客户信息", &Tfrmcusterman::btnrigthClick, "1903008"},
    {"未公开当前所有客户信息", &Tfrmcusterman::btnwgkClick, ""},
    {"新建联系人", &Tfrmcusterman::btnnewlinkerClick, "1903004"},
    {"修改联系人", &Tfrmcusterman::btnmodlinkerClick, "1903005"},
    {"删除联系人", &Tfrmcusterman::btndellinkerClick, "1903006"},
    {"自定义显示", &Tfrmcusterman::btncustemClick, ""},
    {"转到合同管理", &Tfrmcusterman::btntocontractClick, ""},
    {"转到活动管理", &Tfrmcusterman::btntoactionClick, ""},
    {"刷新...", &Tfrmcusterman::btnrefreshClick, ""},
    {"万能查询模板", &Tfrmcusterman::btnqryClick, ""},
    {"打印客户信息列表", &Tfrmcusterman::btnprtbrowClick, "1903009"},
    {"打印客户资料卡", &Tfrmcusterman::btnprtdetailClick, "1903010"},
};

const QStringList toolBarOrder{
    "添加客户信息",           "修改客户信息", "删除客户信息", "客户财务信息", "公开当前所有客户信息",
    "未公开当前所有客户信息", "新建联系人",   "修改联系人",   "删除联系人",   "自定义显示",
    "转到合同管理",           "转到活动管理", "刷新...",      "万能查询模板"};
const QStringList menuOrder{"添加客户信息",
                            "修改客户信息",
                            "删除客户信息",
                            "|",
                            "新建联系人",
                            "修改联系人",
                            "删除联系人",
                            "|",
                            "刷新...",
                            "|",
                            "万能查询模板",
                            "自定义显示",
                            "|",
                            "客户财务信息",
                            "|",
                            "公开当前所有客户信息",
                            "未公开当前所有客户信息",
                            "|",
                            "打印客户信息列表",
                            "打印客户资料卡",
                            "|",
                            "转到合同管理",
                            "转到活动管理"};
const QStringList popupOrder{"刷新...",
                             "|",
                             "添加客户信息",
                             "修改客户信息",
                             "删除客户信息",
                             "|",
                             "新建联系人",
                             "修改联系人",
                             "删除联系人",
                             "|",
                             "万能查询模板",
                             "自定义显示",
                             "|",
                             "客户财务信息",
                             "|",
                             "公开当前所有客户信息",
                             "未公开当前所有客户信息",
                             "|",
                             "打印客户信息列表",
                             "打印客户资料卡",
                             "|",
                             "转到合同管理",
                             "转到活动管理"};

const QStringList &customerLabels()
{
    static const QStringList labels{"编号",     "客户名称", "关键字",   "国家",       "国家区号", "省份",
                                    "城市",     "邮编",     "区号",     "电子邮件",   "WEB",      "年收入",
                                    "员工数量", "行业",     "客户类型", "客户来源",   "客户状态", "地址",
                                    "电话",     "传真",     "短信网关", "办公室电话", "客户简介", "授权"};
    return labels;
}

const QStringList &customerColumns()
{
    static const QStringList columns{"idnum",   "custerm",  "keyword", "country",   "gjqh",   "provice",
                                     "city",    "postcode", "qh",      "email",     "web",    "yinput",
                                     "workers", "vocation", "ctype",   "csrc",      "cstate", "address",
                                     "tel",     "fax",      "smsgate", "officetel", "bz",     "sq"};
    return columns;
}

} // namespace

Tfrmcusterman::Tfrmcusterman(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : TFrmchildtempxf(QStringLiteral("客户信息管理"), parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_dstgrid(dm)
    , m_dsttemp(dm)
    , m_model(new CustomerTreeModel(m_dstgrid, dm, this))
    , m_grid(new QTreeView(this))
    , m_btntype(new QComboBox)
    , m_popup(new QMenu(this))
{
    setObjectName(QStringLiteral("Tfrmcusterman"));
    setWindowTitle(QStringLiteral("客户信息管理"));
    for (int i = 0; i < customerColumns().size(); ++i)
        m_dstgrid.setFieldLabel(customerColumns().at(i), customerLabels().at(i));
    m_dstgrid.setFieldVisible(QStringLiteral("sq"), false);
    m_dstgrid.setOpenFilter([this](const TDataSet::Statement &statement) { return publicRestriction(statement); });
    connect(&m_dstgrid, &TDataSet::afterOpen, this, &Tfrmcusterman::dstgridAfterOpen);
    buildCommands();
    buildLayout();
}

void Tfrmcusterman::FormCreate()
{
    try {
        openCustomers(AllCustomers);
        readOrganisation();
        setcontrol();
        fillTypeFilter();
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

Tfrmcusterman::~Tfrmcusterman()
{
    delete m_card;
    // The grid and its model read the data sets, which go before the widget's children.
    delete m_grid;
    delete m_model;
}

void Tfrmcusterman::buildCommands()
{
    for (const Command &command : commands) {
        auto *action = new QAction(QString::fromUtf8(command.caption), this);
        connect(action, &QAction::triggered, this, command.slot);
        m_actions.insert(action->text(), action);
    }
    const auto fill = [this](auto *target, const QStringList &order) {
        for (const QString &caption : order) {
            if (caption == Separator)
                target->addSeparator();
            else
                target->addAction(m_actions.value(caption));
        }
    };
    fill(toolBar1(), toolBarOrder);
    toolBar1()->addWidget(new QLabel(QStringLiteral("客户类型:")));
    m_btntype->setFixedWidth(165);
    toolBar1()->addWidget(m_btntype);
    fill(menuBar0(), menuOrder);
    fill(m_popup, popupOrder);
    connect(m_btntype, &QComboBox::textActivated, this, &Tfrmcusterman::btntypeChange);
}

void Tfrmcusterman::buildLayout()
{
    m_grid->setModel(m_model);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setUniformRowHeights(true);
    m_grid->setAlternatingRowColors(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popup->popup(m_grid->viewport()->mapToGlobal(at)); });
    connect(m_grid, &QTreeView::doubleClicked, this, &Tfrmcusterman::gridDblClick);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &Tfrmcusterman::onCurrentChanged);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

QAction *Tfrmcusterman::commandAction(const QString &caption) const
{
    return m_actions.value(caption);
}

bool Tfrmcusterman::holds(const QString &code)
{
    return m_dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czyqx WHERE czy = ? AND qxbh = ?"),
                            {m_dm.session.LoginOperator, code})
               .toInt()
           > 0;
}

void Tfrmcusterman::setcontrol()
{
    for (const Command &command : commands) {
        if (*command.code)
            m_actions.value(QString::fromUtf8(command.caption))->setEnabled(holds(QString::fromLatin1(command.code)));
    }
    const bool seesAll = holds(SeeAllCode);
    m_actions.value(QStringLiteral("公开当前所有客户信息"))->setVisible(seesAll);
    m_actions.value(QStringLiteral("未公开当前所有客户信息"))->setVisible(seesAll);
    emit printRightsRead(holds(QStringLiteral("1903009")), holds(QStringLiteral("1903010")));
}

TDataSet::Statement Tfrmcusterman::publicRestriction(const TDataSet::Statement &statement)
{
    // Read before every opening, whatever filter or query is in force.
    if (holds(SeeAllCode))
        return statement;
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    TDataSet::Statement restricted = statement;
    restricted.sql += statement.sql.contains(where) ? QStringLiteral(" and (sq = ?)") : QStringLiteral(" where sq = ?");
    restricted.params << Public;
    return restricted;
}

void Tfrmcusterman::openCustomers(const QString &statement, const QVariantList &params)
{
    m_dstgrid.close();
    m_dstgrid.setCommandText(statement, params);
    m_dstgrid.open();
}

void Tfrmcusterman::dstgridAfterOpen()
{
    // Counted by the server, so the grid reads only the rows it shows.
    const TDataSet::Statement opened = m_dstgrid.openedStatement();
    const int count
        = m_dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM (%1) listed").arg(opened.sql), opened.params).toInt();
    emit recordCountChanged(QStringLiteral("共有：%1条记录").arg(count));
    if (m_grid->header()->count() > 0) {
        m_grid->setColumnHidden(m_dstgrid.fieldIndex(QStringLiteral("sq")), true);
        // Room for a whole customer number and a usual company name.
        const QFontMetrics metrics = m_grid->fontMetrics();
        m_grid->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("000000000000")) + 40);
        m_grid->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("南京华联商贸有限公司")) + 16);
    }
}

void Tfrmcusterman::readOrganisation()
{
    m_organisation = m_dm.selectValue(QStringLiteral("SELECT dwmc FROM xtsydw")).toString();
}

void Tfrmcusterman::fillTypeFilter()
{
    m_btntype->clear();
    m_btntype->addItem(AllTypes);
    QSqlQuery types = m_dm.exec(QStringLiteral("SELECT type FROM custermtype"));
    while (types.next())
        m_btntype->addItem(types.value(0).toString());
    m_btntype->setCurrentIndex(0);
}

bool Tfrmcusterman::customersOpen() const
{
    return m_dstgrid.active();
}

bool Tfrmcusterman::hasCustomer() const
{
    return m_dstgrid.active() && !m_dstgrid.isEmpty() && m_dstgrid.recNo() >= 0;
}

QString Tfrmcusterman::currentCustomerNo() const
{
    return m_dstgrid.value(QStringLiteral("idnum")).toString();
}

std::optional<QSqlRecord> Tfrmcusterman::currentLinker() const
{
    return m_model->linkerAt(m_grid->currentIndex());
}

void Tfrmcusterman::onCurrentChanged(const QModelIndex &current)
{
    const int row = m_model->customerRow(current);
    if (row >= 0)
        m_dstgrid.setRecNo(row);
}

void Tfrmcusterman::selectCustomer(int row)
{
    m_grid->setCurrentIndex(m_model->index(row, 0));
}

void Tfrmcusterman::selectLinker(int customerRow, int linkerIndex)
{
    const QModelIndex customer = m_model->index(customerRow, 0);
    m_grid->expand(customer);
    m_grid->setCurrentIndex(m_model->index(linkerIndex + 1, 0, customer));
}

// --- commands ---

void Tfrmcusterman::btnrefreshClick()
{
    try {
        m_dstgrid.reopen();
        m_model->reloadLinkers();
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

void Tfrmcusterman::btntypeChange(const QString &type)
{
    try {
        if (type == AllTypes)
            openCustomers(AllCustomers);
        else
            openCustomers(QStringLiteral("select * from custerminfo where ctype = ?"), {type});
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

void Tfrmcusterman::btnnewClick()
{
    TCusterInfoFrm dialog(m_dm, m_messages, TCusterInfoFrm::Add, this);
    if (m_messages.ExecDialog(dialog) == QDialog::Accepted)
        btnrefreshClick();
}

void Tfrmcusterman::btnmodClick()
{
    if (!customersOpen()) {
        m_messages.ShowMessage(QStringLiteral("记录机没有打开，请打开记录集！"));
        return;
    }
    if (!hasCustomer())
        return;
    TCusterInfoFrm dialog(m_dm, m_messages, TCusterInfoFrm::Modify, this);
    dialog.fillFrom(m_dstgrid.currentRecord());
    if (m_messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    try {
        openCustomers(QStringLiteral("Select * from CustermInfo"));
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

void Tfrmcusterman::btndelClick()
{
    if (!customersOpen()) {
        m_messages.ShowMessage(QStringLiteral("没有打开记录机,不能删除记录!"));
        return;
    }
    if (!hasCustomer()) {
        m_messages.ShowMessage(QStringLiteral("没有选择需要删除的记录,请选择记录!"));
        return;
    }
    if (!m_messages.AskConfirm(QStringLiteral("确认要删除当前的客户记录!")))
        return;
    const QString name = m_dstgrid.value(QStringLiteral("custerm")).toString();
    try {
        if (!CustomerExists(m_dm, currentCustomerNo())) {
            m_messages.ShowInfo(CustomerGoneText());
            btnrefreshClick();
            return;
        }
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
        return;
    }
    if (ExecWithLog(m_dm, m_messages, m_dm.procedureStatement(QStringLiteral("deletecust"), 1), {currentCustomerNo()},
                    QStringLiteral("不能删除!"), QStringLiteral("删除了客户信息:%1").arg(name)))
        btnrefreshClick();
}

void Tfrmcusterman::btnacountClick()
{
    if (!customersOpen()) {
        m_messages.ShowMessage(QStringLiteral("没有打开记录集!"));
        return;
    }
    if (!hasCustomer()) {
        m_messages.ShowMessage(QStringLiteral("没有选择记录,请选择记录!"));
        return;
    }
    try {
        const bool exists = LoadAccount(m_dm, currentCustomerNo()).has_value();
        if (!exists && !m_messages.AskConfirm(QStringLiteral("没有登记该客户的财务信息,现在登记吗?")))
            return;
        Tfrmnewacount dialog(m_dm, m_messages, currentCustomerNo(),
                             m_dstgrid.value(QStringLiteral("custerm")).toString(), exists, this);
        m_messages.ExecDialog(dialog);
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

void Tfrmcusterman::setRelease(const QString &state, const QString &question)
{
    if (!customersOpen()) {
        m_messages.ShowMessage(QStringLiteral("当前记录集没有打开，请打开记录集！"));
        return;
    }
    if (m_dstgrid.isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("没有选择记录，请选择记录！"));
        return;
    }
    if (!m_messages.AskConfirm(question))
        return;
    // Exactly the customers listed now: the listing's own statement picks them.
    const TDataSet::Statement listed = m_dstgrid.openedStatement();
    try {
        m_dm.exec(QStringLiteral("UPDATE custerminfo SET sq = ? WHERE idnum IN (SELECT idnum FROM (%1) listed)")
                      .arg(listed.sql),
                  QVariantList{state} + listed.params);
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

void Tfrmcusterman::btnrigthClick()
{
    setRelease(Public, QStringLiteral("确信将这些用户信息公开！确信？"));
}

void Tfrmcusterman::btnwgkClick()
{
    setRelease(QStringLiteral("未公开"), QStringLiteral("确信将这些用户信息未公开！确信？"));
}

void Tfrmcusterman::btnnewlinkerClick()
{
    if (!customersOpen()) {
        m_messages.ShowMessage(QStringLiteral("记录机没有打开，请打开记录集！"));
        return;
    }
    if (!hasCustomer())
        return;
    TCtmLinkerFrm dialog(m_dm, m_messages, TCtmLinkerFrm::Add, currentCustomerNo(), this);
    if (m_messages.ExecDialog(dialog) == QDialog::Accepted)
        m_model->reloadLinkers();
}

void Tfrmcusterman::btnmodlinkerClick()
{
    const std::optional<QSqlRecord> linker = currentLinker();
    if (!linker)
        return;
    TCtmLinkerFrm dialog(m_dm, m_messages, TCtmLinkerFrm::Modify, linker->value(QStringLiteral("idnum")).toString(),
                         this);
    dialog.fillFrom(*linker);
    if (m_messages.ExecDialog(dialog) == QDialog::Accepted)
        m_model->reloadLinkers();
}

void Tfrmcusterman::btndellinkerClick()
{
    const std::optional<QSqlRecord> linker = currentLinker();
    if (!linker) {
        m_messages.ShowMessage(QStringLiteral("没有选择需要删除的记录,请选择记录!"));
        return;
    }
    if (!m_messages.AskConfirm(QStringLiteral("确认要删除当前的客户记录!")))
        return;
    if (ExecWithLog(
            m_dm, m_messages, QStringLiteral("delete from linker where linkid = ?"),
            {linker->value(QStringLiteral("linkid"))}, QStringLiteral("不能删除!"),
            QStringLiteral("删除了客户联系人信息:%1").arg(linker->value(QStringLiteral("personname")).toString())))
        btnrefreshClick();
}

void Tfrmcusterman::btncustemClick()
{
    DefineDisplayFields(m_dstgrid, m_messages, this);
}

void Tfrmcusterman::btntocontractClick()
{
    emit openContractsRequested();
}

void Tfrmcusterman::btntoactionClick()
{
    if (!customersOpen()) {
        m_messages.ShowMessage(QStringLiteral("没有打开记录集!"));
        return;
    }
    if (!hasCustomer()) {
        m_messages.ShowMessage(QStringLiteral("没有选择记录,请选择记录!"));
        return;
    }
    emit openActivitiesRequested(currentCustomerNo());
}

void Tfrmcusterman::btnqryClick()
{
    UniversalQuery(m_dstgrid, QStringLiteral("custerminfo"), m_messages, this);
}

void Tfrmcusterman::showOnlyCustomer(const QString &idnum)
{
    try {
        openCustomers(QStringLiteral("select * from custerminfo where idnum = ?"), {idnum});
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

void Tfrmcusterman::btnprtbrowClick()
{
    if (!hasCustomer())
        return;
    ShowReport(QStringLiteral("custermbrow.frf"), m_dstgrid,
               {{QStringLiteral("title"), m_organisation + QStringLiteral("客户信息列表")}}, m_messages, this);
}

void Tfrmcusterman::btnprtdetailClick()
{
    if (!hasCustomer())
        return;
    // The card: the current customer, and its contact persons as its lines.
    TDataSet card(m_dm);
    TDataSet linkers(m_dm);
    card.setCommandText(QStringLiteral("select * from custerminfo where idnum = ?"), {currentCustomerNo()});
    linkers.setCommandText(QStringLiteral("select * from linker where idnum = ? order by personname"),
                           {currentCustomerNo()});
    try {
        card.open();
        linkers.open();
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
        return;
    }
    ShowReport(QStringLiteral("custermdetail.frf"), card, linkers,
               {{QStringLiteral("title"), m_organisation + QStringLiteral("客户资料卡")}}, m_messages, this);
}

void Tfrmcusterman::gridDblClick()
{
    if (!hasCustomer())
        return;
    if (!m_card)
        m_card = new Tfrmcustermprop(m_dstgrid, nullptr);
    m_card->show();
    m_card->raise();
}

} // namespace orvo::crm
