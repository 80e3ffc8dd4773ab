/*
 * The MDI main window shared by the clients. It declares the shared commands in a CommandRegistry,
 * lays them out on menus and tool bars, and gates them with the operator's Permissions after
 * login. Child screens open as maximised sub-windows kept under a key. The active screen's tool
 * bars dock in a row below the main bars, and its menu is merged into the menu bar; both are
 * undone on the next dock or when windows are freed. A one-second timer drives the status-bar
 * clock, the full-hour flash, the timed reminder and the SQLite notice poll.
 */
#include "common/frame/tmainframe.h"

#include "common/config/inifile.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/frame/childscreen.h"
#include "common/frame/commandicons.h"
#include "common/frame/noticechannel.h"
#include "common/frame/tools.h"
#include "common/login/passwordchange.h"
#include "common/settings/barstyle.h"
#include "common/settings/tfrmcalend.h"
#include "common/settings/tfrmsysset.h"
#include "common/startup/tfrmsplash.h"
#include "common/ui/messageseam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace orvo {

namespace {

const QString &Separator = CommandRegistry::Separator;
// One tick per second; the full-hour alert lasts half a tick, 500 ms.
constexpr int TimerIntervalMs = 1000;

} // namespace

TMainFrame::TMainFrame(TdmMain &dm, MessageSeam &messages, const QString &caption, const QString &welcome,
                       const FrameSetup &setup, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_mdiArea(new QMdiArea(this))
    , m_registry(new CommandRegistry(this))
    , m_navigator(new Navigator(this))
    , m_maintimer(new QTimer(this))
    , m_notices(new NoticeChannel(dm, this))
    , m_options(ReadOptionSettings(ProgramIniPath(), QString::fromUtf8(setup.defaultTitle)))
    , m_aboutLabel(QString::fromUtf8(setup.aboutLabel))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("Tfrmmain"));
    // Commands must be declared before any menu or bar is filled, because action() asserts on
    // unknown ids.
    declareSharedCommands(setup);
    m_mdiArea->setBackground(WorkAreaTile());
    setCentralWidget(m_mdiArea);
    // This creates m_welcome, which the next line writes to.
    buildStatusBar();
    m_welcome->setText(welcome);
    m_reminders = ReadReminderSettings(WjqsysIniPath(), m_clock().time());
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainFrame::onSubWindowActivated);
    connect(m_notices, &NoticeChannel::received, this, [this](const QString &sender, const QString &text) {
        // A notice is shown as "sender：text", or as the bare text when the sender is empty.
        m_messages.ShowInfo(sender.isEmpty() ? text : QStringLiteral("%1：%2").arg(sender, text));
    });
    connect(m_maintimer, &QTimer::timeout, this, &TMainFrame::maintimerTimer);
    // The timer runs from construction on. The notice poll reads nothing until a login has called
    // listen.
    m_maintimer->start(TimerIntervalMs);
}

TMainFrame::~TMainFrame()
{
    // The screens go with the work area; this frame must hear nothing more from them.
    m_mdiArea->disconnect(this);
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        window->widget()->disconnect(this);
    // Deleted here, while the frame's members still exist, rather than later among the QObject
    // children.
    delete m_mdiArea;
}

void TMainFrame::buildStatusBar()
{
    m_welcome = new QLabel(this);
    m_welcome->setFixedWidth(280);
    m_welcome->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_clockLabel = new QLabel(this);
    m_clockLabel->setFixedWidth(180);
    m_clockLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_recordCount = new QLabel(this);
    m_recordCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_welcome);
    statusBar()->addWidget(m_clockLabel);
    // The welcome and clock panels have fixed widths of 280 and 180 pixels; the record count
    // stretches over the rest.
    statusBar()->addWidget(m_recordCount, 1);
}

void TMainFrame::declareSharedCommands(const FrameSetup &setup)
{
    // Commands with "*" need any login, and three codes come from the setup. The rest are ungated
    // and enabled once connected, even with nobody logged in.
    m_registry->declare({
        {"login", "登录系统"},
        {"changePassword", "修改密码", "*"},
        {"logout", "注销当前用户", "*"},
        {"exit", "退出系统"},
        {"arrange", "排列窗口"},
        {"cascade", "层叠窗口"},
        {"tileVertically", "垂直平铺"},
        {"tileHorizontally", "水平平铺"},
        {"settings", "系统设置", setup.settingsCode},
        {"parameters", "系统参数管理", setup.parametersCode},
        {"addressBook", "通信录管理", setup.addressBookCode},
        {"options", "系统选项设置"},
        {"calendar", "日历"},
        {"calculator", "计算器"},
        {"notepad", "记事本"},
        {"internet", "连接Internet..."},
        {"mediaPlayer", "媒体播放器"},
        {"about", "关于本系统..."},
        {"onlineHelp", "在线帮助"},
        {"contactUs", "联系我们..."},
        {"otherHelp", "其它..."},
        {"sendNotice", "发送通知...", "*"},
    });
}

