#pragma once

#include "common/data/money.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace orvo {
class MessageSeam;
class TDataSet;
class TdmMain;
struct RecordTable;
} // namespace orvo

namespace orvo::crm {

// One fee (a row of fareinfo). Customer, contact person and employee are
// kept by name, the activity by its number.
struct FeeValues
{
    QString idnum; // set by InsertFee
    QString subject;
    QDate fdate;
    QString custermer;
    QString linker;
    QString empolyee;
    QVariant active; // an activity number, or null
    QString faretype;
    Money fare;
    QString content;
    QString bz;
};

// The fee list's headings, the hidden activity number and the money column.
void SetUpFeeList(TDataSet &list);
// The newest 1000 fees, the list the screen opens with.
QString NewestFeesStatement();

// Stores a new fee under today's next number, taken in the same
// transaction, and logs "写入费用信息"; `values.idnum` then holds the number.
bool InsertFee(TdmMain &dm, MessageSeam &messages, FeeValues &values);

// Writes the fee if nobody changed it since `asRead` (a row of
// fareinfo_view); a refusal, or a row gone or changed meanwhile, is a
// failure without a log row.
bool UpdateFee(TdmMain &dm, MessageSeam &messages, const FeeValues &values, const QSqlRecord &asRead);

// Deletes the fee and logs "删除了费用信息:{subject}".
bool DeleteFee(TdmMain &dm, MessageSeam &messages, const QSqlRecord &fee);

// The table the fee dialog writes, for restoring a value of its history.
const RecordTable &FeeRecords();

} // namespace orvo::crm
