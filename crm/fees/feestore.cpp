#include "crm/fees/feestore.h"

#include "common/data/dataset.h"
#include "common/data/dmmain.h"
#include "common/records/execwithlog.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"

#include <utility>

namespace orvo::crm {

namespace {

// The columns the dialog writes, in the order of editedValues().
const QStringList EditedColumns{"subject",  "fdate", "custermer", "linker",  "empolyee",
                                "active",   "faretype", "fare",   "content", "bz"};

QVariantList editedValues(const TdmMain &dm, const FeeValues &v)
{
    const QVariant active = v.active.isNull() ? QVariant(QMetaType::fromType<QString>()) : v.active;
    return {BindText(v.subject),  BindDate(dm, v.fdate), BindText(v.custermer), BindText(v.linker),
            BindText(v.empolyee), active,                BindText(v.faretype),  BindMoney(v.fare),
            BindText(v.content),  BindText(v.bz)};
}

void newFeeNumber(TDataSet &scratch, QString &number)
{
    NewFeeNo(scratch, number);
}

const RecordTable &fees()
{
    static const RecordTable record{QStringLiteral("fareinfo"), EditedColumns, newFeeNumber,
                                    QStringLiteral("写入数据出错，请呆会再使！"), QStringLiteral("写入费用信息"),
                                    QStringLiteral("修改数据出错，请呆会再使！"), QStringLiteral("修改费用信息")};
    return record;
}

} // namespace

const RecordTable &FeeRecords()
{
    return fees();
}

void SetUpFeeList(TDataSet &list)
{
    static const QList<std::pair<const char *, const char *>> labels{
        {"idnum", "编号"},       {"subject", "费用主题"},  {"fdate", "发生日期"},  {"custermer", "相关客户"},
        {"linker", "联系人"},    {"empolyee", "相关员工"}, {"active", "相关活动"}, {"activesubject", "相关活动主题"},
        {"faretype", "费用类型"}, {"fare", "费用"},        {"content", "备注"},    {"bz", "备注信息"},
    };
    for (const auto &[column, label] : labels)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    list.setFieldVisible(QStringLiteral("active"), false);
    list.setFieldOrder({"idnum", "subject", "fdate", "custermer", "linker", "empolyee", "activesubject", "faretype",
                        "fare", "content", "bz", "active"});
    list.setFieldFormat(QStringLiteral("fare"), FieldFormat::Money);
    list.setKeyFields({QStringLiteral("idnum")});
}

QString NewestFeesStatement()
{
    return QStringLiteral("select * from (select * from fareinfo_view order by idnum desc limit 1000) newest");
}

bool InsertFee(TdmMain &dm, MessageSeam &messages, FeeValues &values)
{
    return InsertRecord(dm, messages, fees(), editedValues(dm, values), values.idnum);
}

bool UpdateFee(TdmMain &dm, MessageSeam &messages, const FeeValues &values, const QSqlRecord &asRead)
{
    return UpdateRecord(dm, messages, fees(), values.idnum, editedValues(dm, values), asRead);
}

bool DeleteFee(TdmMain &dm, MessageSeam &messages, const QSqlRecord &fee)
{
    return ExecWithLog(dm, messages, QStringLiteral("delete from fareinfo where idnum = ?"),
                       {fee.value(QStringLiteral("idnum"))}, QStringLiteral("不能删除!"),
                       QStringLiteral("删除了费用信息:%1").arg(fee.value(QStringLiteral("subject")).toString()));
}

} // namespace orvo::crm
