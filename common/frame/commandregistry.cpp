#include "common/frame/commandregistry.h"

#include "common/frame/commandicons.h"
#include "common/frame/permissions.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QToolBar>

namespace orvo {

const QString CommandRegistry::Separator = QStringLiteral("|");

CommandRegistry::CommandRegistry(QObject *parent)
    : QObject(parent)
    , m_standIn(new QAction(this))
{
    m_standIn->setEnabled(false);
}

QString CommandRegistry::NotBuiltText()
{
    return QStringLiteral("此功能尚未提供");
}

void CommandRegistry::declare(const QList<CommandEntry> &commands)
{
    for (const CommandEntry &entry : commands) {
        const QString id = QString::fromLatin1(entry.id);
        // Ids must be unique; only the debug assertion checks this.
        Q_ASSERT_X(!m_actions.contains(id), "CommandRegistry::declare", entry.id);
        const QString caption = QString::fromUtf8(entry.caption);
        // The icon is drawn from the caption, so two commands with the same caption get the same
        // picture.
        auto *action = new QAction(CommandIcon(caption), caption, this);
        action->setObjectName(id);
        // Disabled until something answers it.
        action->setEnabled(false);
        action->setToolTip(NotBuiltText());
        m_actions.insert(id, action);
        // An empty code means the command is not gated by any permission.
        m_codes.insert(id, QString::fromLatin1(entry.code));
        m_order << id;
    }
}

QAction *CommandRegistry::action(const QString &id) const
{
    if (QAction *found = m_actions.value(id))
        return found;
    Q_ASSERT_X(false, "CommandRegistry::action", qPrintable(QStringLiteral("unknown command id ") + id));
    qCritical("unknown command id %s", qPrintable(id));
    return m_standIn;
}

QAction *CommandRegistry::findByCaption(const QString &caption) const
{
    // The first match in declaration order wins, and captions must match exactly.
    for (const QString &id : m_order)
        if (m_actions.value(id)->text() == caption)
            return m_actions.value(id);
    return nullptr;
}

void CommandRegistry::connectCommand(const QString &id, QObject *context, const std::function<void()> &slot)
{
    QAction *command = action(id);
    // Every call adds another triggered connection, so connecting one id twice runs both slots.
    // Only the first call changes the tooltip and the enabled state.
    connect(command, &QAction::triggered, context, [slot] { slot(); });
    // Example: "changePassword" has code "*", so it stays disabled here until apply runs with a
    // logged-in operator.
    if (m_connected.contains(id))
        return;
    m_connected.insert(id);
    command->setToolTip(command->text());
    // Built and not gated: usable from the start.
    command->setEnabled(m_codes.value(id).isEmpty());
}

void CommandRegistry::setUnavailable(const QString &id)
{
    QAction *command = action(id);
    // Once the id is out of m_connected, apply keeps the command disabled. Its existing triggered
    // connections stay in place.
    m_connected.remove(id);
    command->setEnabled(false);
    command->setToolTip(NotBuiltText());
}

namespace {

template<typename Target>
void fillFrom(const CommandRegistry &registry, Target *target, const QStringList &order)
{
    for (const QString &id : order) {
        if (id == CommandRegistry::Separator)
            target->addSeparator();
        else
            target->addAction(registry.action(id));
    }
}

} // namespace

void CommandRegistry::fill(QMenu *menu, const QStringList &order) const
{
    fillFrom(*this, menu, order);
}

void CommandRegistry::fill(QToolBar *bar, const QStringList &order) const
{
    fillFrom(*this, bar, order);
}

void CommandRegistry::apply(const Permissions &permissions)
{
    // Example: after logout, apply(Permissions()) keeps "login" enabled because its code is empty
    // and it is connected. It disables "changePassword" because holds("*") is false without a
    // login. An unconnected command is never enabled here.
    for (const QString &id : std::as_const(m_order)) {
        const QString code = m_codes.value(id);
        m_actions.value(id)->setEnabled(m_connected.contains(id) && (code.isEmpty() || permissions.holds(code)));
    }
}

void CommandRegistry::disableGated()
{
    // Only commands with a code are touched; ungated ones keep whatever state they had.
    for (const QString &id : std::as_const(m_order))
        if (!m_codes.value(id).isEmpty())
            m_actions.value(id)->setEnabled(false);
}

} // namespace orvo
