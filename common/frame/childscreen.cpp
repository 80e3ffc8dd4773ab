#include "common/frame/childscreen.h"

#include "common/config/inifile.h"
#include "common/config/settings.h"
#include "common/frame/tmainframe.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace orvo {

ChildScreen::ChildScreen(const QString &menuTitle, QWidget *parent)
    : QWidget(parent)
    , m_menu(new QMenu(menuTitle))
    , m_toolBar(new QToolBar(QStringLiteral("toolbar")))
{
    m_menu->setObjectName(QStringLiteral("menu"));
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    setAttribute(Qt::WA_DeleteOnClose);
}

ChildScreen::~ChildScreen()
{
    // The bars live in the main window while the screen is active; they go with the screen.
    delete m_secondRow;
    delete m_toolBar;
    delete m_menu;
}

QToolBar *ChildScreen::toolBar1SecondRow()
{
    if (!m_secondRow) {
        m_secondRow = new QToolBar(QStringLiteral("toolbar2"));
        m_secondRow->setObjectName(QStringLiteral("toolbar2"));
    }
    return m_secondRow;
}

void ChildScreen::childActivated(TMainFrame &frame)
{
    if (m_keepsBarLayout) {
        restoreBarLayout(frame);
        return;
    }
    // The actions keep the visibility the screen's gating gave them. An empty
    // bar is not docked, and shown undocked it would be a window of its own.
    if (!m_toolBar->actions().isEmpty())
        m_toolBar->setVisible(true);
    if (m_secondRow)
        m_secondRow->setVisible(true);
    frame.dockChildBars(*this);
}

void ChildScreen::childDeactivated(TMainFrame &frame)
{
    if (m_keepsBarLayout)
        saveBarLayout(frame);
}

QString ChildScreen::layoutSection() const
{
    return QString::fromLatin1(metaObject()->className());
}

void ChildScreen::restoreBarLayout(TMainFrame &frame)
{
    for (QAction *action : std::as_const(m_hiddenWhileInactive))
        if (action)
            action->setVisible(true);
    m_hiddenWhileInactive.clear();
    m_toolBar->setVisible(true);
    const QString state = TIniFile(ChildBarLayoutIniPath()).ReadString(layoutSection(), QStringLiteral("State"), {});
    if (!state.isEmpty())
        frame.restoreState(QByteArray::fromBase64(state.toLatin1()));
    frame.dockChildBars(*this);
}

void ChildScreen::saveBarLayout(TMainFrame &frame)
{
    TIniFile(ChildBarLayoutIniPath())
        .WriteString(layoutSection(), QStringLiteral("State"), QString::fromLatin1(frame.saveState().toBase64()));
    for (QAction *action : m_toolBar->actions()) {
        if (!action->isVisible())
            continue;
        action->setVisible(false);
        m_hiddenWhileInactive << action;
    }
    m_toolBar->setVisible(false);
}

} // namespace orvo
