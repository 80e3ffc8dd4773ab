#pragma once

#include <QDate>
#include <QString>

#include <optional>

class QSqlRecord;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// One customer row (custerminfo), column by column. Income and staff are
// numbers; an empty field is no value (NULL), never a text.
struct CustomerValues
{
    QString idnum;
    QString custerm;
    QString keyword;
    QString country;
    QString gjqh;
    QString provice;
    QString city;
    QString postcode;
    QString qh;
    QString email;
    QString web;
    std::optional<double> yinput;
    std::optional<int> workers;
    QString vocation;
    QString ctype;
    QString csrc;
    QString cstate;
    QString address;
    QString tel;
    QString fax;
    QString smsgate;
    QString officetel;
    QString bz;
    QString sq;
};

// One contact person (linker). A null birth is stored as NULL.
struct LinkerValues
{
    QString idnum;
    QString linkid;
    QString personname;
    QDate birth;
    QString tel;
    QString handphone;
    QString ftel;
    QString love;
    QString ocupy;
    QString email;
    QString web;
    QString bz;
};

// A customer's bank and invoice data (countinfo), at most one row per customer.
struct AccountValues
{
    QString idnum;
    QString basebank;
    QString basecount;
    QString secondbank;
    QString secondcount;
    QString zzsname;
    QString zzsnum;
    QString zzsbank;
    QString zzscount;
    QString zzstel;
    QString zzsaddr;
    QString bz;
};

// Failure texts of the two dialogs and the text for a row another
// workstation removed while it was being edited.
QString CustomerSaveFailedText();
QString LinkerSaveFailedText();
QString CustomerGoneText();
// The columns the customer dialog writes (restored from the history the same way).
const QStringList &CustomerEditedColumnList();
QString LinkerGoneText();

// Stores a new customer under a number taken at this moment (the one the
// dialog showed may be gone by now). Number and insert share a transaction;
// when another workstation took the same number first, the next one is tried.
// On success `values.idnum` holds the stored number and the log row
// "新增客户关系" is written. On failure nothing is stored, the failure text is
// shown and the result is false.
bool InsertCustomer(TdmMain &dm, MessageSeam &messages, CustomerValues &values);

// Rewrites the customer `values.idnum` when it still reads as `asRead` (the
// row the dialog was filled from); its release state stays what is stored.
// Log row "修改客户信息:{name}". A customer that no longer exists is reported
// with CustomerGoneText(), one changed meanwhile by another workstation with
// ChangedMeanwhileText(), a refusal with the failure text.
bool UpdateCustomer(TdmMain &dm, MessageSeam &messages, const CustomerValues &values, const QSqlRecord &asRead);

// Stores a new contact person of customer `values.idnum` under the next
// contact number (retried like customers). On success `values.linkid` holds
// it and the log row "新增客户联系人" is written.
bool InsertLinker(TdmMain &dm, MessageSeam &messages, LinkerValues &values);

// Rewrites the contact person `values.linkid` (its customer stays) when it
// still reads as `asRead`. Log row "修改客户联系人"; a contact person that no
// longer exists is reported with LinkerGoneText(), one changed meanwhile with
// ChangedMeanwhileText().
bool UpdateLinker(TdmMain &dm, MessageSeam &messages, const LinkerValues &values, const QSqlRecord &asRead);

// Throws DbError when the statement is refused.
bool CustomerExists(TdmMain &dm, const QString &idnum);

// What deleting a customer takes along (contact persons, activities) and the
// records that name it and keep it (deletecust refuses while any is left).
struct CustomerDependents
{
    int linkers = 0;
    int activities = 0;
    int contracts = 0;
    int sales = 0;
    int services = 0;
    int fees = 0; // naming the customer or one of its activities

    bool keepCustomer() const { return contracts + sales + services + fees > 0; }
};
// Nothing when the customer is gone. Throws DbError.
std::optional<CustomerDependents> ReadCustomerDependents(TdmMain &dm, const QString &idnum);
// The question before deleting, naming what goes with the customer.
QString DeleteCustomerQuestion(const CustomerDependents &dependents);
// Why the customer cannot be deleted, naming what keeps it.
QString CustomerKeptText(const CustomerDependents &dependents);

// The account row of a customer, if it has one. Throws DbError.
std::optional<AccountValues> LoadAccount(TdmMain &dm, const QString &idnum);

// Inserts the account row (exists == false) or rewrites it. A refusal shows
// the server's text in the error box. No log row is written.
bool SaveAccount(TdmMain &dm, MessageSeam &messages, const AccountValues &values, bool exists);

// Annual income and staff as typed (digits and points): an empty text is no
// value; false for a text that is not a number ("1.2.3", "."), or for staff
// not a whole number.
bool ParseIncome(const QString &typed, std::optional<double> &income);
bool ParseStaff(const QString &typed, std::optional<int> &staff);

// Lookups of the customer dialog; each throws DbError when refused.
// The dialling code of a country, empty when the country is unknown.
QString CountryDiallingCode(TdmMain &dm, const QString &country);

struct CityCodes
{
    QString qh;
    QString postcode;
};
// Area code and postcode of the city of that name in that province; both
// empty when there is no such city.
CityCodes CityCodesOf(TdmMain &dm, const QString &province, const QString &city);

} // namespace orvo::crm
