/*
 * A dialog that edits one contract. buildFields creates the widgets in tab order and lays them out
 * in a FieldGrid. CustomerContactCombos then ties the customer combo to the contact combo.
 * showRecord fills the fields from a row, and YanZheng checks them in screen order, stopping at
 * the first field it refuses. store sends the trimmed values from typedValues to storeWith with
 * InsertContract and UpdateContract.
 */
#include "crm/contracts/tcontractinfofrm.h"

#include "common/data/fieldformat.h"
#include "common/ui/messageseam.h"
#include "common/widgets/ellipsislineedit.h"
#include "common/widgets/fieldgrid.h"
#include "common/widgets/keyedcombo.h"
#include "common/widgets/moneyedit.h"
#include "common/widgets/optionaldateedit.h"
#include "common/widgets/textlimit.h"
#include "crm/activities/tmypersonfrm.h"
#include "crm/contracts/contractstore.h"
#include "crm/customers/customercombos.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace orvo::crm {

TContractinfoFrm::TContractinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent)
    : RecordDialog(context, mode, parent)
{
    buildFields();
    // This must come after buildFields, because it needs cbcusterm and cblinker to exist.
    m_customers = new CustomerContactCombos(m_context.dm, m_context.messages, cbcusterm, cblinker,
                                            CustomerContactCombos::Contacts::OfChosenCustomer, this);
    // A new contract starts with today as its sign date; showRecord overwrites this for a stored
    // row.
    dtsign->setValue(QDate::currentDate());
    connect(edtemployee, &EllipsisLineEdit::ellipsisClicked, this, &TContractinfoFrm::btnemployeeClick);
    setPanelSize(QSize(463, 330));
    setWindowTitle(QStringLiteral("合同信息"));
}

void TContractinfoFrm::buildFields()
{
    // Created in tab order.
    QWidget *area = contentArea();
    edtsubject = TextField(area, "edtsubject", 50);
    edtjf = TextField(area, "edtjf", 50);
    edtyf = TextField(area, "edtyf", 50);
    cbcusterm = Named(new KeyedCombo(area), "cbcusterm");
    cblinker = Named(new KeyedCombo(area), "cblinker");
    // The contact limit is set on the combo's line edit, because that is where the text is typed.
    cblinker->lineEdit()->setMaxLength(20);
    dtsign = Named(new OptionalDateEdit(area), "dtsign");
    dtdeal = Named(new OptionalDateEdit(area), "dtdeal");
    edtallm = Named(new MoneyEdit(area), "edtallm");
    edtemployee = Named(new EllipsisLineEdit(area), "edtemployee");
    edtemployee->setMaxLength(12);
    edtleavem = Named(new MoneyEdit(area), "edtleavem");
    memcontent = Named(new QPlainTextEdit(area), "memcontent");
    memcontent->setTabChangesFocus(true);
    // The limit is applied through LimitTextLength, because QPlainTextEdit has no maximum length
    // of its own.
    LimitTextLength(memcontent, 2000);
    edtbz = TextField(area, "edtbz", 50);

    FieldGrid grid(area);
    grid.put(0, 0, QStringLiteral("合同主题"), edtsubject, 3);
    grid.put(1, 0, QStringLiteral("甲    方"), edtjf);
    grid.put(1, 1, QStringLiteral("乙    方"), edtyf);
    grid.put(2, 0, QStringLiteral("客户名称"), cbcusterm);
    grid.put(2, 1, QStringLiteral("联 系 人"), cblinker);
    grid.put(3, 0, QStringLiteral("销售日期"), dtsign);
    grid.put(3, 1, QStringLiteral("执行日期"), dtdeal);
    grid.put(4, 0, QStringLiteral("合同金额"), edtallm);
    grid.put(4, 1, QStringLiteral("销售员工"), edtemployee);
    grid.put(5, 0, QStringLiteral("剩余款项"), edtleavem);
    grid.put(6, 0, QStringLiteral("合同内容"), memcontent, 3);
    grid.put(7, 0, QStringLiteral("备注信息"), edtbz, 3);
    // Only the content row grows with the dialog.
    grid.stretchRow(6);
}

