#pragma once

#include "common/kit/listscreen.h"

class QMenu;
class QTableView;

namespace orvo {

class OperatorPanel;
class PermissionTree;

// "操作员管理" of the maintenance client: a child screen on the template,
// over every module's permissions, with its toolbar, its menu "权限管理" and
// pop-up menus on the grid and on the tree.
class TFrmoperator : public ListScreen
{
    Q_OBJECT
public:
    explicit TFrmoperator(const ScreenContext &context, QWidget *parent = nullptr);

    OperatorPanel *panel() const { return m_panel; }
    QTableView *dbgOperator() const;
    PermissionTree *tvwPermission() const;
    QMenu *gridMenu() const { return m_gridMenu; }
    QMenu *treeMenu() const;
    QAction *exitAction() const { return m_exit; }

signals:
    // The permission definitions are missing: the client cannot work.
    void terminateRequested();

private:
    OperatorPanel *m_panel;
    QMenu *m_gridMenu;
    QAction *m_exit;
};

} // namespace orvo
