#pragma once

#include "common/widgets/imagefield.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

namespace orvo {
class MessageSeam;
class TDataSet;
class TdmMain;
struct RecordTable;
} // namespace orvo

namespace orvo::admin {

// Where an employee's photo is kept.
const ImageColumn &EmployeePhoto();

// The employee list: rsxx_view without the photo, which the grid never
// shows; keyed by ygbh so that a long list is read in windows.
QString EmployeesStatement();
// The list narrowed to one category, or to a department and those below it.
QString EmployeesOfCategoryStatement();
QString EmployeesOfDeptStatement();
QVariantList DeptBelowParams(const QString &deptCode);
void SetUpEmployeeList(TDataSet &list);

// What the employee dialogs write; texts as typed, a null date as NULL.
struct EmployeeValues
{
    QString ygbh;
    QString xm;
    QString xb;
    QDate csrq;
    QString jg;
    QString bmbh;
    QString rylbbh;
    QString zwbh;
    QString mz;
    QString zzmm;
    QString xl;
    QString zc;
    QString byyx;
    QDate bysj;
    QDate cjgzsj;
    QString bz;
};

// The stored row as the edit dialog starts from it; empty when it is gone.
// Throws DbError.
QSqlRecord ReadEmployee(TdmMain &dm, const QString &ygbh);
EmployeeValues EmployeeFromRecord(const QSqlRecord &row);

// A new employee under a number taken in the same transaction (retried when
// another workstation took it); `values.ygbh` then holds it. Failures are
// shown; employees write no operation-log rows.
bool InsertEmployee(TdmMain &dm, MessageSeam &messages, EmployeeValues &values);
// Writes the row back unless it was changed or deleted meanwhile; the photo
// is left alone.
bool UpdateEmployee(TdmMain &dm, MessageSeam &messages, const EmployeeValues &values, const QSqlRecord &asRead);
// Refused by the database while an operator is bound to the employee.
bool DeleteEmployee(TdmMain &dm, MessageSeam &messages, const QString &ygbh);
// A copy of the stored employee under a new number; a copied employee
// deleted meanwhile is a failure. `stored` holds the new number.
bool CopyEmployee(TdmMain &dm, MessageSeam &messages, const QString &copied, QString &stored);

// The table the employee dialog writes, for restoring a value of its history.
const RecordTable &EmployeeRecords();

} // namespace orvo::admin
