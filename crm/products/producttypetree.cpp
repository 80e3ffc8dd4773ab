/*
 * A tree view over its own QStandardItemModel, filled from the type table by refreshtree at
 * construction and whenever it is called again. Each node carries its code and level in custom
 * roles, which selectedCode, selectedLevel and treeClick read. A click turns the chosen node into
 * a product statement and its parameters, emitted as productsChosen for whoever owns the list.
 */
#include "crm/products/producttypetree.h"

#include "common/data/codetree.h"
#include "common/data/dberror.h"
#include "common/ui/messageseam.h"
#include "crm/products/productstore.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace orvo::crm {

ProductTypeTree::ProductTypeTree(TdmMain &dm, MessageSeam &messages, QWidget *parent)
    : QTreeView(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_types(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("tree"));
    setModel(m_types);
    header()->hide();
    // Names cannot be edited in place in the tree.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeView::clicked, this, &ProductTypeTree::treeClick);
    refreshtree();
}

void ProductTypeTree::refreshtree()
{
    try {
        const CodeTree types = LoadCodeTree(m_dm, ProductTypeTable(), ProductTypeScheme());
        // The model is filled and expanded only after a successful load. On DbError it keeps its
        // previous contents, which are empty on the first load.
        FillCodeTreeModel(*m_types, types, RootTypeCaption, RootTypeCode);
        expandAll();
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
}

QString ProductTypeTree::selectedCode() const
{
    const QModelIndex node = currentIndex();
    return node.isValid() ? node.data(CodeRole).toString() : QString();
}

int ProductTypeTree::selectedLevel() const
{
    const QModelIndex node = currentIndex();
    return node.isValid() ? node.data(LevelRole).toInt() : -1;
}

void ProductTypeTree::treeClick(const QModelIndex &node)
{
    // Setting the current index here means a direct call, as Tfrmprodman::treeClick makes, selects
    // the node just as a real click does.
    setCurrentIndex(node);
    const QString code = node.data(CodeRole).toString();
    // The root gets the unfiltered statement with no parameters. Any other node binds its own
    // code, so "001002" gives "where type = ?" with {"001002"}.
    if (code == RootTypeCode)
        emit productsChosen(ProductsStatement(false), {});
    else
        emit productsChosen(ProductsStatement(true), {code});
}

} // namespace orvo::crm
