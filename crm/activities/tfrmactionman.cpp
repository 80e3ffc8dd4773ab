/*
 * Shows customers as master rows and, under each expanded customer, its activities from cactive,
 * through a MasterDetailModel built on m_dstgrid and the ActivityRows description. buildCommands
 * registers the commands, commandLayout places them, and FormCreate applies rights before the
 * first refresh. Add, modify and delete go through the TCactiveFrm dialog or DeleteActivity, then
 * call rereadActivities, which hands the customer key and any activity key to
 * RereadTreeKeepingPlace. A query on activities never replaces the customer list: it narrows the
 * detail rows with a condition built from the query's own statement.
 */
#include "crm/activities/tfrmactionman.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/frame/navigator.h"
#include "common/frame/rowguard.h"
#include "crm/customers/customerlist.h"
#include "common/grid/masterdetailmodel.h"
#include "common/grid/mastertree.h"
#include "common/grid/universalquery.h"
#include "common/ui/messageseam.h"
#include "crm/activities/activitystore.h"
#include "crm/activities/tcactivefrm.h"

#include <QTreeView>

namespace orvo::crm {

namespace {

// The first text is for a list that is not open, the second for a list with no row chosen.
const RowGuardTexts CustomerGuard{QStringLiteral("没有打开记录集!"), QStringLiteral("没有选择记录,请选择记录!")};

// The menu and the popup list the same commands in the same order.
ScreenCommands::Layout commandLayout()
{
    // The first list leaves out toLinkers and puts refresh after query; the same menu list is
    // passed as both the second and third list.
    const QStringList menu{"refresh", "|", "add", "modify", "delete", "|", "query", "|", "displayFields", "|", "toLinkers"};
    return {{"add", "modify", "delete", "|", "query", "refresh", "|", "displayFields"}, menu, menu};
}

} // namespace

Tfrmactionman::Tfrmactionman(const ScreenContext &context, QWidget *parent)
    : MasterDetailScreen(context, QStringLiteral("活动管理"), parent)
{
    setObjectName(QStringLiteral("Tfrmactionman"));
    setWindowTitle(QStringLiteral("客户活动管理"));
    // The bz label is set after SetUpCustomerList so that this heading is the one in force.
    SetUpCustomerList(m_dstgrid);
    m_dstgrid.setFieldLabel(QStringLiteral("bz"), QStringLiteral("备注"));
    // The statement is only set here; the list is first opened by btnrefreshClick from FormCreate.
    m_dstgrid.setCommandText(AllCustomersStatement);
    // Only the query's field list and statement are used: the grid reads the
    // activities of each customer it expands.
    const DetailRows activities = ActivityRows();
    m_dstson.setKeyFields({activities.detailKey});
    m_dstson.setCommandText(QStringLiteral("select * from cactive"));
    // Columns and labels are paired by index, so labels must hold at least as many entries as
    // columns.
    for (int i = 0; i < activities.columns.size(); ++i)
        m_dstson.setFieldLabel(activities.columns.at(i), activities.labels.at(i));
    setModel(new MasterDetailModel(m_dstgrid, m_context.dm, activities));
    // Runs after every open, so refresh and showOnlyCustomer also refit the customer columns.
    connect(&m_dstgrid, &TDataSet::afterOpen, this, [this] { FitCustomerColumns(*m_grid, m_dstgrid); });
    buildCommands();
    setJumps({{QStringLiteral("toLinkers"), Jumps::Customers}});
}

void Tfrmactionman::buildCommands()
{
    // Listed in no particular order: commandLayout() places them.
    setCommands(new ScreenCommands(this,
                                   {
                                       {"add", "新建活动信息", &Tfrmactionman::btnnewClick, "1904001"},
                                       {"query", "万能查询", &Tfrmactionman::btnqryClick},
                                       {"modify", "修改活动信息", &Tfrmactionman::btnmodClick, "1904002"},
                                       {"refresh", "刷新...", &Tfrmactionman::btnrefreshClick},
                                       {"delete", "删除活动信息", &Tfrmactionman::btndelClick, "1904003"},
                                       {"displayFields", "自定义显示", &Tfrmactionman::btncustomClick},
                                       {"toLinkers", "转到客户联系人", &Tfrmactionman::btntolinkerClick},
                                   }),
                commandLayout());
    // focusedHistory is called only when the item is chosen, so it reads whichever row is current
    // at that moment.
    AddRecordHistoryItem(popup(), m_context.navigator, [this] { return focusedHistory(); });
}

void Tfrmactionman::FormCreate()
{
    // Rights are applied before the first load.
    setcontrol(m_context.permissions);
    btnrefreshClick();
}

// The list is closed before its statement changes; params bind in order to the statement's '?'
// placeholders.
void Tfrmactionman::openCustomers(const QString &statement, const QVariantList &params)
{
    m_dstgrid.close();
    m_dstgrid.setCommandText(statement, params);
    m_dstgrid.open();
}

void Tfrmactionman::showOnlyCustomer(const QString &idnum)
{
    try {
        openCustomers(QStringLiteral("select * from custerminfo where idnum = ?"), {idnum});
    } catch (const DbError &error) {
        // A refusal from the server is reported here instead of leaving this method as an
        // exception.
        ReportRefusal(m_context.messages, error);
    }
}

std::optional<QSqlRecord> Tfrmactionman::focusedActivity() const
{
    return m_model->detailAt(m_grid->currentIndex());
}

std::optional<RecordHistoryRequest> Tfrmactionman::focusedHistory()
{
    std::optional<RecordHistoryRequest> request;
    // Both kinds of history need an open list with a current customer row.
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, CustomerGuard))
        return request;
    if (const std::optional<QSqlRecord> activity = focusedActivity()) {
        const QString number = activity->value(QStringLiteral("idnum")).toString();
        const QString customer = activity->value(QStringLiteral("cidnum")).toString();
        // The same code as the modify command is passed; the callback captures customer and number
        // by value, so it still works after the cursor has moved.
        request = RecordHistoryOf(ActivityRecords(), number, QStringLiteral("1904002"),
                                  [this, customer, number] { rereadActivities(customer, number); });
        // The title is the number and subject, for example "A12 Visit".
        request->title = QStringLiteral("%1 %2").arg(number, activity->value(QStringLiteral("subject")).toString());
        TakeDetailLayout(ActivityRows(), *request);
        return request;
    }
    // A customer row: the customer's own changes, read only (restored on the customer screen).
    const QString customer = m_dstgrid.value(QStringLiteral("idnum")).toString();
    request = RecordHistoryRequest{{QStringLiteral("custerminfo"), QStringLiteral("countinfo")},
                                   customer,
                                   QStringLiteral("%1 %2").arg(customer, m_dstgrid.value(QStringLiteral("custerm")).toString())};
    TakeListLayout(m_dstgrid, *request);
    return request;
}

