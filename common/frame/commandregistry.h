#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QToolBar;

namespace orvo {

class Permissions;

// One command: a stable id that code refers to, the caption users see, and
// the permission code that gates it (empty: not gated; "*": any operator
// logged in).
struct CommandEntry
{
    const char *id;
    const char *caption;
    const char *code = "";
};

// The commands of a main window or a screen, declared once. Menus, tool bars,
// popups and side-bar items are built from ids; an id that was never declared
// is a programming error, caught at once, never a new dead command.
class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    static const QString Separator; // "|" in an order list

    explicit CommandRegistry(QObject *parent = nullptr);

    void declare(const QList<CommandEntry> &commands);
    bool contains(const QString &id) const { return m_actions.contains(id); }
    // Asserts in a debug build; in a release build an unknown id gets a
    // disabled stand-in, so a slip shows as a dead entry, never a crash.
    QAction *action(const QString &id) const;
    QString code(const QString &id) const { return m_codes.value(id); }
    QStringList ids() const { return m_order; }
    // The command whose caption is this text, or nullptr.
    QAction *findByCaption(const QString &caption) const;

    // Runs `slot` when the command is triggered; the command counts as built.
    void connectCommand(const QString &id, QObject *context, const std::function<void()> &slot);
    bool isConnected(const QString &id) const { return m_connected.contains(id); }
    // The command's target is not there (a screen not built yet): disabled,
    // saying so, whatever the permissions.
    void setUnavailable(const QString &id);

    // Fills a menu, tool bar or popup from an order list ("|" separates).
    void fill(QMenu *menu, const QStringList &order) const;
    void fill(QToolBar *bar, const QStringList &order) const;

    // Enables each built command whose code is held (or that has none);
    // commands not built yet stay disabled with a tooltip saying so.
    void apply(const Permissions &permissions);
    // Disables every gated command (nobody logged in).
    void disableGated();

    static QString NotBuiltText();

private:
    QHash<QString, QAction *> m_actions;
    QHash<QString, QString> m_codes;
    QStringList m_order;
    QSet<QString> m_connected;
    QAction *m_standIn;
};

} // namespace orvo
