#pragma once

#include "common/grid/masterdetailmodel.h"

namespace orvo::crm {

// The two-level customer grid: the listed customers, and under each, once
// it is expanded, a heading row "客户联系人" and its contact persons sorted by
// name.
class CustomerTreeModel : public MasterDetailModel
{
    Q_OBJECT
public:
    CustomerTreeModel(TDataSet &customers, TdmMain &dm, QObject *parent = nullptr);

    int customerRow(const QModelIndex &index) const { return masterRow(index); }
    std::optional<QSqlRecord> linkerAt(const QModelIndex &index) const { return detailAt(index); }
    void reloadLinkers() { reloadDetails(); }
};

} // namespace orvo::crm
