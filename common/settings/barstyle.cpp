#include "common/settings/barstyle.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QSize>
#include <QToolBar>

namespace orvo {

namespace {

struct BarLook
{
    Qt::ToolButtonStyle buttonStyle;
    int iconSize;
    const char *toolBarSheet;
    const char *menuBarSheet;
};

// Each look replaces the whole sheet, so switching looks never leaves parts
// of the previous one behind.
const BarLook Looks[] = {
    // Enhanced: large icons with their text below, a soft gradient, rounded hover.
    {Qt::ToolButtonTextUnderIcon, 32,
     "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfeff, stop:1 #c9dbf1);"
     " border: none; border-bottom: 1px solid #8eabd0; padding: 3px; spacing: 4px; }"
     "QToolBar::separator { width: 1px; background: #8eabd0; margin: 6px 4px; }"
     "QToolButton { border: 1px solid transparent; border-radius: 7px; padding: 3px 8px; color: #1c3a63; }"
     "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff8dc, stop:1 #ffd785);"
     " border-color: #e0a437; }"
     "QToolButton:pressed, QToolButton:checked { background: #ffc35a; border-color: #c98a1e; }",
     "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfeff, stop:1 #dde8f6); }"
     "QMenuBar::item { padding: 4px 10px; background: transparent; }"
     "QMenuBar::item:selected { background: #ffe2a0; border-radius: 5px; }"},
    // Flat: buttons drawn only under the mouse, icon beside text, a thin line below.
    {Qt::ToolButtonTextBesideIcon, 18,
     "QToolBar { background: #f6f6f3; border: none; border-bottom: 1px solid #c7c7c0; padding: 2px; spacing: 1px; }"
     "QToolBar::separator { width: 1px; background: #c7c7c0; margin: 3px 4px; }"
     "QToolButton { border: 1px solid transparent; background: transparent; padding: 2px 5px; }"
     "QToolButton:hover { background: #c1d2ee; border-color: #316ac5; }"
     "QToolButton:pressed, QToolButton:checked { background: #98b5e2; border-color: #316ac5; }",
     "QMenuBar { background: #f6f6f3; border-bottom: 1px solid #c7c7c0; }"
     "QMenuBar::item { padding: 3px 8px; background: transparent; }"
     "QMenuBar::item:selected { background: #c1d2ee; }"},
    // Standard: raised classic buttons, icons only, the plain window background.
    {Qt::ToolButtonIconOnly, 24,
     "QToolBar { background: palette(window); border: none; padding: 2px; spacing: 2px; }"
     "QToolBar::separator { width: 2px; margin: 2px 4px; border-left: 1px solid #8a8a8a;"
     " border-right: 1px solid #ffffff; }"
     "QToolButton { background: #e4e2dd; border: 2px solid; border-color: #ffffff #767676 #767676 #ffffff;"
     " padding: 3px; margin: 1px; }"
     "QToolButton:hover { background: #eeece8; }"
     "QToolButton:pressed, QToolButton:checked { background: #d6d4cf; border-color: #767676 #ffffff #ffffff #767676; }",
     ""},
};

} // namespace

bool IsKnownBarStyle(int style)
{
    return style >= BarStyleEnhanced && style <= BarStyleStandard;
}

void ApplyBarStyle(QToolBar *bar, int style)
{
    if (bar == nullptr || !IsKnownBarStyle(style))
        return;
    const BarLook &look = Looks[style];
    bar->setToolButtonStyle(look.buttonStyle);
    bar->setIconSize(QSize(look.iconSize, look.iconSize));
    bar->setStyleSheet(QString::fromLatin1(look.toolBarSheet));
}

void ApplyBarStyle(QMainWindow *window, int style)
{
    if (window == nullptr || !IsKnownBarStyle(style))
        return;
    // Direct children only: toolbars inside child screens take the look when
    // they are docked here.
    const QList<QToolBar *> bars = window->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly);
    for (QToolBar *bar : bars)
        ApplyBarStyle(bar, style);
    if (auto *menuBar = qobject_cast<QMenuBar *>(window->menuWidget()))
        menuBar->setStyleSheet(QString::fromLatin1(Looks[style].menuBarSheet));
}

} // namespace orvo
