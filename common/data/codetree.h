#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QStandardItem;
class QStandardItemModel;

namespace orvo {

class TdmMain;

// A tree carried by its codes alone: a node on level n has a code of
// n * digitsPerLevel characters, the first (n - 1) * digitsPerLevel of which
// are its parent's code. Departments use 2 digits and 5 levels, product types
// 3 digits and 3 levels.
struct CodeScheme
{
    int digitsPerLevel = 2;
    int maxDepth = 5;
    // Departments are read level by level and the reading ends at the first
    // level without rows. Below an empty level every row lacks its parent, so
    // the tree is the same either way; stopping only spares looking at them.
    bool stopAtEmptyLevel = true;

    // The level of a code (1 … maxDepth), or 0 for a text of any other length.
    int levelOf(const QString &code) const;
};

struct CodeRow
{
    QString code;
    QString caption;
};

struct CodeNode
{
    QString code;
    QString caption;
    int level = 1;
    int parent = -1; // index into CodeTree::nodes; -1 below the root
};

// Parents come before their children; siblings keep the order of the rows.
struct CodeTree
{
    QList<CodeNode> nodes;
    // The nodes directly under `parent` (-1 for the top level), in order.
    QList<int> childrenOf(int parent) const;
};

// Places each row under the node whose code is its code without the last
// level's digits. Codes are trimmed of blanks; rows whose code has a length of
// no level, or whose parent is not in the tree, are left out.
CodeTree BuildCodeTree(const QList<CodeRow> &rows, const CodeScheme &scheme);

// Where the rows of a code tree are stored. Plain names written in code.
struct CodeTable
{
    QString table;
    QString codeColumn;
    QString captionColumn;
};

// Reads the rows that may belong to the tree with one statement, in code order.
// Throws DbError when refused, or for a name that is not a plain identifier.
QList<CodeRow> ReadCodeRows(TdmMain &dm, const CodeTable &source, const CodeScheme &scheme);
CodeTree LoadCodeTree(TdmMain &dm, const CodeTable &source, const CodeScheme &scheme);

// Item data of the nodes FillCodeTreeModel makes.
enum CodeTreeRole {
    CodeRole = Qt::UserRole + 1, // the node's code; the root's is what the caller gave
    LevelRole, // 0 for the root, 1 … maxDepth for the others
};

// Replaces the model's rows by one root item captioned `rootCaption` holding
// the whole tree, and returns the root. A QStandardItemModel serves a tree
// view and a combo box's drop-down alike. Give icons their QIcon::Selected
// pixmap for a different picture on the selected node.
QStandardItem *FillCodeTreeModel(QStandardItemModel &model, const CodeTree &tree, const QString &rootCaption,
                                 const QVariant &rootCode, const QIcon &rootIcon = {}, const QIcon &nodeIcon = {});

struct ChildCode
{
    enum Status {
        Ok,
        TooDeep, // the parent is on the last level
        LevelFull, // the parent's last child already has the highest number
        InvalidParent, // not a code of the scheme; the root is the empty code
    };
    Status status = Ok;
    QString code;
};

// The code for a new child of `parentCode` (empty for the top level): one more
// than the highest number among its children, so gaps are not reused; the
// first child gets 1. `existingCodes` may hold any codes; only the parent's
// children count.
ChildCode NextChildCode(const CodeScheme &scheme, const QString &parentCode, const QStringList &existingCodes);
// The same, reading the parent's children from the table with one statement.
ChildCode NextChildCode(TdmMain &dm, const CodeTable &source, const CodeScheme &scheme, const QString &parentCode);

} // namespace orvo
