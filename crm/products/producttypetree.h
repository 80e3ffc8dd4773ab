#pragma once

#include <QString>
#include <QTreeView>
#include <QVariantList>

class QStandardItemModel;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// The product-type tree beside a product list (the product screen, the
// product picker of a sale): the root "所有产品目录" over three levels of
// types, always fully open. A click chooses which products the list shows.
class ProductTypeTree : public QTreeView
{
    Q_OBJECT
public:
    ProductTypeTree(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

    // The code and level of the chosen node; empty and -1 when none.
    QString selectedCode() const;
    int selectedLevel() const;

public slots:
    // Reads the types again; a refusal is shown and the tree stays empty.
    void refreshtree();
    // Chooses the node and tells the list what to show: every product for
    // the root, else exactly that type's products.
    void treeClick(const QModelIndex &node);

signals:
    void productsChosen(const QString &sql, const QVariantList &params);

private:
    TdmMain &m_dm;
    MessageSeam &m_messages;
    QStandardItemModel *m_types;
};

} // namespace orvo::crm
