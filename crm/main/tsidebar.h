#pragma once

#include <QStringList>
#include <QToolBox>

class QListWidget;
class QListWidgetItem;

namespace orvo {
class CommandRegistry;
}

namespace orvo::crm {

// The side bar gbars: groups of items, each item running a command of the
// main window by its id. A group or item is enabled exactly while its
// command is, so the main window's gating reaches it without rules of its own.
class TSideBar : public QToolBox
{
    Q_OBJECT
public:
    struct Item
    {
        const char *caption; // nullptr: a separator
        const char *command = nullptr;
    };
    struct Group
    {
        const char *caption;
        const char *openCommand; // run when the user opens the group
        QList<Item> items;
    };

    TSideBar(CommandRegistry &commands, const QList<Group> &groups, QWidget *parent = nullptr);

    int groupIndex(const QString &caption) const;
    QListWidget *groupItems(const QString &caption) const;
    bool isGroupEnabled(const QString &caption) const;
    // The item of a group that runs this command, or nullptr.
    QListWidgetItem *itemFor(const QString &group, const QString &commandId) const;
    // Shows a group without running its command (a command opening it runs the screen itself).
    void openGroup(const QString &caption);
    void clickItem(const QString &group, int index);

private:
    void addGroup(const Group &group);
    void onCurrentChanged(int index);

    CommandRegistry &m_commands;
    QStringList m_openCommands;
    bool m_openingGroup = false;
};

} // namespace orvo::crm
