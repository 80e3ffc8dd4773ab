#include "common/records/recordnumbers.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/util/helpers.h"

namespace orvo {

namespace {

// The advisory locks of the number series on PostgreSQL: this class and
// the series as the second key.
constexpr int NumberSeriesLockClass = 0x4f52;

enum class Series { Customer = 1, Linker, Activity, Product, Contract, Service, Fee, BookGroup, BookCategory, BookEntry,
                    Sale, Employee };

// Savers of one series queue here, so the maximum read next is the one the
// saver before them committed. The lock is the transaction's and ends with
// it; it must be a statement of its own, since a statement sees the rows
// committed before it began, not those committed while it waited. SQLite
// needs none: a saving transaction holds the write lock from its BEGIN.
void queueForSeries(TDataSet &scratch, Series series)
{
    TdmMain &dm = scratch.dm();
    if (dm.engine() == Engine::PostgreSQL)
        dm.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {NumberSeriesLockClass, int(series)});
}

QVariant readMax(TDataSet &scratch, Series series, const QString &statement, const QVariantList &params = {})
{
    queueForSeries(scratch, series);
    scratch.close();
    scratch.setCommandText(statement, params);
    scratch.open();
    scratch.first();
    return scratch.value(scratch.fields().first().name);
}

qulonglong parseStoredNumber(const QString &text)
{
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok, 10);
    if (!ok)
        throw DbError(QStringLiteral("记录编号“%1”不是数字").arg(text));
    return value;
}

QString padded(qulonglong value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

void fixedWidth(TDataSet &scratch, QString &number, Series series, const QString &statement, int width)
{
    number = NextFixedWidthNumber(readMax(scratch, series, statement), width);
}

// The serial restarts for each date prefix, so a day can have 9 999 numbers
// whatever was stored on the days before.
void dated(TDataSet &scratch, QString &number, Series series, const QString &table, const QDate &today)
{
    // A range of the key, not LIKE, so that the index finds the day's last
    // number at once however many the day has.
    const QString prefix = today.toString(QStringLiteral("yyyyMMdd"));
    const QString nextPrefix = today.addDays(1).toString(QStringLiteral("yyyyMMdd"));
    const QVariant max = readMax(
        scratch, series,
        QStringLiteral("SELECT MAX(idnum) AS MaxID FROM %1 WHERE idnum >= ? AND idnum < ?").arg(table),
        {prefix, nextPrefix});
    number = NextDatedNumber(max, today);
}

constexpr int BusinessKeyWidth = 12;
constexpr int LinkerKeyWidth = 4;
constexpr int EmployeeKeyWidth = 8;
constexpr int SerialWidth = 4;

} // namespace

QString NextFixedWidthNumber(const QVariant &maxId, int width)
{
    if (maxId.isNull())
        return padded(1, width);
    return padded(parseStoredNumber(maxId.toString()) + 1, width);
}

QString NextDatedNumber(const QVariant &maxId, const QDate &today)
{
    const QString date = today.toString(QStringLiteral("yyyyMMdd"));
    if (maxId.isNull())
        return date + padded(1, SerialWidth);
    const qulonglong serial = parseStoredNumber(RightText(maxId.toString().trimmed(), SerialWidth));
    return date + padded(serial + 1, SerialWidth);
}

void NewCustomerNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, Series::Customer, QStringLiteral("SELECT MAX(idnum) as MaxID FROM CustermInfo"),
               BusinessKeyWidth);
}

void NewLinkerNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, Series::Linker, QStringLiteral("SELECT MAX(LinkID) as MaxID FROM Linker"),
               LinkerKeyWidth);
}

void NewActivityNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, Series::Activity, QStringLiteral("SELECT MAX(IDNUM) as MaxID FROM cActive"),
               BusinessKeyWidth);
}

void NewProductNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, Series::Product, QStringLiteral("SELECT MAX(IDNUM) as MaxID FROM productinfo"),
               BusinessKeyWidth);
}

void NewContractNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, Series::Contract, QStringLiteral("SELECT MAX(IDNUM) as MaxID FROM ContractInfo"),
               BusinessKeyWidth);
}

void GetNewEmployeeID(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, Series::Employee, QStringLiteral("SELECT MAX(ygbh) as MaxEmployeeID FROM rsxx"),
               EmployeeKeyWidth);
}

void NewServiceNo(TDataSet &scratch, QString &number, const QDate &today)
{
    dated(scratch, number, Series::Service, QStringLiteral("serviceinfo"), today);
}

void NewFeeNo(TDataSet &scratch, QString &number, const QDate &today)
{
    dated(scratch, number, Series::Fee, QStringLiteral("fareinfo"), today);
}

void NewSaleNo(TDataSet &scratch, QString &number, const QDate &today)
{
    dated(scratch, number, Series::Sale, QStringLiteral("saleinfo"), today);
}

// The address book's numbers are plain integers over all owners' rows; the
// view reads every owner's rows where each operator sees only his own.
int NewBookGroupNo(TDataSet &scratch)
{
    return NextFixedWidthNumber(readMax(scratch, Series::BookGroup, QStringLiteral("SELECT lxrzbh FROM lxr_last_numbers")), 1)
        .toInt();
}

int NewBookCategoryNo(TDataSet &scratch)
{
    return NextFixedWidthNumber(
               readMax(scratch, Series::BookCategory, QStringLiteral("SELECT lxrlbbh FROM lxr_last_numbers")), 1)
        .toInt();
}

int NewBookEntryNo(TDataSet &scratch)
{
    return NextFixedWidthNumber(readMax(scratch, Series::BookEntry, QStringLiteral("SELECT lxrbh FROM lxr_last_numbers")), 1)
        .toInt();
}

} // namespace orvo
