/*
 * Runs the sales list: document headers in m_dstgrid through a MasterDetailModel whose detail rows
 * are each document's lines, with a footer summing the totals per currency. Commands open
 * Tfrmnewsail to add or modify, mark a document successful, delete, print, query and switch the
 * list's filter. After each change, rereadKeeping reopens the data set and reloads the details
 * while keeping the tree's place, or lands on a given number. FormCreate must follow construction:
 * it opens the list, reads the organisation name used in report titles and applies the rights.
 * Column widths are fitted again after every open, deferred until the tree is laid out.
 */
#include "crm/sales/tfrmsaleman.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/organisation.h"
#include "common/frame/navigator.h"
#include "common/frame/rowguard.h"
#include "common/grid/listsum.h"
#include "common/grid/masterdetailmodel.h"
#include "common/grid/mastertree.h"
#include "common/grid/universalquery.h"
#include "common/report/showreport.h"
#include "common/ui/messageseam.h"
#include "crm/sales/tfrmnewsail.h"

#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QTreeView>

namespace orvo::crm {

namespace {

// The first text is for a list that is not open, the second for one with no row chosen.
const RowGuardTexts ModifyGuard{QStringLiteral("没有打开记录机,不能修改记录!"),
                                QStringLiteral("没有选择需要修改的记录,请选择记录!")};
const RowGuardTexts DeleteGuard{QStringLiteral("没有打开记录机,不能删除记录!"),
                                QStringLiteral("没有选择需要删除的记录,请选择记录!")};
const RowGuardTexts SuccessGuard{QStringLiteral("记录机没有打开请打开记录机！"),
                                 QStringLiteral("没有选择记录，请重新选择记录！")};

ScreenCommands::Layout commandLayout()
{
    // Several arrangements of the same command keys, with "|" as separators. The last part groups
    // the three filter commands under the "filters" entry, "项目分类".
    return {{"add", "modify", "delete", "|", "query", "displayFields", "|", "refresh"},
            {"add", "modify", "delete", "|", "query", "displayFields", "|", "success", "|", "filters", "|",
             "printList", "printDocument", "|", "refresh", "|", "toContracts", "toCustomers"},
            {"refresh", "|", "add", "modify", "delete", "|", "query", "displayFields", "|", "success", "filters",
             "|", "printList", "printDocument", "|", "toCustomers", "toContracts"},
            // The rest of the tool bar, on a second row of its own.
            {"toCustomers", "toContracts", "|", "printList", "printDocument"},
            {{QStringLiteral("filters"), QStringLiteral("项目分类"),
              {"filterSuccessful", "filterNotSuccessful", "filterAll"}}}};
}

} // namespace

Tfrmsaleman::Tfrmsaleman(const ScreenContext &context, QWidget *parent)
    : MasterDetailScreen(context, QStringLiteral("销售管理"), parent)
    , m_footer(new QLabel(this))
{
    setObjectName(QStringLiteral("Tfrmsaleman"));
    setWindowTitle(QStringLiteral("销售管理信息"));
    // The list is set up and given its statement before the model is built on it; the screen
    // starts with every document.
    SetUpSaleList(m_dstgrid);
    m_dstgrid.setCommandText(SalesStatement(SaleFilter::All));
    // The model reads headers through m_dstgrid and each document's lines through SaleLineRows.
    setModel(new MasterDetailModel(m_dstgrid, m_context.dm, SaleLineRows(m_context.dm)));
    // Every open, however triggered, refreshes the footer and the column widths.
    connect(&m_dstgrid, &TDataSet::afterOpen, this, &Tfrmsaleman::headersOpened);
    buildCommands();
    setJumps({{QStringLiteral("toCustomers"), Jumps::Customers}, {QStringLiteral("toContracts"), Jumps::Contracts}});
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_footer->setContentsMargins(6, 2, 6, 2);
    // The footer sits below the tree in the base screen's layout.
    layout()->addWidget(m_footer);
}

void Tfrmsaleman::buildCommands()
{
    setCommands(new ScreenCommands(this,
                                   {
                                       {"add", "新建销售记录", &Tfrmsaleman::btnnewClick, "1908001"},
                                       {"modify", "修改销售记录", &Tfrmsaleman::btnmodClick, "1908002"},
                                       {"delete", "删除销售记录", &Tfrmsaleman::btndelClick, "1908003"},
                                       {"success", "成交销售", &Tfrmsaleman::btnsuccessClick, "1908004"},
                                       {"printList", "打印销售列表", &Tfrmsaleman::btnprtlistClick, "1908005"},
                                       {"printDocument", "打印销售单据", &Tfrmsaleman::btnprtdetailClick, "1908006"},
                                       {"query", "万能查询", &Tfrmsaleman::btnqryClick},
                                       {"displayFields", "自定义显示", &Tfrmsaleman::btncustomClick},
                                       {"refresh", "刷新...", &Tfrmsaleman::btnrefreshClick},
                                       {"filterSuccessful", "成交销售单", &Tfrmsaleman::btnsucessClick},
                                       {"filterNotSuccessful", "没有成交销售单", &Tfrmsaleman::btnnotsucessClick},
                                       {"filterAll", "所有销售单", &Tfrmsaleman::btnallClick},
                                       {"toCustomers", "转到客户信息管理", &Tfrmsaleman::btntocustermClick},
                                       {"toContracts", "转到合同管理", &Tfrmsaleman::btntocontractClick},
                                   }),
                commandLayout());
    // The history item builds its request only when chosen, from the row current at that moment.
    AddRecordHistoryItem(popup(), m_context.navigator, [this] { return documentHistory(); });
}

void Tfrmsaleman::FormCreate()
{
    // The list is opened first. An organisation that is missing, or a read error, leaves
    // m_organisation empty, and report titles then carry no name.
    btnrefreshClick();
    try {
        const Organisation organisation = ReadOrganisation(m_context.dm);
        if (organisation.exists)
            m_organisation = organisation.dwmc;
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
    setcontrol(m_context.permissions);
}

void Tfrmsaleman::showEvent(QShowEvent *event)
{
    MasterDetailScreen::showEvent(event);
    // The first showing fits the columns. Opens that happen while the screen is hidden leave the
    // fitting to this point.
    if (!m_columnsFitted)
        fitColumnsSoon();
}

// Once laid out, on the rows then on screen; the number and the product name
// share the first column. A reopened list resets the widths, so every
// opening fits them again.
void Tfrmsaleman::fitColumnsSoon()
{
    // Set before the deferred fitting runs, so the first showing does not queue it a second time.
    m_columnsFitted = true;
    QTimer::singleShot(0, this, [this] {
        const QModelIndex first = m_model->index(0, 0);
        // The first document is expanded for the measurement so its lines' widths count, then put
        // back as it was.
        const bool wasExpanded = m_grid->isExpanded(first);
        m_grid->expand(first);
        FitTreeColumns(*m_grid);
        m_grid->setExpanded(first, wasExpanded);
    });
}

void Tfrmsaleman::headersOpened()
{
    if (isVisible())
        fitColumnsSoon();
    try {
        // Totals are summed per currency in coltype. A failure here only clears the footer and is
        // traced, because this runs on every open.
        m_footer->setText(QStringLiteral("合计总额：%1").arg(CurrencySumsText(
            ListSumsBy(m_dstgrid, QStringLiteral("allm"), QStringLiteral("coltype")))));
    } catch (const DbError &error) {
        m_footer->clear();
        TraceRefusal("sales total", error);
    }
}

QString Tfrmsaleman::currentNumber()
{
    return m_dstgrid.value(QStringLiteral("idnum")).toString();
}

void Tfrmsaleman::rereadKeeping(const QVariant &idnum)
{
    // Close and open read every header again, and reloadDetails drops the lines read before. A
    // given number is passed on as the row to return to.
    RereadTreeKeepingPlace(m_context.messages, *m_grid, *m_model, m_dstgrid, [this] {
        m_dstgrid.close();
        m_dstgrid.open();
        m_model->reloadDetails();
    }, idnum.isValid() ? QVariantList{idnum} : QVariantList{});
}

std::optional<RecordHistoryRequest> Tfrmsaleman::documentHistory()
{
    std::optional<RecordHistoryRequest> request;
    // With no current row the request stays empty and nothing opens.
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, ModifyGuard))
        return request;
    const QString number = m_dstgrid.value(QStringLiteral("idnum")).toString();
    // After a restore, the list is read again and lands on this document.
    request = RecordHistoryOf(SaleRecords(), number, QStringLiteral("1908002"), [this, number] { rereadKeeping(number); });
    // The lines' table is included, so the history covers them as well as the header.
    request->tables << QStringLiteral("saleinfodetail");
    request->title = QStringLiteral("%1 %2").arg(number, m_dstgrid.value(QStringLiteral("subject")).toString());
    TakeListLayout(m_dstgrid, *request);
    TakeDetailLayout(SaleLineRows(m_context.dm), *request);
    return request;
}

