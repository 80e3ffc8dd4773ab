#pragma once

#include "common/frame/tfrmchildtemp.h"

class QMenu;
class QTableView;

namespace orvo {

class MessageSeam;
class OperatorPanel;
class PermissionTree;
class TdmMain;

// "操作员管理" of the maintenance client: a child screen on the template,
// over every module's permissions, with its toolbar, its menu "权限管理" and
// pop-up menus on the grid and on the tree.
class TFrmoperator : public TFrmchildtemp
{
    Q_OBJECT
public:
    TFrmoperator(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);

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
    void exitScreen();

    OperatorPanel *m_panel;
    QMenu *m_gridMenu;
    QAction *m_exit;
};

} // namespace orvo
