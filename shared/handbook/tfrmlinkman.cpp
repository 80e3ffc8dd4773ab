/*
 * Builds the contact-entry dialog from two tab pages, fills it from a row as read and hands back
 * its values in the order EntryColumns() gives; the screen that opens it writes the entry. The
 * plain line edits live in m_lines keyed by column name, so fillFrom and values handle them in one
 * loop, while sex, category, both dates and the remarks are handled by name. OK runs btnOkClick,
 * which accepts only once name, sex and category are set. Enter moves focus between fields instead
 * of closing the dialog.
 */
#include "shared/handbook/tfrmlinkman.h"

#include "common/records/saving.h"
#include "common/ui/messageseam.h"
#include "common/widgets/optionaldateedit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvo::handbook {

namespace {

QString headingFor(const QString &name)
{
    // The business page heading follows the name being typed; with an empty name the sentence
    // simply has no name in it.
    return QStringLiteral("请输入%1相关的业务信息及备注信息。").arg(name);
}

} // namespace

TfrmLinkman::TfrmLinkman(TdmMain &dm, MessageSeam &messages, HandbookClient client, const QString &caption,
                         const QList<BookNode> &categories, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_pages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("TfrmLinkman"));
    setWindowTitle(caption);
    m_pages->addTab(personalPage(), QStringLiteral("个人信息(&P)"));
    m_pages->addTab(businessPage(), QStringLiteral("业务信息(&W)"));
    // Admin clients open on the business page (index 1), every other client on the personal page.
    m_pages->setCurrentIndex(client == HandbookClient::Admin ? 1 : 0);
    // m_category exists only after personalPage has run while the tabs were added above; each item
    // shows the category name and carries its number as item data, which fillFrom looks up and
    // values returns.
    for (const BookNode &category : categories)
        m_category->addItem(category.name, category.number);
    // No category is preselected, so a new entry cannot be accepted until the user picks one.
    m_category->setCurrentIndex(-1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // The checks decide when the dialog closes, not the button box.
    connect(ok, &QPushButton::clicked, this, &TfrmLinkman::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The column name is both the key in m_lines and the edit's object name; adding the same column
// twice would replace the first edit in the hash.
QLineEdit *TfrmLinkman::addLine(const QString &column, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(column);
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(200);
    m_lines.insert(column, edit);
    return edit;
}

QLineEdit *TfrmLinkman::field(const QString &column) const
{
    // Returns null for any column that has no line edit, such as xb, csrq or bz.
    return m_lines.value(column);
}

QWidget *TfrmLinkman::personalPage()
{
    auto *page = new QWidget;
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    m_xb = new QComboBox;
    m_xb->setObjectName(QStringLiteral("xb"));
    m_xb->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Index -1 leaves the sex blank, which btnOkClick detects through the empty current text.
    m_xb->setCurrentIndex(-1);
    QLineEdit *yb = addLine(QStringLiteral("yb"), 6);
    // The postcode accepts at most six digits and nothing else; the validator is owned by the
    // edit.
    yb->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), yb));
    m_csrq = new OptionalDateEdit;
    m_csrq->setObjectName(QStringLiteral("csrq"));
    m_jnr = new OptionalDateEdit;
    m_jnr->setObjectName(QStringLiteral("jnr"));
    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("lxrlbbh"));

    QLineEdit *xm = addLine(QStringLiteral("xm"), 20);
    connect(xm, &QLineEdit::textChanged, this, &TfrmLinkman::nameChanged);
    left->addRow(QStringLiteral("姓    名:"), xm);
    left->addRow(QStringLiteral("呢    称:"), addLine(QStringLiteral("nc"), 50));
    left->addRow(QStringLiteral("性    别:"), m_xb);
    left->addRow(QStringLiteral("通讯地址:"), addLine(QStringLiteral("dz"), 40));
    left->addRow(QStringLiteral("邮政编码:"), yb);
    left->addRow(QStringLiteral("联系电话:"), addLine(QStringLiteral("dh"), 50));
    left->addRow(QStringLiteral("手    机:"), addLine(QStringLiteral("sj"), 14));
    right->addRow(QStringLiteral("传呼号码:"), addLine(QStringLiteral("cf"), 20));
    right->addRow(QStringLiteral("邮箱地址:"), addLine(QStringLiteral("email"), 30));
    right->addRow(QStringLiteral("OICQ号码:"), addLine(QStringLiteral("oicq"), 12));
    right->addRow(QStringLiteral("网    址:"), addLine(QStringLiteral("wz"), 30));
    right->addRow(QStringLiteral("出生日期:"), m_csrq);
    right->addRow(QStringLiteral("纪念日期:"), m_jnr);
    right->addRow(QStringLiteral("纪念内容:"), addLine(QStringLiteral("jnnr"), 80));
    right->addRow(QStringLiteral("所属类别:"), m_category);

    // The two forms stand side by side with a 12-pixel gap between them.
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    return page;
}

