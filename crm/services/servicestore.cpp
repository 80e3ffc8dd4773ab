/*
 * Maps ServiceValues onto the serviceinfo table. A single RecordTable holds the table name, the
 * edited columns, the numbering function and the error and log texts. Insert and update pass that
 * description and the bound values to the shared record writers. Delete runs its own logged
 * statement keyed by idnum.
 */
#include "crm/services/servicestore.h"

#include "common/data/dataset.h"
#include "common/data/dmmain.h"
#include "common/records/execwithlog.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"

#include <utility>

namespace orvo::crm {

namespace {

// The columns the dialog writes, in the order of editedValues().
const QStringList EditedColumns{"subject", "fdate",      "custermer", "linker",  "empolyee", "stype", "product",
                                "content", "endcontent", "endflag",   "enddate", "bz"};

// The twelve binds line up one for one with EditedColumns, so a new field has to go into both
// lists at the same position.
QVariantList editedValues(const TdmMain &dm, const ServiceValues &v)
{
    // An open case has no end date, whatever the disabled field shows.
    const QDateTime end = v.endflag ? v.enddate : QDateTime();
    // endflag is stored as 1 or 0, and the dialog treats only 1 as ticked.
    return {BindText(v.subject),    BindDateTime(dm, v.fdate),     BindText(v.custermer), BindText(v.linker),
            BindText(v.empolyee),   BindText(v.stype),             BindText(v.product),   BindText(v.content),
            BindText(v.endcontent), BindNumber(std::optional<int>(v.endflag ? 1 : 0)), BindDateTime(dm, end),   BindText(v.bz)};
}

// Adapts NewServiceNo to the numbering slot of the RecordTable.
void newServiceNumber(TDataSet &scratch, QString &number)
{
    NewServiceNo(scratch, number);
}

const RecordTable &services()
{
    // Built on first use and shared by insert, update and ServiceRecords, so the history restore
    // writes through the same columns and texts.
    static const RecordTable record{QStringLiteral("serviceinfo"), EditedColumns, newServiceNumber,
                                    QStringLiteral("新增服务信息出错，请呆会再使！"), QStringLiteral("新增服务信息"),
                                    QStringLiteral("修改服务信息出错，请呆会再使！"), QStringLiteral("修改服务信息")};
    return record;
}

} // namespace

const RecordTable &ServiceRecords()
{
    return services();
}

void SetUpServiceList(TDataSet &list)
{
    static const QList<std::pair<const char *, const char *>> labels{
        {"idnum", "服务编号"},     {"subject", "主题"},   {"fdate", "服务日期"},     {"custermer", "客户"},
        {"linker", "联系人"},      {"empolyee", "我方员工"}, {"stype", "服务类型"},   {"product", "产品"},
        {"content", "内容"},       {"endcontent", "处理结果"}, {"endflag", "是否完成"}, {"enddate", "结束日期"},
        {"bz", "备注信息"},
    };
    for (const auto &[column, label] : labels)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    // Shows the stored 1/0 of endflag as yes or no.
    list.setFieldFormat(QStringLiteral("endflag"), FieldFormat::YesNo);
    // Keyed on idnum, the number the insert assigns.
    list.setKeyFields({QStringLiteral("idnum")});
}

QString AllServicesStatement()
{
    return QStringLiteral("select * from serviceinfo");
}

bool InsertService(TdmMain &dm, MessageSeam &messages, ServiceValues &values)
{
    // values.idnum is passed by reference so that the writer can hand back the new number.
    return InsertRecord(dm, messages, services(), editedValues(dm, values), values.idnum);
}

bool UpdateService(TdmMain &dm, MessageSeam &messages, const ServiceValues &values, const QSqlRecord &asRead)
{
    // The row is found by idnum, and asRead is what the writer compares against before it
    // overwrites.
    return UpdateRecord(dm, messages, services(), values.idnum, editedValues(dm, values), asRead);
}

bool DeleteService(TdmMain &dm, MessageSeam &messages, const QSqlRecord &service)
{
    // Deletes by the idnum of the given row; the log text names the row's subject.
    return ExecWithLog(dm, messages, QStringLiteral("delete from serviceinfo where idnum = ?"),
                       {service.value(QStringLiteral("idnum"))}, QStringLiteral("不能删除!"),
                       QStringLiteral("删除了服务信息:%1").arg(service.value(QStringLiteral("subject")).toString()));
}

} // namespace orvo::crm