void TMainFrame::connectCommand(const QString &id, const std::function<void()> &slot)
{
    // The frame is the context, so the handler connections end when the frame goes.
    m_registry->connectCommand(id, this, slot);
}

void TMainFrame::connectScreenCommands(const QList<std::pair<QString, QString>> &mainToScreen,
                                       const std::function<QAction *(const QString &screenCommand)> &openScreen)
{
    // Each main-window command is paired with a command id of a screen.
    for (const auto &[mainId, screenId] : mainToScreen) {
        // Stored so that screenCommandAction can hand out the screen's action without triggering
        // it; it still calls openScreen.
        m_screenCommands.insert(mainId, [openScreen, screenId] { return openScreen(screenId); });
        // Triggering the main command calls openScreen and triggers the action it returns; a null
        // result does nothing.
        connectCommand(mainId, [openScreen, screenId] {
            if (QAction *action = openScreen(screenId))
                action->trigger();
        });
    }
}

QAction *TMainFrame::screenCommandAction(const QString &mainId) const
{
    const auto found = m_screenCommands.constFind(mainId);
    // An unmapped id gives nullptr; otherwise the result is whatever openScreen returns.
    return found == m_screenCommands.cend() ? nullptr : (*found)();
}

QMenu *TMainFrame::addCommandMenu(const QString &title, const QStringList &ids)
{
    QMenu *menu = menuBar()->addMenu(title);
    m_registry->fill(menu, ids);
    return menu;
}

QToolBar *TMainFrame::addCommandBar(const QString &name, const QStringList &ids)
{
    QToolBar *bar = addToolBar(name);
    // The object name lets saveState and restoreState identify the bar.
    bar->setObjectName(name);
    m_registry->fill(bar, ids);
    return bar;
}

void TMainFrame::addFileMenu()
{
    addCommandMenu(QStringLiteral("文件系统"), {QStringLiteral("login"), QStringLiteral("changePassword"), Separator,
                                                QStringLiteral("logout"), Separator, QStringLiteral("exit")});
}

void TMainFrame::addSystemMenus(const QStringList &moreSystemItems)
{
    // moreSystemItems are appended after "options", with no separator before them.
    addCommandMenu(QStringLiteral("系统管理"), QStringList{QStringLiteral("settings"), Separator,
                                                           QStringLiteral("parameters"), QStringLiteral("addressBook"),
                                                           QStringLiteral("options")}
                                                   + moreSystemItems);
    addCommandMenu(QStringLiteral("常用工具"),
                   {QStringLiteral("calendar"), QStringLiteral("calculator"), QStringLiteral("notepad")});
    addCommandMenu(QStringLiteral("窗口属性"), {QStringLiteral("arrange"), QStringLiteral("cascade"),
                                                QStringLiteral("tileVertically"), QStringLiteral("tileHorizontally")});
    addCommandMenu(QStringLiteral("关于本系统"), {QStringLiteral("about"), QStringLiteral("onlineHelp"), Separator,
                                                  QStringLiteral("contactUs"), QStringLiteral("otherHelp")});
}

QToolBar *TMainFrame::addMainToolBar()
{
    return addCommandBar(QStringLiteral("主工具栏"), {QStringLiteral("login"), Separator, QStringLiteral("changePassword"),
                                                     QStringLiteral("logout"), Separator, QStringLiteral("exit")});
}

