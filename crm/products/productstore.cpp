/*
 * Reads and writes products and product types: the list statements and column setup for the
 * product grid, product insert, update and delete through shared record helpers, and the type
 * table whose codes make up the tree. Product writes use the one static RecordTable from
 * products(), whose edited columns must line up with editedValues() position by position. Type
 * changes return a TypeChange instead of showing anything, so callers decide how to report. Each
 * type function that touches the database catches DbError and turns it into refusal text.
 */
#include "crm/products/productstore.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/records/execwithlog.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"

#include <utility>

namespace orvo::crm {

namespace {

// The columns the dialog writes, in the order of editedValues().
const QStringList EditedColumns{"type",   "prodname", "spec",     "unit",     "sailprice", "batchprice", "coatprice",
                                "pym",    "performence", "factory", "agneter1", "agneter2", "agneter3",   "bz"};

// The order must match EditedColumns one for one (14 values for 14 columns); the three prices are
// bound as money, everything else as text.
QVariantList editedValues(const ProductValues &v)
{
    return {BindText(v.type),      BindText(v.prodname),    BindText(v.spec),       BindText(v.unit),
            BindMoney(v.sailprice), BindMoney(v.batchprice), BindMoney(v.coatprice), BindText(v.pym),
            BindText(v.performence), BindText(v.factory),   BindText(v.agneter1),   BindText(v.agneter2),
            BindText(v.agneter3),  BindText(v.bz)};
}

// Both list statements select exactly these 16 columns, so the grid keeps the same shape whichever
// statement filled it; typename comes from productinfo_view.
const QString ListColumns = QStringLiteral(
    "idnum, prodname, typename, spec, unit, sailprice, batchprice, coatprice, pym, performence, factory, "
    "agneter1, agneter2, agneter3, bz, type");

// Fallback text for type writes, also passed to RefusalText when a DbError is caught.
const QString WriteFailed = QStringLiteral("写入数据库发生错误，请检查数据库系统的合法性！");

// Turns a non-Ok status from NextChildCode into its message; Ok gives an empty string, which
// NextTypeCode never uses because it calls this only on a refusal.
QString childRefusal(ChildCode::Status status)
{
    switch (status) {
    case ChildCode::TooDeep:
        return QStringLiteral("分类级数最大只能到3级，不能再增加下级分类！");
    case ChildCode::LevelFull:
        return QStringLiteral("本级目录已有999个，不能再增加！");
    case ChildCode::InvalidParent:
        return QStringLiteral("请选择需要增加下级目录的节点！");
    case ChildCode::Ok:
        break;
    }
    return {};
}

// The root code "0" is passed to NextChildCode as an empty parent; any other code is passed
// through unchanged.
QString parentOf(const QString &code)
{
    return code == RootTypeCode ? QString() : code;
}

// A function-local static, so the RecordTable is built once, on first use, and shared by insert,
// update and ProductRecords.
const RecordTable &products()
{
    static const RecordTable record{QStringLiteral("productinfo"), EditedColumns, NewProductNo,
                                    QStringLiteral("新增数据出错，请呆会再使！"), QStringLiteral("新增产品信息"),
                                    QStringLiteral("修改数据出错，请呆会再使！"), QStringLiteral("修改产品信息")};
    return record;
}

} // namespace

const RecordTable &ProductRecords()
{
    return products();
}

const CodeScheme &ProductTypeScheme()
{
    static const CodeScheme scheme{3, 3, false};
    return scheme;
}

const CodeTable &ProductTypeTable()
{
    static const CodeTable table{QStringLiteral("prodtype"), QStringLiteral("idnum"), QStringLiteral("typename")};
    return table;
}

void SetUpProductList(TDataSet &list)
{
    // One label for each of the 16 ListColumns. Column names are Latin-1 and labels are UTF-8,
    // which is why each is converted differently.
    static const QList<std::pair<const char *, const char *>> labels{
        {"idnum", "编号"},          {"prodname", "产品名称"}, {"typename", "类型名称"}, {"spec", "规格型号"},
        {"unit", "单位"},           {"sailprice", "销售价"},  {"batchprice", "批发价"}, {"coatprice", "成本价"},
        {"pym", "拼音码"},          {"performence", "性能描述"}, {"factory", "生产厂家"}, {"agneter1", "销售商1"},
        {"agneter2", "销售商2"},    {"agneter3", "销售商3"},  {"bz", "备注信息"},       {"type", "类型编号"},
    };
    for (const auto &[column, label] : labels)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    for (const char *price : {"sailprice", "batchprice", "coatprice"})
        list.setFieldFormat(QString::fromLatin1(price), FieldFormat::Money);
    // idnum is the key, the same value DeleteProduct and the picture commands read from the
    // current row.
    list.setKeyFields({QStringLiteral("idnum")});
}

QString NewestProductsStatement()
{
    // The inner query keeps the first 100 rows by idnum descending; the outer select narrows them
    // to ListColumns.
    return QStringLiteral("select %1 from (select * from productinfo_view order by idnum desc limit 100) newest")
        .arg(ListColumns);
}

QString ProductsStatement(bool ofOneType)
{
    // With ofOneType the caller binds one parameter, the type code. The match is exact, so
    // choosing "001" does not list products filed under "001002".
    return QStringLiteral("select %1 from productinfo_view").arg(ListColumns)
           + (ofOneType ? QStringLiteral(" where type = ?") : QString());
}

bool InsertProduct(TdmMain &dm, MessageSeam &messages, ProductValues &values)
{
    // values.idnum is handed to InsertRecord as the place for the new number, which is why values
    // is not const.
    return InsertRecord(dm, messages, products(), editedValues(values), values.idnum);
}

bool UpdateProduct(TdmMain &dm, MessageSeam &messages, const ProductValues &values, const QSqlRecord &asRead)
{
    // asRead, the row as it was read before editing, goes to UpdateRecord along with the new
    // values.
    return UpdateRecord(dm, messages, products(), values.idnum, editedValues(values), asRead);
}

bool DeleteProduct(TdmMain &dm, MessageSeam &messages, const QVariant &idnum)
{
    const QString failed = QStringLiteral("删除数据发生错误，查看是否有权限！");
    try {
        // Any outcome other than Done, such as the row having been deleted elsewhere, shows the
        // generic failure. A DbError shows its refusal with the same fallback, and both paths
        // return false.
        if (ChangeOneRow(dm, QStringLiteral("delete from productinfo where idnum = ?"), {idnum}) == RowOutcome::Done)
            return true;
        messages.ShowMessage(failed);
    } catch (const DbError &error) {
        messages.ShowMessage(RefusalText(error, failed));
    }
    return false;
}

TypeChange NextTypeCode(TdmMain &dm, const QString &parentCode)
{
    try {
        // This reads through dm directly, so when InsertType calls it, the read runs inside
        // InsertType's transaction.
        const ChildCode next = NextChildCode(dm, ProductTypeTable(), ProductTypeScheme(), parentOf(parentCode));
        if (next.status != ChildCode::Ok)
            return {false, childRefusal(next.status), {}};
        return {true, {}, next.code};
    } catch (const DbError &error) {
        return {false, RefusalText(error, WriteFailed), {}};
    }
}

TypeChange InsertType(TdmMain &dm, const QString &parentCode, const QString &name, const QString &remark)
{
    // Two attempts: a unique violation on the first one, for example when another workstation took
    // the same next code, leaves the loop body without commit and tries again with a freshly
    // computed code. A second violation, or any other error, is reported.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Transaction transaction(dm);
            const TypeChange next = NextTypeCode(dm, parentCode);
            // A refusal (too deep, or the level is full) returns from inside the try without
            // committing.
            if (!next.done)
                return next;
            dm.exec(QStringLiteral("INSERT INTO prodtype (idnum, typename, typeflag, bz) VALUES (?, ?, '1', ?)"),
                    {next.code, BindText(name), BindText(remark)});
            transaction.commit();
            return {true, {}, next.code};
        } catch (const DbError &error) {
            if (!error.isUniqueViolation() || attempt == 1)
                return {false, RefusalText(error, WriteFailed), {}};
        }
    }
    return {false, WriteFailed, {}};
}

