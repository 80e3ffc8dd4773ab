#pragma once

#include "common/data/codetree.h"
#include "common/data/organisation.h"

#include <QString>

namespace orvo {
struct RecordTable;
}

namespace orvo {
class TdmMain;
}

namespace orvo::admin {

// Departments: two digits a level, five levels, read level by level.
const CodeScheme &DeptScheme();
const CodeTable &DeptTable();

// The organisation node's code in the department and employee trees.
inline const QString OrganisationCode = QStringLiteral("0");

// The organisation and its departments, as every department tree shows them.
struct DeptTree
{
    Organisation organisation; // `exists` false: no tree can be shown
    CodeTree departments;
};

// Reads the organisation row and the departments below it. Throws DbError.
DeptTree ReadDeptTree(TdmMain &dm);
// What a tree without an organisation row says.
inline const QString MissingOrganisationText = QStringLiteral("系统找不到单位记录，数据库已严重出错，请与开发商联系！");

struct DeptChange
{
    bool done = false;
    QString message; // what to tell the user when not done
    QString code; // the code stored, after an insert
};

// The code a new department under `parentCode` (the organisation's "0" or
// empty for the top level) would get now, or the refusal: level five has no
// children, a level holds at most 99.
DeptChange NextDeptCode(TdmMain &dm, const QString &parentCode);
// Takes the next code under the parent and inserts with it in one
// transaction, once more when another workstation took that code meanwhile.
DeptChange InsertDept(TdmMain &dm, const QString &parentCode, const QString &name);
DeptChange RenameDept(TdmMain &dm, const QString &code, const QString &name);
// A department as its dialog writes it (the path a value of its history is
// restored through).
RecordTable DeptRecords();
// Refused by the database while sub-departments or employees belong to it.
DeptChange DeleteDept(TdmMain &dm, const QString &code);

// Writes the one organisation row (the table has no key).
DeptChange SaveOrganisation(TdmMain &dm, const Organisation &organisation);

} // namespace orvo::admin
