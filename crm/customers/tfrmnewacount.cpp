/*
 * Edits one customer's bank and invoice data in eleven line edits, inside a frameless, translucent
 * dialog. The constructor builds the widgets and wires the two buttons. When the caller says a
 * stored row exists, it first fills the edits through LoadAccount. On confirm, values() gathers
 * the texts with the customer id, and SaveAccount receives them together with m_exists. A
 * successful save marks the row as existing and accepts the dialog. Enter moves focus along the
 * tab chain set when the fields are built.
 */
#include "crm/customers/tfrmnewacount.h"

#include "common/data/dberror.h"
#include "common/ui/messageseam.h"
#include "crm/customers/customerstore.h"

#include "common/widgets/dialogchrome.h"
#include "crm/customers/customerinput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orvo::crm {

namespace {

// Window opacity is a 0–1 fraction, so an 8-bit alpha of 200 becomes about 0.784.
constexpr double Translucency = 200.0 / 255.0;

// Creates a child line edit that is capped at maxLength and named, so it can be found by the
// object names the header lists. A limit of 50 or more passes 16 to FitTextWidth and anything
// shorter passes 15; for example, maxLength 30 gives 15.
QLineEdit *newEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    // Bank names of a branch, account numbers of up to 30 digits.
    FitTextWidth(edit, maxLength >= 50 ? 16 : 15);
    return edit;
}

} // namespace

