#include "common/records/recordnumbers.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/util/helpers.h"

namespace orvo {

namespace {

QVariant readMax(TDataSet &scratch, const QString &statement)
{
    scratch.close();
    scratch.setCommandText(statement);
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

void fixedWidth(TDataSet &scratch, QString &number, const QString &statement, int width)
{
    number = NextFixedWidthNumber(readMax(scratch, statement), width);
}

constexpr int BusinessKeyWidth = 12;
constexpr int LinkerKeyWidth = 4;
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
    fixedWidth(scratch, number, QStringLiteral("SELECT MAX(idnum) as MaxID FROM CustermInfo"), BusinessKeyWidth);
}

void NewLinkerNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, QStringLiteral("SELECT MAX(LinkID) as MaxID FROM Linker"), LinkerKeyWidth);
}

void NewActivityNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, QStringLiteral("SELECT MAX(IDNUM) as MaxID FROM cActive"), BusinessKeyWidth);
}

void NewProductNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, QStringLiteral("SELECT MAX(IDNUM) as MaxID FROM productinfo"), BusinessKeyWidth);
}

void NewContractNo(TDataSet &scratch, QString &number)
{
    fixedWidth(scratch, number, QStringLiteral("SELECT MAX(IDNUM) as MaxID FROM ContractInfo"), BusinessKeyWidth);
}

void NewServiceNo(TDataSet &scratch, QString &number, const QDate &today)
{
    number = NextDatedNumber(readMax(scratch, QStringLiteral("SELECT MAX(IDNUM) as MaxID FROM Serviceinfo")), today);
}

void NewFeeNo(TDataSet &scratch, QString &number, const QDate &today)
{
    number = NextDatedNumber(readMax(scratch, QStringLiteral("SELECT MAX(IDNUM) as MaxID FROM fareinfo")), today);
}

} // namespace orvo
