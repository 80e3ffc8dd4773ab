#include "admin/staff/deptstore.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/records/saving.h"

namespace orvo::admin {

namespace {

const QString SaveFailed = QStringLiteral("保存数据时出错，请重试或与系统管理员联系！");
const QString DeleteFailed = QStringLiteral("删除记录时失败，请重试或与系统管理员联系！");

QString childRefusal(ChildCode::Status status)
{
    switch (status) {
    case ChildCode::TooDeep:
        return QStringLiteral("部门级数最大只能到5级，不能再增加下级部门！");
    case ChildCode::LevelFull:
        // A hundredth sibling would need a third digit, which no level has.
        return QStringLiteral("本级部门已有99个，不能再增加下级部门！");
    case ChildCode::InvalidParent:
        return QStringLiteral("请选择需要增加下级部门的节点！");
    case ChildCode::Ok:
        break;
    }
    return {};
}

// Why a department cannot go, in words; empty when nothing holds it. The
// server refuses the same on its own (a trigger and the employees' reference).
QString deptInUse(TdmMain &dm, const QString &code)
{
    // Codes are digits only, so the pattern holds no wildcard of its own.
    if (dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM bmjl WHERE bmbh LIKE ? AND bmbh <> ?"),
                       {code + QLatin1Char('%'), code})
            .toInt()
        > 0)
        return QStringLiteral("该部门还有下级部门，不能删除！");
    if (dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM rsxx WHERE bmbh = ?"), {code}).toInt() > 0)
        return QStringLiteral("该部门还有职员，不能删除！");
    return {};
}

QString parentOf(const QString &code)
{
    return code == OrganisationCode ? QString() : code;
}

} // namespace

const CodeScheme &DeptScheme()
{
    static const CodeScheme scheme{2, 5, true};
    return scheme;
}

const CodeTable &DeptTable()
{
    static const CodeTable table{QStringLiteral("bmjl"), QStringLiteral("bmbh"), QStringLiteral("bmmc")};
    return table;
}

DeptTree ReadDeptTree(TdmMain &dm)
{
    DeptTree tree{ReadOrganisation(dm), {}};
    if (tree.organisation.exists)
        tree.departments = LoadCodeTree(dm, DeptTable(), DeptScheme());
    return tree;
}

DeptChange NextDeptCode(TdmMain &dm, const QString &parentCode)
{
    try {
        const ChildCode next = NextChildCode(dm, DeptTable(), DeptScheme(), parentOf(parentCode));
        if (next.status != ChildCode::Ok)
            return {false, childRefusal(next.status), {}};
        return {true, {}, next.code};
    } catch (const DbError &error) {
        return {false, RefusalText(error, SaveFailed), {}};
    }
}

DeptChange InsertDept(TdmMain &dm, const QString &parentCode, const QString &name)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Transaction transaction(dm);
            const DeptChange next = NextDeptCode(dm, parentCode);
            if (!next.done)
                return next;
            dm.exec(QStringLiteral("INSERT INTO bmjl (bmbh, bmmc) VALUES (?, ?)"), {next.code, BindText(name)});
            transaction.commit();
            return next;
        } catch (const DbError &error) {
            if (!error.isUniqueViolation() || attempt == 1)
                return {false, RefusalText(error, SaveFailed), {}};
        }
    }
    return {false, SaveFailed, {}};
}

RecordTable DeptRecords()
{
    RecordTable departments;
    departments.table = QStringLiteral("bmjl");
    departments.editedColumns = {QStringLiteral("bmmc")};
    departments.updateFailed = SaveFailed;
    departments.keyColumn = QStringLiteral("bmbh");
    return departments;
}

DeptChange RenameDept(TdmMain &dm, const QString &code, const QString &name)
{
    try {
        if (ChangeOneRow(dm, QStringLiteral("UPDATE bmjl SET bmmc = ? WHERE bmbh = ?"), {BindText(name), code})
            == RowOutcome::Done)
            return {true, {}, code};
        return {false, SaveFailed, {}};
    } catch (const DbError &error) {
        return {false, RefusalText(error, SaveFailed), {}};
    }
}

DeptChange DeleteDept(TdmMain &dm, const QString &code)
{
    if (code.isEmpty() || code == OrganisationCode)
        return {false, QStringLiteral("不能删除单位！"), {}};
    try {
        if (const QString inUse = deptInUse(dm, code); !inUse.isEmpty())
            return {false, inUse, {}};
        if (ChangeOneRow(dm, QStringLiteral("DELETE FROM bmjl WHERE bmbh = ?"), {code}) == RowOutcome::Done)
            return {true, {}, code};
    } catch (const DbError &error) {
        // Held since the check, or refused for another reason (rights, a lost
        // connection): the server's own words say which.
        TraceRefusal("deleting a department", error);
        return {false, RefusalText(error, QString()), {}};
    }
    return {false, DeleteFailed, {}};
}

DeptChange SaveOrganisation(TdmMain &dm, const Organisation &organisation)
{
    try {
        if (ChangeOneRow(dm, QStringLiteral("UPDATE xtsydw SET dwmc = ?, dwdz = ?, lxdh = ?, yhxz = ?"),
                         {BindText(organisation.dwmc), BindText(organisation.dwdz), BindText(organisation.lxdh),
                          BindText(organisation.yhxz)})
            == RowOutcome::Done)
            return {true, {}, {}};
        return {false, SaveFailed, {}};
    } catch (const DbError &error) {
        return {false, RefusalText(error, SaveFailed), {}};
    }
}

} // namespace orvo::admin
