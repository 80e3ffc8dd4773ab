/*
 * Builds and runs the service edit dialog on RecordDialog. buildFields creates the widgets in tab
 * order and lays them out, fillLists loads the service types and products, and
 * CustomerContactCombos ties the contacts combo to the chosen customer. showRecord fills the
 * widgets from a stored row, checked validates them, and store gathers them through typedValues
 * for InsertService or UpdateService. The tick box CkFTag decides whether the end date and the
 * result text are enabled.
 */
#include "crm/services/tservicefrm.h"

#include "common/data/dberror.h"
#include "common/data/fieldformat.h"
#include "common/ui/messageseam.h"
#include "common/widgets/ellipsislineedit.h"
#include "common/widgets/fieldgrid.h"
#include "common/widgets/keyedcombo.h"
#include "common/widgets/optionaldateedit.h"
#include "common/widgets/textlimit.h"
#include "crm/activities/tmypersonfrm.h"
#include "crm/customers/customercombos.h"
#include "crm/services/servicestore.h"
#include "shared/dictionaries/fillcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orvo::crm {

namespace {

// The date chosen, keeping the time of the stored value while its day is kept.
QDateTime chosenDateTime(const QDate &date, const QVariant &stored)
{
    // A stored value at 14:30 stays at 14:30 while the user keeps its day. Picking another day
    // gives that day's midnight, and an empty date gives a null QDateTime.
    const QDateTime before = FieldDateTime(stored);
    if (before.isValid() && before.date() == date)
        return before;
    return date.isValid() ? date.startOfDay() : QDateTime();
}

} // namespace

TServiceFrm::TServiceFrm(const ScreenContext &context, Mode mode, QWidget *parent)
    : RecordDialog(context, mode, parent)
{
    buildFields();
    // Created after buildFields because it needs both combos.
    m_customers = new CustomerContactCombos(m_context.dm, m_context.messages, CmbCusterm, CmbOp,
                                            CustomerContactCombos::Contacts::OfChosenCustomer, this);
    fillLists();
    EdtFdate->setValue(QDate::currentDate());
    // Run once before the connect so the unticked starting state already disables the end date and
    // result fields.
    CkFTagClick();
    connect(CkFTag, &QCheckBox::toggled, this, &TServiceFrm::CkFTagClick);
    connect(EdtMyP, &EllipsisLineEdit::ellipsisClicked, this, &TServiceFrm::EdtMyPButtonClick);
    setPanelSize(QSize(463, 400));
    setWindowTitle(QStringLiteral("服务信息"));
}

void TServiceFrm::buildFields()
{
    // Created in tab order.
    QWidget *area = contentArea();
    EdtSubject = TextField(area, "EdtSubject", 20);
    EdtFdate = Named(new OptionalDateEdit(area), "EdtFdate");
    CmbCusterm = Named(new KeyedCombo(area), "CmbCusterm");
    // The line edits cap how much can be typed into each field.
    CmbCusterm->lineEdit()->setMaxLength(50);
    CmbOp = Named(new KeyedCombo(area), "CmbOp");
    CmbOp->lineEdit()->setMaxLength(20);
    EdtMyP = Named(new EllipsisLineEdit(area), "EdtMyP");
    EdtMyP->setMaxLength(20);
    CmbStype = Named(new QComboBox(area), "CmbStype");
    CmbStype->setEditable(true);
    CmbStype->setInsertPolicy(QComboBox::NoInsert);
    CmbStype->lineEdit()->setMaxLength(12);
    CmbProd = Named(new KeyedCombo(area), "CmbProd");
    CmbProd->lineEdit()->setMaxLength(50);
    EdtBz = TextField(area, "EdtBz", 50);
    EdtContent = Named(new QPlainTextEdit(area), "EdtContent");
    EdtContent->setTabChangesFocus(true);
    LimitTextLength(EdtContent, 200);
    CkFTag = Named(new QCheckBox(QStringLiteral("处理结束标志"), area), "CkFTag");
    CmbEDate = Named(new OptionalDateEdit(area), "CmbEDate");
    EdtEc = Named(new QPlainTextEdit(area), "EdtEc");
    EdtEc->setTabChangesFocus(true);
    LimitTextLength(EdtEc, 200);

    FieldGrid grid(area);
    grid.put(0, 0, QStringLiteral("服务主题"), EdtSubject, 3);
    grid.put(1, 0, QStringLiteral("发生时间"), EdtFdate);
    grid.put(1, 1, QStringLiteral("相关客户"), CmbCusterm);
    grid.put(2, 0, QStringLiteral("对方人员"), CmbOp);
    grid.put(2, 1, QStringLiteral("我方人员"), EdtMyP);
    grid.put(3, 0, QStringLiteral("服务类型"), CmbStype);
    grid.put(3, 1, QStringLiteral("相关产品"), CmbProd);
    grid.put(4, 0, QStringLiteral("备注信息"), EdtBz, 3);
    grid.put(5, 0, QStringLiteral("详细描述"), EdtContent, 3);
    grid.put(6, 1, QStringLiteral("结束时间"), CmbEDate);
    grid.put(6, 0, QString(), CkFTag);
    grid.put(7, 0, QStringLiteral("处理过程及结果"), EdtEc, 3);
    // Only the two multi-line text rows take extra height.
    grid.stretchRow(5);
    grid.stretchRow(7);
}