RecordTable ProductTypeRecords()
{
    // Only the table, the edited columns and the update-failure text are set; every other field
    // keeps RecordTable's defaults.
    RecordTable types;
    types.table = QStringLiteral("prodtype");
    types.editedColumns = {QStringLiteral("typename"), QStringLiteral("bz")};
    types.updateFailed = WriteFailed;
    return types;
}

QHash<QString, QString> ProductTypeCaptions()
{
    return {{QStringLiteral("idnum"), QStringLiteral("目录编号")},
            {QStringLiteral("typename"), QStringLiteral("目录名称")},
            {QStringLiteral("bz"), QStringLiteral("备注信息")}};
}

TypeChange UpdateType(TdmMain &dm, const QString &code, const QString &name, const QString &remark)
{
    try {
        if (ChangeOneRow(dm, QStringLiteral("UPDATE prodtype SET typename = ?, bz = ? WHERE idnum = ?"),
                         {BindText(name), BindText(remark), code})
            == RowOutcome::Done)
            return {true, {}, code};
        return {false, WriteFailed, {}};
    } catch (const DbError &error) {
        return {false, RefusalText(error, WriteFailed), {}};
    }
}

TypeChange DeleteTypeWithChildren(TdmMain &dm, const QString &code)
{
    // The root's code is a prefix of every first-level code.
    if (code.isEmpty() || code == RootTypeCode)
        return {false, QStringLiteral("不能删除根目录，请重新选择！"), {}};
    try {
        Transaction transaction(dm);
        // code + '%' matches the type and every code that starts with it. For example, "001"
        // removes "001", "001002" and "001002003". This relies on each level having a fixed width,
        // so a code only ever prefixes its own descendants.
        dm.exec(QStringLiteral("DELETE FROM prodtype WHERE idnum LIKE ?"), {code + QLatin1Char('%')});
        transaction.commit();
        return {true, {}, code};
    } catch (const DbError &error) {
        // Without a commit, none of the matched types are removed; the fallback text says the type
        // is referenced by other records.
        return {false, RefusalText(error, QStringLiteral("该产品目录被其他纪录引用！")), {}};
    }
}

} // namespace orvo::crm
