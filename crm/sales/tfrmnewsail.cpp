/*
 * Edits one sales document: a header form above an editable grid of lines, saved together. A new
 * document shows today's date, its expected number and the login employee; an existing one gets
 * its listed header in showRecord and reads its stored lines. The total in edtall follows the
 * lines' sum through linesChanged until m_totalTyped is set, either by typing into edtall or by a
 * stored total that differs from the sum. Keyboard work in the grid runs through the event filter
 * and the delegate: Enter steps across cells, Ctrl+Delete removes a line, and leaving an empty
 * product name opens the product picker. On saving, checked commits any open cell editor before
 * the fields are checked, and store hands the header and lines to InsertSale or UpdateSale.
 */
#include "crm/sales/tfrmnewsail.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/ui/messageseam.h"
#include "common/widgets/choiceonly.h"
#include "common/widgets/fieldgrid.h"
#include "common/widgets/keyedcombo.h"
#include "common/widgets/moneyedit.h"
#include "crm/customers/customercombos.h"
#include "crm/sales/salelinesmodel.h"
#include "crm/sales/salestore.h"
#include "crm/sales/tfrmselprod.h"
#include "shared/dictionaries/fillcombo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace orvo::crm {

// m_lines is created in the initializer list because buildFields, through buildLineGrid, sets it
// as the grid's model.
Tfrmnewsail::Tfrmnewsail(const ScreenContext &context, Mode mode, QWidget *parent, Clock today)
    : RecordDialog(context, mode, parent)
    , m_today(std::move(today))
    , m_lines(new SaleLinesModel(this))
{
    setObjectName(QStringLiteral("Tfrmnewsail"));
    buildFields();
    // Runs after buildFields because it needs edtcusterm and edtlink; the contacts it offers are
    // those of the chosen customer.
    m_customers = new CustomerContactCombos(m_context.dm, m_context.messages, edtcusterm, edtlink,
                                            CustomerContactCombos::Contacts::OfChosenCustomer, this);
    fillLists();
    if (m_mode == Add) {
        // The clock is read once, so the shown date and the expected number come from the same
        // day.
        const QDate today = m_today();
        lblsaildate->setText(today.toString(QStringLiteral("yyyy-MM-dd")));
        // A database error is reported and leaves the number blank; the dialog still opens, and
        // the stored number is taken again when the document is saved.
        try {
            lblidnum->setText(ExpectedSaleNo(m_context.dm, today));
        } catch (const DbError &error) {
            ReportRefusal(m_context.messages, error);
        }
        edtemployee->setText(m_context.dm.session.LoginEmployeeName);
    }
    // textEdited fires only on user edits, not on setValue, so linesChanged writing the sum never
    // sets the flag itself.
    connect(edtall, &QLineEdit::textEdited, this, [this] { m_totalTyped = true; });
    connect(m_lines, &SaleLinesModel::linesChanged, this, &Tfrmnewsail::linesChanged);
    trackTypedWork(m_lines);
    // Fills the sum label, and the total for a new document, from the empty lines before any
    // change signal arrives.
    linesChanged();
    setPanelSize(QSize(780, 590));
    setWindowTitle(QStringLiteral("销售单据信息"));
}

QWidget *Tfrmnewsail::buildTitle()
{
    auto *title = new QLabel(QStringLiteral("销售单据"));
    QFont big = title->font();
    // The title is eight points larger than the default font.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);

    auto *box = new QGroupBox;
    auto *boxLayout = new QGridLayout(box);
    lblsaildate = Named(new QLabel, "lblsaildate");
    lblidnum = Named(new QLabel, "lblidnum");
    boxLayout->addWidget(new QLabel(QStringLiteral("销售日期：")), 0, 0);
    boxLayout->addWidget(lblsaildate, 0, 1);
    boxLayout->addWidget(new QLabel(QStringLiteral("销售单号：")), 1, 0);
    boxLayout->addWidget(lblidnum, 1, 1);

    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(title);
    row->addStretch();
    row->addWidget(box);
    return head;
}

