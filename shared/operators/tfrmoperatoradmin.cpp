/*
 * Builds the maintenance client's operator screen around an OperatorPanel opened for
 * OperatorClient::Admin. The panel supplies the command actions. This window gives each action an
 * icon and adds its own exit action. It then places the same QAction objects, each set in its own
 * order, on the template's toolbar, on the "权限管理" menu and, fewer of them, on the grid's pop-up
 * menu. Last, it lays the panel out edge to edge, forwards its terminateRequested signal and opens
 * it.
 */
#include "shared/operators/tfrmoperatoradmin.h"

#include "common/frame/commandicons.h"
#include "shared/operators/operatorpanel.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace orvo {

TFrmoperator::TFrmoperator(const ScreenContext &context, QWidget *parent)
    : ListScreen(context, QStringLiteral("权限管理"), parent)
    , m_panel(new OperatorPanel(context.dm, context.messages, OperatorClient::Admin, this))
    , m_gridMenu(new QMenu(this))
    , m_exit(new QAction(QStringLiteral("退出"), this))
{
    setObjectName(QStringLiteral("Frmoperator"));
    setWindowTitle(QStringLiteral("操作员管理"));
    keepBarLayout();
    connect(m_exit, &QAction::triggered, this, &TFrmoperator::btnexitClick);

    const OperatorPanel::Commands &c = m_panel->commands();
    // Icons are chosen by each action's caption text, and since one QAction serves the toolbar and
    // both menus, the icon shows in all three places.
    for (QAction *action : {c.refresh, c.add, c.remove, c.lock, c.password, c.grantAll, c.denyAll, m_exit})
        action->setIcon(CommandIcon(action->text()));

    QToolBar *bar = toolBar1();
    bar->addAction(c.refresh);
    bar->addSeparator();
    bar->addActions({c.add, c.remove});
    bar->addSeparator();
    bar->addAction(c.lock);
    bar->addSeparator();
    bar->addActions({c.password, c.grantAll, c.denyAll});
    bar->addSeparator();
    bar->addAction(m_exit);

    QMenu *menu = menuBar0();
    menu->addAction(c.lock);
    menu->addSeparator();
    menu->addActions({c.add, c.remove});
    menu->addSeparator();
    menu->addAction(c.refresh);
    menu->addSeparator();
    menu->addAction(c.password);
    menu->addSeparator();
    menu->addActions({c.denyAll, c.grantAll});
    menu->addSeparator();
    menu->addAction(m_exit);

    // The grid's pop-up menu leaves out refresh and the grant-all and deny-all actions, which stay
    // on the toolbar and the menu.
    m_gridMenu->addActions({c.add, c.remove});
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(c.lock);
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(c.password);
    m_panel->setGridMenu(m_gridMenu, m_context.navigator);
    connect(m_panel, &OperatorPanel::terminateRequested, this, &TFrmoperator::terminateRequested);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    resize(820, 520);

    // Opened last, after terminateRequested is connected, so a request emitted while opening is
    // already forwarded.
    m_panel->openScreen();
}

QTableView *TFrmoperator::dbgOperator() const
{
    return m_panel->dbgOperator();
}

PermissionTree *TFrmoperator::tvwPermission() const
{
    return m_panel->tvwPermission();
}

QMenu *TFrmoperator::treeMenu() const
{
    return m_panel->treeMenu();
}

} // namespace orvo
