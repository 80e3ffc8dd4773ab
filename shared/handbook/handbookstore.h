#pragma once

#include "common/data/dataset.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace orvo {

class MessageSeam;
class TdmMain;

namespace handbook {

// The statements of the address book. The owner is the operator's employee
// number (empty in the maintenance client); every statement is limited to
// that owner's book, and on PostgreSQL the server limits it again.

// The levels of the tree: the root "全部记录", a group, a category.
enum class NodeLevel { Root = 0, Group = 1, Category = 2 };

struct BookNode
{
    int number = 0;
    QString name;
    int group = 0; // a category's group
};

struct BookTree
{
    QList<BookNode> groups;     // in server order
    QList<BookNode> categories; // in server order; only those of the owner's groups
};

// Throws DbError.
BookTree LoadBookTree(TdmMain &dm, const QString &owner);

// The list of a tree node, for a data set keyed on lxrbh and sorted by xm:
// the entry number, then the eighteen columns of the detail view. Names sort
// in Chinese reading order.
TDataSet::Statement EntryListStatement(const QString &owner, NodeLevel level, int number);
// The detail view's columns and headings, in order (without lxrbh).
const QStringList &EntryListColumns();
const QStringList &EntryListHeadings();

// The categories the entry dialog offers: the owner's, or one group's.
// Throws DbError.
QList<BookNode> LoadCategories(TdmMain &dm, const QString &owner, std::optional<int> group = {});

// The widest a group's or a category's name may be.
constexpr int NodeNameLength = 50;

// Adds a group "组{n}" of the owner or a category "类别{n}" of the group, the
// number taken and used in one transaction. Shows the refusal; nullopt then.
std::optional<int> AddGroup(TdmMain &dm, MessageSeam &messages, const QString &owner);
std::optional<int> AddCategory(TdmMain &dm, MessageSeam &messages, int group);

// Saves a name edited in place. False (and nothing saved) when the node is
// gone; throws DbError on a refusal.
bool RenameNode(TdmMain &dm, NodeLevel level, int number, const QString &name);

// Deletes a group with its categories in one transaction, or a category.
// Throws DbError; the transaction is rolled back.
void DeleteGroup(TdmMain &dm, int group);
void DeleteCategory(TdmMain &dm, int category);

// The columns of an entry after its number, in insert order (20).
const QStringList &EntryColumns();

// Reads one entry; nullopt when it is gone. Throws DbError.
std::optional<QSqlRecord> ReadEntry(TdmMain &dm, int number);

// `values` in the order of EntryColumns(), bound as they are. Each shows its
// documented text on a refusal and returns false.
std::optional<int> InsertEntry(TdmMain &dm, MessageSeam &messages, const QVariantList &values);
// Writes only if the entry still reads as `asRead`; says so when it is gone
// or was changed by another workstation.
bool UpdateEntry(TdmMain &dm, MessageSeam &messages, int number, const QVariantList &values,
                 const QSqlRecord &asRead);
// All of them in one transaction, or none.
bool DeleteEntries(TdmMain &dm, MessageSeam &messages, const QList<int> &numbers);
// A copy of the entry under a new number; a copied entry deleted meanwhile
// is a failure, told as such.
std::optional<int> PasteEntry(TdmMain &dm, MessageSeam &messages, int copied);

// The rows of the opened list (its order: name, then number) whose name
// begins with `prefix`, case-sensitive. Throws DbError.
QList<int> RowsWithNamePrefix(TDataSet &list, const QString &prefix);

} // namespace handbook
} // namespace orvo