void TServiceFrm::fillLists()
{
    // A scratch dataset used just for filling the type list.
    TDataSet scratch(m_context.dm);
    FillComboFromTable(scratch, CmbStype, QStringLiteral("ServiceType"), QStringLiteral("TypeName"),
                       m_context.messages);
    // Clears the edit text so that no service type is preselected.
    CmbStype->setEditText({});
    // Products come from productinfo, and a refused query is reported through m_messages instead
    // of propagating.
    CmbProd->setSource(m_context.dm, QStringLiteral("SELECT idnum, prodname FROM productinfo"), {},
                       [this](const DbError &error) { ReportRefusal(m_context.messages, error); });
}

void TServiceFrm::CkFTagClick()
{
    const bool closed = CkFTag->isChecked();
    CmbEDate->setEnabled(closed);
    EdtEc->setEnabled(closed);
    // A case closed now ends today unless a date is given; an empty
    // optional date would stay greyed out behind its own check box.
    if (closed && CmbEDate->isEmpty())
        CmbEDate->setValue(QDate::currentDate());
}

void TServiceFrm::showRecord(const QSqlRecord &service)
{
    const auto text = [&service](const char *column) { return service.value(QLatin1String(column)).toString(); };
    EdtSubject->setText(text("subject"));
    // Only the day is shown; typedValues later recovers the stored time through chosenDateTime and
    // m_asRead.
    EdtFdate->setValue(FieldDateTime(service.value(QStringLiteral("fdate"))).date());
    m_customers->showCustomer(text("custermer"));
    CmbOp->setEditText(text("linker"));
    EdtMyP->setText(text("empolyee"));
    CmbStype->setEditText(text("stype"));
    CmbProd->showStored(text("product"));
    EdtContent->setPlainText(text("content"));
    EdtEc->setPlainText(text("endcontent"));
    CkFTag->setChecked(service.value(QStringLiteral("endflag")).toInt() == 1);
    CmbEDate->setValue(FieldDateTime(service.value(QStringLiteral("enddate"))).date());
    EdtBz->setText(text("bz"));
    // setChecked emitted toggled before CmbEDate held the stored date, and emits nothing when the
    // state stays the same. Calling the handler again here sets the enabled state and gives a
    // closed record stored without an end date today's date.
    CkFTagClick();
}

void TServiceFrm::EdtMyPButtonClick()
{
    // An empty result means no employee was picked, and the field keeps its text.
    if (const std::optional<QString> name = PickEmployee(m_context.dm, m_context.messages, this))
        EdtMyP->setText(*name);
}

bool TServiceFrm::checked()
{
    // Fields are checked in form order and the first failure is refused with focus on that field.
    // A subject of only spaces counts as empty.
    if (EdtSubject->text().trimmed().isEmpty())
        return RefuseField(m_context.messages, EdtSubject, "主题不能为空！");
    if (EdtFdate->isEmpty())
        return RefuseField(m_context.messages, EdtFdate, "发生时间不能为空！");
    // An end date is demanded only for a closed case; CkFTagClick fills one, so it is empty only
    // when the user cleared it.
    if (CkFTag->isChecked() && CmbEDate->isEmpty())
        return RefuseField(m_context.messages, CmbEDate, "结束时间不能为空！");
    return true;
}

ServiceValues TServiceFrm::typedValues() const
{
    // Subject, content, result and remark are trimmed, and the combo texts are taken as typed. The
    // end date is gathered even when unticked; editedValues then writes it as null.
    return {.idnum = m_idnum,
            .subject = EdtSubject->text().trimmed(),
            .fdate = chosenDateTime(EdtFdate->value(), m_asRead.value(QStringLiteral("fdate"))),
            .custermer = m_customers->customerName(),
            .linker = CmbOp->currentText(),
            .empolyee = EdtMyP->text(),
            .stype = CmbStype->currentText(),
            .product = CmbProd->currentText(),
            .content = EdtContent->toPlainText().trimmed(),
            .endcontent = EdtEc->toPlainText().trimmed(),
            .endflag = CkFTag->isChecked(),
            .enddate = chosenDateTime(CmbEDate->value(), m_asRead.value(QStringLiteral("enddate"))),
            .bz = EdtBz->text().trimmed()};
}

bool TServiceFrm::store()
{
    // Both writers go to storeWith, which calls one of them.
    return storeWith(typedValues(), InsertService, UpdateService);
}

} // namespace orvo::crm