void TMainFrame::connectSharedCommands()
{
    connectCommand(QStringLiteral("login"), [this] { loginSequence(); });
    connectCommand(QStringLiteral("changePassword"), [this] { changePassword(); });
    connectCommand(QStringLiteral("logout"), [this] { logout(); });
    connectCommand(QStringLiteral("exit"), [this] { exitSystem(); });
    connectCommand(QStringLiteral("arrange"), [this] { arrangeIcons(); });
    connectCommand(QStringLiteral("cascade"), [this] { cascade(); });
    connectCommand(QStringLiteral("tileVertically"), [this] { tileVertically(); });
    connectCommand(QStringLiteral("tileHorizontally"), [this] { tileHorizontally(); });
    connectCommand(QStringLiteral("settings"), [this] { systemSettings(); });
    connectCommand(QStringLiteral("calendar"), [this] { calendar(); });
    connectCommand(QStringLiteral("about"), [this] { aboutSystem(); });
    connectCommand(QStringLiteral("otherHelp"), [this] { openHelp(); });
    connectCommand(QStringLiteral("calculator"), [this] { startCalculator(); });
    connectCommand(QStringLiteral("notepad"), [this] { startNotepad(); });
    connectCommand(QStringLiteral("internet"), [this] { startBrowser(); });
    connectCommand(QStringLiteral("mediaPlayer"), [this] { startMediaPlayer(); });
    connectCommand(QStringLiteral("sendNotice"), [this] { sendNotice(); });
}

void TMainFrame::setRecordCountText(const QString &text)
{
    m_recordCount->setText(text);
}

QString TMainFrame::recordCountText() const
{
    return m_recordCount->text();
}

QString TMainFrame::clockText() const
{
    return m_clockLabel->text();
}

QString TMainFrame::welcomeText() const
{
    return m_welcome->text();
}

void TMainFrame::showMaximizedOnDesktop()
{
    // The normal geometry becomes the primary screen's available area, so leaving the maximised
    // state keeps a full-size window.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void TMainFrame::applyOptions()
{
    // An unknown style leaves the bars as they are.
    if (IsKnownBarStyle(m_options.style)) {
        for (QToolBar *bar : findChildren<QToolBar *>())
            ApplyBarStyle(bar, m_options.style);
    }
    // An empty title keeps the caption given to the constructor.
    if (!m_options.title.isEmpty())
        setWindowTitle(m_options.title);
    // Every QToolBar child of the window, docked child bars included, becomes movable or fixed
    // according to custem.
    for (QToolBar *bar : findChildren<QToolBar *>())
        bar->setMovable(m_options.custem);
}

void TMainFrame::showEvent(QShowEvent *event)
{
    // Applied on every show, so bars added after construction also get the options.
    applyOptions();
    QMainWindow::showEvent(event);
}

void TMainFrame::saveBarLayout()
{
    TIniFile ini(BarLayoutIniPath());
    // The whole window state is written under the "Tfrmmain" section as one base64 string.
    ini.WriteString(QStringLiteral("Tfrmmain"), QStringLiteral("State"), QString::fromLatin1(saveState().toBase64()));
}

void TMainFrame::closeEvent(QCloseEvent *event)
{
    // Closing saves the bar layout and writes the current options back to the program ini.
    saveBarLayout();
    WriteOptionSettings(ProgramIniPath(), m_options);
    QMainWindow::closeEvent(event);
}

// --- the child-screen rule, dock and menu merging ---

void TMainFrame::addChild(const QString &key, ChildScreen *screen)
{
    QMdiSubWindow *window = m_mdiArea->addSubWindow(screen);
    // Closing the sub-window deletes it together with the screen.
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_children.insert(key, window);
    connect(screen, &QObject::destroyed, this, [this, key, window] {
        // The key is removed only if it still maps to this window. Example: after freeOtherWindows
        // cleared the map and a new screen took the same key, the old screen's late destruction
        // leaves the new entry alone.
        if (m_children.value(key).data() == window)
            m_children.remove(key);
    });
    window->showMaximized();
    m_mdiArea->setActiveSubWindow(window);
}

void TMainFrame::onSubWindowActivated(QMdiSubWindow *window)
{
    // Losing focus to another window of the program is no change of screen.
    auto *child = window ? qobject_cast<ChildScreen *>(window->widget()) : nullptr;
    // A null window comes when focus leaves for another top-level window; re-activating the docked
    // child swaps nothing.
    if (!child || child == m_dockedChild)
        return;
    // The old screen is deactivated first, so it saves its layout before the new one restores its
    // own.
    if (m_dockedChild)
        m_dockedChild->childDeactivated(*this);
    child->childActivated(*this);
}

void TMainFrame::undockChildBars()
{
    if (m_dockedChild) {
        // Only bars that are actually in a tool-bar area are removed.
        for (QToolBar *bar : {m_dockedChild->toolBar1(), m_dockedChild->secondRowIfAny()})
            if (bar && toolBarArea(bar) != Qt::NoToolBarArea)
                removeToolBar(bar);
    }
    if (m_mergedMenu)
        menuBar()->removeAction(m_mergedMenu);
    m_dockedChild = nullptr;
    m_mergedMenu = nullptr;
}

void TMainFrame::dockChildBars(ChildScreen &child)
{
    // Only one child's bars and menu are in the frame at a time.
    undockChildBars();
    // The child dock is the row below the main window's own toolbars. A
    // screen without commands on a bar (the log viewer) docks no empty row.
    for (QToolBar *bar : {child.toolBar1(), child.secondRowIfAny()}) {
        if (!bar || bar->actions().isEmpty())
            continue;
        addToolBar(Qt::TopToolBarArea, bar);
        // The break makes each child bar start its own row below the main bars.
        if (!toolBarBreak(bar))
            insertToolBarBreak(bar);
        bar->show();
        // The style is set here because these bars may be added after applyOptions ran.
        if (IsKnownBarStyle(m_options.style))
            ApplyBarStyle(bar, m_options.style);
    }
    const QList<QAction *> entries = menuBar()->actions();
    // Example: with the file and system menus first, index 2 is the third menu, so the screen's
    // menu goes between the second and third. With two entries or fewer it is appended at the end.
    QAction *before = entries.size() > 2 ? entries.at(2) : nullptr;
    menuBar()->insertMenu(before, child.menuBar0());
    // Kept so that undockChildBars can remove exactly this entry.
    m_mergedMenu = child.menuBar0()->menuAction();
    m_dockedChild = &child;
}

// --- permission gating ---

void TMainFrame::applyPermissions(const Permissions &permissions)
{
    m_permissions = permissions;
    m_registry->apply(permissions);
    // Listeners receive the same set the registry was gated with.
    emit permissionsChanged(permissions);
}

void TMainFrame::readPermissions()
{
    try {
        applyPermissions(Permissions::Read(m_dm, m_dm.session.LoginOperator));
    } catch (const DbError &error) {
        // On a failed read nothing gated stays usable, and the server's text is shown.
        applyPermissions(Permissions());
        m_messages.ShowError(error.serverText());
    }
}

void TMainFrame::freeOtherWindows()
{
    // The child bars and menu leave the frame before their screens close.
    undockChildBars();
    m_mdiArea->closeAllSubWindows();
    // They go later; a screen asked for from now on is a new one.
    m_children.clear();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Every other visible top-level window is closed, except menus.
        if (widget != this && widget->isVisible() && !widget->inherits("QMenu"))
            widget->close();
    }
}

