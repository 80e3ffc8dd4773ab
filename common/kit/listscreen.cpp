/*
 * The shared base of list screens. It holds the context, the command table, the jump map and the
 * record count text. setCommands stores the table and lays it out; commandAction and popup return
 * null until then. setcontrol stores the permissions before gating, and the stored count is pushed
 * to the frame again each time the screen is activated.
 */
#include "common/kit/listscreen.h"

#include "common/frame/navigator.h"

namespace orvo {

ListScreen::ListScreen(const ScreenContext &context, const QString &menuTitle, QWidget *parent)
    : ChildScreen(menuTitle, parent)
    , m_context(context)
{}

void ListScreen::setCommands(ScreenCommands *commands, const ScreenCommands::Layout &layout)
{
    m_commands = commands;
    m_commands->lay(*this, layout);
}

QAction *ListScreen::commandAction(const QString &id) const
{
    return m_commands ? m_commands->action(id) : nullptr;
}

QMenu *ListScreen::popup() const
{
    return m_commands ? m_commands->popup() : nullptr;
}

void ListScreen::setcontrol(const Permissions &permissions)
{
    // The permissions are kept even when there are no commands to gate.
    m_context.permissions = permissions;
    // The operator screens bring their commands in their own panel.
    if (!m_commands)
        return;
    m_commands->apply(permissions);
    // apply() runs first; here a jump is only ever made unavailable, when there is no navigator or
    // it cannot make that jump.
    for (auto jump = m_jumps.cbegin(); jump != m_jumps.cend(); ++jump)
        if (!m_context.navigator || !m_context.navigator->canJump(jump.value()))
            m_commands->setUnavailable(jump.key());
}

void ListScreen::reportRecordCount(int count)
{
    reportRecordCountText(QStringLiteral("共有：%1条记录").arg(count));
}

void ListScreen::reportRecordCountText(const QString &text)
{
    // The text is kept so that childActivated can show it again after another screen has changed
    // the status bar.
    m_recordCountText = text;
    emit recordCountChanged(m_recordCountText);
}

void ListScreen::childActivated(TMainFrame &frame)
{
    ChildScreen::childActivated(frame);
    showRecordCount(frame);
}

void ListScreen::showRecordCount(TMainFrame &frame) const
{
    frame.setRecordCountText(m_recordCountText);
}

void ListScreen::btnexitClick()
{
    // The screen closes its parent frame when it has one, and otherwise closes itself.
    if (QWidget *frame = parentWidget())
        frame->close();
    else
        close();
}

} // namespace orvo
