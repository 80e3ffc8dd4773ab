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

    struct Layout
    {
        QStringList toolBar;
        QStringList menu;
        QStringList popup;
        // Tool-bar commands that go on a second row, so that every command
        // stays reachable on a 1280-pixel screen.
        QStringList toolBarSecondRow = {};
    };
    void lay(ChildScreen &screen, const Layout &layout);
    // The popup opens on a right click into the view.
    void attachPopup(QAbstractItemView *view);
    QMenu *popup() const { return m_popup; }

private:
    QPointer<QMenu> m_popup;
};

} // namespace orvo
