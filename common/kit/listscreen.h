#pragma once

#include "common/frame/childscreen.h"
#include "common/frame/screencommands.h"
#include "common/kit/screencontext.h"
#include "common/frame/tmainframe.h"

#include <QHash>

class QAction;
class QMenu;

namespace orvo {

// What every list screen has besides its grid: the context the main window
// hands it, its command table, the jumps it makes (disabled while nobody
// answers them), the gating of its commands, the record count for the
// status bar and closing itself. A flat screen derives from FlatListScreen,
// a two-level one from MasterDetailScreen; both derive from this.
class ListScreen : public ChildScreen
{
    Q_OBJECT
public:
    ListScreen(const ScreenContext &context, const QString &menuTitle, QWidget *parent = nullptr);

    QAction *commandAction(const QString &id) const;
    QMenu *popup() const;

    // Gates the commands; also after a new login. Jump commands listed in
    // setJumps() stay disabled while the navigator cannot make the jump.
    // A screen with commands whose state another command sets extends it.
    virtual void setcontrol(const Permissions &permissions);

    // The screen's count shows again whenever the screen becomes the active one.
    void childActivated(TMainFrame &frame) override;

signals:
    void recordCountChanged(const QString &text);

public slots:
    // Closes the screen; the main window makes a fresh one on its next request.
    void btnexitClick();

protected:
    ScreenContext &context() { return m_context; }
    ScreenCommands *commands() const { return m_commands; }
    // Lays the commands on the screen's bars, menu and popup.
    void setCommands(ScreenCommands *commands, const ScreenCommands::Layout &layout);
    // Jump command → the navigator's jump it makes.
    void setJumps(const QHash<QString, QString> &jumps) { m_jumps = jumps; }
    // "共有：{n}条记录" for the status bar.
    void reportRecordCount(int count);
    // A count the screen words its own way.
    void reportRecordCountText(const QString &text);
    // Puts the screen's count (none yet: an empty text) on the status bar.
    void showRecordCount(TMainFrame &frame) const;

    ScreenContext m_context;

private:
    ScreenCommands *m_commands = nullptr;
    QHash<QString, QString> m_jumps;
    QString m_recordCountText;
};

// Opens a list screen of the main window, made on first use and shown again
// later: its count goes to the status bar, a new login regates it. `group`
// is the side-bar group opened with it, if any.
// `arguments` follow the context in the screen's constructor.
template<class Screen, class... Arguments>
Screen *OpenListScreen(TMainFrame &main, const QString &group = {}, const Arguments &...arguments)
{
    if (!group.isEmpty())
        main.openGroup(group);
    return main.openChild<Screen>([&main, arguments...] {
        auto *screen = new Screen({main.dm(), main.messages(), main.permissions(), &main.navigator()}, arguments...);
        QObject::connect(screen, &Screen::recordCountChanged, &main, &TMainFrame::setRecordCountText);
        QObject::connect(&main, &TMainFrame::permissionsChanged, screen, &Screen::setcontrol);
        screen->FormCreate();
        return screen;
    });
}

} // namespace orvo
