#include "common/records/saving.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/records/oplog.h"
#include "common/ui/messageseam.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace orvo {

namespace {

// Two workstations rarely collide more than once; a key that keeps colliding
// is not a race but bad data, and gives up with the failure text.
constexpr int MaxNumberAttempts = 10;

} // namespace

QVariant BindText(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QVariant BindNumber(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

QVariant BindNumber(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

QVariant BindDate(const TdmMain &dm, const QDate &date)
{
    if (!date.isValid())
        return QVariant(QMetaType::fromType<QDate>());
    if (dm.engine() == Engine::SQLite)
        return date.startOfDay();
    return date;
}

QVariant BindDateTime(const TdmMain &dm, const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QVariant(QMetaType::fromType<QDateTime>());
    if (dm.engine() == Engine::SQLite)
        return dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return dateTime;
}

QVariant BindMoney(const QString &typed)
{
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    if (!decimal.match(text).hasMatch())
        return {};
    return text;
}

void WriteLogAfterCommit(TdmMain &dm, const QString &logText)
{
    try {
        WriteLog(dm, logText);
    } catch (const DbError &error) {
        TraceRefusal("operation log row not written", error);
    }
}

bool InsertWithNewNumber(TdmMain &dm, MessageSeam &messages, const NumberGenerator &generate,
                         const QString &failureText, QString &stored,
                         const std::function<void(const QString &number)> &insert)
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
            ReportRefusal(messages, error, failureText);
            return false;
        }
    }
}

RowOutcome ChangeOneRow(TdmMain &dm, const QString &sql, const QVariantList &values)
{
    Transaction transaction(dm);
    if (dm.exec(sql, values).numRowsAffected() < 1)
        return RowOutcome::Gone;
    transaction.commit();
    return RowOutcome::Done;
}

bool ChangeRowWithLog(TdmMain &dm, MessageSeam &messages, const QString &sql, const QVariantList &values,
                      const QString &failureText, const QString &goneText, const QString &logText)
{
    try {
        if (ChangeOneRow(dm, sql, values) == RowOutcome::Gone) {
            messages.ShowInfo(goneText);
            return false;
        }
    } catch (const DbError &error) {
        ReportRefusal(messages, error, failureText);
        return false;
    }
    WriteLogAfterCommit(dm, logText);
    return true;
}

bool ExecStatementsWithLog(TdmMain &dm, MessageSeam &messages, const QList<Statement> &statements,
                           const QString &failureText, const QString &logText)
{
    try {
        Transaction transaction(dm);
        for (const Statement &statement : statements)
            dm.exec(statement.sql, statement.values);
        InsertLogRow(dm, logText);
        transaction.commit();
        return true;
    } catch (const DbError &error) {
        ReportRefusal(messages, error, failureText);
        return false;
    }
}

} // namespace orvo
