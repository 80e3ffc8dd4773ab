#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvo {

class TdmMain;

// The record of one import, written inside the import's own transaction:
// the batch (its number, kind, file; the server stamps who and when) and
// every value it wrote — a row added with the values it got, a field changed
// with its value before and after — so that the import can be undone.
class ImportBatchWriter
{
public:
    // Takes the next batch number and inserts the batch row. Throws DbError.
    ImportBatchWriter(TdmMain &dm, const QString &kind, const QString &fileName);

    int number() const { return m_number; }
    void added(const QString &table, const QString &key, const QHash<QString, QVariant> &values);
    void changed(const QString &table, const QString &key, const QString &field, const QVariant &before,
                 const QVariant &after);
    // The counts the batch shows in the list of imports.
    void finish(int addedRows, int updatedRows);

private:
    void write(const QString &table, const QString &key, QChar op, const QString &field, const QVariant &before,
               const QVariant &after);

    TdmMain &m_dm;
    int m_number = 0;
    int m_seq = 0;
};

struct ImportBatchInfo
{
    int number = 0;
    QString kind;
    QString fileName;
    QString czy;
    QDateTime when;
    int added = 0;
    int updated = 0;
    bool undone = false;
};

// The batches of one kind, newest first. Throws DbError.
QList<ImportBatchInfo> ReadImportBatches(TdmMain &dm, const QString &kind);

struct UndoOutcome
{
    int removed = 0;   // rows added by the import, deleted again
    int restored = 0;  // fields changed by it, set back
    QStringList kept;  // what stayed, and why ("客户 0000000012：导入后又被修改过")
};

// Undoes a batch in one transaction: every row it added is deleted (the last
// added first, so contact persons go before their customer) and every field
// it changed gets its old value back — but only a row or field that still
// reads as the import left it, and a row nothing else refers to now; what
// stays is named. Writes the log row `logText` with the counts. The rows are
// written with the operator's own rights, so the server refuses what he may
// not delete or change. Throws DbError (nothing undone), and a batch that is
// already undone or unknown is refused the same way.
struct ImportTable
{
    QString key;           // the key column
    QString name;          // how the user calls a row of it ("客户")
    QStringList columns;   // the columns an import writes; no other is touched
    QStringList referrers; // statements counting rows that refer to one (its key as the one value)
};
// `logText` gets the rows removed as %1 and the fields restored as %2.
UndoOutcome UndoImportBatch(TdmMain &dm, int batch, const QHash<QString, ImportTable> &tables, const QString &logText);

// A value as the batch keeps it: null stays null, dates as ISO text,
// numbers to fifteen digits, anything else as its text.
QVariant ImportValueText(const QVariant &value);
// Whether a stored value still reads as the kept text (numbers compared to
// the precision a single-precision column keeps).
bool SameImportValue(const QVariant &stored, const QVariant &kept);

} // namespace orvo