void TContractinfoFrm::showRecord(const QSqlRecord &contract)
{
    const auto text = [&contract](const char *column) { return contract.value(QLatin1String(column)).toString(); };
    const auto date = [&contract](const char *column) {
        // Dates go through FieldDateTime, and only the date part is kept.
        return FieldDateTime(contract.value(QLatin1String(column))).date();
    };
    edtsubject->setText(text("subject"));
    m_customers->showCustomer(text("custerm"));
    edtjf->setText(text("jf"));
    edtyf->setText(text("yf"));
    cblinker->setEditText(text("linker"));
    dtsign->setValue(date("signdate"));
    memcontent->setPlainText(text("content"));
    dtdeal->setValue(date("dealdate"));
    edtallm->setValue(Money::fromField(contract.value(QStringLiteral("allm"))));
    edtemployee->setText(text("employee"));
    edtleavem->setValue(Money::fromField(contract.value(QStringLiteral("leavem"))));
    edtbz->setText(text("bz"));
}

void TContractinfoFrm::btnemployeeClick()
{
    if (const std::optional<QString> name = PickEmployee(m_context.dm, m_context.messages, this))
        edtemployee->setText(*name);
}

bool TContractinfoFrm::YanZheng()
{
    // Each check returns RefuseField's result, so the first failing field ends YanZheng.
    const auto refuse = [this](QWidget *field, const char *text) { return RefuseField(m_context.messages, field, text); };
    if (edtsubject->text().trimmed().isEmpty())
        return refuse(edtsubject, "合同主题不能为空！");
    if (edtjf->text().trimmed().isEmpty())
        return refuse(edtjf, "甲方不能为空！");
    if (edtyf->text().trimmed().isEmpty())
        return refuse(edtyf, "乙方不能为空！");
    if (m_customers->customerName().isEmpty())
        return refuse(cbcusterm, "客户名称不能为空！");
    // A stored name no longer listed may stay; a new one must be a customer.
    const bool storedName = m_mode == Modify && m_customers->customerName() == m_asRead.value(QStringLiteral("custerm")).toString().trimmed();
    if (!m_customers->customerListed() && !storedName)
        return refuse(cbcusterm, "请从列表中选择客户！");
    if (cblinker->currentText().trimmed().isEmpty())
        return refuse(cblinker, "联系人不能为空！");
    // Only the sign date is required; dtdeal may stay empty, which gives a null dealdate.
    if (dtsign->isEmpty())
        return refuse(dtsign, "销售日期不能为空！");
    // Both amounts are checked, so Money() in typedValues is used only for fields left empty.
    if (!edtallm->isValidAmount())
        return refuse(edtallm, "请输入正确的金额！");
    if (!edtleavem->isValidAmount())
        return refuse(edtleavem, "请输入正确的金额！");
    return true;
}

ContractValues TContractinfoFrm::typedValues() const
{
    return {.idnum = m_idnum,
            .subject = edtsubject->text().trimmed(),
            .jf = edtjf->text().trimmed(),
            .yf = edtyf->text().trimmed(),
            .custerm = m_customers->customerName(),
            .linker = cblinker->currentText().trimmed(),
            .signdate = dtsign->value(),
            .content = memcontent->toPlainText().trimmed(),
            .dealdate = dtdeal->value(),
            .allm = edtallm->value().value_or(Money()),
            .employee = edtemployee->text().trimmed(),
            .leavem = edtleavem->value().value_or(Money()),
            .bz = edtbz->text().trimmed()};
}

bool TContractinfoFrm::store()
{
    // Both store functions are passed along with the typed values; the trimmed text and money
    // fallbacks come from typedValues.
    return storeWith(typedValues(), InsertContract, UpdateContract);
}

} // namespace orvo::crm
