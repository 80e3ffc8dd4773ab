#pragma once

#include "common/frame/commandregistry.h"

#include <QMenu>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QPoint;

namespace orvo {

class ChildScreen;
class Permissions;

// The commands of a list screen: declared once as a table (id, caption,
// handler, permission code), laid out on the screen's tool bar, its merged
// menu and the grid's popup from order lists, and gated by the operator's
// permissions.
class ScreenCommands : public CommandRegistry
{
    Q_OBJECT
public:
    template<class Screen>
    struct Entry
    {
        const char *id;
        const char *caption;
        void (Screen::*slot)();
        const char *code = "";
    };

    template<class Screen>
    ScreenCommands(Screen *screen, std::initializer_list<Entry<Screen>> table)
        : CommandRegistry(screen)
        , m_popup(new QMenu)
    {
        for (const Entry<Screen> &entry : table) {
            declare({{entry.id, entry.caption, entry.code}});
            connectCommand(QString::fromLatin1(entry.id), screen, [screen, slot = entry.slot] { (screen->*slot)(); });
        }
    }
    ~ScreenCommands() override;

    // A sub-menu of the menu and the popup, placed where its id stands in
    // their order lists.
    struct SubMenu
    {
        QString id;
        QString caption;
        QStringList items;
    };

    struct Layout
    {
        QStringList toolBar;
        QStringList menu;
        QStringList popup;
        // Tool-bar commands that go on a second row, so that every command
        // stays reachable on a 1280-pixel screen.
        QStringList toolBarSecondRow = {};
        QList<SubMenu> subMenus = {};
    };
    void lay(ChildScreen &screen, const Layout &layout);
    // The popup opens on a right click into the view.
    void attachPopup(QAbstractItemView *view);
    QMenu *popup() const { return m_popup; }

private:
    void fillMenu(QMenu *menu, const QStringList &order, const QList<SubMenu> &subMenus) const;

    QPointer<QMenu> m_popup;
};

} // namespace orvo
