/*
 * Runs the contact-person dialog. The constructor lays out the fields and fills the position list.
 * showRecord copies a stored contact row into the fields, and checked refuses an empty name. store
 * gathers the fields into LinkerValues and then inserts or updates, depending on the mode. In
 * modify mode the customer number given at construction is replaced by the row's own, so the
 * contact is written back under the customer it was read from. A birthday is stored only while its
 * tick box is set.
 */
#include "crm/customers/tctmlinkerfrm.h"

#include "common/data/fieldformat.h"
#include "common/ui/messageseam.h"
#include "crm/customers/customerinput.h"
#include "crm/customers/customerstore.h"
#include "shared/dictionaries/fillcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlRecord>

namespace orvo::crm {

namespace {

// Every call in this file passes a positive length, so each edit gets a typing limit.
QLineEdit *newEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// A null value or a column the record lacks becomes an empty string through QVariant::toString.
QString field(const QSqlRecord &record, const char *column)
{
    return record.value(QLatin1String(column)).toString();
}

} // namespace

TCtmLinkerFrm::TCtmLinkerFrm(TdmMain &dm, MessageSeam &messages, Mode mode, const QString &customerNo, QWidget *parent)
    : RecordDialog({dm, messages, Permissions()}, mode, parent, QStringLiteral("linkid"))
    , m_customerNo(customerNo)
    , m_dsttemp(dm)
{
    setWindowTitle(QStringLiteral("客户联系人"));
    setPanelSize(QSize(400, 185));
    // Must run before the fill below, because cbocupy exists only after buildFields has created
    // it.
    buildFields();
    FillComboFromTable(m_dsttemp, cbocupy, QStringLiteral("Ocupyinfo"), QStringLiteral("name"), m_context.messages);
}

void TCtmLinkerFrm::buildFields()
{
    QWidget *area = contentArea();
    edtpersonname = newEdit(area, "edtpersonname", 50);
    chkbirth = new QCheckBox(QStringLiteral("生日"), area);
    chkbirth->setObjectName(QStringLiteral("chkbirth"));
    // Starts at today's date and disabled. Only the tick box enables it, so an untouched dialog
    // stores no birthday.
    dtpbirth = new QDateEdit(QDate::currentDate(), area);
    dtpbirth->setObjectName(QStringLiteral("dtpbirth"));
    dtpbirth->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    dtpbirth->setEnabled(false);
    MakeCalendarOnly(dtpbirth);
    edttel = newEdit(area, "edttel", 12);
    edthandphone = newEdit(area, "edthandphone", 12);
    edtlove = newEdit(area, "edtlove", 50);
    cbocupy = new QComboBox(area);
    cbocupy->setObjectName(QStringLiteral("cbocupy"));
    MakeChoiceOnly(cbocupy);
    edtemail = newEdit(area, "edtemail", 50);
    edtweb = newEdit(area, "edtweb", 20);
    edtftel = newEdit(area, "edtftel", 12);
    edtbz = newEdit(area, "edtbz", 50);
    // No tick, no birthday: the picker alone cannot say "unknown".
    connect(chkbirth, &QCheckBox::toggled, dtpbirth, &QWidget::setEnabled);

    // Each row holds two caption/field pairs, and pair c uses grid columns 2c and 2c+1. For
    // example, put(2, 1, ...) places the position caption in column 2 and cbocupy in column 3.
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(8, 6, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    const auto put = [grid](int row, int column, QWidget *caption, QWidget *widget) {
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(widget, row, column * 2 + 1);
        // Only real labels get a buddy. The tick box passed as the date picker's caption is a
        // control of its own.
        if (auto *label = qobject_cast<QLabel *>(caption))
            label->setBuddy(widget);
    };
    const auto label = [area](const char *text) {
        return new QLabel(QString::fromUtf8(text), area);
    };
    put(0, 0, label("客户姓名"), edtpersonname);
    put(0, 1, chkbirth, dtpbirth);
    put(1, 0, label("客户电话"), edttel);
    put(1, 1, label("手机"), edthandphone);
    put(2, 0, label("个人爱好"), edtlove);
    put(2, 1, label("职位"), cbocupy);
    put(3, 0, label("电子邮件"), edtemail);
    put(3, 1, label("网站"), edtweb);
    put(4, 0, label("家庭电话"), edtftel);
    put(4, 1, label("备注信息"), edtbz);
    // Only the field columns 1 and 3 grow when the dialog widens; the captions keep their width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Tab order follows reading order and ends with OK and Cancel. Each call links one widget to
    // the next, so 13 widgets give 12 calls.
    const QList<QWidget *> order{edtpersonname, chkbirth, dtpbirth, edttel, edthandphone, edtlove,    cbocupy,
                                 edtemail,      edtweb,   edtftel,  edtbz,  OKBtn(),      CancelBtn()};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void TCtmLinkerFrm::showRecord(const QSqlRecord &linker)
{
    m_customerNo = field(linker, "idnum");
    edtpersonname->setText(field(linker, "personname"));
    // When the column yields no valid date, the box is unticked and the picker keeps its previous
    // date and stays disabled.
    const QDate birth = FieldDateTime(linker.value(QStringLiteral("birth"))).date();
    chkbirth->setChecked(birth.isValid());
    if (birth.isValid())
        dtpbirth->setDate(birth);
    edttel->setText(field(linker, "tel"));
    edthandphone->setText(field(linker, "handphone"));
    edtlove->setText(field(linker, "love"));
    cbocupy->setEditText(field(linker, "ocupy"));
    edtemail->setText(field(linker, "email"));
    edtweb->setText(field(linker, "web"));
    edtftel->setText(field(linker, "ftel"));
    edtbz->setText(field(linker, "bz"));
    // Long texts show their beginning, not their end.
    for (QLineEdit *edit : contentArea()->findChildren<QLineEdit *>())
        edit->setCursorPosition(0);
}

// Only the name is required, and text made only of spaces counts as empty. Focus returns to the
// name so it can be corrected.
bool TCtmLinkerFrm::checked()
{
    if (edtpersonname->text().trimmed().isEmpty()) {
        m_context.messages.ShowInfo(QStringLiteral("姓名不能为空！"));
        edtpersonname->setFocus();
        return false;
    }
    return true;
}

bool TCtmLinkerFrm::store()
{
    LinkerValues values;
    values.idnum = m_customerNo;
    values.linkid = m_idnum;
    values.personname = edtpersonname->text().trimmed();
    // While unticked, values.birth is left unassigned, so no birthday goes to the store.
    if (chkbirth->isChecked())
        values.birth = dtpbirth->date();
    values.tel = edttel->text().trimmed();
    values.handphone = edthandphone->text().trimmed();
    values.ftel = edtftel->text().trimmed();
    values.love = edtlove->text().trimmed();
    // The position is taken as displayed, without trimming.
    values.ocupy = cbocupy->currentText();
    values.email = edtemail->text().trimmed();
    values.web = edtweb->text().trimmed();
    values.bz = edtbz->text().trimmed();
    const bool stored = m_mode == Add ? InsertLinker(m_context.dm, m_context.messages, values)
                                      : UpdateLinker(m_context.dm, m_context.messages, values, m_asRead);
    // m_idnum takes values.linkid only after a successful insert or update, so a failed attempt
    // leaves the dialog's key unchanged.
    if (stored)
        m_idnum = values.linkid;
    return stored;
}

} // namespace orvo::crm
