/*
 * Stores and reads customers, their contact persons and their account rows, and parses the
 * dialog's income and staff fields. Each writer binds its values in the same order as a fixed
 * column list, so each list and its *Columns helper must change together. New customers and
 * contact persons go through InsertWithNewNumber, which supplies the number. Edits go through
 * ChangeRowIfUnchangedWithLog with the row as the dialog read it. ReadCustomerDependents gathers
 * the counts that feed both the delete question and the refusal text.
 */
#include "crm/customers/customerstore.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cmath>
#include <limits>

namespace orvo::crm {

namespace {

// The columns the customer dialog writes, in the order of customerColumns().
const QStringList CustomerEditedColumns{
    QStringLiteral("custerm"),   QStringLiteral("keyword"), QStringLiteral("country"),  QStringLiteral("gjqh"),
    QStringLiteral("provice"),   QStringLiteral("city"),    QStringLiteral("postcode"), QStringLiteral("qh"),
    QStringLiteral("email"),     QStringLiteral("web"),     QStringLiteral("yinput"),   QStringLiteral("workers"),
    QStringLiteral("vocation"),  QStringLiteral("ctype"),   QStringLiteral("csrc"),     QStringLiteral("cstate"),
    QStringLiteral("address"),   QStringLiteral("tel"),     QStringLiteral("fax"),      QStringLiteral("smsgate"),
    QStringLiteral("officetel"), QStringLiteral("bz")};

// The columns the contact-person dialog writes, in the order of linkerColumns().
const QStringList LinkerEditedColumns{QStringLiteral("personname"), QStringLiteral("birth"), QStringLiteral("tel"),
                                      QStringLiteral("handphone"),  QStringLiteral("ftel"),  QStringLiteral("love"),
                                      QStringLiteral("ocupy"),      QStringLiteral("email"), QStringLiteral("web"),
                                      QStringLiteral("bz")};

// Binds in exactly the order of CustomerEditedColumns, because the statements pair names and
// values by position. Income and staff go through BindNumber, so an empty optional is bound as no
// value rather than as a text.
QVariantList customerColumns(const CustomerValues &v)
{
    return {BindText(v.custerm),   BindText(v.keyword),   BindText(v.country),  BindText(v.gjqh),  BindText(v.provice),
            BindText(v.city),      BindText(v.postcode),  BindText(v.qh),       BindText(v.email), BindText(v.web),
            BindNumber(v.yinput),  BindNumber(v.workers), BindText(v.vocation), BindText(v.ctype), BindText(v.csrc),
            BindText(v.cstate),    BindText(v.address),   BindText(v.tel),      BindText(v.fax),   BindText(v.smsgate),
            BindText(v.officetel), BindText(v.bz)};
}

// Binds in the same positional order as LinkerEditedColumns; binding the birth date takes dm.
QVariantList linkerColumns(const TdmMain &dm, const LinkerValues &v)
{
    return {BindText(v.personname), BindDate(dm, v.birth), BindText(v.tel),   BindText(v.handphone), BindText(v.ftel),
            BindText(v.love),       BindText(v.ocupy),     BindText(v.email), BindText(v.web),       BindText(v.bz)};
}

// The order matches the column lists of both the INSERT and the UPDATE in SaveAccount; idnum is
// bound apart, first for the insert and last for the update.
QVariantList accountColumns(const AccountValues &v)
{
    return {BindText(v.basebank), BindText(v.basecount), BindText(v.secondbank), BindText(v.secondcount),
            BindText(v.zzsname),  BindText(v.zzsnum),    BindText(v.zzsbank),    BindText(v.zzscount),
            BindText(v.zzstel),   BindText(v.zzsaddr),   BindText(v.bz)};
}

} // namespace

QString CustomerSaveFailedText()
{
    return QStringLiteral("写入数据出错，请呆会再使！");
}

QString LinkerSaveFailedText()
{
    return QStringLiteral("写入数据出错，请呆会再试！");
}

const QStringList &CustomerEditedColumnList()
{
    return CustomerEditedColumns;
}

QString CustomerGoneText()
{
    return QStringLiteral("该客户已不存在，可能已被其他用户删除！");
}

QString LinkerGoneText()
{
    return QStringLiteral("该联系人已不存在，可能已被其他用户删除！");
}

bool InsertCustomer(TdmMain &dm, MessageSeam &messages, CustomerValues &values)
{
    // Column order is idnum, the edited columns, then sq, matching the values bound below; sq is
    // written only here, because updates leave the release state alone.
    const QString sql
        = InsertStatement(QStringLiteral("custerminfo"), QStringList{QStringLiteral("idnum")} + CustomerEditedColumns
                                                             + QStringList{QStringLiteral("sq")});
    QString stored;
    const bool ok
        = InsertWithNewNumber(dm, messages, NewCustomerNo, CustomerSaveFailedText(), stored, [&](const QString &next) {
              dm.exec(sql, QVariantList{next} + customerColumns(values) + QVariantList{BindText(values.sq)});
          });
    if (!ok)
        return false;
    // values.idnum is set only after success, so a failed insert leaves the caller's values as
    // they were.
    values.idnum = stored;
    WriteLogAfterCommit(dm, QStringLiteral("新增客户关系"));
    return true;
}

bool UpdateCustomer(TdmMain &dm, MessageSeam &messages, const CustomerValues &values, const QSqlRecord &asRead)
{
    // The release state is left out: publishing is a command of its own, and
    // a state set meanwhile by another workstation must survive this edit.
    const RowEdit edit{QStringLiteral("custerminfo"), QStringLiteral("idnum"), values.idnum,
                       CustomerEditedColumns,         customerColumns(values), asRead};
    return ChangeRowIfUnchangedWithLog(dm, messages, edit, CustomerSaveFailedText(), CustomerGoneText(),
                                       QStringLiteral("修改客户信息:%1").arg(values.custerm));
}

bool InsertLinker(TdmMain &dm, MessageSeam &messages, LinkerValues &values)
{
    const QString sql = InsertStatement(
        QStringLiteral("linker"), QStringList{QStringLiteral("idnum"), QStringLiteral("linkid")} + LinkerEditedColumns);
    QString stored;
    const bool ok
        = InsertWithNewNumber(dm, messages, NewLinkerNo, LinkerSaveFailedText(), stored, [&](const QString &next) {
              // values.idnum is the owning customer and next is the new linkid, in the order of
              // the column list built above.
              dm.exec(sql, QVariantList{values.idnum, next} + linkerColumns(dm, values));
          });
    if (!ok)
        return false;
    values.linkid = stored;
    WriteLogAfterCommit(dm, QStringLiteral("新增客户联系人"));
    return true;
}

bool UpdateLinker(TdmMain &dm, MessageSeam &messages, const LinkerValues &values, const QSqlRecord &asRead)
{
    const RowEdit edit{QStringLiteral("linker"), QStringLiteral("linkid"),  values.linkid,
                       LinkerEditedColumns,      linkerColumns(dm, values), asRead};
    return ChangeRowIfUnchangedWithLog(dm, messages, edit, LinkerSaveFailedText(), LinkerGoneText(),
                                       QStringLiteral("修改客户联系人"));
}

bool CustomerExists(TdmMain &dm, const QString &idnum)
{
    // A null value means no row came back, that is, there is no such customer.
    return !dm.selectValue(QStringLiteral("SELECT idnum FROM custerminfo WHERE idnum = ?"), {idnum}).isNull();
}

std::optional<CustomerDependents> ReadCustomerDependents(TdmMain &dm, const QString &idnum)
{
    // Returns one row with six counts, or no row when the customer is gone. Contact persons and
    // activities are found by idnum; contracts, sales and services by the customer's name
    // (custerm); fees either by that name or through any activity of this customer.
    QSqlQuery query = dm.exec(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM linker WHERE idnum = c.idnum), "
                       "(SELECT COUNT(*) FROM cactive WHERE cidnum = c.idnum), "
                       "(SELECT COUNT(*) FROM contractinfo WHERE custerm = c.custerm), "
                       "(SELECT COUNT(*) FROM saleinfo WHERE custerm = c.custerm), "
                       "(SELECT COUNT(*) FROM serviceinfo WHERE custermer = c.custerm), "
                       "(SELECT COUNT(*) FROM fareinfo WHERE custermer = c.custerm "
                       "OR active IN (SELECT idnum FROM cactive WHERE cidnum = c.idnum)) "
                       "FROM custerminfo c WHERE c.idnum = ?"),
        {idnum});
    if (!query.next())
        return std::nullopt;
    CustomerDependents dependents;
    dependents.linkers = query.value(0).toInt();
    dependents.activities = query.value(1).toInt();
    dependents.contracts = query.value(2).toInt();
    dependents.sales = query.value(3).toInt();
    dependents.services = query.value(4).toInt();
    dependents.fees = query.value(5).toInt();
    return dependents;
}

