#include "crm/customers/customerlist.h"

#include "common/data/dataset.h"
#include "common/frame/permissions.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QList>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace orvo::crm {

namespace {

// The columns in table order with their headings.
const QList<std::pair<const char *, const char *>> CustomerColumns{
    {"idnum", "编号"},       {"custerm", "客户名称"},  {"keyword", "关键字"},   {"country", "国家"},
    {"gjqh", "国家区号"},    {"provice", "省份"},      {"city", "城市"},        {"postcode", "邮编"},
    {"qh", "区号"},          {"email", "电子邮件"},    {"web", "WEB"},          {"yinput", "年收入"},
    {"workers", "员工数量"}, {"vocation", "行业"},     {"ctype", "客户类型"},   {"csrc", "客户来源"},
    {"cstate", "客户状态"},  {"address", "地址"},      {"tel", "电话"},         {"fax", "传真"},
    {"smsgate", "短信网关"}, {"officetel", "办公室电话"}, {"bz", "客户简介"},   {"sq", "授权"},
};

} // namespace

TDataSet::Statement CustomersVisibleTo(const TDataSet::Statement &statement, const Permissions &permissions)
{
    if (permissions.holds(SeeAllCustomersCode))
        return statement;
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    TDataSet::Statement restricted = statement;
    restricted.sql += statement.sql.contains(where) ? QStringLiteral(" and (sq = ?)") : QStringLiteral(" where sq = ?");
    restricted.params << QStringLiteral("公开");
    return restricted;
}

void SetUpCustomerList(TDataSet &list)
{
    for (const auto &[column, label] : CustomerColumns)
        list.setFieldLabel(QString::fromLatin1(column), QString::fromUtf8(label));
    list.setFieldVisible(QStringLiteral("sq"), false);
    list.setKeyFields({QStringLiteral("idnum")});
}

void SetUpCustomerList(TDataSet &list, const Permissions &permissions)
{
    SetUpCustomerList(list);
    list.setOpenFilter(
        [&permissions](const TDataSet::Statement &statement) { return CustomersVisibleTo(statement, permissions); });
}

void FitCustomerColumns(QTreeView &grid, const TDataSet &list)
{
    if (grid.header()->count() == 0)
        return;
    grid.setColumnHidden(list.fieldIndex(QStringLiteral("sq")), true);
    const QFontMetrics metrics = grid.fontMetrics();
    grid.setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("000000000000")) + 40);
    // The name as wide as its first rows need, from ten characters up to
    // twenty: a full company name is rarely shorter than ten.
    const int shortest = metrics.horizontalAdvance(QStringLiteral("南京华联商贸有限公司")) + 16;
    const int longest = metrics.horizontalAdvance(QString(20, QChar(0x56FD))) + 16;
    // The first rows, not the visible area: the grid is fitted before it is
    // first shown, when no row is visible yet.
    grid.header()->setResizeContentsPrecision(40);
    grid.resizeColumnToContents(1);
    grid.setColumnWidth(1, std::clamp(grid.columnWidth(1) + 16, shortest, longest));
}

} // namespace orvo::crm
