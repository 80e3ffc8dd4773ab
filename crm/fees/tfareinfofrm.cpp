#include "crm/fees/tfareinfofrm.h"

#include "common/data/dberror.h"
#include "common/data/fieldformat.h"
#include "common/ui/messageseam.h"
#include "common/widgets/ellipsislineedit.h"
#include "common/widgets/fieldgrid.h"
#include "common/widgets/keyedcombo.h"
#include "common/widgets/moneyedit.h"
#include "common/widgets/optionaldateedit.h"
#include "common/widgets/textlimit.h"
#include "crm/activities/tmypersonfrm.h"
#include "crm/customers/customercombos.h"
#include "crm/fees/feestore.h"
#include "shared/dictionaries/fillcombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orvo::crm {

TfareinfoFrm::TfareinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent)
    : RecordDialog(context, mode, parent)
{
    buildFields();
    m_customers = new CustomerContactCombos(m_context.dm, m_context.messages, CmbCusterm, CmbLinker,
                                            CustomerContactCombos::Contacts::OfEveryCustomer, this);
    fillLists();
    EdtFdate->setValue(QDate::currentDate());
    connect(Edtyg, &EllipsisLineEdit::ellipsisClicked, this, &TfareinfoFrm::EdtygButtonClick);
    setPanelSize(QSize(463, 330));
    setWindowTitle(QStringLiteral("费用信息"));
}

void TfareinfoFrm::buildFields()
{
    // Created in tab order.
    QWidget *area = contentArea();
    EdtObject = TextField(area, "EdtObject", 50);
    EdtFdate = Named(new OptionalDateEdit(area), "EdtFdate");
    CmbCusterm = Named(new KeyedCombo(area), "CmbCusterm");
    CmbCusterm->lineEdit()->setMaxLength(50);
    CmbLinker = Named(new KeyedCombo(area), "CmbLinker");
    CmbLinker->lineEdit()->setMaxLength(20);
    Edtyg = Named(new EllipsisLineEdit(area), "Edtyg");
    Edtyg->setMaxLength(20);
    CmbActive = Named(new KeyedCombo(area), "CmbActive");
    CmbType = Named(new QComboBox(area), "CmbType");
    CmbType->setEditable(true);
    CmbType->setInsertPolicy(QComboBox::NoInsert);
    CmbType->lineEdit()->setMaxLength(20);
    EdtCurr = Named(new MoneyEdit(area), "EdtCurr");
    EdtXzSm = Named(new QPlainTextEdit(area), "EdtXzSm");
    EdtXzSm->setTabChangesFocus(true);
    LimitTextLength(EdtXzSm, 500);
    EdtBz = TextField(area, "EdtBz", 50);

    FieldGrid grid(area);
    grid.put(0, 0, QStringLiteral("活动主题"), EdtObject);
    grid.put(0, 1, QStringLiteral("发生日期"), EdtFdate);
    grid.put(1, 0, QStringLiteral("相关客户"), CmbCusterm);
    grid.put(1, 1, QStringLiteral("联系人"), CmbLinker);
    grid.put(2, 0, QStringLiteral("相关员工"), Edtyg);
    grid.put(2, 1, QStringLiteral("相关活动"), CmbActive);
    grid.put(3, 0, QStringLiteral("费用类型"), CmbType);
    grid.put(3, 1, QStringLiteral("费用"), EdtCurr);
    grid.put(4, 0, QStringLiteral("详细说明"), EdtXzSm, 3);
    grid.put(5, 0, QStringLiteral("备注信息"), EdtBz, 3);
    grid.stretchRow(4);
}

void TfareinfoFrm::fillLists()
{
    TDataSet scratch(m_context.dm);
    FillComboFromTable(scratch, CmbType, QStringLiteral("chargtype"), QStringLiteral("type"), m_context.messages);
    CmbType->setEditText({});
    // Subjects repeat: each activity shows its time and customer beside the
    // subject, the chosen customer's first. The number is what is stored.
    CmbActive->setSourceWithParams(
        m_context.dm,
        QStringLiteral("SELECT a.idnum, a.subject, a.begintime, c.custerm FROM cactive a"
                       " LEFT JOIN custerminfo c ON c.idnum = a.cidnum"
                       " ORDER BY CASE WHEN a.cidnum = ? THEN 0 ELSE 1 END, a.begintime DESC, a.idnum"),
        [this] { return QVariantList{m_customers->customerNumber()}; },
        [this](const DbError &error) { ReportRefusal(m_context.messages, error); });
    connect(CmbCusterm, &QComboBox::editTextChanged, CmbActive, &KeyedCombo::rereadWhenNeeded);
}

void TfareinfoFrm::showRecord(const QSqlRecord &fee)
{
    const auto text = [&fee](const char *column) { return fee.value(QLatin1String(column)).toString(); };
    EdtObject->setText(text("subject"));
    EdtFdate->setValue(FieldDateTime(fee.value(QStringLiteral("fdate"))).date());
    m_customers->showCustomer(text("custermer"));
    CmbLinker->setEditText(text("linker"));
    Edtyg->setText(text("empolyee"));
    // The stored activity is the chosen entry, even beside others of the same subject.
    CmbActive->showStored(text("activesubject"), fee.value(QStringLiteral("active")));
    CmbType->setEditText(text("faretype"));
    EdtCurr->setValue(Money::fromField(fee.value(QStringLiteral("fare"))));
    EdtXzSm->setPlainText(text("content"));
    EdtBz->setText(text("bz"));
}

void TfareinfoFrm::EdtygButtonClick()
{
    if (const std::optional<QString> name = PickEmployee(m_context.dm, m_context.messages, this))
        Edtyg->setText(*name);
}

bool TfareinfoFrm::checked()
{
    const auto refuse = [this](QWidget *field, const char *text) { return RefuseField(m_context.messages, field, text); };
    if (EdtObject->text().trimmed().isEmpty())
        return refuse(EdtObject, "费用主题不能为空！");
    if (EdtFdate->isEmpty())
        return refuse(EdtFdate, "发生日期不能为空！");
    if (!EdtCurr->isValidAmount())
        return refuse(EdtCurr, "请输入正确的金额！");
    return true;
}

QVariant TfareinfoFrm::chosenActivity() const
{
    // An activity gone since the fee was read shows no subject; the fee
    // keeps its number until the user chooses an entry.
    const QVariant stored = m_asRead.value(QStringLiteral("active"));
    if (m_mode == Modify && CmbActive->currentText().trimmed().isEmpty()
        && m_asRead.value(QStringLiteral("activesubject")).toString().trimmed().isEmpty() && !stored.isNull())
        return stored;
    return CmbActive->chosenKey();
}

FeeValues TfareinfoFrm::typedValues() const
{
    return {.idnum = m_idnum,
            .subject = EdtObject->text().trimmed(),
            .fdate = EdtFdate->value(),
            .custermer = m_customers->customerName(),
            .linker = CmbLinker->currentText().trimmed(),
            .empolyee = Edtyg->text().trimmed(),
            .active = chosenActivity(),
            .faretype = CmbType->currentText().trimmed(),
            .fare = EdtCurr->value().value_or(Money()),
            .content = EdtXzSm->toPlainText().trimmed(),
            .bz = EdtBz->text().trimmed()};
}

bool TfareinfoFrm::store()
{
    return storeWith(typedValues(), InsertFee, UpdateFee);
}

} // namespace orvo::crm