void Tfrmsaleman::btnrefreshClick()
{
    rereadKeeping();
}

void Tfrmsaleman::listDocuments(SaleFilter filter)
{
    // The chosen list stays in force for later refreshes.
    m_dstgrid.setCommandText(SalesStatement(filter));
    rereadKeeping();
}

void Tfrmsaleman::btnsucessClick()
{
    listDocuments(SaleFilter::Successful);
}

void Tfrmsaleman::btnnotsucessClick()
{
    listDocuments(SaleFilter::NotSuccessful);
}

void Tfrmsaleman::btnallClick()
{
    listDocuments(SaleFilter::All);
}

void Tfrmsaleman::btnnewClick()
{
    Tfrmnewsail dialog(m_context, Tfrmnewsail::Add, this);
    if (m_context.messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmsaleman::btnmodClick()
{
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, ModifyGuard))
        return;
    Tfrmnewsail dialog(m_context, Tfrmnewsail::Modify, this);
    // The dialog gets the header as listed; it reads the lines itself.
    dialog.fillFrom(m_dstgrid.currentRecord());
    if (m_context.messages.ExecDialog(dialog) == QDialog::Accepted)
        rereadKeeping(dialog.savedNumber());
}

void Tfrmsaleman::btnsuccessClick()
{
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, SuccessGuard))
        return;
    if (!m_context.messages.AskConfirm(QStringLiteral("该销售单据已经成功执行！确定将继续！")))
        return;
    // The mark shows in the row at once, without reading every row again.
    const int row = m_dstgrid.recNo();
    if (MarkSaleSuccessful(m_context.dm, m_context.messages, currentNumber()))
        m_dstgrid.showSavedValue(row, QStringLiteral("sucess"), 1);
}