QWidget *TfrmLinkman::businessPage()
{
    auto *page = new QWidget;
    // This text is shown only until the name field first changes and nameChanged replaces it.
    m_heading = new QLabel(QStringLiteral("请输入XXX相关的业务信息及备注信息。"));
    m_heading->setObjectName(QStringLiteral("heading"));
    m_bz = new QPlainTextEdit;
    m_bz->setObjectName(QStringLiteral("bz"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("工作单位:"), addLine(QStringLiteral("gzdw"), 50));
    form->addRow(QStringLiteral("单位地址:"), addLine(QStringLiteral("dwdz"), 40));
    form->addRow(QStringLiteral("办公电话:"), addLine(QStringLiteral("bgdh"), 30));
    form->addRow(QStringLiteral("传    真:"), addLine(QStringLiteral("cz"), 30));
    form->addRow(QStringLiteral("备注信息:"), m_bz);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_heading);
    layout->addLayout(form);
    return page;
}

void TfrmLinkman::nameChanged(const QString &name)
{
    m_heading->setText(headingFor(name));
}

void TfrmLinkman::fillFrom(const QSqlRecord &entry)
{
    // Each line edit takes the column of the same name; a null or absent column becomes empty
    // text.
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
        it.value()->setText(entry.value(it.key()).toString());
    // findText gives -1 for a stored value that is not one of the two items, leaving the box
    // blank.
    m_xb->setCurrentIndex(m_xb->findText(entry.value(QStringLiteral("xb")).toString()));
    m_csrq->setValue(entry.value(QStringLiteral("csrq")).toDate());
    m_jnr->setValue(entry.value(QStringLiteral("jnr")).toDate());
    // A category number that is not in the list gives -1 here, so no category is shown and OK will
    // ask for one.
    m_category->setCurrentIndex(m_category->findData(entry.value(QStringLiteral("lxrlbbh")).toInt()));
    m_bz->setPlainText(entry.value(QStringLiteral("bz")).toString());
}

QVariantList TfrmLinkman::values() const
{
    QVariantList values;
    // Any column not special-cased below is read from m_lines, so every other name in
    // EntryColumns() needs a line edit registered through addLine.
    for (const QString &column : EntryColumns()) {
        if (column == QLatin1String("xb"))
            values << BindText(m_xb->currentText());
        else if (column == QLatin1String("csrq"))
            values << BindDate(m_dm, m_csrq->value());
        else if (column == QLatin1String("jnr"))
            values << BindDate(m_dm, m_jnr->value());
        else if (column == QLatin1String("lxrlbbh"))
            values << m_category->currentData();
        else if (column == QLatin1String("bz"))
            values << BindText(m_bz->toPlainText());
        else
            values << BindText(m_lines.value(column)->text());
    }
    return values;
}

void TfrmLinkman::btnOkClick()
{
    QLineEdit *xm = m_lines.value(QStringLiteral("xm"));
    // The checks run in order name, sex, category; the first one that fails shows its message,
    // switches to the personal page where all three fields live, focuses that field and leaves the
    // dialog open.
    if (xm->text().isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("请输入联系人姓名！"));
        m_pages->setCurrentIndex(0);
        xm->setFocus();
        return;
    }
    if (m_xb->currentText().isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("请选择联系人性别！"));
        m_pages->setCurrentIndex(0);
        m_xb->setFocus();
        return;
    }
    if (m_category->currentIndex() < 0) {
        m_messages.ShowInfo(QStringLiteral("请选择联系人所属类别！"));
        m_pages->setCurrentIndex(0);
        m_category->setFocus();
        return;
    }
    accept();
}

void TfrmLinkman::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on to the next field; in the remarks it starts a new line.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on a focused push button still reaches QDialog, so OK and Cancel remain usable from
    // the keyboard.
    if (enter && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvo::handbook
