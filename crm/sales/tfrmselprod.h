#pragma once

#include "common/data/dataset.h"
#include "common/data/money.h"

#include <QDialog>

#include <optional>

class QTableView;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

class ProductTypeTree;

// What the picker hands back: copied into a sale line.
struct ChosenProduct
{
    QString prodname;
    QString spec;
    Money sailprice;
};

// The product picker "销售产品选择": the product-type tree and the product
// list of the product screen, borderless and centred. A double click (or
// Enter) on a product closes it with OK; the product is then chosen().
class Tfrmselprod : public QDialog
{
    Q_OBJECT
public:
    Tfrmselprod(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

    const std::optional<ChosenProduct> &chosen() const { return m_chosen; }
    TDataSet &products() { return m_products; }
    ProductTypeTree *tree() const { return m_tree; }
    QTableView *grid() const { return m_grid; }

public slots:
    // Chooses the current product; nothing happens on an empty list.
    void dbgridDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openProducts(const QString &sql, const QVariantList &params);

    MessageSeam &m_messages;
    TDataSet m_products;
    ProductTypeTree *m_tree;
    QTableView *m_grid;
    std::optional<ChosenProduct> m_chosen;
};

} // namespace orvo::crm
