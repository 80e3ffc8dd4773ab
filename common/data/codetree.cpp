#include "common/data/codetree.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/sqlname.h"

#include <QHash>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace orvo {

namespace {

// Table and column names go into the statement's text, so only plain ones pass.
void requirePlainNames(const CodeTable &source)
{
    for (const QString &name : {source.table, source.codeColumn, source.captionColumn})
        if (!IsPlainSqlName(name))
            throw DbError(QStringLiteral("无效的表名或字段名：%1").arg(name));
}

QStandardItem *newItem(const QString &caption, const QVariant &code, int level, const QIcon &icon)
{
    auto *item = new QStandardItem(icon, caption);
    item->setEditable(false);
    item->setData(code, CodeRole);
    item->setData(level, LevelRole);
    return item;
}

} // namespace

int CodeScheme::levelOf(const QString &code) const
{
    if (digitsPerLevel <= 0 || code.isEmpty() || code.size() % digitsPerLevel != 0)
        return 0;
    const int level = int(code.size()) / digitsPerLevel;
    return level <= maxDepth ? level : 0;
}

QList<int> CodeTree::childrenOf(int parent) const
{
    QList<int> children;
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes.at(i).parent == parent)
            children << i;
    return children;
}

CodeTree BuildCodeTree(const QList<CodeRow> &rows, const CodeScheme &scheme)
{
    QList<QList<CodeRow>> byLevel(qMax(scheme.maxDepth, 0));
    for (const CodeRow &row : rows) {
        const QString code = row.code.trimmed();
        if (const int level = scheme.levelOf(code))
            byLevel[level - 1].append({code, row.caption});
    }

    CodeTree tree;
    // Parents are looked up on the level above only, so a root code such as
    // "0" can never be taken for a parent. The first node with a code wins.
    QHash<QString, int> above;
    for (int level = 1; level <= byLevel.size(); ++level) {
        const QList<CodeRow> &levelRows = byLevel.at(level - 1);
        if (levelRows.isEmpty() && scheme.stopAtEmptyLevel)
            break;
        QHash<QString, int> placed;
        for (const CodeRow &row : levelRows) {
            int parent = -1;
            if (level > 1) {
                parent = above.value(row.code.left(row.code.size() - scheme.digitsPerLevel), -1);
                if (parent < 0)
                    continue;
            }
            if (!placed.contains(row.code))
                placed.insert(row.code, int(tree.nodes.size()));
            tree.nodes.append({row.code, row.caption, level, parent});
        }
        above = std::move(placed);
    }
    return tree;
}

QList<CodeRow> ReadCodeRows(TdmMain &dm, const CodeTable &source, const CodeScheme &scheme)
{
    requirePlainNames(source);
    QSqlQuery query = dm.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE LEN(%1) <= ? ORDER BY %1")
                                  .arg(source.codeColumn, source.captionColumn, source.table),
                              {scheme.digitsPerLevel * scheme.maxDepth});
    QList<CodeRow> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString()});
    return rows;
}

CodeTree LoadCodeTree(TdmMain &dm, const CodeTable &source, const CodeScheme &scheme)
{
    return BuildCodeTree(ReadCodeRows(dm, source, scheme), scheme);
}

QStandardItem *FillCodeTreeModel(QStandardItemModel &model, const CodeTree &tree, const QString &rootCaption,
                                 const QVariant &rootCode, const QIcon &rootIcon, const QIcon &nodeIcon)
{
    model.clear();
    QStandardItem *root = newItem(rootCaption, rootCode, 0, rootIcon);
    // Built off the model and added in one step, so views see one insertion.
    QList<QStandardItem *> items;
    items.reserve(tree.nodes.size());
    for (const CodeNode &node : tree.nodes) {
        QStandardItem *item = newItem(node.caption, node.code, node.level, nodeIcon);
        (node.parent < 0 ? root : items.at(node.parent))->appendRow(item);
        items.append(item);
    }
    model.appendRow(root);
    return root;
}

ChildCode NextChildCode(const CodeScheme &scheme, const QString &parentCode, const QStringList &existingCodes)
{
    const int parentLevel = parentCode.isEmpty() ? 0 : scheme.levelOf(parentCode);
    if (!parentCode.isEmpty() && parentLevel == 0)
        return {ChildCode::InvalidParent, {}};
    if (parentLevel >= scheme.maxDepth)
        return {ChildCode::TooDeep, {}};

    const int childLength = int(parentCode.size()) + scheme.digitsPerLevel;
    int highest = 0;
    for (const QString &existing : existingCodes) {
        const QString code = existing.trimmed();
        if (code.size() != childLength || !code.startsWith(parentCode))
            continue;
        bool isNumber = false;
        const int number = code.right(scheme.digitsPerLevel).toInt(&isNumber);
        if (isNumber)
            highest = qMax(highest, number);
    }

    int limit = 1;
    for (int i = 0; i < scheme.digitsPerLevel; ++i)
        limit *= 10;
    if (highest + 1 >= limit)
        return {ChildCode::LevelFull, {}};
    return {ChildCode::Ok,
            parentCode + QStringLiteral("%1").arg(highest + 1, scheme.digitsPerLevel, 10, QLatin1Char('0'))};
}

ChildCode NextChildCode(TdmMain &dm, const CodeTable &source, const CodeScheme &scheme, const QString &parentCode)
{
    requirePlainNames(source);
    QStringList children;
    // Nothing to read for a parent that cannot have children.
    if (NextChildCode(scheme, parentCode, {}).status == ChildCode::Ok) {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE LEN(%1) = ? AND LEFT(%1, ?) = ?")
                                      .arg(source.codeColumn, source.table),
                                  {int(parentCode.size()) + scheme.digitsPerLevel, int(parentCode.size()),
                                   // a null text would be bound as NULL, which equals nothing
                                   parentCode.isNull() ? QStringLiteral("") : parentCode});
        while (query.next())
            children << query.value(0).toString();
    }
    return NextChildCode(scheme, parentCode, children);
}

} // namespace orvo