void Tfrmnewsail::buildFields()
{
    auto *fields = new QWidget;
    // Created in tab order.
    edtsubject = TextField(fields, "edtsubject", 50);
    edtcusterm = Named(new KeyedCombo(fields), "edtcusterm");
    edtcusterm->lineEdit()->setMaxLength(50);
    edtlink = Named(new KeyedCombo(fields), "edtlink");
    edtlink->lineEdit()->setMaxLength(20);
    edtcoiltype = Named(new QComboBox(fields), "edtcoiltype");
    MakeChoiceOnly(edtcoiltype);
    edtinvoicetype = Named(new QComboBox(fields), "edtinvoicetype");
    MakeChoiceOnly(edtinvoicetype);
    edtall = Named(new MoneyEdit(fields), "edtall");
    edtfirst = Named(new MoneyEdit(fields), "edtfirst");
    edtemployee = TextField(fields, "edtemployee", 12);
    edtinvoice = Named(new MoneyEdit(fields), "edtinvoice");
    edtbz = TextField(fields, "edtbz", 50);

    FieldGrid grid(fields, 3);
    grid.put(0, 0, QStringLiteral("销售主题"), edtsubject, 5);
    grid.put(1, 0, QStringLiteral("客户名称"), edtcusterm, 3);
    grid.put(1, 2, QStringLiteral("联 系 人"), edtlink);
    grid.put(2, 0, QStringLiteral("货币种类"), edtcoiltype);
    grid.put(2, 1, QStringLiteral("发票类型"), edtinvoicetype);
    grid.put(2, 2, QStringLiteral("合计金额"), edtall);
    grid.put(3, 0, QStringLiteral("首付金额"), edtfirst);
    grid.put(3, 1, QStringLiteral("业 务 员"), edtemployee);
    grid.put(3, 2, QStringLiteral("开票金额"), edtinvoice);
    grid.put(4, 0, QStringLiteral("备注信息"), edtbz, 5);

    buildLineGrid();
    auto *hint = new QLabel(QStringLiteral("Ctrl+Delete删除记录"));
    lblsum = Named(new QLabel, "lblsum");
    lblsum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *under = new QHBoxLayout;
    under->addWidget(hint);
    under->addStretch();
    under->addWidget(lblsum);

    // The lines grid gets stretch 1, so it takes all the spare height.
    auto *layout = new QVBoxLayout(contentArea());
    layout->addWidget(buildTitle());
    layout->addWidget(fields);
    layout->addWidget(dbgrid, 1);
    layout->addLayout(under);
}

void Tfrmnewsail::buildLineGrid()
{
    dbgrid = Named(new QTableView, "dbgrid");
    dbgrid->setModel(m_lines);
    auto *delegate = new SaleLineDelegate(dbgrid);
    dbgrid->setItemDelegate(delegate);
    // AnyKeyPressed starts editing on the first key typed, so typing goes straight into the
    // current cell.
    dbgrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // One cell at a time, so currentIndex names the single cell that moving and deleting work on.
    dbgrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every column stretches except the product name, which the user may resize and which starts
    // 200 pixels wide.
    dbgrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dbgrid->horizontalHeader()->setSectionResizeMode(SaleLinesModel::Name, QHeaderView::Interactive);
    dbgrid->setColumnWidth(SaleLinesModel::Name, 200);
    // The filter lets the dialog see Ctrl+Delete and Enter before the grid handles them.
    dbgrid->installEventFilter(this);
    connect(delegate, &SaleLineDelegate::productWanted, this, [this](int row) { pickProduct(row); });
    // Enter in a cell editor commits it; the cursor then moves on.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
        // SubmitModelCache is the hint a delegate gives when Enter commits an editor. The move is
        // deferred until the editor has closed and the view has settled.
        if (hint == QAbstractItemDelegate::SubmitModelCache)
            QTimer::singleShot(0, this, &Tfrmnewsail::moveToNextCell);
    });
    // currentChanged passes both the new and the old cell, which cellLeft needs.
    connect(dbgrid->selectionModel(), &QItemSelectionModel::currentChanged, this, &Tfrmnewsail::cellLeft);
}

void Tfrmnewsail::fillLists()
{
    // One scratch data set serves both lookups.
    TDataSet scratch(m_context.dm);
    FillComboFromTable(scratch, edtcoiltype, QStringLiteral("coiltype"), QStringLiteral("coilname"),
                       m_context.messages);
    FillComboFromTable(scratch, edtinvoicetype, QStringLiteral("invoicetype"), QStringLiteral("typename"),
                       m_context.messages);
    // Neither combo shows a choice at first, so a new document starts blank instead of with the
    // first row of each table.
    edtcoiltype->setCurrentIndex(-1);
    edtinvoicetype->setCurrentIndex(-1);
}

