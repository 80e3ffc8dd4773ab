#pragma once

#include "common/kit/listscreen.h"

class QMenu;
class QTableView;

namespace orvo {

class OperatorPanel;
class PermissionTree;

// "操作员管理" of the CRM client: a plain child window over the CRM module's
// permissions, with pop-up menus on the grid and on the tree. It has no bars
// of its own.
class TfrmOperator : public ListScreen
{
    Q_OBJECT
public:
    explicit TfrmOperator(const ScreenContext &context, QWidget *parent = nullptr);

    OperatorPanel *panel() const { return m_panel; }
    QTableView *dbgOperator() const;
    PermissionTree *tvwPermission() const;
    QMenu *gridMenu() const { return m_gridMenu; }
    QMenu *treeMenu() const;

    void childActivated(TMainFrame &frame) override;

signals:
    // The permission definitions are missing: the client cannot work.
    void terminateRequested();

private:
    OperatorPanel *m_panel;
    QMenu *m_gridMenu;
};

} // namespace orvo