QString DeleteCustomerQuestion(const CustomerDependents &dependents)
{
    const QString question = QStringLiteral("确认要删除当前的客户记录!");
    // With no contact persons and no activities the plain question is enough; otherwise, for
    // example, 2 and 5 add a second line naming 2 contact persons and 5 activities.
    if (dependents.linkers == 0 && dependents.activities == 0)
        return question;
    return question + QStringLiteral("\n它的 %1 个联系人, %2 条活动记录将一并删除。")
                          .arg(dependents.linkers)
                          .arg(dependents.activities);
}

QString CustomerKeptText(const CustomerDependents &dependents)
{
    QStringList kept;
    // Only nonzero counts are named: contracts 2, sales 0, services 0 and fees 1 give the list "2
    // 份合同、1 条费用记录".
    const auto add = [&kept](int count, const QString &what) {
        if (count > 0)
            kept << what.arg(count);
    };
    add(dependents.contracts, QStringLiteral("%1 份合同"));
    add(dependents.sales, QStringLiteral("%1 张销售单"));
    add(dependents.services, QStringLiteral("%1 条服务记录"));
    add(dependents.fees, QStringLiteral("%1 条费用记录"));
    // Meant for when keepCustomer() is true; with all four counts zero the list would be empty.
    return QStringLiteral("不能删除当前的客户记录：还有%1记着这个客户或它的活动，请先处理这些记录！")
        .arg(kept.join(QStringLiteral("、")));
}

