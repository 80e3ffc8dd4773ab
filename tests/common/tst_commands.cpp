// The commands of both clients: every menu, tool bar, popup and side-bar entry
// answers, or is disabled and says that its screen is not there yet; a
// mistyped command id is caught; gating survives activating a screen.
#include "admin/main/tfrmmain.h"
#include "admin/staff/tfrmdept.h"
#include "admin/staff/tfrmemployee.h"
#include "common/data/dmmain.h"
#include "common/frame/commandregistry.h"
#include "crm/activities/tfrmactionman.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/dashboard/tfrmdashboard.h"
#include "crm/fees/tfrmfareman.h"
#include "crm/customers/tfrmcusterman.h"
#include "crm/main/tfrmmain.h"
#include "crm/main/tsidebar.h"
#include "crm/sales/tfrmsaleman.h"
#include "crm/services/tfrmserviceman.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QToolBar>
#include <QWidgetAction>

using namespace orvo;

namespace {

QStringList criticalMessages;

// Set in the child process that runs into the debug build's assertion.
[[maybe_unused]] constexpr const char *MistypedIdChild = "ORVO_TEST_MISTYPED_ID_CHILD";

void recordCriticals(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        criticalMessages << text;
}

// Every action reachable from the window's menus and tool bars; a widget
// placed on a bar (the search box) is no command.
QList<QAction *> reachableActions(const QMainWindow &window)
{
    QList<QAction *> found;
    const std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action->isSeparator() || qobject_cast<QWidgetAction *>(action))
                continue;
            if (QMenu *menu = action->menu())
                walk(menu->actions());
            else
                found << action;
        }
    };
    walk(window.menuBar()->actions());
    for (QToolBar *bar : window.findChildren<QToolBar *>())
        walk(bar->actions());
    return found;
}

// Answered, or disabled with the reason.
QString silentProblem(const CommandRegistry &registry, QAction *action)
{
    const QString id = action->objectName();
    if (registry.isConnected(id))
        return {};
    if (!action->isEnabled() && action->toolTip() == CommandRegistry::NotBuiltText())
        return {};
    return QStringLiteral("%1 (%2) answers nothing").arg(action->text(), id);
}

// The CRM main window with a login that always succeeds.
class LoggedInCrmWindow : public crm::Tfrmmain
{
public:
    using crm::Tfrmmain::Tfrmmain;

protected:
    bool runLogin() override { return true; }
};

crm::Tfrmcusterman *openCustomerScreen(const TMainFrame &window)
{
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
        if (auto *screen = qobject_cast<crm::Tfrmcusterman *>(sub->widget()))
            return screen;
    return nullptr;
}

} // namespace

class TstCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        criticalMessages.clear();
        m_previousHandler = qInstallMessageHandler(recordCriticals);
    }
    void cleanup()
    {
        qInstallMessageHandler(m_previousHandler);
        m_db.reset();
    }

    void everyEntryOfBothClientsAnswersOrSaysWhyNot()
    {
        TdmMain &dm = m_db->dm();
        crm::Tfrmmain crmWindow(dm, m_messages);
        admin::Tfrmmain adminWindow(dm, m_messages);
        const Permissions everything = Permissions::Granting(QStringLiteral("sa"), {});
        for (TMainFrame *window : {static_cast<TMainFrame *>(&crmWindow), static_cast<TMainFrame *>(&adminWindow)}) {
            window->applyPermissions(everything);
            for (QAction *action : reachableActions(*window)) {
                const QString problem = silentProblem(window->commands(), action);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
        }
        for (const char *group : {"产品管理", "客户管理", "合同管理", "销售管理", "经营分析"}) {
            QListWidget *items = crmWindow.gbars()->groupItems(QString::fromUtf8(group));
            QVERIFY(items);
            for (int i = 0; i < items->count(); ++i) {
                QListWidgetItem *item = items->item(i);
                if (item->text().isEmpty())
                    continue; // a separator
                const bool answers = item->flags() & Qt::ItemIsEnabled;
                QVERIFY2(answers || item->toolTip() == CommandRegistry::NotBuiltText(), qPrintable(item->text()));
            }
        }

        // The customer screen's own tool bar, menu and popup.
        crm::Tfrmcusterman screen(ScreenContext{dm, m_messages, everything, &crmWindow.navigator()});
        screen.FormCreate();
        for (QAction *action : screen.toolBar1()->actions() + screen.toolBar1SecondRow()->actions()
                                   + screen.menuBar0()->actions() + screen.popupActions()) {
            if (action->isSeparator() || !action->objectName().size())
                continue; // the type filter's widgets
            QVERIFY2(action->isEnabled() || action->toolTip() == CommandRegistry::NotBuiltText(),
                     qPrintable(action->text()));
        }
        QVERIFY(screen.commandAction(QStringLiteral("toContracts"))->isEnabled());
        // The screens built on the kit: every command is there, their jumps included.
        const ScreenContext context{dm, m_messages, everything, &crmWindow.navigator()};
        crm::Tfrmactionman activities(context);
        crm::Tfrmcontractman contracts(context);
        crm::Tfrmfareman fees(context);
        crm::Tfrmserviceman services(context);
        crm::Tfrmsaleman sales(context);
        crm::TfrmDashboard dashboard(context);
        activities.FormCreate();
        contracts.FormCreate();
        fees.FormCreate();
        services.FormCreate();
        sales.FormCreate();
        dashboard.FormCreate();
        admin::Tfrmdept departments(context);
        departments.FormCreate();
        admin::Tfrmemployee employees(context);
        employees.FormCreate();
        for (ChildScreen *child : std::initializer_list<ChildScreen *>{&activities, &contracts, &fees, &services,
                                                                       &sales, &dashboard, &departments, &employees})
            for (QAction *action : child->toolBar1()->actions() + child->menuBar0()->actions())
                QVERIFY2(action->isSeparator() || action->isEnabled(), qPrintable(action->text()));
        QVERIFY(criticalMessages.isEmpty());
    }

    // A side-bar item runs a screen's command under the screen's own code:
    // the two declarations of a command never disagree.
    void mainWindowCommandsCarryTheScreensCodes()
    {
        TdmMain &dm = m_db->dm();
        crm::Tfrmmain crmWindow(dm, m_messages);
        admin::Tfrmmain adminWindow(dm, m_messages);
        QVERIFY(!crmWindow.screenCommandIds().isEmpty());
        for (TMainFrame *window : {static_cast<TMainFrame *>(&crmWindow), static_cast<TMainFrame *>(&adminWindow)}) {
            window->applyPermissions(Permissions::Granting(QStringLiteral("sa"), {}));
            for (const QString &id : window->screenCommandIds()) {
                QAction *action = window->screenCommandAction(id);
                QVERIFY2(action, qPrintable(id));
                const auto *screenCommands = qobject_cast<const CommandRegistry *>(action->parent());
                QVERIFY2(screenCommands, qPrintable(id));
                QCOMPARE(window->commands().code(id), screenCommands->code(action->objectName()));
            }
        }
    }

    void aMistypedIdIsCaught()
    {
#ifdef QT_NO_DEBUG
        CommandRegistry registry;
        registry.declare({{"known", "已知命令"}});
        QAction *standIn = registry.action(QStringLiteral("knwon"));
        QCOMPARE(criticalMessages, QStringList{QStringLiteral("unknown command id knwon")});
        QVERIFY(!standIn->isEnabled());
        QVERIFY(standIn != registry.action(QStringLiteral("known")));
        QVERIFY(!registry.findByCaption(QStringLiteral("knwon")));
#else
        // A debug build stops at the assertion: asked in a process of its own,
        // so that the functions after this one still run.
        if (qEnvironmentVariableIsSet(MistypedIdChild)) {
            qInstallMessageHandler(nullptr); // the assertion's text to the error output
            CommandRegistry registry;
            registry.declare({{"known", "已知命令"}});
            registry.action(QStringLiteral("knwon"));
            return; // not reached
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(MistypedIdChild), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("aMistypedIdIsCaught")});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QString said = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("unknown command id knwon")), qPrintable(said));
#endif
    }

    // Activating the screen, or its coming back to the front, must not show
    // what the operator's rights hide.
    void gatingSurvivesActivation()
    {
        TdmMain &dm = m_db->dm();
        test::SeedOperator(dm, QStringLiteral("clerk"), {"1901002", "1903001"});
        dm.session.LoginOperator = QStringLiteral("clerk");
        crm::Tfrmmain window(dm, m_messages);
        window.applyPermissions(Permissions::Read(dm, QStringLiteral("clerk")));
        window.show();
        window.command(QStringLiteral("customers"))->trigger();
        auto *screen = qobject_cast<crm::Tfrmcusterman *>(window.mdiArea()->activeSubWindow()->widget());
        QVERIFY(screen);
        const auto hidden = [screen] {
            return !screen->commandAction(QStringLiteral("publish"))->isVisible()
                   && !screen->commandAction(QStringLiteral("unpublish"))->isVisible()
                   && !screen->commandAction(QStringLiteral("delete"))->isEnabled();
        };
        QVERIFY(hidden());
        window.command(QStringLiteral("customers"))->trigger(); // brought to the front again
        window.mdiArea()->setActiveSubWindow(nullptr);
        window.mdiArea()->setActiveSubWindow(window.mdiArea()->subWindowList().first());
        QVERIFY(hidden());
        window.applyPermissions(Permissions::Read(dm, QStringLiteral("clerk"))); // a new login
        QVERIFY(hidden());
        QVERIFY(screen->commandAction(QStringLiteral("add"))->isEnabled());
    }

    void logoutLogsOutAndALoginOpensTheScreenAgain()
    {
        TdmMain &dm = m_db->dm();
        test::SeedOperator(dm, QStringLiteral("clerk"), {"1901002"});
        dm.session.LoginOperator = QStringLiteral("clerk");
        LoggedInCrmWindow window(dm, m_messages);
        window.loginSequence();
        QVERIFY(openCustomerScreen(window));

        // Logging in again while the screen is open gives it back.
        window.loginSequence();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(openCustomerScreen(window));
        QVERIFY(!window.recordCountText().isEmpty());

        window.logout();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!openCustomerScreen(window));
        for (const char *id : {"customers", "changePassword", "sendNotice", "operators", "customers.printList"})
            QVERIFY2(!window.command(QString::fromLatin1(id))->isEnabled(), id);
        QVERIFY(!window.gbars()->isGroupEnabled(QStringLiteral("客户管理")));
        QVERIFY(window.recordCountText().isEmpty());
        QVERIFY(window.command(QStringLiteral("login"))->isEnabled());
        QVERIFY(window.command(QStringLiteral("exit"))->isEnabled());
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
    QtMessageHandler m_previousHandler = nullptr;
};

ORVO_DATABASE_TEST_MAIN(TstCommands)
#include "tst_commands.moc"
