#include "crm/customers/customerstore.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/records/oplog.h"
#include "common/records/recordnumbers.h"
#include "common/ui/messageseam.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>

namespace orvo::crm {

namespace {

// Two workstations rarely collide more than once; a key that keeps colliding
// is not a race but bad data, and gives up with the failure text.
constexpr int MaxNumberAttempts = 10;

// An empty field goes in as an empty text, as every typed value does.
QVariant text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QVariant number(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

QVariant number(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

// SQLite keeps date-times as ISO text, the form its GETDATE() writes; PostgreSQL
// takes the date itself, so no time-zone conversion can move the day.
QVariant dateValue(const TdmMain &dm, const QDate &date)
{
    if (!date.isValid())
        return QVariant(QMetaType::fromType<QDate>());
    if (dm.engine() == Engine::SQLite)
        return date.startOfDay();
    return date;
}

// The change is committed; a log row that cannot be written must not turn it
// into a failure.
void logAfterCommit(TdmMain &dm, const QString &logText)
{
    try {
        WriteLog(dm, logText);
    } catch (const DbError &error) {
        qWarning("operation log row not written: %s", error.what());
    }
}

using NumberGenerator = void (*)(TDataSet &, QString &);

// Takes a number and inserts with it in one transaction; a duplicate key means
// another workstation took the same number first, so it starts over.
template<typename Insert>
bool InsertWithNewNumber(TdmMain &dm, MessageSeam &messages, NumberGenerator generate, const QString &failureText,
                         QString &stored, Insert insert)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(dm);
            QString next;
            {
                TDataSet scratch(dm);
                generate(scratch, next);
            }
            insert(next);
            transaction.commit();
            stored = next;
            return true;
        } catch (const DbError &error) {
            if (error.isUniqueViolation() && attempt < MaxNumberAttempts)
                continue;
            qWarning("insert refused: %s", error.what());
            messages.ShowInfo(failureText);
            return false;
        }
    }
}

enum class UpdateOutcome { Done, Missing };

UpdateOutcome UpdateOneRow(TdmMain &dm, const QString &sql, const QVariantList &values)
{
    Transaction transaction(dm);
    if (dm.exec(sql, values).numRowsAffected() < 1)
        return UpdateOutcome::Missing;
    transaction.commit();
    return UpdateOutcome::Done;
}

bool UpdateWithLog(TdmMain &dm, MessageSeam &messages, const QString &sql, const QVariantList &values,
                   const QString &failureText, const QString &goneText, const QString &logText)
{
    try {
        if (UpdateOneRow(dm, sql, values) == UpdateOutcome::Missing) {
            messages.ShowInfo(goneText);
            return false;
        }
    } catch (const DbError &error) {
        qWarning("update refused: %s", error.what());
        messages.ShowInfo(failureText);
        return false;
    }
    logAfterCommit(dm, logText);
    return true;
}

QVariantList customerColumns(const CustomerValues &v)
{
    return {text(v.custerm),  text(v.keyword), text(v.country),   text(v.gjqh),   text(v.provice),  text(v.city),
            text(v.postcode), text(v.qh),      text(v.email),     text(v.web),    number(v.yinput), number(v.workers),
            text(v.vocation), text(v.ctype),   text(v.csrc),      text(v.cstate), text(v.address),  text(v.tel),
            text(v.fax),      text(v.smsgate), text(v.officetel), text(v.bz)};
}

QVariantList linkerColumns(const TdmMain &dm, const LinkerValues &v)
{
    return {text(v.personname), dateValue(dm, v.birth), text(v.tel),   text(v.handphone), text(v.ftel),
            text(v.love),       text(v.ocupy),          text(v.email), text(v.web),       text(v.bz)};
}

QVariantList accountColumns(const AccountValues &v)
{
    return {text(v.basebank), text(v.basecount), text(v.secondbank), text(v.secondcount),
            text(v.zzsname),  text(v.zzsnum),    text(v.zzsbank),    text(v.zzscount),
            text(v.zzstel),   text(v.zzsaddr),   text(v.bz)};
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
    const QString sql = QStringLiteral(
        "INSERT INTO custerminfo (idnum, custerm, keyword, country, gjqh, provice, city, postcode, qh, email, web, "
        "yinput, workers, vocation, ctype, csrc, cstate, address, tel, fax, smsgate, officetel, bz, sq) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QString stored;
    const bool ok
        = InsertWithNewNumber(dm, messages, NewCustomerNo, CustomerSaveFailedText(), stored, [&](const QString &next) {
              dm.exec(sql, QVariantList{next} + customerColumns(values) + QVariantList{text(values.sq)});
          });
    if (!ok)
        return false;
    values.idnum = stored;
    logAfterCommit(dm, QStringLiteral("新增客户关系"));
    return true;
}

bool UpdateCustomer(TdmMain &dm, MessageSeam &messages, const CustomerValues &values)
{
    // The release state is left out: publishing is a command of its own, and
    // a state set meanwhile by another workstation must survive this edit.
    const QString sql = QStringLiteral(
        "UPDATE custerminfo SET custerm = ?, keyword = ?, country = ?, gjqh = ?, provice = ?, city = ?, "
        "postcode = ?, qh = ?, email = ?, web = ?, yinput = ?, workers = ?, vocation = ?, ctype = ?, csrc = ?, "
        "cstate = ?, address = ?, tel = ?, fax = ?, smsgate = ?, officetel = ?, bz = ? WHERE idnum = ?");
    return UpdateWithLog(dm, messages, sql, customerColumns(values) + QVariantList{values.idnum},
                         CustomerSaveFailedText(), CustomerGoneText(),
                         QStringLiteral("修改客户信息:%1").arg(values.custerm));
}

bool InsertLinker(TdmMain &dm, MessageSeam &messages, LinkerValues &values)
{
    const QString sql = QStringLiteral("INSERT INTO linker (idnum, linkid, personname, birth, tel, handphone, ftel, "
                                       "love, ocupy, email, web, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QString stored;
    const bool ok
        = InsertWithNewNumber(dm, messages, NewLinkerNo, LinkerSaveFailedText(), stored, [&](const QString &next) {
              dm.exec(sql, QVariantList{values.idnum, next} + linkerColumns(dm, values));
          });
    if (!ok)
        return false;
    values.linkid = stored;
    logAfterCommit(dm, QStringLiteral("新增客户联系人"));
    return true;
}

bool UpdateLinker(TdmMain &dm, MessageSeam &messages, const LinkerValues &values)
{
    const QString sql = QStringLiteral("UPDATE linker SET personname = ?, birth = ?, tel = ?, handphone = ?, ftel = ?, "
                                       "love = ?, ocupy = ?, email = ?, web = ?, bz = ? WHERE linkid = ?");
    return UpdateWithLog(dm, messages, sql, linkerColumns(dm, values) + QVariantList{values.linkid},
                         LinkerSaveFailedText(), LinkerGoneText(), QStringLiteral("修改客户联系人"));
}

bool CustomerExists(TdmMain &dm, const QString &idnum)
{
    return !dm.selectValue(QStringLiteral("SELECT idnum FROM custerminfo WHERE idnum = ?"), {idnum}).isNull();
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
        if (UpdateOneRow(dm, sql, accountColumns(values) + QVariantList{values.idnum}) == UpdateOutcome::Missing) {
            messages.ShowInfo(CustomerGoneText());
            return false;
        }
        return true;
    } catch (const DbError &error) {
        messages.ShowError(error.serverText());
        return false;
    }
}

bool ParseIncome(const QString &typed, std::optional<double> &income)
{
    const QString text = typed.trimmed();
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
    if (!ParseIncome(typed, value))
        return false;
    if (!value)
        return true;
    if (*value != std::floor(*value) || *value > std::numeric_limits<int>::max())
        return false;
    staff = int(*value);
    return true;
}

QString CountryDiallingCode(TdmMain &dm, const QString &country)
{
    return dm.selectValue(QStringLiteral("SELECT gjqh FROM countryinfo WHERE country = ?"), {country}).toString();
}

CityCodes CityCodesOf(TdmMain &dm, const QString &province, const QString &city)
{
    QSqlQuery query
        = dm.exec(QStringLiteral("SELECT qh, yb FROM cityinfo WHERE cityinfo = ? AND provice = ?"), {city, province});
    if (!query.next())
        return {};
    return {query.value(0).toString(), query.value(1).toString()};
}

} // namespace orvo::crm