std::optional<AccountValues> LoadAccount(TdmMain &dm, const QString &idnum)
{
    QSqlQuery query = dm.exec(QStringLiteral("SELECT idnum, basebank, basecount, secondbank, secondcount, zzsname, "
                                             "zzsnum, zzsbank, zzscount, zzstel, zzsaddr, bz FROM countinfo "
                                             "WHERE idnum = ?"),
                              {idnum});
    if (!query.next())
        return std::nullopt;
    const QSqlRecord row = query.record();
    // Reads a column by name; a NULL stored value becomes an empty text.
    const auto at = [&row](const char *column) {
        return row.value(QLatin1String(column)).toString();
    };
    AccountValues values;
    values.idnum = at("idnum");
    values.basebank = at("basebank");
    values.basecount = at("basecount");
    values.secondbank = at("secondbank");
    values.secondcount = at("secondcount");
    values.zzsname = at("zzsname");
    values.zzsnum = at("zzsnum");
    values.zzsbank = at("zzsbank");
    values.zzscount = at("zzscount");
    values.zzstel = at("zzstel");
    values.zzsaddr = at("zzsaddr");
    values.bz = at("bz");
    return values;
}

bool SaveAccount(TdmMain &dm, MessageSeam &messages, const AccountValues &values, bool exists)
{
    try {
        // A new row is inserted without any check; only the update path can find the row gone.
        if (!exists) {
            dm.exec(QStringLiteral("INSERT INTO countinfo (idnum, basebank, basecount, secondbank, secondcount, "
                                   "zzsname, zzsnum, zzsbank, zzscount, zzstel, zzsaddr, bz) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList{values.idnum} + accountColumns(values));
            return true;
        }
        const QString sql = QStringLiteral("UPDATE countinfo SET basebank = ?, basecount = ?, secondbank = ?, "
                                           "secondcount = ?, zzsname = ?, zzsnum = ?, zzsbank = ?, zzscount = ?, "
                                           "zzstel = ?, zzsaddr = ?, bz = ? WHERE idnum = ?");
        // The row goes only with its customer, so a missing row means the
        // customer was deleted meanwhile.
        if (ChangeOneRow(dm, sql, accountColumns(values) + QVariantList{values.idnum}) == RowOutcome::Gone) {
            messages.ShowInfo(CustomerGoneText());
            return false;
        }
        return true;
    } catch (const DbError &error) {
        ReportRefusal(messages, error);
        return false;
    }
}

bool ParseIncome(const QString &typed, std::optional<double> &income)
{
    const QString text = typed.trimmed();
    // income is cleared first, so an empty text or a false result leaves it without a value.
    income.reset();
    if (text.isEmpty())
        return true;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    income = value;
    return true;
}

bool ParseStaff(const QString &typed, std::optional<int> &staff)
{
    std::optional<double> value;
    staff.reset();
    // Staff is parsed as a number first, so it accepts the same texts as income before the
    // whole-number check.
    if (!ParseIncome(typed, value))
        return false;
    if (!value)
        return true;
    // Only whole values up to int's maximum pass: "12" and "12.0" give 12, while "12.5" is
    // refused, as is anything above that maximum.
    if (*value != std::floor(*value) || *value > std::numeric_limits<int>::max())
        return false;
    staff = int(*value);
    return true;
}

QString CountryDiallingCode(TdmMain &dm, const QString &country)
{
    // A null result (unknown country) converts to an empty text.
    return dm.selectValue(QStringLiteral("SELECT gjqh FROM countryinfo WHERE country = ?"), {country}).toString();
}

CityCodes CityCodesOf(TdmMain &dm, const QString &province, const QString &city)
{
    // The city is matched in column cityinfo and bound first, the province second, in the order of
    // the placeholders.
    QSqlQuery query
        = dm.exec(QStringLiteral("SELECT qh, yb FROM cityinfo WHERE cityinfo = ? AND provice = ?"), {city, province});
    if (!query.next())
        return {};
    return {query.value(0).toString(), query.value(1).toString()};
}

} // namespace orvo::crm
