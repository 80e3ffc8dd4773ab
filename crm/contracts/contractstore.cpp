/*
 * Turns ContractValues into rows of contractinfo. EditedColumns and editedValues must line up, and
 * together with the number generator and the error and log texts they form one RecordTable. Insert
 * and update go through the shared InsertRecord and UpdateRecord with that table, while delete
 * calls ExecWithLog directly on idnum.
 */
#include "crm/contracts/contractstore.h"

#include "common/data/dataset.h"
#include "common/data/dmmain.h"
#include "common/records/execwithlog.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"

#include <utility>

namespace orvo::crm {

namespace {

// The columns the dialog writes, in the order of editedValues().
const QStringList EditedColumns{"subject", "jf",   "yf",       "custerm", "linker", "signdate",
                                "content", "dealdate", "allm", "employee", "leavem", "bz"};

// Twelve values, where value i goes to EditedColumns[i]. Dates are bound with dm and money with
// BindMoney, so adding a column means changing both lists at the same place.
QVariantList editedValues(const TdmMain &dm, const ContractValues &v)
{
    return {BindText(v.subject),  BindText(v.jf),       BindText(v.yf),          BindText(v.custerm),
            BindText(v.linker),   BindDate(dm, v.signdate), BindText(v.content), BindDate(dm, v.dealdate),
            BindMoney(v.allm),    BindText(v.employee), BindMoney(v.leavem),     BindText(v.bz)};
}

const RecordTable &contracts()
{
    // A function-local static, built on its first use. The texts come in pairs of error and log
    // text, first for adding and then for changing.
    static const RecordTable record{QStringLiteral("contractinfo"), EditedColumns, NewContractNo,
                                    QStringLiteral("新增合同信息出错，请呆会再使！"), QStringLiteral("新增合同信息"),
                                    QStringLiteral("修改合同信息出错，请呆会再使！"), QStringLiteral("修改合同信息")};
    return record;
}

} // namespace

const RecordTable &ContractRecords()
{
    return contracts();
}

void SetUpContractList(TDataSet &list)
{
    // Unlike EditedColumns, this list includes idnum, because the grid shows the number even
    // though the dialog never writes it.
    static const QList<std::pair<const char *, const char *>> labels{
        {"idnum", "合同编号"},   {"subject", "主题"},   {"jf", "甲方"},         {"yf", "乙方"},
        {"custerm", "客户名称"}, {"linker", "联系人"}, {"signdate", "签订日期"}, {"content", "内容"},
        {"dealdate", "结束日期"}, {"allm", "合同总额"}, {"employee", "员工"},    {"leavem", "剩余款项"},
        {"bz", "备注信息"},
    };
    for (const auto &[column, label] : labels)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    list.setFieldFormat(QStringLiteral("allm"), FieldFormat::Money);
    list.setFieldFormat(QStringLiteral("leavem"), FieldFormat::Money);
    list.setKeyFields({QStringLiteral("idnum")});
}

QString NewestContractsStatement()
{
    // The inner query keeps the 100 rows with the highest idnum; with 250 contracts, the other 150
    // stay out.
    return QStringLiteral("select * from (select * from contractinfo order by idnum desc limit 100) newest");
}

bool InsertContract(TdmMain &dm, MessageSeam &messages, ContractValues &values)
{
    // values is passed by reference so that InsertRecord can put the new number into values.idnum.
    return InsertRecord(dm, messages, contracts(), editedValues(dm, values), values.idnum);
}

bool UpdateContract(TdmMain &dm, MessageSeam &messages, const ContractValues &values, const QSqlRecord &asRead)
{
    return UpdateRecord(dm, messages, contracts(), values.idnum, editedValues(dm, values), asRead);
}

bool DeleteContract(TdmMain &dm, MessageSeam &messages, const QSqlRecord &contract)
{
    // The row is found by idnum, and the log text adds the subject, for example "删除了合同信息:A".
    return ExecWithLog(dm, messages, QStringLiteral("delete from contractinfo where idnum = ?"),
                       {contract.value(QStringLiteral("idnum"))}, QStringLiteral("不能删除!"),
                       QStringLiteral("删除了合同信息:%1").arg(contract.value(QStringLiteral("subject")).toString()));
}

} // namespace orvo::crm
