#pragma once

#include "common/grid/masterdetailmodel.h"
#include "common/records/saving.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// One activity (a row of cactive).
struct ActivityValues
{
    QString idnum; // the activity's number; set by InsertActivity
    QString cidnum; // its customer
    QString subject;
    QString actiontype;
    QDateTime begintime;
    QDateTime endtime;
    QString person;
    QString employee;
    QString addr;
    QString content;
    QString bz;
};

// The activities under each customer of the activity screen.
DetailRows ActivityRows();

// The activity as the activity dialog writes it (the modify path a value of
// its history is restored through).
RecordTable ActivityRecords();

// What the user reads when an activity cannot be written.
QString ActivitySaveFailedText();

// Stores a new activity under a number taken in the same transaction and
// writes the log row "新增客户活动信息"; `values.idnum` then holds the number.
bool InsertActivity(TdmMain &dm, MessageSeam &messages, ActivityValues &values);

// Writes the activity if nobody changed it since `asRead`; a refusal, a row
// gone or changed meanwhile is a failure without a log row.
bool UpdateActivity(TdmMain &dm, MessageSeam &messages, const ActivityValues &values, const QSqlRecord &asRead);

// Deletes the activity and logs the name of its own customer.
bool DeleteActivity(TdmMain &dm, MessageSeam &messages, const QSqlRecord &activity);

} // namespace orvo::crm
