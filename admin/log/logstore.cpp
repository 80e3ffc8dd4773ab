#include "admin/log/logstore.h"

#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/util/helpers.h"

#include <QSqlQuery>

namespace orvo::admin {

void LogFilter::chooseOperator(const QString &name)
{
    LogCondition condition;
    condition.kind = LogCondition::Kind::Operator;
    condition.operatorName = name;
    m_conditions = {condition};
}

void LogFilter::narrowToTime(const QDateTime &from, const QDateTime &to, const QString &computer)
{
    LogCondition condition;
    condition.kind = LogCondition::Kind::TimeAndComputer;
    condition.from = from;
    // Rows stamped within the last second (23:59:59.5) belong to the range too.
    condition.before = to.addSecs(1);
    condition.computer = computer;
    m_conditions << condition;
}

QString LogFilter::whereClause() const
{
    QStringList terms;
    for (const LogCondition &condition : m_conditions) {
        if (condition.kind == LogCondition::Kind::Operator) {
            terms << QStringLiteral("(czy = ?)");
        } else {
            QString term = QStringLiteral("(czsj >= ? AND czsj < ?)");
            if (!condition.computer.isEmpty())
                term += QStringLiteral(" AND (jsjm = ?)");
            terms << term;
        }
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

QVariantList LogFilter::params() const
{
    QVariantList values;
    for (const LogCondition &condition : m_conditions) {
        if (condition.kind == LogCondition::Kind::Operator) {
            values << condition.operatorName;
        } else {
            values << condition.from << condition.before;
            if (!condition.computer.isEmpty())
                values << condition.computer;
        }
    }
    return values;
}

QString LogRowsStatement(const TdmMain &dm, const LogFilter &filter)
{
    // The log has no key of its own; each engine's row address serves, as
    // the log is never updated in place.
    return QStringLiteral("SELECT czy, jsjm, czsj, cznr, %1 AS %2 FROM czrz").arg(dm.rowAddress(), LogKeyField)
           + filter.whereClause();
}

namespace {

QStringList column(TdmMain &dm, const QString &sql)
{
    QStringList names;
    QSqlQuery query = dm.exec(sql);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

void clearLog(TdmMain &dm, const QVariantList &conditions)
{
    Transaction transaction(dm);
    dm.callProcedure(QStringLiteral("orvo_clear_log"),
                     conditions + QVariantList{dm.session.LoginOperator, LocalComputerName()});
    transaction.commit();
}

// The distinct values of an indexed column of the log, in order: one index
// probe per value (each the smallest after the one before), so that a long
// log with a few operators and computers is not read whole.
QString distinctValues(const QString &column)
{
    return QStringLiteral("WITH RECURSIVE seen (name) AS ("
                          "SELECT MIN(%1) FROM czrz "
                          "UNION ALL "
                          "SELECT (SELECT MIN(%1) FROM czrz WHERE %1 > seen.name) FROM seen WHERE seen.name IS NOT NULL) "
                          "SELECT name FROM seen WHERE name IS NOT NULL")
        .arg(column);
}

} // namespace

QStringList LogOperators(TdmMain &dm)
{
    return column(dm, distinctValues(QStringLiteral("czy")));
}

QStringList LogComputers(TdmMain &dm)
{
    return column(dm, distinctValues(QStringLiteral("jsjm")));
}

void ClearWholeLog(TdmMain &dm)
{
    const QVariant none(QMetaType(QMetaType::QString));
    clearLog(dm, {none, QVariant(QMetaType(QMetaType::QDateTime)), QVariant(QMetaType(QMetaType::QDateTime)), none});
}

void ClearLogOf(TdmMain &dm, const QString &operatorName, const QDate &fromDay, const QDate &toDay,
                const QString &computer)
{
    const QString anyComputer;
    clearLog(dm, {operatorName, fromDay.startOfDay(), toDay.addDays(1).startOfDay(),
                  computer.trimmed().isEmpty() ? anyComputer : computer});
}

} // namespace orvo::admin
