/*
 * Records each import as a batch row plus one row per value written, and later undoes a batch from
 * those rows. ImportBatchWriter is built inside the import's transaction; added and changed append
 * rows numbered by a per-batch sequence, and finish stores the counts. ImportValueText turns
 * values into the text form kept in the rows, and SameImportValue compares a current column
 * against that text. UndoImportBatch reads the rows in sequence order, restores changed fields
 * that still hold the imported value, deletes added rows that are unchanged and unreferenced,
 * marks the batch undone and writes a log row, all in one transaction.
 */
#include "shared/import/importbatch.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/data/transaction.h"
#include "common/records/oplog.h"
#include "common/records/saving.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace orvo {

QVariant ImportValueText(const QVariant &value)
{
    // Null becomes a null string, so the kept row stores NULL rather than empty text.
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Numbers are kept to 15 significant digits: the int 42 gives "42" and 1234.5 gives
        // "1234.5".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldDateTime(value).toString(Qt::ISODate);
    default: {
        // Other types are tried as date-times first, so text that FieldDateTime reads as one is
        // kept in the same ISO form as a real date.
        const QDateTime when = FieldDateTime(value);
        if (when.isValid())
            return when.toString(Qt::ISODate);
        return value.toString();
    }
    }
}

bool SameImportValue(const QVariant &stored, const QVariant &kept)
{
    const QVariant now = ImportValueText(stored);
    const bool nowEmpty = now.isNull() || now.toString().isEmpty();
    const bool keptEmpty = kept.isNull() || kept.toString().isEmpty();
    // Null and empty count as equal; if only one side is empty, the two values differ.
    if (nowEmpty || keptEmpty)
        return nowEmpty == keptEmpty;
    bool a = false;
    bool b = false;
    const double x = now.toString().toDouble(&a);
    const double y = kept.toString().toDouble(&b);
    if (a && b)
        return std::abs(x - y) <= 1e-6 * std::max(1.0, std::abs(y));
    // Values that are not both numbers must match exactly as text.
    return now.toString() == kept.toString();
}

ImportBatchWriter::ImportBatchWriter(TdmMain &dm, const QString &kind, const QString &fileName)
    : m_dm(dm)
{
    // The next number is the highest so far plus one; with no batches MAX gives NULL, read as 0,
    // so the first batch is 1.
    m_number = dm.selectValue(QStringLiteral("SELECT MAX(batchno) FROM orvo_import_batch")).toInt() + 1;
    // Only on SQLite does the client supply the operator's login; elsewhere czy is bound as NULL.
    const QVariant who = dm.engine() == Engine::SQLite ? QVariant(dm.session.LoginOperator) : QVariant(QMetaType::fromType<QString>());
    // Only the last 260 characters of the file name are stored.
    dm.exec(QStringLiteral("INSERT INTO orvo_import_batch (batchno, kind, filename, czy, czsj) VALUES (?, ?, ?, ?, ?)"),
            {m_number, kind, fileName.right(260), who, BindDateTime(dm, QDateTime::currentDateTime())});
}

void ImportBatchWriter::write(const QString &table, const QString &key, QChar op, const QString &field,
                              const QVariant &before, const QVariant &after)
{
    // seq counts up from 1 per writer and sets the order in which UndoImportBatch reads the rows
    // back; an empty field name is stored as NULL.
    m_dm.exec(QStringLiteral("INSERT INTO orvo_import_rows (batchno, seq, tablename, recordkey, op, field, oldvalue, newvalue) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {m_number, ++m_seq, table, key, QString(op), field.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(field),
               ImportValueText(before), ImportValueText(after)});
}

void ImportBatchWriter::added(const QString &table, const QString &key, const QHash<QString, QVariant> &values)
{
    write(table, key, u'I', {}, {}, {});
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        write(table, key, u'V', value.key(), {}, value.value());
}

void ImportBatchWriter::changed(const QString &table, const QString &key, const QString &field, const QVariant &before,
                                const QVariant &after)
{
    write(table, key, u'U', field, before, after);
}

void ImportBatchWriter::finish(int addedRows, int updatedRows)
{
    m_dm.exec(QStringLiteral("UPDATE orvo_import_batch SET added = ?, updated = ? WHERE batchno = ?"),
              {addedRows, updatedRows, m_number});
}

QList<ImportBatchInfo> ReadImportBatches(TdmMain &dm, const QString &kind)
{
    QSqlQuery query = dm.exec(QStringLiteral("SELECT batchno, kind, filename, czy, czsj, added, updated, undone "
                                             "FROM orvo_import_batch WHERE kind = ? ORDER BY batchno DESC"),
                              {kind});
    QList<ImportBatchInfo> batches;
    // A nonzero undone column marks a batch that was undone.
    while (query.next())
        batches.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toString(), FieldDateTime(query.value(4)), query.value(5).toInt(),
                        query.value(6).toInt(), query.value(7).toInt() != 0});
    return batches;
}

namespace {

struct KeptRow
{
    QString table;
    QString key;
    QHash<QString, QVariant> values; // for rows added: field → value written
};


} // namespace

