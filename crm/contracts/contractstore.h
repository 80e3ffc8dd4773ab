#pragma once

#include "common/data/money.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {
class MessageSeam;
class TDataSet;
class TdmMain;
struct RecordTable;
} // namespace orvo

namespace orvo::crm {

// One contract (a row of contractinfo). Customer and contact person are
// kept by name.
struct ContractValues
{
    QString idnum; // set by InsertContract
    QString subject;
    QString jf;
    QString yf;
    QString custerm;
    QString linker;
    QDate signdate;
    QString content;
    QDate dealdate; // null: no execution date
    Money allm;
    QString employee;
    Money leavem;
    QString bz;
};

// The contract list's headings and money columns.
void SetUpContractList(TDataSet &list);
// The newest 100 contracts, the list the screen opens with.
QString NewestContractsStatement();

// Stores a new contract under a number taken in the same transaction and
// logs "新增合同信息"; `values.idnum` then holds the number.
bool InsertContract(TdmMain &dm, MessageSeam &messages, ContractValues &values);

// Writes the contract if nobody changed it since `asRead`; a refusal, or a
// row gone or changed meanwhile, is a failure without a log row.
bool UpdateContract(TdmMain &dm, MessageSeam &messages, const ContractValues &values, const QSqlRecord &asRead);

// Deletes the contract and logs "删除了合同信息:{subject}"; a row gone
// meanwhile is a failure.
bool DeleteContract(TdmMain &dm, MessageSeam &messages, const QSqlRecord &contract);

// The table the contract dialog writes, for restoring a value of its history.
const RecordTable &ContractRecords();

} // namespace orvo::crm
