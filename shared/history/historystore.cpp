/*
 * Reads the orvo_history change log, groups its rows into saves, captions them for display, builds
 * the browser's filtered query, restores a single old value and purges old rows. ReadRecordHistory
 * returns rows newest first, and GroupByUnit relies on that order to join neighbouring rows of one
 * save before reversing each save. RestoreValue first asks RestoreRefusal, then reads the column's
 * current value and writes the old value back through ChangeRowIfUnchangedWithLog, passing the row
 * as read. Values are bound through ? placeholders; table and column names are spliced in only
 * from the request.
 */
#include "shared/history/historystore.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/frame/permissions.h"
#include "common/kit/recordhistory.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"
#include "common/util/helpers.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace orvo::history {

namespace {

// entryOf reads the result by position, so its indices 0 to 9 follow this order.
const QString EntryColumns = QStringLiteral("id, unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue");

// placeholders(3) gives "?, ?, ?"; a count of 0 gives an empty string, which is why callers treat
// empty lists before using it.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

HistoryEntry entryOf(const QSqlQuery &query)
{
    HistoryEntry entry;
    entry.id = query.value(0).toLongLong();
    entry.unit = query.value(1);
    entry.time = FieldDateTime(query.value(2));
    entry.login = query.value(3).toString();
    entry.table = query.value(4).toString();
    entry.key = query.value(5).toString();
    entry.op = query.value(6).toString();
    entry.field = query.value(7).toString();
    entry.oldValue = query.value(8);
    entry.newValue = query.value(9);
    return entry;
}

// A row joins a save only with the same login; when both rows carry a unit number they must match,
// and when either lacks one both must lack it and share the same time, so a row with unit 7 never
// joins a row without a unit.
bool sameUnit(const HistoryUnit &unit, const HistoryEntry &entry)
{
    const HistoryEntry &first = unit.entries.first();
    if (first.login != entry.login)
        return false;
    if (first.unit.isNull() || entry.unit.isNull())
        return first.unit.isNull() && entry.unit.isNull() && first.time == entry.time;
    return first.unit.toLongLong() == entry.unit.toLongLong();
}

} // namespace

QList<HistoryEntry> ReadRecordHistory(TdmMain &dm, const QStringList &tables, const QString &key)
{
    QList<HistoryEntry> entries;
    // With no tables no query is run, since "IN ()" would not be valid SQL.
    if (tables.isEmpty())
        return entries;
    QVariantList values;
    for (const QString &table : tables)
        values << table;
    // The key is bound after the table names, matching the placeholders' order in the statement.
    values << key;
    QSqlQuery query = dm.exec(QStringLiteral("SELECT %1 FROM orvo_history WHERE tablename IN (%2) AND recordkey = ? "
                                             "ORDER BY id DESC")
                                  .arg(EntryColumns, placeholders(tables.size())),
                              values);
    while (query.next())
        entries << entryOf(query);
    return entries;
}

QList<HistoryUnit> GroupByUnit(const QList<HistoryEntry> &entries)
{
    QList<HistoryUnit> units;
    for (const HistoryEntry &entry : entries) {
        // Only neighbouring rows can share a save. Rows 9 and 8 of unit 5 followed by row 7 of
        // unit 4 give two saves, [9, 8] and [7], and after the reversal below [8, 9] and [7].
        if (units.isEmpty() || !sameUnit(units.last(), entry))
            units << HistoryUnit{entry.time, entry.login, {}};
        units.last().entries << entry;
    }
    // Within a save the fields read in the order they were written: the
    // table's column order.
    for (HistoryUnit &unit : units)
        std::reverse(unit.entries.begin(), unit.entries.end());
    return units;
}

QStringList ReadableTables(TdmMain &dm, const Permissions &permissions)
{
    QStringList tables;
    QSqlQuery query = dm.exec(QStringLiteral("SELECT table_name, qxbh FROM orvo_history_tables ORDER BY table_name"));
    while (query.next()) {
        // A table is offered only when the permission code stored beside it is held.
        if (permissions.holds(query.value(1).toString()))
            tables << query.value(0).toString();
    }
    return tables;
}

QString TableCaption(const QString &table)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("custerminfo"), QStringLiteral("客户信息")},
        {QStringLiteral("linker"), QStringLiteral("联系人")},
        {QStringLiteral("countinfo"), QStringLiteral("客户财务信息")},
        {QStringLiteral("cactive"), QStringLiteral("客户活动")},
        {QStringLiteral("fareinfo"), QStringLiteral("费用")},
        {QStringLiteral("serviceinfo"), QStringLiteral("服务")},
        {QStringLiteral("prodtype"), QStringLiteral("产品目录")},
        {QStringLiteral("productinfo"), QStringLiteral("产品")},
        {QStringLiteral("saleinfo"), QStringLiteral("销售单据")},
        {QStringLiteral("saleinfodetail"), QStringLiteral("销售明细")},
        {QStringLiteral("contractinfo"), QStringLiteral("合同")},
        {QStringLiteral("bmjl"), QStringLiteral("部门")},
        {QStringLiteral("xtsydw"), QStringLiteral("使用单位")},
        {QStringLiteral("rsxx"), QStringLiteral("员工")},
        {QStringLiteral("czyjl"), QStringLiteral("操作员")},
        {QStringLiteral("czyqx"), QStringLiteral("操作员权限")},
    };
    // A table without a caption is shown by its own name.
    return captions.value(table, table);
}

