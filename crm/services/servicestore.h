#pragma once

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

namespace orvo {
class MessageSeam;
class TDataSet;
class TdmMain;
struct RecordTable;
} // namespace orvo

namespace orvo::crm {

// One service record (a row of serviceinfo). Customer, contact person,
// employee and product are kept by name.
struct ServiceValues
{
    QString idnum; // set by InsertService
    QString subject;
    QDateTime fdate;
    QString custermer;
    QString linker;
    QString empolyee;
    QString stype;
    QString product;
    QString content;
    QString endcontent;
    bool endflag = false;
    QDateTime enddate; // null: not closed, or no end date given
    QString bz;
};

// The service list's headings; every record, keyed by its number.
void SetUpServiceList(TDataSet &list);
QString AllServicesStatement();

// Stores a new record under today's next number, taken in the same
// transaction, and logs "新增服务信息"; `values.idnum` then holds the number.
bool InsertService(TdmMain &dm, MessageSeam &messages, ServiceValues &values);

// Writes the record if nobody changed it since `asRead`; a refusal, or a
// row gone or changed meanwhile, is a failure without a log row.
bool UpdateService(TdmMain &dm, MessageSeam &messages, const ServiceValues &values, const QSqlRecord &asRead);

// Deletes the record and logs "删除了服务信息:{subject}".
bool DeleteService(TdmMain &dm, MessageSeam &messages, const QSqlRecord &service);

// The table the service dialog writes, for restoring a value of its history.
const RecordTable &ServiceRecords();

} // namespace orvo::crm
