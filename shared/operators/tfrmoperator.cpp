/*
 * Builds the CRM client's operator screen as a thin window around an OperatorPanel opened for
 * OperatorClient::Crm. The panel owns the grid, the permission tree and the command actions. This
 * window only lays the panel out edge to edge, hangs a pop-up menu of the panel's commands on the
 * grid, forwards its terminateRequested signal and opens it.
 */
#include "shared/operators/tfrmoperator.h"

#include "shared/operators/operatorpanel.h"

#include <QMenu>
#include <QVBoxLayout>

namespace orvo {

TfrmOperator::TfrmOperator(const ScreenContext &context, QWidget *parent)
    : ListScreen(context, QString(), parent)
    , m_panel(new OperatorPanel(context.dm, context.messages, OperatorClient::Crm, this))
    , m_gridMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("frmOperator"));
    setWindowTitle(QStringLiteral("操作员管理"));
    const OperatorPanel::Commands &commands = m_panel->commands();
    m_gridMenu->addAction(commands.refresh);
    m_gridMenu->addSeparator();
    m_gridMenu->addActions({commands.add, commands.remove, commands.lock, commands.password});
    m_panel->setGridMenu(m_gridMenu, m_context.navigator);
    connect(m_panel, &OperatorPanel::terminateRequested, this, &TfrmOperator::terminateRequested);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    resize(820, 520);

    // Opening comes after the connect above, so a terminateRequested the panel emits while opening
    // is already forwarded.
    m_panel->openScreen();
}

QTableView *TfrmOperator::dbgOperator() const
{
    return m_panel->dbgOperator();
}

PermissionTree *TfrmOperator::tvwPermission() const
{
    return m_panel->tvwPermission();
}

QMenu *TfrmOperator::treeMenu() const
{
    return m_panel->treeMenu();
}

void TfrmOperator::childActivated(TMainFrame &frame)
{
    // A plain form: nothing to dock or merge, and no count of its own.
    showRecordCount(frame);
}

} // namespace orvo