void Tfrmnewsail::showRecord(const QSqlRecord &header)
{
    const auto text = [&header](const char *column) { return header.value(QLatin1String(column)).toString(); };
    const auto amount = [&header](const char *column) { return Money::fromField(header.value(QLatin1String(column))); };
    // m_idnum is the number of the document being edited.
    lblidnum->setText(m_idnum);
    // Only the date part of the stored value is shown.
    lblsaildate->setText(FieldDateTime(header.value(QStringLiteral("saildate"))).date().toString(QStringLiteral("yyyy-MM-dd")));
    edtsubject->setText(text("subject"));
    // The customer goes through m_customers, whose choice governs the contacts offered; the
    // contact is set after it.
    m_customers->showCustomer(text("custerm"));
    edtlink->setEditText(text("linker"));
    edtcoiltype->setEditText(text("coltype"));
    edtinvoicetype->setEditText(text("invoicetype"));
    edtfirst->setValue(amount("firstin"));
    edtemployee->setText(text("employee"));
    edtinvoice->setValue(amount("invoice"));
    edtbz->setText(text("bz"));
    QList<SaleLine> stored;
    // A read error is reported and leaves the lines empty; the header is still shown.
    try {
        stored = ReadSaleLines(m_context.dm, m_idnum);
    } catch (const DbError &error) {
        ReportRefusal(m_context.messages, error);
    }
    // A stored total other than the lines' sum was typed: it is kept.
    m_totalTyped = amount("allm").has_value() && amount("allm") != std::optional<Money>(LinesTotal(stored));
    m_lines->setLines(stored);
    if (m_totalTyped)
        edtall->setValue(amount("allm"));
}

void Tfrmnewsail::linesChanged()
{
    // Example: price 12.50, num 3 and zh 80 give 12.50 × 3 × 80 ÷ 100 = 30.00. The label always
    // shows the sum; edtall takes it only while no total was typed.
    const Money sum = LinesTotal(m_lines->lines());
    lblsum->setText(QStringLiteral("合计：%1").arg(sum.toDisplayText()));
    if (!m_totalTyped)
        edtall->setValue(sum);
}

bool Tfrmnewsail::pickProduct(int row)
{
    Tfrmselprod picker(m_context.dm, m_context.messages, this);
    // A product counts as chosen only when the picker was accepted and actually holds one.
    const bool chosen = m_context.messages.ExecDialog(picker) == QDialog::Accepted && picker.chosen();
    // Typing goes on in the lines, also where no window manager hands the
    // focus back from the closed picker.
    activateWindow();
    dbgrid->setFocus();
    if (!chosen)
        return false;
    // The line takes the product's name, specification and sale price as copies, then the cursor
    // moves to the quantity column.
    m_lines->fillProduct(row, picker.chosen()->prodname, picker.chosen()->spec, picker.chosen()->sailprice);
    dbgrid->setCurrentIndex(m_lines->index(row, SaleLinesModel::Num));
    return true;
}

// Leaving the product name of a line that has none asks for a product; a
// cancelled picker puts the cursor back.
void Tfrmnewsail::cellLeft(const QModelIndex &current, const QModelIndex &previous)
{
    // Acts only when the cursor leaves the Name column for another column of the same row. Moving
    // to another row, or within Name, asks nothing.
    if (!previous.isValid() || previous.column() != SaleLinesModel::Name || current.row() != previous.row()
        || current.column() == SaleLinesModel::Name)
        return;
    const int row = previous.row();
    // An existing line that already names a product is left alone; the new row or a line without a
    // product asks for one.
    if (!m_lines->isNewRow(row) && !m_lines->lines().at(row).prodname.isEmpty())
        return;
    // Deferred so the modal picker does not open while the view is still changing its current
    // cell.
    QTimer::singleShot(0, this, [this, row] {
        if (!pickProduct(row))
            dbgrid->setCurrentIndex(m_lines->index(row, SaleLinesModel::Name));
    });
}