UndoOutcome UndoImportBatch(TdmMain &dm, int batch, const QHash<QString, ImportTable> &tables, const QString &logText)
{
    Transaction transaction(dm);
    const QVariant undone = dm.selectValue(QStringLiteral("SELECT undone FROM orvo_import_batch WHERE batchno = ?"), {batch});
    // An unknown batch reads as an invalid or null value and is refused before anything is
    // changed.
    if (!undone.isValid() || undone.isNull())
        throw DbError(QStringLiteral("没有第%1次导入的记录。").arg(batch));
    if (undone.toInt() != 0)
        throw DbError(QStringLiteral("第%1次导入已经撤销过了。").arg(batch));

    QList<KeptRow> added;
    struct Change { QString table, key, field; QVariant before, after; };
    QList<Change> changes;
    {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT tablename, recordkey, op, field, oldvalue, newvalue FROM orvo_import_rows "
                                                 "WHERE batchno = ? ORDER BY seq"),
                                  {batch});
        while (query.next()) {
            // The batch rows are the operators' writing: a table or column
            // goes into a statement only when it is one the import writes.
            const QString table = query.value(0).toString().toLower();
            const QString field = query.value(3).toString().toLower();
            const QString op = query.value(2).toString();
            if (!tables.contains(table) || (op != QLatin1String("I") && !tables.value(table).columns.contains(field)))
                throw DbError(QStringLiteral("第%1次导入的记录有误（%2.%3），无法撤销。").arg(batch).arg(table, field));
            if (op == QLatin1String("I"))
                added.append({table, query.value(1).toString(), {}});
            else if (op == QLatin1String("V") && !added.isEmpty())
                added.last().values.insert(field, query.value(5));
            else if (op == QLatin1String("U"))
                changes.append({table, query.value(1).toString(), field, query.value(4), query.value(5)});
        }
    }
    UndoOutcome outcome;
    // Fields first (a changed field of an added row is not possible), then
    // the added rows from the last one back.
    for (const Change &change : std::as_const(changes)) {
        // The key column comes from `tables`, so every identifier placed into these statements
        // comes from the caller's map.
        const ImportTable &table = tables[change.table];
        QSqlQuery row = dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(change.field, change.table, table.key),
                                {change.key});
        if (!row.next()) {
            outcome.kept.append(QStringLiteral("%1 %2：已被删除").arg(table.name, change.key));
            continue;
        }
        // A field altered since the import keeps its current value and is named in kept; the undo
        // goes on.
        if (!SameImportValue(row.value(0), change.after)) {
            outcome.kept.append(QStringLiteral("%1 %2：“%3”导入后又被修改过，保留现值")
                                    .arg(table.name, change.key, change.field));
            continue;
        }
        QVariant before = change.before;
        // Kept dates are ISO text, so a value FieldDateTime can read is bound again as the
        // engine's date-time before the update.
        const QDateTime when = FieldDateTime(before);
        if (when.isValid())
            before = BindDateTime(dm, when);
        dm.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(change.table, change.field, table.key),
                {before, change.key});
        ++outcome.restored;
    }
    // Reverse order removes a row added later before any row added earlier.
    for (auto row = added.crbegin(); row != added.crend(); ++row) {
        const ImportTable &table = tables[row->table];
        QSqlQuery now = dm.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(row->table, table.key), {row->key});
        if (!now.next()) {
            outcome.kept.append(QStringLiteral("%1 %2：已被删除").arg(table.name, row->key));
            continue;
        }
        bool same = true;
        // Each kept value must still match, read by column name; the loop stops at the first
        // difference.
        for (auto value = row->values.cbegin(); value != row->values.cend() && same; ++value)
            same = SameImportValue(now.value(value.key()), value.value());
        if (!same) {
            outcome.kept.append(QStringLiteral("%1 %2：导入后又被修改过，保留").arg(table.name, row->key));
            continue;
        }
        bool referred = false;
        for (const QString &referrer : table.referrers)
            referred = referred || dm.selectValue(referrer, {row->key}).toInt() > 0;
        if (referred) {
            outcome.kept.append(QStringLiteral("%1 %2：导入后已有其它记录用到它，保留").arg(table.name, row->key));
            continue;
        }
        QSqlQuery removed = dm.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(row->table, table.key), {row->key});
        // A delete that affects no row is not counted.
        outcome.removed += removed.numRowsAffected() > 0 ? 1 : 0;
    }
    // Marking the batch undone in the same transaction makes a second undo of it fail at the check
    // above.
    dm.exec(QStringLiteral("UPDATE orvo_import_batch SET undone = 1 WHERE batchno = ?"), {batch});
    // With 3 rows removed and 5 fields restored, %1 becomes 3 and %2 becomes 5.
    InsertLogRow(dm, logText.arg(outcome.removed).arg(outcome.restored));
    // Commit is reached only after every step succeeded; a DbError thrown above leaves before it.
    transaction.commit();
    return outcome;
}

} // namespace orvo