void TMainFrame::startListeningForNotices()
{
    try {
        m_notices->listen();
    } catch (const DbError &error) {
        // A failure to listen is only logged; the login goes on.
        qWarning("notices are not received: %s", error.what());
    }
}

// --- the timer ---

void TMainFrame::maintimerTimer()
{
    const QDateTime now = m_clock();
    const QLocale locale;
    // The long time format without its time zone ("t"), which says nothing here.
    static const QString timeFormat
        = QLocale().timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
    m_clockLabel->setText(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                          + locale.toString(now.time(), timeFormat));
    flashAtFullHour(now);
    remindAt(now);
    try {
        m_notices->poll();
    } catch (const DbError &error) {
        // A failed poll is logged, and the next tick tries again.
        qWarning("notices not read: %s", error.what());
    }
}

void TMainFrame::flashAtFullHour(const QDateTime &now)
{
    // Only during minute zero of each hour.
    if (!m_reminders.HourAwoke || now.time().minute() != 0)
        return;
    m_flashState = !m_flashState;
    ++m_flashCount;
    // The state toggles every tick, so the alert fires on every other tick of that minute.
    if (m_flashState)
        QApplication::alert(this, TimerIntervalMs / 2);
}

void TMainFrame::remindAt(const QDateTime &now)
{
    if (!m_reminders.TimedAwoke || !m_reminders.AwokeTime.isValid())
        return;
    // Fires on each tick whose formatted time equals the formatted reminder time.
    if (TIniFile::FormatTime(now.time()) == TIniFile::FormatTime(m_reminders.AwokeTime))
        m_messages.ShowInfo(m_reminders.AwokeText);
}

// --- commands every client has ---

