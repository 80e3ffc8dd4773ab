#pragma once

#include "common/kit/listscreen.h"
#include "common/kit/recordhistory.h"

#include <optional>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace orvo::admin {

// "部门设置管理": the organisation and its departments as one tree. Changes
// are made on the server and then in the tree in place; "部门刷新" reads the
// tree again.
class Tfrmdept : public ListScreen
{
    Q_OBJECT
public:
    explicit Tfrmdept(const ScreenContext &context, QWidget *parent = nullptr);
    ~Tfrmdept() override;

    void FormCreate();

    QTreeView *tvwdept() const { return m_tvwdept; }
    QStandardItemModel *model() const { return m_model; }

public slots:
    void RefreshData();     // "部门刷新"
    void btnnewClick();     // "新建部门"
    void btnmodifyClick();  // "部门修改"
    void btndeleteClick();  // "部门删除"

private:
    QStandardItem *selectedNode() const;
    // "修改历史" of the chosen department (none for the organisation row).
    std::optional<RecordHistoryRequest> departmentHistory();

    QStandardItemModel *m_model;
    QTreeView *m_tvwdept;
};

} // namespace orvo::admin
