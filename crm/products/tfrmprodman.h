#pragma once

#include "common/kit/flatlistscreen.h"
#include "common/kit/recordhistory.h"
#include "crm/products/tfrmprodprop.h"

#include <QPointer>

#include <optional>

class QTreeView;


namespace orvo::crm {

class ProductTypeTree;

// The product screen "销售产品管理": the type tree beside the product grid.
class Tfrmprodman : public FlatListScreen
{
    Q_OBJECT
public:
    explicit Tfrmprodman(const ScreenContext &context, QWidget *parent = nullptr);
    ~Tfrmprodman() override;

    QTreeView *tree() const;
    QMenu *treePopup() const { return m_treePopup; }
    Tfrmprodprop *card() const { return m_card; }
    // The report headers: organisation and address, telephone.
    QString info1() const { return m_info1; }
    QString info2() const { return m_info2; }

public slots:
    void refreshtree();
    void treeClick(const QModelIndex &node);
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
    void btnordClick();
    void btnlinkpicClick();
    void btndelpicClick();
    void btnpropClick();
    void btnprintClick();
    void btnreportbrowClick();
    void btnnewtypeClick();
    void btnmodtypeClick();
    void btndeltypeClick();

private:
    void buildTree();
    // The type the cursor is on, or none after saying why it cannot be modified.
    std::optional<QString> typeToModify();
    std::optional<RecordHistoryRequest> typeHistory();
    QMap<QString, QVariant> reportVariables() const;
    void readHeaders();

    ProductTypeTree *m_tree;
    QMenu *m_treePopup;
    QPointer<Tfrmprodprop> m_card;
    QString m_info1;
    QString m_info2;
};

} // namespace orvo::crm
