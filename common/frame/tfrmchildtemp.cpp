/*
 * Saves and restores the main frame's bar layout per screen class. Visible tool-bar actions are
 * hidden while the screen is inactive and shown again on return.
 */
#include "common/frame/tfrmchildtemp.h"

#include "common/config/inifile.h"
#include "common/config/settings.h"
#include "common/frame/tmainframe.h"

#include <QAction>
#include <QToolBar>

namespace orvo {

namespace {

const QString StateKey = QStringLiteral("State");

} // namespace

QString TFrmchildtemp::layoutSection() const
{
    // metaObject gives the most derived class, so each subclass gets its own ini section.
    return QString::fromLatin1(metaObject()->className());
}

void TFrmchildtemp::childActivated(TMainFrame &frame)
{
    // Only the actions hidden at deactivation are shown again; null entries are skipped.
    for (QAction *action : std::as_const(m_hiddenWhileInactive))
        if (action)
            action->setVisible(true);
    m_hiddenWhileInactive.clear();
    toolBar1()->setVisible(true);
    // The state is stored base64-encoded; an empty entry leaves the frame's layout as it is.
    const QString state = TIniFile(ChildBarLayoutIniPath()).ReadString(layoutSection(), StateKey, {});
    if (!state.isEmpty())
        frame.restoreState(QByteArray::fromBase64(state.toLatin1()));
    // Docking comes after the restore and undocks the previously docked screen's bars first.
    frame.dockChildBars(*this);
}

void TFrmchildtemp::childDeactivated(TMainFrame &frame)
{
    // The layout is saved while this screen's bars are still docked and visible.
    TIniFile(ChildBarLayoutIniPath())
        .WriteString(layoutSection(), StateKey, QString::fromLatin1(frame.saveState().toBase64()));
    for (QAction *action : toolBar1()->actions()) {
        // Actions already hidden are not recorded, so they stay hidden when the screen returns.
        if (!action->isVisible())
            continue;
        action->setVisible(false);
        m_hiddenWhileInactive << action;
    }
    toolBar1()->setVisible(false);
}

} // namespace orvo