void TMainFrame::loginSequence()
{
    freeOtherWindows();
    // Any windows that were open are closed before the login is attempted, whatever its result.
    if (!runLogin()) {
        loginRefused();
        return;
    }
    // Permissions come first so the commands are gated before listening starts and loggedIn runs.
    readPermissions();
    // listen records the newest notice, so notices sent before this login are not shown.
    startListeningForNotices();
    loggedIn();
}

void TMainFrame::changePassword()
{
    // The success text appears only when ChangeOwnPassword returns true.
    if (ChangeOwnPassword(m_dm, m_messages, isCrmClient(), this))
        m_messages.ShowInfo(QStringLiteral("修改口令成功,请不要忘记！"));
}

void TMainFrame::logout()
{
    freeOtherWindows();
    // Nothing that needs a login stays usable until the next one succeeds.
    applyPermissions(Permissions());
    // The record-count panel is cleared along with the closed screens.
    setRecordCountText(QString());
}

void TMainFrame::exitSystem()
{
    // close triggers closeEvent, which saves the layout and options, before the event loop ends.
    close();
    QCoreApplication::quit();
}

void TMainFrame::arrangeIcons()
{
    // Minimised child windows line up along the bottom of the work area.
    int left = 0;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (!window->isMinimized())
            continue;
        window->move(left, m_mdiArea->viewport()->height() - window->height());
        // Example: three minimised windows each 160 pixels wide sit at x = 0, 160 and 320, along
        // the bottom edge.
        left += window->width();
    }
}

void TMainFrame::cascade()
{
    m_mdiArea->cascadeSubWindows();
    // The cascade shrinks each window to its smallest size; give it room to work in.
    const QSize area = m_mdiArea->viewport()->size();
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (!window->isMinimized())
            window->resize(area.width() * 3 / 4, area.height() * 3 / 4);
    }
}

void TMainFrame::tileVertically()
{
    // Side by side: each child the full height, an equal share of the width.
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    const QSize area = m_mdiArea->viewport()->size();
    // Example: three windows over 1000 pixels get 333 each, at x = 0, 333 and 666; the remainder
    // stays empty.
    const int width = area.width() / int(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        // Leaving the maximised or minimised state first lets the new geometry take effect.
        windows[i]->showNormal();
        windows[i]->setGeometry(i * width, 0, width, area.height());
    }
}

void TMainFrame::tileHorizontally()
{
    // One above the other.
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    const QSize area = m_mdiArea->viewport()->size();
    // As in tileVertically, integer division leaves any remainder empty at the bottom.
    const int height = area.height() / int(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(0, i * height, area.width(), height);
    }
}

void TMainFrame::systemSettings()
{
    Tfrmsysset dialog(this);
    dialog.preset(m_options);
    if (m_messages.ExecDialog(dialog) != QDialog::Accepted)
        return;
    // Options change only on acceptance and are applied at once; closeEvent writes them to the
    // ini.
    m_options = dialog.result(m_options);
    applyOptions();
}

void TMainFrame::calendar()
{
    Tfrmcalend dialog(this);
    m_messages.ExecDialog(dialog);
}

void TMainFrame::aboutSystem()
{
    TfrmSplash about(m_aboutLabel, this);
    about.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    about.setWindowTitle(QStringLiteral("关于本系统"));
    m_messages.ExecDialog(about);
}

void TMainFrame::openHelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFilePath()));
}

void TMainFrame::startCalculator()
{
    // The tool settings are read on each start, so edits to the ini take effect without a restart.
    StartTool(ReadToolSettings(ProgramIniPath()).calculator);
}

void TMainFrame::startNotepad()
{
    StartTool(ReadToolSettings(ProgramIniPath()).notepad);
}

void TMainFrame::startBrowser()
{
    StartTool(ReadToolSettings(ProgramIniPath()).browser);
}

void TMainFrame::startMediaPlayer()
{
    StartTool(ReadToolSettings(ProgramIniPath()).mediaplayer);
}

void TMainFrame::sendNotice()
{
    QInputDialog box(this);
    box.setWindowTitle(QStringLiteral("输入消息"));
    box.setLabelText(QString());
    box.setTextValue(QStringLiteral("重要通知"));
    // A cancelled box sends nothing.
    if (m_messages.ExecDialog(box) != QDialog::Accepted)
        return;
    try {
        // The sender is the logged-in operator, and the box starts with a preset text. A database
        // failure is shown as the server's text.
        m_notices->send(m_dm.session.LoginOperator, box.textValue());
    } catch (const DbError &error) {
        m_messages.ShowError(error.serverText());
    }
}

} // namespace orvo
