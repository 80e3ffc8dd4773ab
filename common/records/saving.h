#pragma once

#include "common/data/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace orvo {

class MessageSeam;
class TDataSet;
class TdmMain;

// --- values as they are bound ---

// A typed text; an empty field goes in as an empty text, never NULL.
QVariant BindText(const QString &value);
// A number that may be absent (NULL).
QVariant BindNumber(const std::optional<double> &value);
QVariant BindNumber(const std::optional<int> &value);
// A date or a date and time; invalid is NULL. SQLite keeps them as the ISO
// text its GETDATE() writes; PostgreSQL takes the date itself, so no time
// zone can move the day.
QVariant BindDate(const TdmMain &dm, const QDate &date);
QVariant BindDateTime(const TdmMain &dm, const QDateTime &dateTime);
// An amount of money, bound as its decimal text so that no binary fraction
// creeps in (and no workstation's decimal comma either); absent is NULL.
QVariant BindMoney(const std::optional<Money> &amount);

// "INSERT INTO table (columns) VALUES (?, …)", one placeholder a column.
// Table and column names are the program's own.
QString InsertStatement(const QString &table, const QStringList &columns);

// --- saving with the documented outcomes ---

// Writes the log row of a change already committed; a log row that cannot be
// written must not turn the change into a failure. No text, no row.
void WriteLogAfterCommit(TdmMain &dm, const QString &logText);

// Makes the next record number into `number` with the scratch data set.
using NumberGenerator = std::function<void(TDataSet &scratch, QString &number)>;

// Takes a number at this moment and inserts with it in one transaction. The
// generators make concurrent savers of a series queue, so a duplicate key is
// not expected; should one come (a key stored by other means), it starts over
// with the next number. On success `stored` holds the number used; on failure
// nothing is stored, `failureText` (or the truth about a lost connection) is
// shown and the result is false.
bool InsertWithNewNumber(TdmMain &dm, MessageSeam &messages, const NumberGenerator &generate,
                         const QString &failureText, QString &stored,
                         const std::function<void(const QString &number)> &insert);

enum class RowOutcome { Done, Gone, Changed };

// Runs an UPDATE or DELETE of one row in its own transaction; a statement that
// touched no row (deleted meanwhile elsewhere) is Gone and commits nothing.
// Throws DbError on a refusal.
RowOutcome ChangeOneRow(TdmMain &dm, const QString &sql, const QVariantList &values);

// An edit of one row, begun from the row as it was read when the dialog was
// filled. Table and column names are the program's own, never typed ones.
struct RowEdit
{
    QString table;
    QString keyColumn;
    QVariant key;
    QStringList columns; // written, in the order of `values`
    QVariantList values;
    QSqlRecord asRead; // holds at least `columns`
    // More statements of the same change (a document's lines), run after
    // the row is written and before the commit; a throw undoes all.
    std::function<void()> alsoInTransaction = {};
};

// Writes the edit only if the row still reads as it did: inside one
// transaction the row is read again and held (PostgreSQL: FOR UPDATE; SQLite:
// the write lock of the transaction) and its edited columns compared with
// `asRead` as a screen shows them (NULL and an empty text alike, numbers to
// the digits shown). Gone when the row no longer exists, Changed when another
// workstation changed one of the columns meanwhile; neither writes anything.
// Columns the edit does not write may have changed. Throws DbError on a refusal.
RowOutcome ChangeRowIfUnchanged(TdmMain &dm, const RowEdit &edit);

// What the user is told when the row was changed by another workstation.
QString ChangedMeanwhileText();

// ChangeRowIfUnchanged with its messages: `goneText` when the row is gone,
// ChangedMeanwhileText() when it was changed, `failureText` on a refusal (or
// the truth about a lost connection); the log row after success, unless
// `logText` is empty.
bool ChangeRowIfUnchangedWithLog(TdmMain &dm, MessageSeam &messages, const RowEdit &edit, const QString &failureText,
                                 const QString &goneText, const QString &logText);

// A table written by one screen's dialog: the key ("idnum" unless said
// otherwise) numbered by a generator, the columns the dialog writes, and the
// documented texts. An empty log text writes no log row (screens that keep
// no operation log).
struct RecordTable
{
    QString table;
    QStringList editedColumns;
    NumberGenerator newNumber;
    QString insertFailed;
    QString insertLog;
    QString updateFailed;
    QString updateLog;
    QString keyColumn = QStringLiteral("idnum");
};

// A new row under a number taken in the same transaction, `values` in the
// order of editedColumns, and its log row; `number` then holds the key.
bool InsertRecord(TdmMain &dm, MessageSeam &messages, const RecordTable &record, const QVariantList &values,
                  QString &number);
// The row written back if nobody changed it since `asRead`; a refusal, or a
// row gone or changed meanwhile, is a failure without a log row.
bool UpdateRecord(TdmMain &dm, MessageSeam &messages, const RecordTable &record, const QString &number,
                  const QVariantList &values, const QSqlRecord &asRead);

struct Statement
{
    QString sql;
    QVariantList values;
    // An UPDATE or DELETE of a row that must still be there: touching none
    // (deleted elsewhere meanwhile) fails the whole list.
    bool mustChangeRow = false;
};

// Several statements and their log row in one transaction: all of them or none.
// A refusal, or a row gone that must be there, shows `failureText` (or the
// truth about a lost connection).
bool ExecStatementsWithLog(TdmMain &dm, MessageSeam &messages, const QList<Statement> &statements,
                           const QString &failureText, const QString &logText);

} // namespace orvo
