/*
 * Binds typed values for the driver and runs the program's saves with their documented outcomes.
 * InsertWithNewNumber owns a transaction in which a generator reads the next key and a callback
 * inserts with it. ChangeRowIfUnchanged reads a row again and compares it before updating. The
 * wrappers turn outcomes and DbError into messages and add the log row: after the commit for
 * single-row saves, inside the transaction for statement lists.
 */
#include "common/records/saving.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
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

// The row as it is now, held until the transaction ends.
std::optional<QSqlRecord> readRowToChange(TdmMain &dm, const RowEdit &edit)
{
    // For columns {a, b}, table t and key id this is "SELECT a, b FROM t WHERE id = ?"; exactly
    // the columns read here are compared afterwards.
    QString read = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(edit.columns.join(QStringLiteral(", ")), edit.table, edit.keyColumn);
    // On PostgreSQL FOR UPDATE locks the row until the transaction ends, so no other saver can
    // change it between this read and the UPDATE.
    if (dm.engine() == Engine::PostgreSQL)
        read += QStringLiteral(" FOR UPDATE");
    QSqlQuery query = dm.exec(read, {edit.key});
    if (!query.next())
        return std::nullopt;
    return query.record();
}

// Compared as shown, so that the same value read by another statement (an
// ISO text or a QDateTime, NULL or an empty text) is not taken for a change.
bool readsAsBefore(const QSqlRecord &now, const RowEdit &edit)
{
    // Stops at the first column whose displayed text differs; an edit with no columns always reads
    // as before.
    for (const QString &column : edit.columns)
        if (FieldDisplayText(now.value(column)) != FieldDisplayText(edit.asRead.value(column)))
            return false;
    return true;
}

// A number that outgrew its column when its series is full. The server names
// the width it refused ("character varying(4)", "length(linkid) <= 4").
bool numberOutgrewItsColumn(const DbError &error, const QString &number)
{
    static const QRegularExpression width(QStringLiteral("(?:varying\\(|<= )(\\d+)"));
    const QRegularExpressionMatch match = width.match(error.serverText());
    // Example: server text "character varying(4)" and a five-digit number give a capture of 4, and
    // 5 > 4 counts as outgrown. Any other too-long refusal, or a text naming no width, does not.
    return error.isTooLong() && match.hasMatch() && number.size() > match.captured(1).toInt();
}

} // namespace

QVariant BindText(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QVariant BindNumber(const std::optional<double> &value)
{
    // An absent value is a null QVariant that still carries the type double, so the driver binds a
    // typed NULL.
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
    // On SQLite the date becomes a QDateTime at local midnight of that day.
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

QVariant BindMoney(const std::optional<Money> &amount)
{
    if (!amount)
        return QVariant(QMetaType::fromType<QString>());
    return amount->toDecimalText();
}

QString InsertStatement(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

void WriteLogAfterCommit(TdmMain &dm, const QString &logText)
{
    if (logText.isEmpty())
        return;
    // A DbError from WriteLog is traced, not passed on, so the caller's result stays success.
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
    // Attempts count from 1. A duplicate-key error on attempts 1 to 9 starts over with a fresh
    // transaction and number; the tenth is reported.
    for (int attempt = 1;; ++attempt) {
        // Declared per attempt, so if the generator throws, the number is still empty when
        // numberOutgrewItsColumn looks at it.
        QString next;
        try {
            Transaction transaction(dm);
            {
                // The scratch data set lives only in this block, so it is destroyed before the
                // insert runs, still inside the transaction.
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
            // The number is the program's, not typed: "choose another" or "too
            // long" would not help.
            const QString told
                = numberOutgrewItsColumn(error, next) ? failureText : RefusalText(error, failureText, failureText);
            ReportRefusal(messages, error, told);
            return false;
        }
    }
}

RowOutcome ChangeOneRow(TdmMain &dm, const QString &sql, const QVariantList &values)
{
    // Returning Gone leaves the transaction uncommitted; only a statement that touched at least
    // one row is committed.
    Transaction transaction(dm);
    if (dm.exec(sql, values).numRowsAffected() < 1)
        return RowOutcome::Gone;
    transaction.commit();
    return RowOutcome::Done;
}

RowOutcome ChangeRowIfUnchanged(TdmMain &dm, const RowEdit &edit)
{
    Transaction transaction(dm);
    const std::optional<QSqlRecord> now = readRowToChange(dm, edit);
    if (!now)
        return RowOutcome::Gone;
    if (!readsAsBefore(*now, edit))
        return RowOutcome::Changed;
    // For columns {a, b} this gives "a = ?, b = ?". The values follow in column order, and the key
    // is appended last for the WHERE.
    const QString assignments = edit.columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?");
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(edit.table, assignments, edit.keyColumn);
    if (dm.exec(update, edit.values + QVariantList{edit.key}).numRowsAffected() < 1)
        return RowOutcome::Gone;
    // A throw from these statements leaves before the commit, so the row write goes uncommitted
    // too.
    if (edit.alsoInTransaction)
        edit.alsoInTransaction();
    transaction.commit();
    return RowOutcome::Done;
}

QString ChangedMeanwhileText()
{
    return QStringLiteral("该记录已被其他用户修改，请刷新后重试！");
}

bool ChangeRowIfUnchangedWithLog(TdmMain &dm, MessageSeam &messages, const RowEdit &edit, const QString &failureText,
                                 const QString &goneText, const QString &logText)
{
    try {
        // Gone and Changed return false before any log row; only Done falls through to the log
        // after the commit.
        switch (ChangeRowIfUnchanged(dm, edit)) {
        case RowOutcome::Done:
            break;
        case RowOutcome::Gone:
            messages.ShowInfo(goneText);
            return false;
        case RowOutcome::Changed:
            messages.ShowInfo(ChangedMeanwhileText());
            return false;
        }
    } catch (const DbError &error) {
        ReportRefusal(messages, error, RefusalText(error, failureText));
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
        for (const Statement &statement : statements) {
            // exec runs for every statement; its affected count matters only when mustChangeRow is
            // set. Leaving here skips both the log row and the commit.
            if (dm.exec(statement.sql, statement.values).numRowsAffected() < 1 && statement.mustChangeRow) {
                messages.ShowInfo(failureText);
                return false;
            }
        }
        InsertLogRow(dm, logText);
        transaction.commit();
        return true;
    } catch (const DbError &error) {
        ReportRefusal(messages, error, RefusalText(error, failureText));
        return false;
    }
}

bool InsertRecord(TdmMain &dm, MessageSeam &messages, const RecordTable &record, const QVariantList &values,
                  QString &number)
{
    const QString sql = InsertStatement(record.table, QStringList{record.keyColumn} + record.editedColumns);
    const bool stored = InsertWithNewNumber(dm, messages, record.newNumber, record.insertFailed, number,
                                            [&](const QString &next) { dm.exec(sql, QVariantList{next} + values); });
    // The log is written only for a stored row and after its commit, so a log failure never undoes
    // the insert.
    if (stored)
        WriteLogAfterCommit(dm, record.insertLog);
    return stored;
}

bool UpdateRecord(TdmMain &dm, MessageSeam &messages, const RecordTable &record, const QString &number,
                  const QVariantList &values, const QSqlRecord &asRead)
{
    // updateFailed serves both as the refusal text and as the text for a row gone meanwhile.
    return ChangeRowIfUnchangedWithLog(
        dm, messages, {record.table, record.keyColumn, number, record.editedColumns, values, asRead},
        record.updateFailed, record.updateFailed, record.updateLog);
}

} // namespace orvo