// The Dialog flag with FramelessWindowHint drops the system title bar, and MakeBorderlessPanel
// gives the panel its look instead. dm and messages are kept as references, so both must outlive
// the dialog. exists decides whether a stored row is read now, and it is also what the first save
// receives.
Tfrmnewacount::Tfrmnewacount(TdmMain &dm, MessageSeam &messages, const QString &idnum, const QString &customerName,
                             bool exists, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_dm(dm)
    , m_messages(messages)
    , m_idnum(idnum)
    , m_exists(exists)
{
    setWindowTitle(QStringLiteral("帐号信息"));
    setWindowOpacity(Translucency);
    MakeBorderlessPanel(*this);
    // Must come before load and the connects, because both use the widget pointers this call
    // assigns.
    buildFields(customerName);
    // A new account starts with empty fields and reads nothing.
    if (m_exists)
        load();
    connect(btnok, &QPushButton::clicked, this, &Tfrmnewacount::btnokClick);
    // Cancel only rejects, so nothing typed is stored.
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Creates every child widget, lays out caption/edit pairs in a grid above a centred button row,
// and sets the tab chain. customerName only feeds the heading under the title.
void Tfrmnewacount::buildFields(const QString &customerName)
{
    lbltitle = new QLabel(QStringLiteral("用户财务信息"), this);
    lbltitle->setObjectName(QStringLiteral("lbltitle"));
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    lbltitle->setFont(titleFont);
    lblcusterm = NewCustomerNameHeading(customerName, this);

    // Bank, name, address and remark fields allow 50 characters; account, tax number and phone
    // fields allow 30.
    edtbasebank = newEdit(this, "edtbasebank", 50);
    edtbasecount = newEdit(this, "edtbasecount", 30);
    edtsecondbank = newEdit(this, "edtsecondbank", 50);
    edtsecondcount = newEdit(this, "edtsecondcount", 30);
    edtzzsname = newEdit(this, "edtzzsname", 50);
    edtzzsnum = newEdit(this, "edtzzsnum", 30);
    edtzzsbank = newEdit(this, "edtzzsbank", 50);
    edtzzscount = newEdit(this, "edtzzscount", 30);
    edtzzstel = newEdit(this, "edtzzstel", 30);
    edtzzsaddr = newEdit(this, "edtzzsaddr", 50);
    edtbz = newEdit(this, "edtbz", 50);
    btnok = new QPushButton(QStringLiteral("确  定"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btncancel = new QPushButton(QStringLiteral("取  消"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    // Both buttons get the same fixed size whatever their caption.
    for (QPushButton *button : {btnok, btncancel})
        button->setFixedSize(75, 25);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(7);
    // Puts the caption in grid column 2*column and the edit in the next one, so logical column 0
    // uses grid columns 0–1 and column 1 uses 2–3. The buddy link lets the caption's mnemonic
    // focus the edit. span widens the edit; for the remark, span 3 covers grid columns 1 to 3.
    const auto put = [this, grid](int row, int column, const QString &caption, QLineEdit *edit, int span = 1) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1, 1, span);
    };
    put(0, 0, QStringLiteral("基本户开户行"), edtbasebank);
    put(0, 1, QStringLiteral("帐号"), edtbasecount);
    put(1, 0, QStringLiteral("非基本开户行"), edtsecondbank);
    put(1, 1, QStringLiteral("帐号"), edtsecondcount);
    put(2, 0, QStringLiteral("增值税开票名"), edtzzsname);
    put(2, 1, QStringLiteral("税号"), edtzzsnum);
    put(3, 0, QStringLiteral("增值税开户行"), edtzzsbank);
    put(3, 1, QStringLiteral("帐号"), edtzzscount);
    put(4, 0, QStringLiteral("电话"), edtzzstel);
    put(4, 1, QStringLiteral("开票地址"), edtzzsaddr);
    put(5, 0, QStringLiteral("备注"), edtbz, 3);
    // Only the edit columns 1 and 3 stretch, so captions keep their natural width when the dialog
    // is resized.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnok);
    buttons->addSpacing(12);
    buttons->addWidget(btncancel);
    buttons->addStretch();

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(18, 12, 18, 14);
    page->setSpacing(8);
    page->addWidget(lbltitle);
    page->addWidget(lblcusterm);
    page->addSpacing(4);
    page->addLayout(grid);
    page->addSpacing(6);
    page->addLayout(buttons);
    resize(600, 320);

    // Tab order reads row by row and left to right, then the two buttons. focusNextChild in
    // keyPressEvent follows this same chain.
    const QList<QWidget *> order{edtbasebank, edtbasecount, edtsecondbank, edtsecondcount, edtzzsname,
                                 edtzzsnum,   edtzzsbank,   edtzzscount,   edtzzstel,      edtzzsaddr,
                                 edtbz,       btnok,        btncancel};
    // Each call links one pair, so n widgets need n − 1 calls, starting at index 1.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Fills the edits from the stored row for m_idnum. A DbError is reported through m_messages and
// leaves the fields empty. A missing row also leaves them empty, but shows no message.
void Tfrmnewacount::load()
{
    std::optional<AccountValues> row;
    try {
        row = LoadAccount(m_dm, m_idnum);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
        return;
    }
    if (!row)
        return;
    edtbasebank->setText(row->basebank);
    edtbasecount->setText(row->basecount);
    edtsecondbank->setText(row->secondbank);
    edtsecondcount->setText(row->secondcount);
    edtzzsname->setText(row->zzsname);
    edtzzsnum->setText(row->zzsnum);
    edtzzsbank->setText(row->zzsbank);
    edtzzscount->setText(row->zzscount);
    edtzzstel->setText(row->zzstel);
    edtzzsaddr->setText(row->zzsaddr);
    edtbz->setText(row->bz);
    // setText leaves the cursor at the end; putting it back at 0 shows the start of texts longer
    // than the edit.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setCursorPosition(0);
}

// Collects the current texts as typed, with no trimming or checks, tagged with the id given at
// construction.
AccountValues Tfrmnewacount::values() const
{
    AccountValues v;
    v.idnum = m_idnum;
    v.basebank = edtbasebank->text();
    v.basecount = edtbasecount->text();
    v.secondbank = edtsecondbank->text();
    v.secondcount = edtsecondcount->text();
    v.zzsname = edtzzsname->text();
    v.zzsnum = edtzzsnum->text();
    v.zzsbank = edtzzsbank->text();
    v.zzscount = edtzzscount->text();
    v.zzstel = edtzzstel->text();
    v.zzsaddr = edtzzsaddr->text();
    v.bz = edtbz->text();
    return v;
}

// When SaveAccount returns false, the dialog stays open with the typed values so they can be
// corrected. SaveAccount is handed m_messages.
void Tfrmnewacount::btnokClick()
{
    if (!SaveAccount(m_dm, m_messages, values(), m_exists))
        return;
    // After the first successful save, later saves pass true, and exists() tells the caller the
    // row is now stored.
    m_exists = true;
    accept();
}

// Catches Return and Enter before QDialog, which would otherwise press the default button and
// close the dialog.
void Tfrmnewacount::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on; a focused button takes Enter itself and is pressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Every other key, Escape included, keeps QDialog's handling.
    QDialog::keyPressEvent(event);
}

} // namespace orvo::crm