QString OperationCaption(const QString &op)
{
    if (op == QLatin1String("I"))
        return QStringLiteral("新增");
    if (op == QLatin1String("D"))
        return QStringLiteral("删除");
    return QStringLiteral("修改");
}

QString LoginCaption(const QString &login)
{
    // An empty login shows a fixed caption instead of a blank cell.
    return login.isEmpty() ? QStringLiteral("（其它程序）") : login;
}

QString ValueText(const QVariant &value, FieldFormat format)
{
    // Null gets its own marker so it can be told from an empty string, which goes on to
    // FieldDisplayText.
    if (value.isNull())
        return QStringLiteral("（空）");
    return FieldDisplayText(value, format);
}

QString RestoreRefusal(const Permissions &permissions, const RecordHistoryRequest &request, const HistoryEntry &entry)
{
    // The checks run from the screen to the entry: the screen must support restoring, the user
    // must hold its modify code, and the entry must be an update of the request's first table, for
    // the same key and one of the restorable columns. An empty result means restoring is allowed.
    if (request.modifyCode.isEmpty() || request.tables.isEmpty())
        return QStringLiteral("这里不能恢复修改历史中的值！");
    if (!permissions.holds(request.modifyCode))
        return QStringLiteral("没有修改的权限，不能恢复此值！");
    if (entry.op != QLatin1String("U") || entry.table != request.tables.first() || entry.key != request.key
        || !request.restorableColumns.contains(entry.field))
        return QStringLiteral("这个值不能在这里恢复！");
    return {};
}

bool RestoreValue(TdmMain &dm, MessageSeam &messages, const Permissions &permissions,
                  const RecordHistoryRequest &request, const HistoryEntry &entry)
{
    const QString refusal = RestoreRefusal(permissions, request, entry);
    if (!refusal.isEmpty()) {
        messages.ShowError(refusal);
        return false;
    }
    // The column is one of the screen's own (checked above), never a typed name.
    QSqlRecord asRead;
    try {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(entry.field, request.tables.first(), request.keyColumn),
                                  {request.key});
        // A record that no longer exists is reported with the request's own text instead of a
        // database error.
        if (!query.next()) {
            messages.ShowError(request.goneText);
            return false;
        }
        asRead = query.record();
    } catch (const DbError &error) {
        ReportRefusal(messages, error, request.failureText);
        return false;
    }
    // Only entry.field is written, back to entry.oldValue, with the row just read passed along as
    // the row as read.
    const RowEdit edit{request.tables.first(), request.keyColumn, request.key, {entry.field}, {entry.oldValue}, asRead};
    return ChangeRowIfUnchangedWithLog(dm, messages, edit, request.failureText, request.goneText, request.logText);
}

QString HistoryListStatement(const TdmMain &dm, const HistoryFilter &filter, const QStringList &readable, QVariantList &values)
{
    // values is rebuilt in step with the conditions, so each ? meets its value in the same order.
    values.clear();
    QStringList conditions;
    if (readable.isEmpty()) {
        // With no readable tables the statement stays valid but matches nothing.
        conditions << QStringLiteral("1 = 0");
    } else {
        conditions << QStringLiteral("tablename IN (%1)").arg(placeholders(readable.size()));
        for (const QString &table : readable)
            values << table;
    }
    if (!filter.login.isEmpty()) {
        conditions << QStringLiteral("czy = ?");
        values << filter.login;
    }
    if (!filter.table.isEmpty()) {
        conditions << QStringLiteral("tablename = ?");
        values << filter.table;
    }
    if (filter.from.isValid()) {
        conditions << QStringLiteral("czsj >= ?");
        values << BindDateTime(dm, QDateTime(filter.from, QTime(0, 0)));
    }
    if (filter.to.isValid()) {
        conditions << QStringLiteral("czsj < ?");
        // The end date is inclusive: a filter ending on day D becomes czsj before midnight at the
        // start of day D+1, which takes in the whole of day D.
        values << BindDateTime(dm, QDateTime(filter.to.addDays(1), QTime(0, 0)));
    }
    return QStringLiteral("SELECT id, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue "
                          "FROM orvo_history WHERE %1")
        .arg(conditions.join(QStringLiteral(" AND ")));
}

bool PurgeHistory(TdmMain &dm, MessageSeam &messages, const QDate &before, qint64 &removed)
{
    // Both paths get the same three values: the cutoff at midnight starting the given day, the
    // login operator and this computer's name.
    const QVariantList values{BindDateTime(dm, QDateTime(before, QTime(0, 0))), dm.session.LoginOperator, LocalComputerName()};
    try {
        if (dm.engine() == Engine::PostgreSQL) {
            // On PostgreSQL the function does the purge and returns the number of rows removed.
            removed = dm.selectValue(QStringLiteral("SELECT orvo_purge_history(?, ?, ?)"), values).toLongLong();
            return true;
        }
        Transaction transaction(dm);
        // Elsewhere the rows are counted before the procedure runs, within the same transaction,
        // and commit happens only after the procedure returns.
        removed = dm.selectValue(QStringLiteral("SELECT count(*) FROM orvo_history WHERE czsj < ?"), {values.first()})
                      .toLongLong();
        dm.callProcedure(QStringLiteral("orvo_purge_history"), values);
        transaction.commit();
        return true;
    } catch (const DbError &error) {
        // If the procedure fails after the count, removed already holds that count, so callers
        // must go by the returned false.
        ReportRefusal(messages, error, QStringLiteral("清除修改历史失败！"));
        return false;
    }
}

} // namespace orvo::history
