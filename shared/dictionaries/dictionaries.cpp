/*
 * Describes the lookup tables that the dictionary dialog edits and builds their SQL. Each
 * Dictionary names its table, side-bar caption and glyph, and its columns, with the numeric key
 * first. selectStatement reads the listed columns under their headers. NewDictionaryNo runs
 * maxNumberStatement in a scratch dataset and turns the result into the next zero-padded key
 * through NextDictionaryNumber.
 */
#include "shared/dictionaries/dictionaries.h"

#include "common/data/dataset.h"

#include <QStringList>

namespace orvo {

namespace {

// Reorders the arguments into the struct's field order: caption, table, columns, glyph.
Dictionary entry(const QString &caption, const QString &table, const QString &glyph,
                 const QList<DictionaryColumn> &columns)
{
    return Dictionary{caption, table, columns, glyph};
}

} // namespace

QString Dictionary::selectStatement() const
{
    QStringList list;
    for (const DictionaryColumn &column : columns)
        list << QStringLiteral("%1 AS \"%2\"").arg(column.name, column.header);
    return QStringLiteral("SELECT %1 FROM %2").arg(list.join(QStringLiteral(", ")), table);
}

QString Dictionary::maxNumberStatement() const
{
    // MAX of the text would stop at "99" once "100" exists. LTRIM with a set
    // of characters leaves nothing of an all-digit key on both engines.
    return QStringLiteral("SELECT MAX(CAST(%1 AS BIGINT)) AS MaxMaterialKindID FROM %2 "
                          "WHERE %1 <> '' AND LTRIM(%1, '0123456789') = ''")
        .arg(keyColumn(), table);
}

QList<Dictionary> CrmDictionaries()
{
    using C = DictionaryColumn;
    // The shared columns reused by most entries below; widths are counted in characters.
    const C pym{QStringLiteral("pym"), QStringLiteral("拼音码"), 20};
    const C number{QStringLiteral("idnum"), QStringLiteral("编号"), 10};
    const C kindNumber{QStringLiteral("idnum"), QStringLiteral("分类编号"), 10};
    return {
        entry(QStringLiteral("国家信息设置"), QStringLiteral("countryinfo"), QStringLiteral("国"),
              {{QStringLiteral("idnum"), QStringLiteral("国家编号"), 10},
               {QStringLiteral("country"), QStringLiteral("国家"), 20},
               {QStringLiteral("gjqh"), QStringLiteral("国际区号"), 10},
               {QStringLiteral("PYM"), QStringLiteral("拼音码"), 20}}),
        entry(QStringLiteral("省份信息设置"), QStringLiteral("proviceinfo"), QStringLiteral("省"),
              {number,
               {QStringLiteral("name"), QStringLiteral("省份"), 20},
               {QStringLiteral("country"), QStringLiteral("国家"), 20},
               pym}),
        entry(QStringLiteral("城市信息设置"), QStringLiteral("cityinfo"), QStringLiteral("市"),
              {number,
               {QStringLiteral("cityinfo"), QStringLiteral("城市名称"), 20},
               pym,
               {QStringLiteral("qh"), QStringLiteral("区号"), 10},
               {QStringLiteral("yb"), QStringLiteral("邮编"), 10},
               {QStringLiteral("country"), QStringLiteral("国家"), 20},
               {QStringLiteral("provice"), QStringLiteral("省份"), 20}}),
        entry(QStringLiteral("活动类型设置"), QStringLiteral("activecontent"), QStringLiteral("活"),
              {number, {QStringLiteral("content"), QStringLiteral("活动内容"), 50}, pym}),
        entry(QStringLiteral("费用类型设置"), QStringLiteral("chargtype"), QStringLiteral("费"),
              {kindNumber, {QStringLiteral("type"), QStringLiteral("费用类型"), 20}, pym}),
        entry(QStringLiteral("货币类型设置"), QStringLiteral("coiltype"), QStringLiteral("币"),
              {kindNumber, {QStringLiteral("coilname"), QStringLiteral("货币种类"), 12}, pym}),
        entry(QStringLiteral("活动分类信息"), QStringLiteral("activetype"), QStringLiteral("类"),
              {kindNumber, {QStringLiteral("typename"), QStringLiteral("活动类型"), 20}, pym}),
        entry(QStringLiteral("客户来源设置"), QStringLiteral("custermsrc"), QStringLiteral("源"),
              {kindNumber, {QStringLiteral("srcname"), QStringLiteral("客户来源"), 20}, pym}),
        entry(QStringLiteral("客户分类信息"), QStringLiteral("custermtype"), QStringLiteral("客"),
              {kindNumber, {QStringLiteral("type"), QStringLiteral("用户分类"), 20}, pym}),
        entry(QStringLiteral("客户状态信息"), QStringLiteral("custermstate"), QStringLiteral("态"),
              {kindNumber, {QStringLiteral("state"), QStringLiteral("客户状态"), 20}, pym}),
        entry(QStringLiteral("职位设置"), QStringLiteral("ocupyinfo"), QStringLiteral("职"),
              {kindNumber, {QStringLiteral("name"), QStringLiteral("职位名称"), 20}, pym}),
        entry(QStringLiteral("销售流程设置"), QStringLiteral("saleflow"), QStringLiteral("流"),
              {kindNumber, {QStringLiteral("flowname"), QStringLiteral("销售流程"), 20}, pym}),
        entry(QStringLiteral("行业设置"), QStringLiteral("vocation"), QStringLiteral("业"),
              {kindNumber, {QStringLiteral("vocationname"), QStringLiteral("行业名称"), 20}, pym}),
    };
}

// Both admin tables have two-character keys that are not named idnum.
QList<Dictionary> AdminDictionaries()
{
    return {
        entry(QStringLiteral("人员类别管理"), QStringLiteral("rylb"), QStringLiteral("人"),
              {{QStringLiteral("rylbbh"), QStringLiteral("编号"), 2},
               {QStringLiteral("rylbmc"), QStringLiteral("人员类别名称"), 16}}),
        entry(QStringLiteral("职位类别管理"), QStringLiteral("zwdy"), QStringLiteral("职"),
              {{QStringLiteral("zwbh"), QStringLiteral("编号"), 2}, {QStringLiteral("zwmc"), QStringLiteral("职位名称"), 16}}),
    };
}

QString NextDictionaryNumber(const QVariant &maxNumber)
{
    // A null maximum (an empty table or no all-digit key) gives 1, shown as "01". A maximum of 41
    // gives "42", and 99 gives "100", because the width of 2 only pads and never cuts.
    const qlonglong next = maxNumber.isNull() ? 1 : maxNumber.toLongLong() + 1;
    return QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
}

QString NewDictionaryNo(TDataSet &dsttemp, const Dictionary &dictionary)
{
    // Closed first so that the new statement applies; first() makes sure the single result row is
    // the current one.
    dsttemp.close();
    dsttemp.setCommandText(dictionary.maxNumberStatement());
    dsttemp.open();
    dsttemp.first();
    return NextDictionaryNumber(dsttemp.value(dsttemp.fields().first().name));
}

} // namespace orvo
