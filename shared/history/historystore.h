#pragma once

#include "common/data/fieldformat.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvo {
class MessageSeam;
class Permissions;
class TdmMain;
struct RecordHistoryRequest;
} // namespace orvo

namespace orvo::history {

// One changed field, as the database's triggers wrote it.
struct HistoryEntry
{
    qint64 id = 0;
    QVariant unit; // the unit of work; null for another program on SQLite
    QDateTime time;
    QString login; // empty: another program on SQLite, which has no logins
    QString table;
    QString key;
    QString op; // "I", "U", "D"
    QString field;
    QVariant oldValue;
    QVariant newValue;
};

// The entries one save (one transaction) wrote.
struct HistoryUnit
{
    QDateTime time;
    QString login;
    QList<HistoryEntry> entries;
};

// The changes of one record in `tables`, newest first: as many as the
// connected login may read. Throws DbError.
QList<HistoryEntry> ReadRecordHistory(TdmMain &dm, const QStringList &tables, const QString &key);
// Consecutive entries of one unit of work (or, without a unit, of one login
// at one moment) together.
QList<HistoryUnit> GroupByUnit(const QList<HistoryEntry> &entries);

// The kept tables whose history `permissions` may read: those of the screens
// they open. PostgreSQL enforces the same; this keeps SQLite alike.
QStringList ReadableTables(TdmMain &dm, const Permissions &permissions);

// What users call a kept table and an operation.
QString TableCaption(const QString &table);
QString OperationCaption(const QString &op);
QString LoginCaption(const QString &login);
// A recorded value as the list shows it.
QString ValueText(const QVariant &value, FieldFormat format = FieldFormat::Plain);

// Why `entry` cannot be put back by `request`, or empty when it can.
QString RestoreRefusal(const Permissions &permissions, const RecordHistoryRequest &request, const HistoryEntry &entry);
// Puts the old value of `entry` back through the screen's modify path: the
// row read now, only that column written if nobody changed it meanwhile, the
// screen's log row. A refusal is shown; false then.
bool RestoreValue(TdmMain &dm, MessageSeam &messages, const Permissions &permissions,
                  const RecordHistoryRequest &request, const HistoryEntry &entry);

// The whole history's filter in the maintenance client; empty parts do not filter.
struct HistoryFilter
{
    QString login;
    QString table;
    QDate from;
    QDate to; // included whole
};
// The statement of the whole-history list (no ORDER BY: the list pages by id)
// and its values, limited to `readable` tables.
QString HistoryListStatement(const TdmMain &dm, const HistoryFilter &filter, const QStringList &readable, QVariantList &values);

// Removes the entries written before `before` through the checked routine,
// which leaves a log row; `removed` is how many. A refusal is shown.
bool PurgeHistory(TdmMain &dm, MessageSeam &messages, const QDate &before, qint64 &removed);

} // namespace orvo::history