void Tfrmsaleman::btndelClick()
{
    if (!RequireCurrentRow(m_dstgrid, m_context.messages, DeleteGuard))
        return;
    if (!m_context.messages.AskConfirm(QStringLiteral("确认要删除该销售单据!")))
        return;
    // The subject goes into the delete's log row; a failure leaves the list as it was.
    if (DeleteSale(m_context.dm, m_context.messages, currentNumber(),
                   m_dstgrid.value(QStringLiteral("subject")).toString()))
        rereadKeeping();
}

void Tfrmsaleman::btnprtlistClick()
{
    // A closed or empty list prints nothing and gives no message.
    if (!m_dstgrid.active() || m_dstgrid.recordCount() == 0)
        return;
    QString totals;
    try {
        // Per currency: documents in different currencies do not add up.
        totals = CurrencySumsText(ListSumsBy(m_dstgrid, QStringLiteral("allm"), QStringLiteral("coltype")));
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return;
    }
    ShowReport(QStringLiteral("sailbrow.frf"), m_dstgrid,
               {{QStringLiteral("title"), m_organisation + QStringLiteral("销售情况报表")},
                {QStringLiteral("totals"), totals}},
               m_context.messages, this);
}

void Tfrmsaleman::btnprtdetailClick()
{
    if (!m_dstgrid.active() || m_dstgrid.recordCount() == 0)
        return;
    // The card: the current document as stored now, its lines below.
    TDataSet document(m_context.dm);
    TDataSet lines(m_context.dm);
    // Read fresh by number rather than from the list, so the card shows the document as it is
    // stored now.
    document.setCommandText(QStringLiteral("select * from saleinfo where idnum = ?"), {currentNumber()});
    lines.setCommandText(
        QStringLiteral("select * from saleinfodetail where idnum = ? order by %1").arg(m_context.dm.rowAddress()),
        {currentNumber()});
    try {
        document.open();
        lines.open();
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
        return;
    }
    const QString currency = document.value(QStringLiteral("coltype")).toString();
    ShowReport(QStringLiteral("saildetail.frf"), document, lines,
               {{QStringLiteral("title"), m_organisation + QStringLiteral("销售单据")},
                {QStringLiteral("currency"), currency.isEmpty() ? QStringLiteral("元") : currency}},
               m_context.messages, this);
}

void Tfrmsaleman::btnqryClick()
{
    RereadTreeKeepingPlace(m_context.messages, *m_grid, *m_model, m_dstgrid, [this] {
        // The details are reloaded only when a query was applied; a cancelled one leaves the list
        // as it was.
        if (UniversalQuery(m_dstgrid, QStringLiteral("saleinfo"), m_context.messages, this))
            m_model->reloadDetails();
    });
}

void Tfrmsaleman::btncustomClick()
{
    CustomiseTreeColumns(m_dstgrid, *m_grid, m_context.messages, this);
}

void Tfrmsaleman::btntocustermClick()
{
    // Without a navigator the jump does nothing.
    if (m_context.navigator)
        m_context.navigator->jump(Jumps::Customers);
}

void Tfrmsaleman::btntocontractClick()
{
    if (m_context.navigator)
        m_context.navigator->jump(Jumps::Contracts);
}

} // namespace orvo::crm
