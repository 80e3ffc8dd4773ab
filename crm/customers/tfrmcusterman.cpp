/*
 * The customer management screen. It shows customers from m_dstgrid in a tree, with their contact
 * persons as child rows supplied by CustomerTreeModel. The constructor wires the list, model,
 * commands and jumps. FormCreate then applies permissions, opens all customers, reads the
 * organisation name used in report titles and fills the type filter. Commands open the customer,
 * contact, account and import dialogs. After an accepted dialog they reread through
 * rereadCustomers, which keeps the selection on a given customer or contact. Deletes and the
 * publish state go to the database directly, and double-clicking opens one shared customer card,
 * created on first use.
 */
#include "crm/customers/tfrmcusterman.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/frame/navigator.h"
#include "common/frame/rowguard.h"
#include "crm/customers/customerlist.h"
#include "common/grid/gridtools.h"
#include "common/grid/mastertree.h"
#include "common/report/showreport.h"
#include "common/ui/messageseam.h"
#include "crm/customers/customerstore.h"
#include "crm/customers/customertreemodel.h"
#include "crm/customers/tctmlinkerfrm.h"
#include "crm/customers/tcusterinfofrm.h"
#include "crm/customers/tfrmcustermprop.h"
#include "crm/customers/tfrmnewacount.h"
#include "crm/customers/tfrmcustomerimport.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace orvo::crm {

namespace {

// Refers to the shared all-customers statement instead of copying it.
const QString &AllCustomers = AllCustomersStatement;
// The filter's first entry. btntypeChange compares the chosen text against it to reopen the list
// unfiltered.
const QString AllTypes = QStringLiteral("所有类型");
// The sq value written by the publish command.
const QString Public = QStringLiteral("公开");

// Tool bar, merged menu and popup, in their documented orders.
const ScreenCommands::Layout &commandLayout()
{
    // A function-local static, built on first use, so the returned reference stays valid for every
    // screen instance.
    static const ScreenCommands::Layout layout{
        {"add", "modify", "delete", "account", "publish", "unpublish", "addLinker", "modifyLinker", "deleteLinker"},
        {"add",    "modify", "delete",        "|",       "addLinker", "modifyLinker", "deleteLinker", "|",
         "refresh", "|",     "query",         "displayFields", "|",   "account",      "|",            "publish",
         "unpublish", "|",   "printList",     "printCard",     "|",   "toContracts",  "toActivities", "|",
         "import",    "undoImport"},
        {"refresh",   "|",     "add",       "modify",        "delete",        "|",       "addLinker", "modifyLinker",
         "deleteLinker", "|",  "query",     "displayFields", "|",             "account", "|",         "publish",
         "unpublish", "|",     "printList", "printCard",     "|",             "toContracts", "toActivities",
         "|",         "import", "undoImport"},
        {"displayFields", "toContracts", "toActivities", "refresh", "query"},
    };
    return layout;
}

} // namespace

Tfrmcusterman::Tfrmcusterman(const ScreenContext &context, QWidget *parent)
    : MasterDetailScreen(context, QStringLiteral("客户信息管理"), parent)
    , m_btntype(new QComboBox)
{
    setObjectName(QStringLiteral("Tfrmcusterman"));
    setWindowTitle(QStringLiteral("客户基本信息管理"));
    SetUpCustomerList(m_dstgrid, m_context.permissions);
    // Columns are refitted after every open, including reopens from the type filter, the query and
    // the rereads.
    connect(&m_dstgrid, &TDataSet::afterOpen, this, [this] { FitCustomerColumns(*m_grid, m_dstgrid); });
    // The model must be a CustomerTreeModel, because gridModel casts to it without checking.
    setModel(new CustomerTreeModel(m_dstgrid, m_context.dm));
    buildCommands();
    setJumps({{QStringLiteral("toContracts"), Jumps::Contracts},
              {QStringLiteral("toActivities"), Jumps::ActivitiesOfCustomer}});
}

