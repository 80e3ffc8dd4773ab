#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;

namespace orvo {

class MessageSeam;
class TDataSet;

// "=", "<>", "<", "<=", ">", ">=", "LIKE", in the order the dialog offers them.
QStringList QueryOperators();

// Types a condition can be put on: text, integers, floating point, boolean,
// date, time and date-time. Byte arrays and the like are not offered.
bool IsQueryableType(QMetaType::Type type);

// One row of the condition list. `field` is a field name of the data set.
struct QueryCondition
{
    QString field;
    QString operation;
    QString value;
};

// What is wrong with `value` for a condition on a field of `type`, as the
// message to show; empty when the value can be used. Numbers must be numbers,
// dates dates and booleans one of the yes/no words, so that a typo is caught
// while the user is still at the editor instead of failing on the server.
QString ConditionValueProblem(QMetaType::Type type, const QString &operation, const QString &value);

// The statement of a universal query: the data set's own columns, in its
// order, "from {table}" with the conditions joined by AND. Field names are checked against the data set's
// own field list; every typed value travels as a bound parameter.
struct ComposedQuery
{
    QString sql;
    QVariantList values;
    QString error; // set when a condition cannot be used; sql is empty then
    bool ok() const { return error.isEmpty(); }
};
ComposedQuery ComposeUniversalQuery(const TDataSet &dataSet, const QString &table,
                                    const QList<QueryCondition> &conditions);

// Runs the universal-query dialog over the data set; on OK the data set is
// reopened with the composed statement. `table` is the table or view of the
// calling screen, a name from code. True when the data set was reloaded.
bool UniversalQuery(TDataSet &dataSet, const QString &table, MessageSeam &messages, QWidget *parent);

} // namespace orvo
