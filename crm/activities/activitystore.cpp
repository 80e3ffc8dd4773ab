/*
 * Reads and writes cactive rows for the activity screen and dialog. ActivityRows describes the
 * detail grid under each customer; ActivityRecords describes the editable columns used to restore
 * from history. Insert, update and delete go through shared saving helpers that report failures
 * through MessageSeam and write log rows. EditedColumns and editedValues are bound by position, so
 * both must keep the same order.
 */
#include "crm/activities/activitystore.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/records/execwithlog.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"

namespace orvo::crm {

namespace {

// The columns the activity dialog writes, in the order of editedValues().
const QStringList EditedColumns{"subject", "actiontype", "begintime", "endtime", "person",
                                "employee", "addr",      "content",  "bz"};

// One value per EditedColumns entry in the same order; the two times are bound through dm.
QVariantList editedValues(const TdmMain &dm, const ActivityValues &v)
{
    return {BindText(v.subject),  BindText(v.actiontype), BindDateTime(dm, v.begintime),
            BindDateTime(dm, v.endtime), BindText(v.person), BindText(v.employee),
            BindText(v.addr),     BindText(v.content),    BindText(v.bz)};
}

} // namespace

DetailRows ActivityRows()
{
    DetailRows rows;
    rows.masterKeyField = QStringLiteral("idnum");
    rows.table = QStringLiteral("cactive");
    // Detail rows hang on the master's idnum through their cidnum.
    rows.keyColumn = QStringLiteral("cidnum");
    // Eleven columns matched position by position with the eleven labels below.
    rows.columns = QStringList{"idnum", "cidnum"} + EditedColumns;
    rows.labels = QStringList{"编号",     "活动编号", "活动主题", "活动类型", "开始时间", "结束时间",
                              "对方客户", "我方人员", "活动地点", "活动内容", "备注信息"};
    rows.heading = QStringLiteral("客户活动");
    rows.detailKey = QStringLiteral("idnum");
    rows.orderBy = QStringLiteral("idnum");
    return rows;
}

RecordTable ActivityRecords()
{
    RecordTable activities;
    activities.table = QStringLiteral("cactive");
    activities.editedColumns = EditedColumns;
    activities.updateFailed = ActivitySaveFailedText();
    activities.updateLog = QStringLiteral("修改客户活动信息");
    return activities;
}

QString ActivitySaveFailedText()
{
    return QStringLiteral("写入数据出错，请呆会再使！");
}

bool InsertActivity(TdmMain &dm, MessageSeam &messages, ActivityValues &values)
{
    // The column order idnum, cidnum, then the edited columns matches the bound list in the
    // callback below.
    const QString sql = InsertStatement(QStringLiteral("cactive"), QStringList{"idnum", "cidnum"} + EditedColumns);
    // InsertWithNewNumber hands the callback each number to try and writes it into values.idnum;
    // the log row is written only once the insert is stored.
    const bool stored = InsertWithNewNumber(
        dm, messages, NewActivityNo, ActivitySaveFailedText(), values.idnum,
        [&](const QString &next) { dm.exec(sql, QVariantList{next, values.cidnum} + editedValues(dm, values)); });
    if (stored)
        WriteLogAfterCommit(dm, QStringLiteral("新增客户活动信息"));
    return stored;
}

bool UpdateActivity(TdmMain &dm, MessageSeam &messages, const ActivityValues &values, const QSqlRecord &asRead)
{
    // A row deleted or changed elsewhere since it was read fails like a refusal.
    const QString failed = ActivitySaveFailedText();
    // A refusal and a row gone or changed show the same text; the log text comes from
    // ActivityRecords, so both modify paths log alike.
    return ChangeRowIfUnchangedWithLog(
        dm, messages,
        {QStringLiteral("cactive"), QStringLiteral("idnum"), values.idnum, EditedColumns, editedValues(dm, values), asRead},
        failed, failed, ActivityRecords().updateLog);
}

bool DeleteActivity(TdmMain &dm, MessageSeam &messages, const QSqlRecord &activity)
{
    // The customer's name is read first, for the log; if that read is refused, nothing is deleted.
    QString customer;
    try {
        customer = dm.selectValue(QStringLiteral("SELECT custerm FROM custerminfo WHERE idnum = ?"),
                                  {activity.value(QStringLiteral("cidnum"))})
                       .toString();
    } catch (const DbError &error) {
        ReportRefusal(messages, error, QStringLiteral("不能删除!"));
        return false;
    }
    return ExecWithLog(dm, messages, QStringLiteral("delete from cactive where idnum = ?"),
                       {activity.value(QStringLiteral("idnum"))}, QStringLiteral("不能删除!"),
                       QStringLiteral("删除了客户活动人信息:%1").arg(customer));
}

} // namespace orvo::crm
