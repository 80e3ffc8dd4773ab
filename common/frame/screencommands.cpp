/*
 * Lays a screen's declared commands out on its tool bar, its optional second row, its merged menu
 * and the grid popup. Sub-menus are placed where their ids stand in an order list.
 */
#include "common/frame/screencommands.h"

#include "common/frame/childscreen.h"

#include <QAbstractItemView>
#include <QToolBar>

#include <algorithm>

namespace orvo {

ScreenCommands::~ScreenCommands()
{
    // The popup is created without a parent, so the destructor deletes it.
    delete m_popup;
}

void ScreenCommands::lay(ChildScreen &screen, const Layout &layout)
{
    fill(screen.toolBar1(), layout.toolBar);
    if (!layout.toolBarSecondRow.isEmpty())
        fill(screen.toolBar1SecondRow(), layout.toolBarSecondRow);
    fillMenu(screen.menuBar0(), layout.menu, layout.subMenus);
    fillMenu(m_popup, layout.popup, layout.subMenus);
}

void ScreenCommands::fillMenu(QMenu *menu, const QStringList &order, const QList<SubMenu> &subMenus) const
{
    for (const QString &id : order) {
        const auto sub = std::find_if(subMenus.begin(), subMenus.end(), [&id](const SubMenu &m) { return m.id == id; });
        if (sub == subMenus.end()) {
            // Filling a single id this way also turns the separator token into a separator.
            fill(menu, {id});
            continue;
        }
        QMenu *child = menu->addMenu(sub->caption);
        child->setObjectName(sub->id);
        // Sub-menu items are filled as plain ids, so sub-menus do not nest.
        fill(child, sub->items);
    }
}

void ScreenCommands::attachPopup(QAbstractItemView *view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The popup is the connection context, so the connection goes when the popup is deleted. Item
    // views report the point in viewport coordinates, hence the mapping through the viewport.
    connect(view, &QWidget::customContextMenuRequested, m_popup,
            [this, view](const QPoint &at) { m_popup->popup(view->viewport()->mapToGlobal(at)); });
}

} // namespace orvo
