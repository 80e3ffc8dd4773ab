/*
 * The activity dialog. It builds its editors into a field grid, and fills the subject, type and
 * contact lists from dictionary tables, contacts limited to this customer. It shows a read record,
 * checks the input, and builds ActivityValues for storeWith with InsertActivity and
 * UpdateActivity. The constructor builds the fields before connecting and filling them, since both
 * use the widgets.
 */
#include "crm/activities/tcactivefrm.h"

#include "common/data/fieldformat.h"
#include "common/ui/messageseam.h"
#include "common/widgets/choiceonly.h"
#include "common/widgets/datetimepair.h"
#include "common/widgets/ellipsislineedit.h"
#include "common/widgets/fieldgrid.h"
#include "common/widgets/textlimit.h"
#include "crm/activities/activitystore.h"
#include "crm/activities/tmypersonfrm.h"
#include "shared/dictionaries/fillcombo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

namespace orvo::crm {

// The customer number filters the contact list and becomes each stored activity's cidnum.
TCactiveFrm::TCactiveFrm(TdmMain &dm, MessageSeam &messages, Mode mode, const QString &customerNo, QWidget *parent)
    : RecordDialog({dm, messages, Permissions()}, mode, parent)
    , m_customerNo(customerNo)
{
    buildFields();
    connect(edtemployee, &EllipsisLineEdit::ellipsisClicked, this, &TCactiveFrm::btnemployeeClick);
    setPanelSize(QSize(543, 330));
    setWindowTitle(QStringLiteral("客户活动"));
    fillLists();
}

void TCactiveFrm::buildFields()
{
    QWidget *area = contentArea();
    cbsubject = Named(new QComboBox(area), "cbsubject");
    MakeChoiceOnly(cbsubject);
    cbtype = Named(new QComboBox(area), "cbtype");
    MakeChoiceOnly(cbtype);
    cbperson = Named(new QComboBox(area), "cbperson");
    // Contacts can be typed freely (up to 30 characters) but are never added to the list.
    cbperson->setEditable(true);
    cbperson->setInsertPolicy(QComboBox::NoInsert);
    cbperson->lineEdit()->setMaxLength(30);
    edtemployee = Named(new EllipsisLineEdit(area), "edtemployee");
    edtemployee->setMaxLength(20);
    edtaddr = Named(new QLineEdit(area), "edtaddr");
    edtaddr->setMaxLength(50);
    dtbegin = Named(new DateTimePair(area), "dtbegin");
    dtend = Named(new DateTimePair(area), "dtend");
    MakeCalendarOnly(dtbegin->dateEdit());
    MakeCalendarOnly(dtend->dateEdit());
    memcontent = Named(new QPlainTextEdit(area), "memcontent");
    // Tab moves on to the next field instead of inserting a tab into the content.
    memcontent->setTabChangesFocus(true);
    // QPlainTextEdit has no maximum length of its own, so 200 characters are enforced by
    // LimitTextLength.
    LimitTextLength(memcontent, 200);
    edtbz = Named(new QLineEdit(area), "edtbz");
    edtbz->setMaxLength(100);

    FieldGrid grid(area);
    grid.put(0, 0, QStringLiteral("活动主题"), cbsubject);
    grid.put(0, 1, QStringLiteral("活动类型"), cbtype);
    grid.put(1, 0, QStringLiteral("对方人员"), cbperson);
    grid.put(1, 1, QStringLiteral("我方人员"), edtemployee);
    grid.put(2, 0, QStringLiteral("开始时间"), dtbegin);
    grid.put(2, 1, QStringLiteral("结束时间"), dtend);
    grid.put(3, 0, QStringLiteral("活动地点"), edtaddr, 3);
    grid.put(4, 0, QStringLiteral("活动内容"), memcontent, 3);
    grid.put(5, 0, QStringLiteral("备注信息"), edtbz, 3);
    // Row 4 holds the content memo, which takes the dialog's extra height.
    grid.stretchRow(4);
}

void TCactiveFrm::fillLists()
{
    FillComboFromTable(m_dsttemp, cbsubject, QStringLiteral("activeContent"), QStringLiteral("Content"),
                       m_context.messages);
    FillComboFromTable(m_dsttemp, cbtype, QStringLiteral("ActiveType"), QStringLiteral("TypeName"), m_context.messages);
    FillComboFromTable(m_dsttemp, cbperson, QStringLiteral("Linker"), QStringLiteral("PersonName"), m_context.messages,
                       QStringLiteral("IDnum = ?"), {m_customerNo});
    // Filling can leave a first item shown; fields start empty so nothing is chosen unasked.
    for (QComboBox *combo : {cbsubject, cbtype, cbperson})
        combo->setEditText({});
}

void TCactiveFrm::showRecord(const QSqlRecord &activity)
{
    // Each column read as text; a NULL column shows as empty.
    const auto text = [&activity](const char *column) { return activity.value(QLatin1String(column)).toString(); };
    cbsubject->setEditText(text("subject"));
    cbtype->setEditText(text("actiontype"));
    cbperson->setEditText(text("person"));
    edtemployee->setText(text("employee"));
    edtaddr->setText(text("addr"));
    memcontent->setPlainText(text("content"));
    edtbz->setText(text("bz"));
    dtbegin->setValue(FieldDateTime(activity.value(QStringLiteral("begintime"))));
    dtend->setValue(FieldDateTime(activity.value(QStringLiteral("endtime"))));
}

void TCactiveFrm::btnemployeeClick()
{
    // A cancelled pick leaves the field as it was.
    if (const std::optional<QString> name = PickEmployee(m_context.dm, m_context.messages, this))
        edtemployee->setText(*name);
}

bool TCactiveFrm::checked()
{
    // Checks the raw text, so a subject of only spaces passes this check.
    if (cbsubject->currentText().isEmpty()) {
        m_context.messages.ShowInfo(QStringLiteral("活动主题不能为空！"));
        cbsubject->setFocus();
        return false;
    }
    // The editors always hold a date; midnight is the time they start with.
    if (dtbegin->timeEdit()->time() == QTime(0, 0) || dtend->timeEdit()->time() == QTime(0, 0)) {
        m_context.messages.ShowInfo(QStringLiteral("时间选择有问题！"));
        return false;
    }
    return true;
}

ActivityValues TCactiveFrm::typedValues() const
{
    // A new activity's free texts are trimmed; a modified one keeps them as shown.
    const auto free = [this](const QString &text) { return m_mode == Add ? text.trimmed() : text; };
    return {.idnum = m_idnum,
            .cidnum = m_customerNo,
            .subject = cbsubject->currentText(),
            .actiontype = cbtype->currentText(),
            .begintime = dtbegin->value(),
            .endtime = dtend->value(),
            .person = cbperson->currentText(),
            .employee = edtemployee->text(),
            .addr = free(edtaddr->text()),
            .content = free(memcontent->toPlainText()),
            .bz = free(edtbz->text())};
}

bool TCactiveFrm::store()
{
    // InsertActivity fills values.idnum in a temporary, so the number it takes is not kept in
    // m_idnum here.
    return storeWith(typedValues(), InsertActivity, UpdateActivity);
}

} // namespace orvo::crm
