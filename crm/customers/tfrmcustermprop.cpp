/*
 * Shows the current row of the customer data set as a read-only card: a heading with the customer
 * name, a two-column grid of label and edit pairs built from a fixed table, and a memo. The
 * constructor builds the widgets and then ties refresh to the data set's cursor, open and close
 * signals, so the card follows the cursor. refresh reads each column by name through m_fields,
 * which buildFields fills in table order. The card closes on Escape, on its close button or when
 * the data set is destroyed, and deletes itself on close.
 */
#include "crm/customers/tfrmcustermprop.h"

#include "common/data/dataset.h"
#include "common/data/fieldformat.h"
#include "common/widgets/dialogchrome.h"
#include "crm/customers/customerinput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orvo::crm {

namespace {

// Label and column of each pair, left column first, row by row.
struct CardField
{
    const char *label;
    const char *column;
};

// Eighteen pairs fill nine grid rows. A pair's column name is both the suffix of its edit's object
// name and the data set column that refresh reads into that edit.
constexpr CardField CardFields[] = {
    {"关 键 字", "keyword"}, {"网    站", "web"},     {"国    家", "country"},  {"电子邮件", "email"},
    {"国家区号", "gjqh"},    {"客户来源", "csrc"},    {"省    份", "provice"},  {"行    业", "vocation"},
    {"城    市", "city"},    {"客户类型", "ctype"},   {"邮    编", "postcode"}, {"客户状态", "cstate"},
    {"区    号", "qh"},      {"客户地址", "address"}, {"年 收 入", "yinput"},   {"短信网关", "smsgate"},
    {"电    话", "tel"},     {"传    真", "fax"},
};

} // namespace

Tfrmcustermprop::Tfrmcustermprop(TDataSet &customers, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_customers(&customers)
{
    // The card is freed when closed, so a QPointer holding it becomes null rather than dangling.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("用户详细信息"));
    MakeBorderlessPanel(*this);
    buildFields();
    connect(&customers, &TDataSet::currentChanged, this, &Tfrmcustermprop::refresh);
    connect(&customers, &TDataSet::afterOpen, this, &Tfrmcustermprop::refresh);
    connect(&customers, &TDataSet::afterClose, this, &Tfrmcustermprop::refresh);
    // The card shows nothing without its data set.
    connect(&customers, &QObject::destroyed, this, &QWidget::close);
    // Fills the card at once, because the signals above only fire on later changes.
    refresh();
}

void Tfrmcustermprop::buildFields()
{
    auto *title = new QLabel(QStringLiteral("客户详细信息"), this);
    title->setObjectName(QStringLiteral("lbltitle"));
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    title->setFont(titleFont);
    lblcusterm = NewCustomerNameHeading(QString(), this);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int index = 0;
    for (const CardField &cardField : CardFields) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + QLatin1String(cardField.column));
        edit->setReadOnly(true);
        // E-mail addresses, street addresses and several telephone numbers show whole.
        FitTextWidth(edit, 14);
        // Pair index i goes to row i/2, with its label in column (i%2)*2 and its edit one column
        // to the right. For example, index 5 lands on row 2, label in column 2 and edit in column
        // 3.
        const int row = index / 2;
        const int column = (index % 2) * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(cardField.label), this), row, column);
        grid->addWidget(edit, row, column + 1);
        m_fields.append({QString::fromLatin1(cardField.column), edit});
        ++index;
    }
    memobz = new QPlainTextEdit(this);
    memobz->setObjectName(QStringLiteral("memobz"));
    memobz->setReadOnly(true);
    memobz->setFixedHeight(72);
    // After the 18 pairs the index is 18, so the memo takes row 9, below the last pair, and spans
    // edit columns 1 to 3.
    const int memoRow = index / 2;
    auto *memoLabel = new QLabel(QStringLiteral("备注信息"), this);
    grid->addWidget(memoLabel, memoRow, 0, Qt::AlignTop);
    grid->addWidget(memobz, memoRow, 1, 1, 3);
    // Only the two edit columns stretch; the label columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *close = new QPushButton(QStringLiteral("关  闭"), this);
    close->setObjectName(QStringLiteral("btnclose"));
    close->setFixedSize(75, 25);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(18, 12, 18, 14);
    page->setSpacing(8);
    page->addWidget(title);
    page->addWidget(lblcusterm);
    page->addLayout(grid);
    page->addLayout(buttons);
    resize(560, 430);
}

void Tfrmcustermprop::refresh()
{
    // With the data set destroyed (the QPointer is null), closed or past its end, every field is
    // emptied instead of read.
    const bool onRow = m_customers && m_customers->active() && !m_customers->eof();
    const auto valueOf = [this, onRow](const QString &column) {
        // A column that this data set lacks shows as empty instead of failing.
        if (!onRow || !m_customers->hasField(column))
            return QString();
        return FieldDisplayText(m_customers->value(column));
    };
    lblcusterm->setText(valueOf(QStringLiteral("custerm")));
    for (const auto &[column, edit] : std::as_const(m_fields)) {
        edit->setText(valueOf(column));
        // Puts the cursor at the start so a long value shows its beginning rather than its end.
        edit->setCursorPosition(0);
    }
    memobz->setPlainText(valueOf(QStringLiteral("bz")));
}

void Tfrmcustermprop::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orvo::crm
