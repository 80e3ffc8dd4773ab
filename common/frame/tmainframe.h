#pragma once

#include "common/config/settings.h"
#include "common/frame/childscreen.h"
#include "common/frame/commandregistry.h"
#include "common/frame/navigator.h"
#include "common/frame/permissions.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>

#include <functional>

class QLabel;
class QTimer;
class QToolBar;

namespace orvo {

class MessageSeam;
class NoticeChannel;
class TdmMain;

// What differs between the two clients' frames: the title when the INI file
// names none, the label "关于本系统..." shows, and the permission codes of the
// commands both clients have.
struct FrameSetup
{
    const char *defaultTitle;
    const char *aboutLabel;
    const char *settingsCode;
    const char *parametersCode;
    const char *addressBookCode;
};

// What both clients' main windows share: the command registry, menus and
// toolbars from command ids, the navigator for jumps between screens, the
// operator's permissions, the work area with its tiled background, the status bar, the
// one-second timer (clock, hourly flashing, daily reminder), the child-screen
// rule (one instance per screen class), the child dock and menu merging, the
// interface settings and the tools.
class TMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    TMainFrame(TdmMain &dm, MessageSeam &messages, const QString &caption, const QString &welcome,
               const FrameSetup &setup, QWidget *parent = nullptr);
    ~TMainFrame() override;

    TdmMain &dm() const { return m_dm; }
    MessageSeam &messages() const { return m_messages; }
    QMdiArea *mdiArea() const { return m_mdiArea; }

    // The command with this id; an unknown id is a programming error.
    QAction *command(const QString &id) const { return m_registry->action(id); }
    CommandRegistry &commands() const { return *m_registry; }
    Navigator &navigator() const { return *m_navigator; }
    // Runs `slot` when the command is triggered.
    void connectCommand(const QString &id, const std::function<void()> &slot);
    // Main-window commands (side-bar items) that run a command of a screen:
    // `openScreen` opens the screen and returns the action of the screen's
    // command named second in each pair.
    void connectScreenCommands(const QList<std::pair<QString, QString>> &mainToScreen,
                               const std::function<QAction *(const QString &screenCommand)> &openScreen);
    // The ids of the main-window commands connected so, and for one of them
    // the screen's command it runs (the screen opened for it). Its permission
    // code must be the one the main window declares.
    QStringList screenCommandIds() const { return m_screenCommands.keys(); }
    QAction *screenCommandAction(const QString &mainId) const;

    // Opens a group of the client's side bar, where it has one, as if a
    // command had opened it (the command opens its screen itself).
    virtual void openGroup(const QString &caption) { Q_UNUSED(caption) }

    // The logged-in operator's permissions; they gate every command.
    const Permissions &permissions() const { return m_permissions; }
    void applyPermissions(const Permissions &permissions);

    const OptionSettings &options() const { return m_options; }
    const ReminderSettings &reminders() const { return m_reminders; }
    void setReminders(const ReminderSettings &reminders) { m_reminders = reminders; }
    void setRecordCountText(const QString &text);
    QString recordCountText() const;
    QString clockText() const;
    QString welcomeText() const;

    // Maximised; also fills the desktop where no window manager maximises.
    void showMaximizedOnDesktop();

    // The child-screen rule: the open instance of Screen is brought to the
    // front, or a new one is made with `make`.
    template<class Screen>
    Screen *openChild(const std::function<Screen *()> &make)
    {
        const QString key = QString::fromLatin1(Screen::staticMetaObject.className());
        if (QMdiSubWindow *existing = m_children.value(key)) {
            existing->show();
            m_mdiArea->setActiveSubWindow(existing);
            return qobject_cast<Screen *>(existing->widget());
        }
        Screen *screen = make();
        addChild(key, screen);
        return screen;
    }

    // Docks a child's toolbar in the child dock and merges its menu at the
    // third place of the menu bar (after "文件系统" and "业务功能").
    void dockChildBars(ChildScreen &child);
    ChildScreen *dockedChild() const { return m_dockedChild; }

    // The clock the timer reads; tests set their own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    int flashCount() const { return m_flashCount; }

public slots:
    // The one-second tick.
    void maintimerTimer();
    // "登录系统" (also run once at program start): frees the screens, runs the
    // client's login, reads the operator's permissions and gates every command.
    void loginSequence();
    // The session commands every client has.
    void changePassword();
    void logout();
    void exitSystem();
    void arrangeIcons();
    void cascade();
    void tileVertically();
    void tileHorizontally();
    void systemSettings();
    void calendar();
    void aboutSystem();
    void openHelp();
    void startCalculator();
    void startNotepad();
    void startBrowser();
    void startMediaPlayer();
    void sendNotice();

signals:
    // A refused login ends the CRM client.
    void terminateRequested();
    // After a login: open screens gate their own commands again.
    void permissionsChanged(const Permissions &permissions);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Menus and toolbars from lists of command ids; "|" is a separator.
    QMenu *addCommandMenu(const QString &title, const QStringList &ids);
    QToolBar *addCommandBar(const QString &name, const QStringList &ids);
    // The menus and the main toolbar both clients have, around their own.
    // `moreSystemItems` go at the end of "系统管理" (a client's own tools).
    void addFileMenu();
    void addSystemMenus(const QStringList &moreSystemItems = {});
    QToolBar *addMainToolBar();
    void connectSharedCommands();

    // Frees every window but this one: child screens and any other window.
    void freeOtherWindows();
    virtual bool isCrmClient() const = 0;
    // The client's login dialog; false when refused or cancelled.
    virtual bool runLogin() = 0;
    virtual void loginRefused() {}
    virtual void loggedIn() {}
    void startListeningForNotices();

private:
    void declareSharedCommands(const FrameSetup &setup);
    void readPermissions();
    void addChild(const QString &key, ChildScreen *screen);
    void onSubWindowActivated(QMdiSubWindow *window);
    void undockChildBars();
    void buildStatusBar();
    void applyOptions();
    void saveBarLayout();
    void flashAtFullHour(const QDateTime &now);
    void remindAt(const QDateTime &now);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    QMdiArea *m_mdiArea;
    CommandRegistry *m_registry;
    QHash<QString, std::function<QAction *()>> m_screenCommands;
    Navigator *m_navigator;
    Permissions m_permissions;
    QLabel *m_welcome = nullptr;
    QLabel *m_clockLabel = nullptr;
    QLabel *m_recordCount = nullptr;
    QTimer *m_maintimer;
    NoticeChannel *m_notices;
    OptionSettings m_options;
    QString m_aboutLabel;
    ReminderSettings m_reminders;
    QHash<QString, QPointer<QMdiSubWindow>> m_children;
    QPointer<ChildScreen> m_dockedChild;
    QPointer<QAction> m_mergedMenu;
    std::function<QDateTime()> m_clock;
    bool m_flashState = false;
    int m_flashCount = 0;
};

} // namespace orvo
