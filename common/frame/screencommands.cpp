#include "common/frame/screencommands.h"

#include "common/frame/childscreen.h"

#include <QAbstractItemView>
#include <QToolBar>

namespace orvo {

ScreenCommands::~ScreenCommands()
{
    delete m_popup;
}

void ScreenCommands::lay(ChildScreen &screen, const Layout &layout)
{
    fill(screen.toolBar1(), layout.toolBar);
    if (!layout.toolBarSecondRow.isEmpty())
        fill(screen.toolBar1SecondRow(), layout.toolBarSecondRow);
    fill(screen.menuBar0(), layout.menu);
    fill(m_popup, layout.popup);
}

void ScreenCommands::attachPopup(QAbstractItemView *view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, m_popup,
            [this, view](const QPoint &at) { m_popup->popup(view->viewport()->mapToGlobal(at)); });
}

} // namespace orvo