// All steps share one try, so a DbError stops the rest. If opening the customers fails, the
// organisation name and the type filter are not read. Permissions come first, so command
// visibility is settled before any data shows.
void Tfrmcusterman::FormCreate()
{
    try {
        setcontrol(m_context.permissions);
        openCustomers(AllCustomers);
        readOrganisation();
        fillTypeFilter();
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

Tfrmcusterman::~Tfrmcusterman()
{
    // The card reads dstgrid, which goes before the widget's children.
    delete m_card;
}

void Tfrmcusterman::buildCommands()
{
    // Each entry gives a command name, its caption, its handler and optionally a code string.
    // import and undoImport carry the same codes as add and delete.
    setCommands(new ScreenCommands(this,
                                   {
                                       {"add", "添加客户信息", &Tfrmcusterman::btnnewClick, "1903001"},
                                       {"modify", "修改客户信息", &Tfrmcusterman::btnmodClick, "1903002"},
                                       {"delete", "删除客户信息", &Tfrmcusterman::btndelClick, "1903003"},
                                       {"account", "客户财务信息", &Tfrmcusterman::btnacountClick, "1903007"},
                                       {"publish", "公开当前所有客户信息", &Tfrmcusterman::btnrigthClick, "1903008"},
                                       {"unpublish", "未公开当前所有客户信息", &Tfrmcusterman::btnwgkClick},
                                       {"addLinker", "新建联系人", &Tfrmcusterman::btnnewlinkerClick, "1903004"},
                                       {"modifyLinker", "修改联系人", &Tfrmcusterman::btnmodlinkerClick, "1903005"},
                                       {"deleteLinker", "删除联系人", &Tfrmcusterman::btndellinkerClick, "1903006"},
                                       {"displayFields", "自定义显示", &Tfrmcusterman::btncustemClick},
                                       {"toContracts", "转到合同管理", &Tfrmcusterman::btntocontractClick},
                                       {"toActivities", "转到活动管理", &Tfrmcusterman::btntoactionClick},
                                       {"refresh", "刷新...", &Tfrmcusterman::btnrefreshClick},
                                       {"query", "万能查询模板", &Tfrmcusterman::btnqryClick},
                                       {"printList", "打印客户信息列表", &Tfrmcusterman::btnprtbrowClick, "1903009"},
                                       {"printCard", "打印客户资料卡", &Tfrmcusterman::btnprtdetailClick, "1903010"},
                                       {"import", "导入…", &Tfrmcusterman::btnimportClick, "1903001"},
                                       {"undoImport", "撤销导入", &Tfrmcusterman::btnundoimportClick, "1903003"},
                                   }),
                commandLayout());
    connect(m_grid, &QTreeView::doubleClicked, this, &Tfrmcusterman::gridDblClick);
    // The tool bar ends with the type filter, on its second row.
    toolBar1SecondRow()->addWidget(new QLabel(QStringLiteral("客户类型:")));
    m_btntype->setFixedWidth(165);
    toolBar1SecondRow()->addWidget(m_btntype);
    connect(m_btntype, &QComboBox::textActivated, this, &Tfrmcusterman::btntypeChange);
    // The callback builds the history request only when the item is used, from whichever customer
    // is current at that moment.
    AddRecordHistoryItem(popup(), m_context.navigator, [this] { return customerHistory(); });
}

std::optional<RecordHistoryRequest> Tfrmcusterman::customerHistory()
{
    std::optional<RecordHistoryRequest> request;
    // Returns an empty optional, after the message, when no customer row is available.
    if (!requireCustomer(QStringLiteral("记录机没有打开，请打开记录集！"), {}))
        return request;
    const QString number = currentCustomerNo();
    const QString name = m_dstgrid.value(QStringLiteral("custerm")).toString();
    request = RecordHistoryRequest{{QStringLiteral("custerminfo"), QStringLiteral("countinfo")},
                                   number,
                                   QStringLiteral("%1 %2").arg(number, name)};
    TakeListLayout(m_dstgrid, *request);
    request->modifyCode = QStringLiteral("1903002");
    request->keyColumn = QStringLiteral("idnum");
    request->restorableColumns = CustomerEditedColumnList();
    request->failureText = CustomerSaveFailedText();
    request->goneText = CustomerGoneText();
    request->logText = QStringLiteral("修改客户信息:%1").arg(name);
    // Captures the number by value, so the restore still finds the customer after the list has
    // been reread. It reopens the list over all customers and reselects that number.
    request->restored = [this, number] {
        rereadCustomers([this] { openCustomers(QStringLiteral("Select * from CustermInfo")); }, number);
    };
    return request;
}

CustomerTreeModel *Tfrmcusterman::gridModel() const
{
    // Valid only because the constructor installed a CustomerTreeModel.
    return static_cast<CustomerTreeModel *>(m_model);
}

QList<QAction *> Tfrmcusterman::popupActions() const
{
    return popup()->actions();
}

void Tfrmcusterman::setcontrol(const Permissions &permissions)
{
    // Runs after the base class, so these two visibilities override whatever the base set for
    // them.
    MasterDetailScreen::setcontrol(permissions);
    const bool seesAll = permissions.holds(SeeAllCustomersCode);
    commandAction(QStringLiteral("publish"))->setVisible(seesAll);
    commandAction(QStringLiteral("unpublish"))->setVisible(seesAll);
}

void Tfrmcusterman::openCustomers(const QString &statement, const QVariantList &params)
{
    // Closes before changing the statement. open may throw DbError, which every caller here
    // catches.
    m_dstgrid.close();
    m_dstgrid.setCommandText(statement, params);
    m_dstgrid.open();
}

void Tfrmcusterman::readOrganisation()
{
    m_organisation = m_context.dm.selectValue(QStringLiteral("SELECT dwmc FROM xtsydw")).toString();
}

void Tfrmcusterman::fillTypeFilter()
{
    m_btntype->clear();
    m_btntype->addItem(AllTypes);
    QSqlQuery types = m_context.dm.exec(QStringLiteral("SELECT type FROM custermtype"));
    // One filter entry per custermtype row, after the all-types entry.
    while (types.next())
        m_btntype->addItem(types.value(0).toString());
    // setCurrentIndex does not emit textActivated, so refilling the filter never reopens the list.
    m_btntype->setCurrentIndex(0);
}

bool Tfrmcusterman::hasCustomer() const
{
    // Silent check used by printing and double-click: the list must be open, must have rows and
    // must have a current row.
    return m_dstgrid.active() && !m_dstgrid.isEmpty() && m_dstgrid.recNo() >= 0;
}

bool Tfrmcusterman::requireCustomer(const QString &notOpenText, const QString &noRowText)
{
    // Unlike hasCustomer, this shows the given message when the check fails.
    return RequireCurrentRow(m_dstgrid, m_context.messages, {notOpenText, noRowText});
}

QString Tfrmcusterman::currentCustomerNo() const
{
    return m_dstgrid.value(QStringLiteral("idnum")).toString();
}

std::optional<QSqlRecord> Tfrmcusterman::currentLinker() const
{
    return gridModel()->linkerAt(m_grid->currentIndex());
}

void Tfrmcusterman::selectCustomer(int row)
{
    m_grid->setCurrentIndex(m_model->index(row, 0));
}

void Tfrmcusterman::selectLinker(int customerRow, int linkerIndex)
{
    const QModelIndex customer = m_model->index(customerRow, 0);
    m_grid->expand(customer);
    // Contact rows sit one below their index: linkerIndex 0 selects child row 1 of the customer.
    // The customer is expanded first so the row is visible.
    m_grid->setCurrentIndex(m_model->index(linkerIndex + 1, 0, customer));
}

// --- commands ---

void Tfrmcusterman::btnimportClick()
{
    TfrmCustomerImport wizard(m_context.dm, m_context.messages, m_context.permissions, this);
    m_context.messages.ExecDialog(wizard);
    // Rereads only when the wizard reports an imported batch above zero, so a cancelled import
    // leaves the list as it was.
    if (wizard.importedBatch() > 0)
        btnrefreshClick();
}

void Tfrmcusterman::btnundoimportClick()
{
    if (UndoCustomerImportChosen(m_context.dm, m_context.messages, this))
        btnrefreshClick();
}

void Tfrmcusterman::btnrefreshClick()
{
    rereadCustomers([this] { m_dstgrid.reopen(); });
}

void Tfrmcusterman::rereadCustomers(const std::function<void()> &reread, const QString &savedCustomer,
                                    const QString &savedLinker)
{
    // An empty number becomes an empty list or an invalid QVariant, rather than a key made of an
    // empty string.
    RereadTreeKeepingPlace(m_context.messages, *m_grid, *m_model, m_dstgrid, reread,
                           savedCustomer.isEmpty() ? QVariantList() : QVariantList{savedCustomer},
                           savedLinker.isEmpty() ? QVariant() : QVariant(savedLinker));
}

// Connected to textActivated, so only a user's choice reopens the list. A type is passed as a
// bound parameter.
void Tfrmcusterman::btntypeChange(const QString &type)
{
    try {
        if (type == AllTypes)
            openCustomers(AllCustomers);
        else
            openCustomers(QStringLiteral("select * from custerminfo where ctype = ?"), {type});
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

void Tfrmcusterman::btnnewClick()
{
    TCusterInfoFrm dialog(m_context.dm, m_context.messages, TCusterInfoFrm::Add, this);
    if (m_context.messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadCustomers([this] { m_dstgrid.reopen(); }, dialog.savedNumber());
}

void Tfrmcusterman::btnmodClick()
{
    if (!requireCustomer(QStringLiteral("记录机没有打开，请打开记录集！"), {}))
        return;
    TCusterInfoFrm dialog(m_context.dm, m_context.messages, TCusterInfoFrm::Modify, this);
    dialog.fillFrom(m_dstgrid.currentRecord());
    if (m_context.messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    // After a change, the list is reopened over all customers and the stored customer is selected.
    rereadCustomers([this] { openCustomers(QStringLiteral("Select * from CustermInfo")); }, dialog.savedNumber());
}

void Tfrmcusterman::btndelClick()
{
    if (!requireCustomer(QStringLiteral("没有打开记录机,不能删除记录!"),
                         QStringLiteral("没有选择需要删除的记录,请选择记录!")))
        return;
    const QString name = m_dstgrid.value(QStringLiteral("custerm")).toString();
    std::optional<CustomerDependents> dependents;
    try {
        // An empty result means the customer no longer exists. A customer with dependents that
        // keepCustomer flags is never deleted, and anything else is deleted only after
        // confirmation.
        dependents = ReadCustomerDependents(m_context.dm, currentCustomerNo());
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return;
    }
    if (!dependents) {
        m_context.messages.ShowInfo(CustomerGoneText());
        btnrefreshClick();
        return;
    }
    if (dependents->keepCustomer()) {
        m_context.messages.ShowMessage(CustomerKeptText(*dependents));
        return;
    }
    if (!m_context.messages.AskConfirm(DeleteCustomerQuestion(*dependents)))
        return;
    // Runs the deletecust procedure with the one customer number and logs the name when it
    // succeeds.
    if (ExecWithLog(m_context.dm, m_context.messages, m_context.dm.procedureStatement(QStringLiteral("deletecust"), 1), {currentCustomerNo()},
                    QStringLiteral("不能删除!"), QStringLiteral("删除了客户信息:%1").arg(name)))
        btnrefreshClick();
}

void Tfrmcusterman::btnacountClick()
{
    if (!requireCustomer(QStringLiteral("没有打开记录集!"), QStringLiteral("没有选择记录,请选择记录!")))
        return;
    try {
        // Whether an account exists decides two things: whether to ask before registering one, and
        // which mode the account dialog opens in.
        const bool exists = LoadAccount(m_context.dm, currentCustomerNo()).has_value();
        if (!exists && !m_context.messages.AskConfirm(QStringLiteral("没有登记该客户的财务信息,现在登记吗?")))
            return;
        Tfrmnewacount dialog(m_context.dm, m_context.messages, currentCustomerNo(),
                             m_dstgrid.value(QStringLiteral("custerm")).toString(), exists, this);
        m_context.messages.ExecDialog(dialog);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

void Tfrmcusterman::setRelease(const QString &state, const QString &question)
{
    if (!m_dstgrid.active()) {
        m_context.messages.ShowMessage(QStringLiteral("当前记录集没有打开，请打开记录集！"));
        return;
    }
    if (m_dstgrid.isEmpty()) {
        m_context.messages.ShowMessage(QStringLiteral("没有选择记录，请选择记录！"));
        return;
    }
    if (!m_context.messages.AskConfirm(question))
        return;
    // Exactly the customers listed now: the listing's own statement picks them.
    const TDataSet::Statement listed = m_dstgrid.openedStatement();
    try {
        m_context.dm.exec(QStringLiteral("UPDATE custerminfo SET sq = ? WHERE idnum IN (SELECT idnum FROM (%1) listed)")
                      .arg(listed.sql),
                  QVariantList{state} + listed.params);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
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
    if (!requireCustomer(QStringLiteral("记录机没有打开，请打开记录集！"), {}))
        return;
    const QString customer = currentCustomerNo();
    TCtmLinkerFrm dialog(m_context.dm, m_context.messages, TCtmLinkerFrm::Add, customer, this);
    // Only the contact rows are reloaded; then the customer and the new contact are selected.
    if (m_context.messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadCustomers([this] { gridModel()->reloadLinkers(); }, customer, dialog.savedNumber());
}

void Tfrmcusterman::btnmodlinkerClick()
{
    const std::optional<QSqlRecord> linker = currentLinker();
    // Does nothing, with no message, when the current row is not a contact.
    if (!linker)
        return;
    // The customer is taken from the contact row itself, not from the customer list's current row.
    const QString customer = linker->value(QStringLiteral("idnum")).toString();
    TCtmLinkerFrm dialog(m_context.dm, m_context.messages, TCtmLinkerFrm::Modify, customer, this);
    dialog.fillFrom(*linker);
    if (m_context.messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadCustomers([this] { gridModel()->reloadLinkers(); }, customer, dialog.savedNumber());
}

void Tfrmcusterman::btndellinkerClick()
{
    const std::optional<QSqlRecord> linker = currentLinker();
    if (!linker) {
        m_context.messages.ShowMessage(QStringLiteral("没有选择需要删除的记录,请选择记录!"));
        return;
    }
    if (!m_context.messages.AskConfirm(QStringLiteral("确认要删除当前的客户记录!")))
        return;
    // Deletes by the contact's key, logs the person's name and then rereads the whole list.
    if (ExecWithLog(
            m_context.dm, m_context.messages, QStringLiteral("delete from linker where linkid = ?"),
            {linker->value(QStringLiteral("linkid"))}, QStringLiteral("不能删除!"),
            QStringLiteral("删除了客户联系人信息:%1").arg(linker->value(QStringLiteral("personname")).toString())))
        btnrefreshClick();
}

void Tfrmcusterman::btncustemClick()
{
    CustomiseTreeColumns(m_dstgrid, *m_grid, m_context.messages, this);
}

void Tfrmcusterman::btntocontractClick()
{
    // Without a navigator the command does nothing. The jump carries no customer.
    if (m_context.navigator)
        m_context.navigator->jump(Jumps::Contracts);
}

void Tfrmcusterman::btntoactionClick()
{
    if (!requireCustomer(QStringLiteral("没有打开记录集!"), QStringLiteral("没有选择记录,请选择记录!")))
        return;
    // Unlike the contracts jump, this one requires a customer and passes its number.
    if (m_context.navigator)
        m_context.navigator->jump(Jumps::ActivitiesOfCustomer, currentCustomerNo());
}

void Tfrmcusterman::btnqryClick()
{
    UniversalQuery(m_dstgrid, QStringLiteral("custerminfo"), m_context.messages, this);
}

void Tfrmcusterman::showOnlyCustomer(const QString &idnum)
{
    // Narrows the list to one customer. A number that is not found gives an empty list.
    try {
        openCustomers(QStringLiteral("select * from custerminfo where idnum = ?"), {idnum});
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
}

void Tfrmcusterman::btnprtbrowClick()
{
    // Without a current customer nothing is printed and no message is shown.
    if (!hasCustomer())
        return;
    // The title is the organisation name read in FormCreate, followed by the report's name.
    ShowReport(QStringLiteral("custermbrow.frf"), m_dstgrid,
               {{QStringLiteral("title"), m_organisation + QStringLiteral("客户信息列表")}}, m_context.messages, this);
}

void Tfrmcusterman::btnprtdetailClick()
{
    if (!hasCustomer())
        return;
    // The card: the current customer, and its contact persons as its lines.
    TDataSet card(m_context.dm);
    TDataSet linkers(m_context.dm);
    card.setCommandText(QStringLiteral("select * from custerminfo where idnum = ?"), {currentCustomerNo()});
    // The customer's contacts, sorted by name, form the card's detail lines. A DbError in either
    // open cancels the report.
    linkers.setCommandText(QStringLiteral("select * from linker where idnum = ? order by personname"),
                           {currentCustomerNo()});
    try {
        card.open();
        linkers.open();
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return;
    }
    ShowReport(QStringLiteral("custermdetail.frf"), card, linkers,
               {{QStringLiteral("title"), m_organisation + QStringLiteral("客户资料卡")}}, m_context.messages, this);
}

void Tfrmcusterman::gridDblClick()
{
    if (!hasCustomer())
        return;
    // Created once on the first double-click and then reused, so later double-clicks only show it
    // and raise it.
    if (!m_card)
        m_card = new Tfrmcustermprop(m_dstgrid, window()); // stays in front of the main window
    m_card->show();
    m_card->raise();
}

} // namespace orvo::crm