void Tfrmactionman::rereadActivities(const QString &customer, const QVariant &activity)
{
    // Only the details are reloaded; the customer list keeps its statement and rows.
    RereadTreeKeepingPlace(m_context.messages, *m_grid, *m_model, m_dstgrid, [this] { m_model->reloadDetails(); },
                           QVariantList{customer}, activity);
}

void Tfrmactionman::btnrefreshClick()
{
    // Both lists with the statements in force: a single customer or a query stays.
    RereadTreeKeepingPlace(m_context.messages, *m_grid, *m_model, m_dstgrid, [this] {
        // Both lists are closed before either is opened, and the details are reloaded only after
        // m_dstgrid is open again.
        m_dstgrid.close();
        m_dstson.close();
        m_dstgrid.open();
        m_dstson.open();
        m_model->reloadDetails();
    });
}

void Tfrmactionman::btnnewClick()
{
    // An activity without a customer would show under none.
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, CustomerGuard))
        return;
    // The new activity belongs to the customer on the current master row; its saved number is
    // passed on so the reread can find it.
    const QString customer = m_dstgrid.value(QStringLiteral("idnum")).toString();
    TCactiveFrm dialog(m_context.dm, m_context.messages, TCactiveFrm::Add, customer, this);
    if (m_context.messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadActivities(customer, dialog.savedNumber());
}

void Tfrmactionman::btnmodClick()
{
    // Only the text for a list that is not open is given; the second text is left empty.
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, {QStringLiteral("记录机没有打开，请打开记录集！"), {}}))
        return;
    // Only the activity the cursor is on: a customer row modifies nothing.
    const std::optional<QSqlRecord> activity = focusedActivity();
    if (!activity)
        return;
    // The customer comes from the activity's own cidnum, not from m_dstgrid.
    const QString customer = activity->value(QStringLiteral("cidnum")).toString();
    TCactiveFrm dialog(m_context.dm, m_context.messages, TCactiveFrm::Modify, customer, this);
    // The dialog is filled before it is shown, so in modify mode it opens with the stored values.
    dialog.fillFrom(*activity);
    if (m_context.messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadActivities(customer, dialog.savedNumber());
}

void Tfrmactionman::btndelClick()
{
    // The check is on m_dstson being open, not on the customer list.
    if (!m_dstson.active()) {
        m_context.messages.ShowMessage(QStringLiteral("没有打开记录机,不能删除记录!"));
        return;
    }
    const std::optional<QSqlRecord> activity = focusedActivity();
    if (!activity) {
        m_context.messages.ShowMessage(QStringLiteral("没有选择需要删除的记录,请选择记录!"));
        return;
    }
    if (!m_context.messages.AskConfirm(QStringLiteral("确认要删除当前的客户的活动记录!")))
        return;
    if (DeleteActivity(m_context.dm, m_context.messages, *activity))
        rereadActivities(activity->value(QStringLiteral("cidnum")).toString());
}

void Tfrmactionman::btnqryClick()
{
    // When the query is cancelled or fails, the tree is left as it was.
    if (!UniversalQuery(m_dstson, QStringLiteral("cactive"), m_context.messages, this))
        return;
    // The customers stay; under each only the activities the query chose.
    const TDataSet::Statement chosen = m_dstson.openedStatement();
    // chosen is captured by reference, which works because the lambda runs inside this call.
    // Example: if the query's sql is "select * from cactive where subject like ?", the condition
    // becomes "idnum IN (SELECT idnum FROM (select * from cactive where subject like ?) chosen)"
    // with the same params. A customer with no chosen activity still shows, but with nothing under
    // it.
    RereadTreeKeepingPlace(m_context.messages, *m_grid, *m_model, m_dstgrid, [this, &chosen] {
        m_model->setDetailCondition(QStringLiteral("idnum IN (SELECT idnum FROM (%1) chosen)").arg(chosen.sql),
                                    chosen.params);
    });
}

void Tfrmactionman::btncustomClick()
{
    CustomiseTreeColumns(m_dstgrid, *m_grid, m_context.messages, this);
}

void Tfrmactionman::btntolinkerClick()
{
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, CustomerGuard))
        return;
    // With no navigator, the jump is skipped and nothing is shown.
    if (m_context.navigator)
        m_context.navigator->jump(Jumps::Customers, m_dstgrid.value(QStringLiteral("idnum")));
}

} // namespace orvo::crm
