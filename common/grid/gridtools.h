#pragma once

#include "common/data/sortproxymodel.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QTableView;
class QWidget;

namespace orvo {

class MessageSeam;
class TDataSet;
class TdmMain;

// ---- Universal query -------------------------------------------------------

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

// The statement of a universal query: "select * from {table}" with the
// conditions joined by AND. Field names are checked against the data set's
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

// ---- Custom sort -----------------------------------------------------------

// Appends "{field} ASC" or "{field} DESC" to a sort text, separated by a comma,
// unless the field name already occurs anywhere in the text.
QString AddSortField(const QString &sortText, const QString &field, Qt::SortOrder order);

// Reads a sort text ("name ASC,qty DESC") into sort keys of the data set.
// Returns the message for a text it cannot use, empty on success.
QString ParseSortText(const TDataSet &dataSet, const QString &sortText, QList<SortKey> &keys);

// Runs the sort dialog starting with `initialSort`; on OK the text becomes the
// in-memory sort order (an empty text restores the loaded order).
bool CustomSort(TDataSet &dataSet, const QString &initialSort, MessageSeam &messages, QWidget *parent);

// ---- Display fields --------------------------------------------------------

struct DisplayField
{
    QString name;
    bool visible = true;
};

// Gives every listed field its visibility and the listed order, and shows the
// result in every grid bound to the data set.
void ApplyDisplayFields(TDataSet &dataSet, const QList<DisplayField> &fields);

// Runs the display-field dialog; on OK applies visibility and order.
bool DefineDisplayFields(TDataSet &dataSet, MessageSeam &messages, QWidget *parent);

// Applies the data set's labels, hidden fields and order to every grid showing it.
void RefreshBoundViews(TDataSet &dataSet);

// ---- Column widths ---------------------------------------------------------

// Length of a text in bytes of GBK: ASCII counts one, every other character two.
int GbkLength(const QString &text);

// The standard grid takes the longest text as its width; the enhanced grid
// one character more.
enum class GridKind { Standard, Enhanced };

// Sets every field's display width (in characters) from its longest value and
// label, and the grid's columns to match. `grid` may be null.
void AutoFitColumns(TDataSet &dataSet, QTableView *grid, GridKind kind = GridKind::Standard);

// Pixels of a column `characters` wide in `grid`'s font.
int ColumnPixels(const QTableView &grid, int characters);

// ---- Statements of the edit dialogs and list screens -----------------------

// Runs one statement in a transaction. On success commits, writes the
// operation-log row with `logText` and returns true; on failure rolls back,
// shows `failureText` in the information box and returns false. An UPDATE or
// DELETE that touched no row (deleted elsewhere) is a failure too.
bool ExecWithLog(TdmMain &dm, MessageSeam &messages, const QString &sql, const QVariantList &values,
                 const QString &failureText, const QString &logText);

// Closes the data set, replaces its statement and opens it again.
// Throws DbError when the new statement is refused; the data set stays closed.
void ReopenDataSet(TDataSet &dataSet, const QString &sql, const QVariantList &values = {});

} // namespace orvo
