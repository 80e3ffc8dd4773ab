/*
 * Reads and changes an address book kept in three tables: groups in lxrz owned through syrbh,
 * categories in lxrlb under a group, and entries in txl under a category. Queries keep to one
 * owner through OwnerCategories, the categories of that owner's groups. New groups, categories and
 * entries take numbers from the number functions through InsertWithNewNumber, and entry updates
 * are checked against the row as read. RowsWithNamePrefix finds which rows of an opened entry list
 * start with a typed name, using that list's own statement.
 */
#include "shared/handbook/handbookstore.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/records/copyrow.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "common/ui/messageseam.h"

#include <QSqlQuery>

namespace orvo::handbook {

namespace {

// The categories of every group whose syrbh is the bound owner; it is spliced into other
// statements, so its one placeholder takes its place in their parameter order.
const QString OwnerCategories
    = QStringLiteral("SELECT lxrlbbh FROM lxrlb WHERE lxrzbh IN (SELECT lxrzbh FROM lxrz WHERE syrbh = ?)");

NumberGenerator integerGenerator(int (*next)(TDataSet &))
{
    // Adapts an int-returning number source to a NumberGenerator by writing the number in decimal
    // into the output text.
    return [next](TDataSet &scratch, QString &number) { number = QString::number(next(scratch)); };
}

std::optional<int> insertNode(TdmMain &dm, MessageSeam &messages, int (*next)(TDataSet &), const QString &sql,
                              const QString &namePrefix, const QVariant &parent)
{
    QString stored;
    // Each insert binds the number as an integer, a name made of the prefix and that number (the
    // prefix followed by 7 for number 7), and the parent key.
    const bool done = InsertWithNewNumber(dm, messages, integerGenerator(next), {}, stored, [&](const QString &number) {
        dm.exec(sql, {number.toInt(), namePrefix + number, parent});
    });
    if (!done)
        return std::nullopt;
    // stored holds the number the insert was made with; nullopt when InsertWithNewNumber returns
    // false.
    return stored.toInt();
}

QString likePattern(const QString &prefix)
{
    QString escaped = prefix;
    // Backslash is doubled first so the escapes added for % and _ are not doubled themselves; the
    // trailing % makes a prefix match, so a_b becomes a\_b%, read under ESCAPE '\' with a literal
    // underscore.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}

} // namespace

BookTree LoadBookTree(TdmMain &dm, const QString &owner)
{
    BookTree tree;
    QSqlQuery groups
        = dm.exec(QStringLiteral("SELECT lxrzbh, lxrzmc FROM lxrz WHERE syrbh = ? ORDER BY lxrzbh"), {BindText(owner)});
    while (groups.next())
        tree.groups << BookNode{groups.value(0).toInt(), groups.value(1).toString(), 0};
    QSqlQuery categories = dm.exec(QStringLiteral("SELECT lxrlbbh, lxrlbmc, lxrzbh FROM lxrlb WHERE lxrzbh IN "
                                                  "(SELECT lxrzbh FROM lxrz WHERE syrbh = ?) ORDER BY lxrlbbh"),
                                   {BindText(owner)});
    while (categories.next())
        tree.categories << BookNode{categories.value(0).toInt(), categories.value(1).toString(),
                                    categories.value(2).toInt()};
    return tree;
}

const QStringList &EntryListColumns()
{
    static const QStringList columns{"xm", "gzdw", "dwdz", "bgdh", "cz",    "nc",  "xb",   "dz",  "yb",
                                     "dh", "sj",   "cf",   "email", "oicq", "wz", "csrq", "jnr", "jnnr"};
    return columns;
}

const QStringList &EntryListHeadings()
{
    static const QStringList headings{"姓名", "工作单位", "单位地址", "办公电话", "传真", "妮称",
                                      "性别", "通讯地址", "邮编",     "联系电话", "手机", "传呼",
                                      "邮箱", "OICQ",     "网址",     "出生日期", "纪念日", "纪念内容"};
    return headings;
}

TDataSet::Statement EntryListStatement(const QString &owner, NodeLevel level, int number)
{
    // The first column is replaced below, so xm has to stay first in EntryListColumns; the AS
    // keeps the name xm for the outer ORDER BY and comparisons of RowsWithNamePrefix.
    QStringList columns = EntryListColumns();
    // The name sorts, and compares when paging, in Chinese reading order.
    columns.first() = QStringLiteral("xm COLLATE zh AS xm");
    TDataSet::Statement statement{QStringLiteral("SELECT lxrbh, %1 FROM txl WHERE (lxrlbbh IN (%2))")
                                      .arg(columns.join(QStringLiteral(", ")), OwnerCategories),
                                  {BindText(owner)}};
    // A positive number narrows the list to one group or one category; zero or less, or another
    // level, lists all the owner's entries. Level Category with number 12 binds 12 as the second
    // parameter.
    if (number > 0 && level == NodeLevel::Group) {
        statement.sql += QStringLiteral(" AND (lxrlbbh IN (SELECT lxrlbbh FROM lxrlb WHERE lxrzbh = ?))");
        statement.params << number;
    } else if (number > 0 && level == NodeLevel::Category) {
        statement.sql += QStringLiteral(" AND (lxrlbbh = ?)");
        statement.params << number;
    }
    return statement;
}

QList<BookNode> LoadCategories(TdmMain &dm, const QString &owner, std::optional<int> group)
{
    // With a group, the categories of that group; without, every category of the owner.
    QSqlQuery query
        = group ? dm.exec(QStringLiteral("SELECT lxrlbbh, lxrlbmc, lxrzbh FROM lxrlb WHERE lxrzbh = ? ORDER BY lxrlbbh"),
                          {*group})
                : dm.exec(QStringLiteral("SELECT lxrlbbh, lxrlbmc, lxrzbh FROM lxrlb WHERE lxrlbbh IN (%1) "
                                         "ORDER BY lxrlbbh")
                              .arg(OwnerCategories),
                          {BindText(owner)});
    QList<BookNode> categories;
    while (query.next())
        categories << BookNode{query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()};
    return categories;
}

std::optional<int> AddGroup(TdmMain &dm, MessageSeam &messages, const QString &owner)
{
    return insertNode(dm, messages, NewBookGroupNo, QStringLiteral("INSERT INTO lxrz (lxrzbh, lxrzmc, syrbh) VALUES (?, ?, ?)"),
                      QStringLiteral("组"), BindText(owner));
}

std::optional<int> AddCategory(TdmMain &dm, MessageSeam &messages, int group)
{
    return insertNode(dm, messages, NewBookCategoryNo,
                      QStringLiteral("INSERT INTO lxrlb (lxrlbbh, lxrlbmc, lxrzbh) VALUES (?, ?, ?)"),
                      QStringLiteral("类别"), group);
}

bool RenameNode(TdmMain &dm, NodeLevel level, int number, const QString &name)
{
    const QString sql = level == NodeLevel::Group ? QStringLiteral("UPDATE lxrz SET lxrzmc = ? WHERE lxrzbh = ?")
                                                  : QStringLiteral("UPDATE lxrlb SET lxrlbmc = ? WHERE lxrlbbh = ?");
    // True only when ChangeOneRow reports Done; any other outcome gives false.
    return ChangeOneRow(dm, sql, {name, number}) == RowOutcome::Done;
}

void DeleteGroup(TdmMain &dm, int group)
{
    // Categories go before their group within one transaction; if either delete throws, commit is
    // never reached.
    Transaction transaction(dm);
    dm.exec(QStringLiteral("DELETE FROM lxrlb WHERE lxrzbh = ?"), {group});
    dm.exec(QStringLiteral("DELETE FROM lxrz WHERE lxrzbh = ?"), {group});
    transaction.commit();
}

void DeleteCategory(TdmMain &dm, int category)
{
    dm.exec(QStringLiteral("DELETE FROM lxrlb WHERE lxrlbbh = ?"), {category});
}

const QStringList &EntryColumns()
{
    // The order of these columns is the order of the values passed to InsertEntry and UpdateEntry.
    static const QStringList columns{"xm",   "nc",   "xb",  "dz",   "yb",   "dh",   "sj",   "cf",      "email", "oicq",
                                     "wz",   "csrq", "jnr", "jnnr", "gzdw", "dwdz", "bgdh", "cz", "lxrlbbh", "bz"};
    return columns;
}

std::optional<QSqlRecord> ReadEntry(TdmMain &dm, int number)
{
    QSqlQuery query = dm.exec(QStringLiteral("SELECT * FROM txl WHERE lxrbh = ?"), {number});
    if (!query.next())
        return std::nullopt;
    return query.record();
}

std::optional<int> InsertEntry(TdmMain &dm, MessageSeam &messages, const QVariantList &values)
{
    // lxrbh is listed first, so the new number is bound ahead of the caller's values.
    const QString sql = InsertStatement(QStringLiteral("txl"), QStringList{QStringLiteral("lxrbh")} + EntryColumns());
    QString stored;
    const bool done = InsertWithNewNumber(dm, messages, integerGenerator(NewBookEntryNo),
                                          QStringLiteral("增加记录时出错，请重试！"), stored,
                                          [&](const QString &number) { dm.exec(sql, QVariantList{number.toInt()} + values); });
    if (!done)
        return std::nullopt;
    return stored.toInt();
}

bool UpdateEntry(TdmMain &dm, MessageSeam &messages, int number, const QVariantList &values, const QSqlRecord &asRead)
{
    const QString failure = QStringLiteral("修改联系人记录时出错，请重试！");
    try {
        switch (ChangeRowIfUnchanged(dm, {QStringLiteral("txl"), QStringLiteral("lxrbh"), number, EntryColumns(),
                                          values, asRead})) {
        case RowOutcome::Done:
            return true;
        case RowOutcome::Gone:
            // Gone and Changed are shown as information and give false, like a refusal.
            messages.ShowInfo(QStringLiteral("该联系人在数据库中已不存在！"));
            return false;
        case RowOutcome::Changed:
            messages.ShowInfo(ChangedMeanwhileText());
            return false;
        }
    } catch (const DbError &error) {
        ReportRefusal(messages, error, RefusalText(error, failure, failure));
    }
    return false;
}

bool DeleteEntries(TdmMain &dm, MessageSeam &messages, const QList<int> &numbers)
{
    const QString failure = QStringLiteral("删除联系人失败，请重试！");
    try {
        // All deletions share one transaction, so a refusal part way commits none of them; an
        // empty list commits nothing and gives true.
        Transaction transaction(dm);
        for (int number : numbers)
            dm.exec(QStringLiteral("DELETE FROM txl WHERE lxrbh = ?"), {number});
        transaction.commit();
        return true;
    } catch (const DbError &error) {
        ReportRefusal(messages, error, RefusalText(error, failure, failure));
        return false;
    }
}

std::optional<int> PasteEntry(TdmMain &dm, MessageSeam &messages, int copied)
{
    const RowCopy copy{QStringLiteral("txl"), QStringLiteral("lxrbh"), copied, EntryColumns(), true};
    QString stored;
    if (!CopyRowWithNewNumber(dm, messages, integerGenerator(NewBookEntryNo), copy, QStringLiteral("粘贴记录时失败！"),
                              stored))
        return std::nullopt;
    return stored.toInt();
}

QList<int> RowsWithNamePrefix(TDataSet &list, const QString &prefix)
{
    QList<int> rows;
    // An empty prefix or a closed list gives no rows.
    if (prefix.isEmpty() || !list.active())
        return rows;
    TdmMain &dm = list.dm();
    // Candidates are searched in the list's own statement so they can be placed among its rows;
    // its parameters go first because its placeholders come first in each text below.
    const TDataSet::Statement listed = list.openedStatement();
    // LIKE finds the candidates; the comparison of the first characters
    // makes the match case-sensitive on both engines.
    const QString match = QStringLiteral("xm LIKE ? ESCAPE '\\' AND SUBSTR(xm, 1, ?) = ?");
    const QVariantList matchValues{likePattern(prefix), int(prefix.size()), prefix};
    // edge gives the first matching row in the order xm, lxrbh, ascending or descending; lxrbh
    // breaks ties between equal names, so each edge is a single row.
    const auto edge = [&](const QString &order) -> std::optional<QSqlRecord> {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT lxrbh, xm FROM (%1) listed WHERE %2 ORDER BY xm %3, lxrbh %3 LIMIT 1")
                                      .arg(listed.sql, match, order),
                                  listed.params + matchValues);
        if (!query.next())
            return std::nullopt;
        return query.record();
    };
    const std::optional<QSqlRecord> first = edge(QStringLiteral("ASC"));
    if (!first)
        return rows;
    const std::optional<QSqlRecord> last = edge(QStringLiteral("DESC"));
    // The row number of the first match within the list, or -1 when the list does not hold it.
    const int firstRow = list.rowOfKey({first->value(0)});
    if (!last || firstRow < 0)
        return rows;
    const int matched = dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM (%1) listed WHERE %2").arg(listed.sql, match),
                                       listed.params + matchValues)
                            .toInt();
    // Every row from the first match to the last one in (xm, lxrbh) order, both ends included.
    const QString span = QStringLiteral("(xm > ? OR (xm = ? AND lxrbh >= ?)) AND (xm < ? OR (xm = ? AND lxrbh <= ?))");
    const QVariantList spanValues{first->value(1), first->value(1), first->value(0),
                                  last->value(1),  last->value(1),  last->value(0)};
    const int spanned = dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM (%1) listed WHERE %2").arg(listed.sql, span),
                                       listed.params + spanValues)
                            .toInt();
    // Equal counts mean every row between the edges matches, so the rows are numbered on from
    // firstRow: matched 3, spanned 3 and firstRow 10 give rows 10, 11, 12.
    if (spanned == matched) {
        // The usual case: the matching names stand together.
        for (int row = firstRow; row < firstRow + matched; ++row)
            rows << row;
        return rows;
    }
    // Names the collation calls alike but that do not match (letters of
    // another case) stand among them: walk the stretch.
    QSqlQuery walk = dm.exec(QStringLiteral("SELECT CASE WHEN %2 THEN 1 ELSE 0 END FROM (%1) listed WHERE %3 "
                                            "ORDER BY xm ASC, lxrbh ASC")
                                 .arg(listed.sql, match, span),
                             matchValues + listed.params + spanValues);
    // Each row of the stretch steps the row number and only flagged ones are kept: flags 1, 1, 0,
    // 1 from row 10 give rows 10, 11, 13.
    for (int row = firstRow; walk.next(); ++row)
        if (walk.value(0).toInt() == 1)
            rows << row;
    return rows;
}

} // namespace orvo::handbook
