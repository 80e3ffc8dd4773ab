#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace orvo {
class TdmMain;
}

namespace orvo::admin {

// One condition of the log viewer's filter, kept as values: names are bound,
// never written into the statement, so any quote or "&" in them is harmless.
struct LogCondition
{
    enum class Kind { Operator, TimeAndComputer };
    Kind kind = Kind::Operator;
    QString operatorName;
    QDateTime from;   // rows at or after
    QDateTime before; // rows strictly before
    QString computer; // empty: any computer
};

// The filter in force: an operator replaces everything, a time range narrows
// what is there; empty means all rows.
class LogFilter
{
public:
    void chooseOperator(const QString &name);
    // `to` is the last second wanted; the whole of that second is included.
    void narrowToTime(const QDateTime &from, const QDateTime &to, const QString &computer);
    void clear() { m_conditions.clear(); }
    bool active() const { return !m_conditions.isEmpty(); }
    const QList<LogCondition> &conditions() const { return m_conditions; }

    // The WHERE clause (empty when inactive) and its values.
    QString whereClause() const;
    QVariantList params() const;

private:
    QList<LogCondition> m_conditions;
};

// The viewer's statement: the four log columns and a row key that orders
// rows with equal operator and time (hidden in the grid).
QString LogRowsStatement(const TdmMain &dm, const LogFilter &filter);
inline const QString LogKeyField = QStringLiteral("logkey");

// The names of the popup and the pickers, in order.
QStringList LogOperators(TdmMain &dm);
QStringList LogComputers(TdmMain &dm);

// Clearing. Everything, or one operator's rows from the start of `fromDay` to
// the end of `toDay` on one computer (empty: any). Either way the server leaves
// one row in the log saying who cleared what. Throws DbError; the log is
// unchanged then.
void ClearWholeLog(TdmMain &dm);
void ClearLogOf(TdmMain &dm, const QString &operatorName, const QDate &fromDay, const QDate &toDay,
                const QString &computer);

} // namespace orvo::admin
