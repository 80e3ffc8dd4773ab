/*
 * Maps employee rows of table rsxx to and from EmployeeValues and hands them to the shared record
 * helpers to insert, update, delete and copy. One column list, writtenColumns, drives the
 * insert/update RecordTable, the single-row read and the copy, and writtenValues must give its
 * values in that same order. The list screen reads rsxx_view instead, which adds department,
 * category and post names and leaves out the photo.
 */
#include "admin/staff/employeestore.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"
#include "common/records/copyrow.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"

#include <QSqlQuery>

namespace orvo::admin {

namespace {

const QString SaveFailed = QStringLiteral("保存数据时出错，请重试或与系统管理员联系！");

// Written by both dialogs; the two flags are always 1 and no screen shows them.
const QStringList &writtenColumns()
{
    // Position matters: writtenValues binds in this order, so the 15th and 16th entries, sfkypg
    // and sfkysf, get the two literal 1s.
    static const QStringList columns{"xm",   "xb", "csrq", "jg",   "bmbh", "rylbbh", "zwbh",   "mz",     "zzmm",
                                     "xl",   "zc", "byyx", "bysj", "cjgzsj", "sfkypg", "sfkysf", "bz"};
    return columns;
}

const RecordTable &employees()
{
    // New numbers come from GetNewEmployeeID and the key column is ygbh. SaveFailed fills two of
    // the message slots.
    static const RecordTable table{QStringLiteral("rsxx"), writtenColumns(), GetNewEmployeeID, SaveFailed, {},
                                   SaveFailed,             {},               QStringLiteral("ygbh")};
    return table;
}

QVariantList writtenValues(const TdmMain &dm, const EmployeeValues &v)
{
    // Seventeen values for the seventeen columns. Dates go through BindDate with dm, and texts
    // through BindText.
    return {BindText(v.xm),   BindText(v.xb),   BindDate(dm, v.csrq),   BindText(v.jg),     BindText(v.bmbh),
            BindText(v.rylbbh), BindText(v.zwbh), BindText(v.mz),       BindText(v.zzmm),   BindText(v.xl),
            BindText(v.zc),   BindText(v.byyx), BindDate(dm, v.bysj),   BindDate(dm, v.cjgzsj), 1,
            1,                BindText(v.bz)};
}

// The first sixteen columns are stored fields. bmmc, rylbmc and zwmc are the names of the
// department, category and post.
const QString ListColumns = QStringLiteral("SELECT ygbh, xm, xb, csrq, jg, bmbh, rylbbh, zwbh, mz, zzmm, xl, zc, "
                                           "byyx, bysj, cjgzsj, bz, bmmc, rylbmc, zwmc FROM rsxx_view");

} // namespace

const RecordTable &EmployeeRecords()
{
    return employees();
}

const ImageColumn &EmployeePhoto()
{
    static const ImageColumn photo{QStringLiteral("rsxx"), QStringLiteral("ygbh"), QStringLiteral("zp")};
    return photo;
}

QString EmployeesStatement()
{
    return ListColumns;
}

QString EmployeesOfCategoryStatement()
{
    return ListColumns + QStringLiteral(" WHERE rylbbh = ?");
}

QString EmployeesOfDeptStatement()
{
    // The ? takes DeptBelowParams' pattern. Department code "0102" becomes "0102%", which matches
    // "0102" itself and the codes below it, such as "010201".
    return ListColumns + QStringLiteral(" WHERE bmbh LIKE ?");
}

QVariantList DeptBelowParams(const QString &deptCode)
{
    // Codes are digits only, so nothing in them needs escaping.
    return {deptCode + QLatin1Char('%')};
}

void SetUpEmployeeList(TDataSet &list)
{
    static const QList<std::pair<const char *, const char *>> labels{
        {"ygbh", "员工编号"}, {"xm", "姓名"},           {"xb", "性别"},     {"csrq", "出生日期"}, {"jg", "籍贯"},
        {"bmbh", "部门编号"}, {"rylbbh", "人员类别编号"}, {"zwbh", "职位编号"}, {"mz", "民族"},       {"zzmm", "政治面貌"},
        {"xl", "学历"},       {"zc", "职称"},           {"byyx", "毕业院校"}, {"bysj", "毕业时间"}, {"cjgzsj", "参加工作时间"},
        {"bz", "备注"},       {"bmmc", "部门"},         {"rylbmc", "人员类别"}, {"zwmc", "职位"},
    };
    for (const auto &[column, label] : labels)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    // The raw codes are hidden because bmmc, rylbmc and zwmc show the names.
    for (const char *hidden : {"bmbh", "rylbbh", "zwbh"})
        list.setFieldVisible(QString::fromLatin1(hidden), false);
    list.setKeyFields({QStringLiteral("ygbh")});
}

QSqlRecord ReadEmployee(TdmMain &dm, const QString &ygbh)
{
    // ygbh first, then every written column, including the two flags. The photo is not read.
    QSqlQuery row = dm.exec(QStringLiteral("SELECT ygbh, %1 FROM rsxx WHERE ygbh = ?")
                                .arg(writtenColumns().join(QStringLiteral(", "))),
                            {ygbh});
    // An empty record tells the edit dialog that the employee has been deleted.
    return row.next() ? row.record() : QSqlRecord();
}

EmployeeValues EmployeeFromRecord(const QSqlRecord &row)
{
    // Code and sex columns are trimmed so they match the lookup keys, the tree codes and the sex
    // entries when showValues looks them up.
    const auto text = [&row](const char *column) { return row.value(QLatin1String(column)).toString(); };
    const auto date = [&row](const char *column) { return FieldDateTime(row.value(QLatin1String(column))).date(); };
    return {.ygbh = text("ygbh"),
            .xm = text("xm"),
            .xb = text("xb").trimmed(),
            .csrq = date("csrq"),
            .jg = text("jg"),
            .bmbh = text("bmbh").trimmed(),
            .rylbbh = text("rylbbh").trimmed(),
            .zwbh = text("zwbh").trimmed(),
            .mz = text("mz"),
            .zzmm = text("zzmm"),
            .xl = text("xl"),
            .zc = text("zc"),
            .byyx = text("byyx"),
            .bysj = date("bysj"),
            .cjgzsj = date("cjgzsj"),
            .bz = text("bz")};
}

bool InsertEmployee(TdmMain &dm, MessageSeam &messages, EmployeeValues &values)
{
    return InsertRecord(dm, messages, employees(), writtenValues(dm, values), values.ygbh);
}

bool UpdateEmployee(TdmMain &dm, MessageSeam &messages, const EmployeeValues &values, const QSqlRecord &asRead)
{
    // The row as first read goes to UpdateRecord, so it can tell whether another user changed the
    // row in the meantime.
    return UpdateRecord(dm, messages, employees(), values.ygbh, writtenValues(dm, values), asRead);
}

bool DeleteEmployee(TdmMain &dm, MessageSeam &messages, const QString &ygbh)
{
    const QString failed = QStringLiteral("删除记录时失败，可能该职员已存在相关的业务操作记录！");
    try {
        // Any outcome other than Done means no row matched, which is reported as already deleted.
        if (ChangeOneRow(dm, QStringLiteral("DELETE FROM rsxx WHERE ygbh = ?"), {ygbh}) == RowOutcome::Done)
            return true;
        messages.ShowInfo(QStringLiteral("该职员已不存在，可能已被其他用户删除！"));
    } catch (const DbError &error) {
        // An operator bound to the employee, or no right to delete: the
        // documented text; the server's own goes to the error output.
        ReportRefusal(messages, error, RefusalText(error, failed, failed));
    }
    return false;
}

bool CopyEmployee(TdmMain &dm, MessageSeam &messages, const QString &copied, QString &stored)
{
    // zp is added to the columns, so the copy takes the photo along, unlike an update.
    const RowCopy copy{QStringLiteral("rsxx"), QStringLiteral("ygbh"), copied,
                       QStringList{writtenColumns()} << QStringLiteral("zp")};
    return CopyRowWithNewNumber(dm, messages, GetNewEmployeeID, copy,
                                QStringLiteral("粘贴记录时出错，请重试或与系统管理员联系！"), stored);
}

} // namespace orvo::admin