void Tfrmnewsail::moveToNextCell()
{
    const QModelIndex at = dbgrid->currentIndex();
    if (!at.isValid())
        return;
    // Columns before Discount step one to the right. From Discount the cursor goes to the Name of
    // the next row, so row 2's Discount leads to row 3's Name.
    const QModelIndex next = at.column() < SaleLinesModel::Discount
                                 ? at.siblingAtColumn(at.column() + 1)
                                 : m_lines->index(at.row() + 1, SaleLinesModel::Name);
    // Past the last row the index is invalid and the cursor stays where it is.
    if (!next.isValid())
        return;
    dbgrid->setCurrentIndex(next);
    // The closed editor may have taken the focus with it.
    dbgrid->setFocus();
}

void Tfrmnewsail::deleteCurrentLine()
{
    const int row = dbgrid->currentIndex().row();
    // No current cell, or the new row, gives nothing to delete.
    if (row < 0 || m_lines->isNewRow(row))
        return;
    if (m_context.messages.AskConfirm(QStringLiteral("删除当前的明细记录吗？")))
        m_lines->removeLine(row);
}

bool Tfrmnewsail::eventFilter(QObject *watched, QEvent *event)
{
    // Other objects and other events keep the base handling.
    if (watched != dbgrid || event->type() != QEvent::KeyPress)
        return TFrm_bassDialogs::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Consumed here, so Ctrl+Delete removes at most one line and goes no further.
    if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
        key->accept();
        deleteCurrentLine();
        return true;
    }
    // Enter moves between the cells here, not between the dialog's fields;
    // accepted, or a cell editor that ignored it would hand it on to them.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        key->accept();
        // The move happens only when the grid itself has the focus; with an editor open, the
        // closeEditor hook makes the move instead, so it is not made twice.
        if (dbgrid->hasFocus())
            moveToNextCell();
        return true;
    }
    return TFrm_bassDialogs::eventFilter(watched, event);
}

bool Tfrmnewsail::checkFields()
{
    // Each check stops at the first failure and points at its field, in the order of the form.
    const auto refuse = [this](QWidget *field, const char *text) { return RefuseField(m_context.messages, field, text); };
    // Only an empty text is missing: blanks count as input.
    if (edtsubject->text().isEmpty())
        return refuse(edtsubject, "没有输入销售主题，请重新输入！");
    if (edtcusterm->currentText().isEmpty())
        return refuse(edtcusterm, "没有输入客户名称，请重新输入！");
    if (edtlink->currentText().isEmpty())
        return refuse(edtlink, "没有输入联系人，请重新输入！");
    // A document without lines is refused with a message, since no field can take the focus.
    if (m_lines->lines().isEmpty()) {
        m_context.messages.ShowError(QStringLiteral("没有明细的销售单不予保存！"));
        return false;
    }
    // The money fields are checked last, and each must hold a valid amount.
    for (MoneyEdit *amount : {edtall, edtfirst, edtinvoice})
        if (!amount->isValidAmount())
            return refuse(amount, "请输入正确的金额！");
    return true;
}

SaleHeader Tfrmnewsail::typedHeader() const
{
    // saildate stays empty because InsertSale dates a new document by today; idnum is still empty
    // for a document not yet stored.
    return {.idnum = m_idnum,
            .saildate = {},
            .subject = edtsubject->text(),
            .custerm = edtcusterm->currentText(),
            .linker = edtlink->currentText(),
            .coltype = edtcoiltype->currentText(),
            .invoicetype = edtinvoicetype->currentText(),
            .allm = edtall->value(),
            .firstin = edtfirst->value(),
            .invoice = edtinvoice->value(),
            .employee = edtemployee->text(),
            .bz = edtbz->text()};
}

bool Tfrmnewsail::checked()
{
    // A cell still being edited belongs to the document.
    if (QWidget *editor = dbgrid->indexWidget(dbgrid->currentIndex()))
        emit dbgrid->itemDelegate()->commitData(editor);
    return checkFields();
}

bool Tfrmnewsail::store()
{
    SaleHeader header = typedHeader();
    // Add passes today again, because InsertSale takes the number afresh and it may differ from
    // the one shown. Modify passes m_asRead, so a header changed by someone else meanwhile is not
    // overwritten.
    const bool saved = m_mode == Add ? InsertSale(m_context.dm, m_context.messages, header, m_lines->lines(), m_today())
                                     : UpdateSale(m_context.dm, m_context.messages, header, m_lines->lines(), m_asRead);
    // Only a successful save takes the stored number; a failure leaves m_idnum as it was.
    if (saved)
        m_idnum = header.idnum;
    return saved;
}

} // namespace orvo::crm
