// The main windows' frame: permission gating, the timer, child screens.
#include "admin/main/tfrmmain.h"
#include "common/config/inifile.h"
#include "common/data/dmmain.h"
#include "common/frame/childscreen.h"
#include "common/frame/noticechannel.h"
#include "common/frame/tfrmchildtemp.h"
#include "common/util/helpers.h"
#include "crm/main/tfrmmain.h"
#include "crm/main/tsidebar.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolBox>

using namespace orvo;

namespace {

class CustomersScreen : public TFrmchildtempxf
{
    Q_OBJECT
public:
    CustomersScreen()
        : TFrmchildtempxf(QStringLiteral("客户管理"))
    {
        toolBar1()->addAction(QStringLiteral("添加客户信息"));
        menuBar0()->addAction(QStringLiteral("添加客户信息"));
    }
};

// Carries no actions. It is used to see the docked child and the merged menu switch over.
class ProductsScreen : public TFrmchildtempxf
{
    Q_OBJECT
public:
    ProductsScreen()
        : TFrmchildtempxf(QStringLiteral("产品管理"))
    {}
};

// Two screens on the maintenance client's template.
class DepartmentsScreen : public TFrmchildtemp
{
    Q_OBJECT
public:
    DepartmentsScreen()
        : TFrmchildtemp(QStringLiteral("部门管理"))
    {
        // A tool-bar action gives the screen a layout to save, which
        // childBarLayoutsGoToTheirOwnFile looks for.
        toolBar1()->addAction(QStringLiteral("刷新"));
    }
};

class EmployeesScreen : public TFrmchildtemp
{
    Q_OBJECT
public:
    EmployeesScreen()
        : TFrmchildtemp(QStringLiteral("员工管理"))
    {}
};


} // namespace

class TstMainFrame : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Messages from the previous test are cleared, so counts such as dailyReminder's start
        // from zero.
        m_messages.said.clear();
        // Removing the INI file gives each test default settings. dailyReminder writes its own
        // copy.
        QFile::remove(WjqsysIniPath());
        m_db = std::make_unique<test::TestDatabase>();
        TdmMain &dm = m_db->dm();
        // Only "Sa" with a capital letter is seeded. adminGating's "sa" row relies on the
        // lower-case name having no operator row.
        for (const char *login : {"clerk", "Sa", "boss"})
            test::SeedOperator(dm, QString::fromUtf8(login));
    }
    void cleanup()
    {
        m_db.reset();
        // The file is removed again, so a file written by this test cannot reach the next one.
        QFile::remove(WjqsysIniPath());
    }

    void crmGatingFollowsTheGrants()
    {
        TdmMain &dm = m_db->dm();
        // The clerk gets exactly four codes, and the table below lists which commands these
        // enable.
        test::GrantCodes(dm, QStringLiteral("clerk"),
                         {QStringLiteral("1901002"), QStringLiteral("1901007"), QStringLiteral("1901008"),
                          QStringLiteral("1903009")});
        crm::Tfrmmain window(dm, m_messages);
        // Before a login what needs one is off, the rest on.
        QVERIFY(!window.command(QStringLiteral("customers"))->isEnabled());
        QVERIFY(!window.command(QStringLiteral("changePassword"))->isEnabled());
        QVERIFY(window.command(QStringLiteral("calendar"))->isEnabled());
        // The session's login is set as a real login would set it, before the permissions are
        // applied.
        dm.session.LoginOperator = QStringLiteral("clerk");
        window.applyPermissions(Permissions::Read(dm, QStringLiteral("clerk")));
        // Sub-commands can differ from their parent: customers is on while customers.printCard is
        // off, and sales is on while sales.add is off.
        const QList<QPair<const char *, bool>> commands{
            {"customers", true},  {"settings", true},   {"products", false},      {"contracts", false},
            {"services", false},  {"parameters", false}, {"changePassword", true}, {"customers.printList", true},
            {"customers.printCard", false}, {"sales", true}, {"sales.add", false}};
        for (const auto &[id, enabled] : commands)
            QVERIFY2(window.command(QString::fromLatin1(id))->isEnabled() == enabled, id);

        crm::TSideBar *bar = window.gbars();
        QVERIFY(bar->isGroupEnabled(QStringLiteral("客户管理")));
        QVERIFY(!bar->isGroupEnabled(QStringLiteral("产品管理")));
        const QString customers = QStringLiteral("客户管理");
        QVERIFY(bar->itemFor(customers, QStringLiteral("customers.printList"))->flags() & Qt::ItemIsEnabled);
        QVERIFY(!(bar->itemFor(customers, QStringLiteral("customers.printCard"))->flags() & Qt::ItemIsEnabled));
        // The "fees" item in the customers group stays off, although no code above grants it.
        QVERIFY(!(bar->itemFor(customers, QStringLiteral("fees"))->flags() & Qt::ItemIsEnabled));
    }

    // At 1280 x 800 every group shows all its items, the longest (sales) too.
    void sideBarGroupsFitTheScreen()
    {
        crm::Tfrmmain window(m_db->dm(), m_messages);
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        crm::TSideBar *bar = window.gbars();
        for (int group = 0; group < bar->count(); ++group) {
            // Each toolbox page is made current in turn, so the page that is shown is the one
            // being measured.
            bar->setCurrentIndex(group);
            // Pending events are processed so the page is laid out before its rectangles are read.
            QCoreApplication::processEvents();
            auto *list = qobject_cast<QListWidget *>(bar->widget(group));
            QVERIFY(list);
            QListWidgetItem *last = list->item(list->count() - 1);
            // The last item must lie fully inside the viewport, and no horizontal scrolling may be
            // possible. The group's text is the failure message.
            QVERIFY2(list->viewport()->rect().contains(list->visualItemRect(last)), qPrintable(bar->itemText(group)));
            QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        }
    }

    void adminGating_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("disabled");
        // The lower-case "sa" has no operator row, yet users, operators and parameters are all
        // enabled for it.
        QTest::newRow("sa without any row") << "sa" << QStringList{} << QStringList{"users", "operators", "parameters"}
                                            << QStringList{};
        // "Sa" is treated like any other operator. Its single code enables none of users,
        // operators or settings.
        QTest::newRow("Sa is looked up") << "Sa" << QStringList{"2001004"} << QStringList{}
                                         << QStringList{"users", "operators", "settings"};
        QTest::newRow("2001006 gives both settings")
            << "boss" << QStringList{"2001006", "2001003"}
            << QStringList{"settings", "parameters", "users", "operators"} << QStringList{};
        QTest::newRow("2001001 opens the departments only")
            << "boss" << QStringList{"2001001"} << QStringList{"departments"} << QStringList{"employees", "users"};
        QTest::newRow("2001002 opens the employees only")
            << "boss" << QStringList{"2001002"} << QStringList{"employees"} << QStringList{"departments", "users"};
    }
    void adminGating()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, disabled);
        test::GrantCodes(m_db->dm(), login, codes);
        admin::Tfrmmain window(m_db->dm(), m_messages);
        // Each command starts in the opposite of its expected state, so the test passes only if
        // applyPermissions sets every one. For example, "users" is switched off before a row
        // expects it on.
        for (const QString &id : disabled + enabled)
            window.command(id)->setEnabled(!enabled.contains(id));
        m_db->dm().session.LoginOperator = login;
        window.applyPermissions(Permissions::Read(m_db->dm(), login));
        for (const QString &id : enabled)
            QVERIFY2(window.command(id)->isEnabled(), qPrintable(id));
        for (const QString &id : disabled)
            QVERIFY2(!window.command(id)->isEnabled(), qPrintable(id));
        // Not gated: the server decides who may back up or read the figures.
        for (const char *id : {"backup", "storage", "options", "contactUs"})
            QVERIFY2(window.command(QString::fromLatin1(id))->isEnabled(), id);
        // The permission code each command is gated by is fixed here for three commands.
        QCOMPARE(window.commands().code(QStringLiteral("departments")), QStringLiteral("2001001"));
        QCOMPARE(window.commands().code(QStringLiteral("logClear")), QStringLiteral("2001005"));
        QCOMPARE(window.commands().code(QStringLiteral("addressBook")), QStringLiteral("2001007"));
    }

    // Without a title in the INI file each client calls itself by its own name.
    void eachClientHasItsOwnDefaultTitle()
    {
        // Removing the file before each window means neither window finds a title there.
        QFile::remove(ProgramIniPath());
        {
            // Each window lives in its own block, so it is destroyed before the file is removed
            // again and the next window is built.
            crm::Tfrmmain crmWindow(m_db->dm(), m_messages);
            crmWindow.show();
            QCOMPARE(crmWindow.windowTitle(), QStringLiteral("客户关系管理系统"));
        }
        QFile::remove(ProgramIniPath());
        {
            admin::Tfrmmain adminWindow(m_db->dm(), m_messages);
            adminWindow.show();
            QCOMPARE(adminWindow.windowTitle(), QStringLiteral("维护管理子系统"));
        }
        QFile::remove(ProgramIniPath());
    }

    void flashesDuringTheFirstMinuteOfEachHour()
    {
        crm::Tfrmmain window(m_db->dm(), m_messages);
        // The clock starts one second before the hour.
        QDateTime now(QDate(2026, 12, 13), QTime(9, 59, 59));
        // The lambda captures now by reference, so each step of the loop is what the window reads
        // as the time.
        window.setClock([&now] { return now; });
        for (int tick = 0; tick < 62; ++tick, now = now.addSecs(1))
            window.maintimerTimer();
        // The 62 ticks run from 09:59:59 to 10:01:00. Only the 60 ticks from 10:00:00 to 10:00:59
        // flash; the first and the last do not.
        QCOMPARE(window.flashCount(), 60); // 10:00:00 … 10:00:59
        QVERIFY(!window.clockText().isEmpty());
    }

    void dailyReminder_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("reminders");
        QTest::newRow("on") << QByteArray("[TimeSet]\nTimedAwoke=1\nAwokeTime=08:30:00\nAwokeText=开晨会\n") << 1;
        QTest::newRow("off") << QByteArray("[TimeSet]\nTimedAwoke=0\nAwokeTime=08:30:00\nAwokeText=开晨会\n") << 0;
        // A time that cannot be read gives no reminder rather than an error.
        QTest::newRow("unreadable time") << QByteArray("[TimeSet]\nTimedAwoke=1\nAwokeTime=half past eight\n") << 0;
    }
    void dailyReminder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, reminders);
        QFile file(WjqsysIniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        crm::Tfrmmain window(m_db->dm(), m_messages);
        // Five ticks cover 08:29:58 to 08:30:02. The reminder time 08:30:00 is passed once, so at
        // most one message is expected.
        QDateTime now(QDate(2026, 12, 13), QTime(8, 29, 58));
        window.setClock([&now] { return now; });
        for (int tick = 0; tick < 5; ++tick, now = now.addSecs(1))
            window.maintimerTimer();
        // Every message the window shows is recorded in said, so its size counts the reminders.
        QCOMPARE(m_messages.said.size(), reminders);
        if (reminders)
            QCOMPARE(m_messages.said.first().text, QStringLiteral("开晨会"));
    }

    void oneInstancePerScreenAndMenuMerging()
    {
        crm::Tfrmmain window(m_db->dm(), m_messages);
        window.show();
        int made = 0;
        // The counter shows whether openChild called the factory or reused the open screen.
        const auto make = [&made] {
            ++made;
            return new CustomersScreen;
        };
        CustomersScreen *first = window.openChild<CustomersScreen>(make);
        // A second request for the same screen type returns the same instance without calling the
        // factory.
        QCOMPARE(window.openChild<CustomersScreen>(make), first);
        QCOMPARE(made, 1);
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);

        // The active child's menu sits third, its toolbar in the main window.
        QCOMPARE(window.menuBar()->actions().at(2)->text(), QStringLiteral("客户管理"));
        QCOMPARE(window.dockedChild(), first);
        // The docked child's tool bar is moved into the main window.
        QCOMPARE(first->toolBar1()->parentWidget(), &window);

        ProductsScreen *products = window.openChild<ProductsScreen>([] { return new ProductsScreen; });
        QCOMPARE(window.dockedChild(), products);
        QCOMPARE(window.menuBar()->actions().at(2)->text(), QStringLiteral("产品管理"));
        // With a child docked the menu bar has seven actions; after logout it has six. So
        // switching children replaces the one child menu instead of adding another.
        QCOMPARE(window.menuBar()->actions().size(), 7);

        window.mdiArea()->subWindowList().first()->close();
        // Running the deferred deletes destroys the closed screen. Only then does openChild build
        // a new one, which made becomes 2 to show.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CustomersScreen *second = window.openChild<CustomersScreen>(make);
        QCOMPARE(made, 2);
        QVERIFY(second);
    }

    void cascadingKeepsWindowsUsable()
    {
        crm::Tfrmmain window(m_db->dm(), m_messages);
        window.resize(1280, 800);
        window.show();
        window.openChild<CustomersScreen>([] { return new CustomersScreen; });
        window.cascade();
        const QSize area = window.mdiArea()->viewport()->size();
        const QSize child = window.mdiArea()->subWindowList().first()->size();
        // After cascading, the child keeps at least half the viewport in each direction. For
        // example, a 1200 × 700 viewport needs at least 600 × 350.
        QVERIFY2(child.width() >= area.width() / 2 && child.height() >= area.height() / 2,
                 qPrintable(QStringLiteral("%1 × %2").arg(child.width()).arg(child.height())));
    }

    // The child screens' tool-bar layouts go to sysset.ini, the main window's to wjqset.ini.
    void childBarLayoutsGoToTheirOwnFile()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        // A temporary current directory keeps the INI files written here apart and removable. The
        // previous directory is restored after the block.
        QDir::setCurrent(dir.path());
        {
            admin::Tfrmmain window(m_db->dm(), m_messages);
            window.show();
            window.openChild<DepartmentsScreen>([] { return new DepartmentsScreen; });
            window.openChild<EmployeesScreen>([] { return new EmployeesScreen; }); // the first one steps back
        }
        QDir::setCurrent(previous);
        QFile sysset(dir.filePath(QStringLiteral("sysset.ini")));
        QVERIFY(sysset.open(QIODevice::ReadOnly));
        QVERIFY(sysset.readAll().contains("DepartmentsScreen"));
        // No file is written for the main window's own bars here, only sysset.ini for the
        // children.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("wjqset.ini"))));
    }

    void logoutFreesTheChildScreens()
    {
        crm::Tfrmmain window(m_db->dm(), m_messages);
        window.show();
        QPointer<CustomersScreen> screen = window.openChild<CustomersScreen>([] { return new CustomersScreen; });
        // Logout closes the child screens.
        window.logout();
        // The deferred deletes are run so the closed screen is really destroyed before the
        // QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.isNull());
        // Six actions are left, the count before any child's menu was merged.
        QCOMPARE(window.menuBar()->actions().size(), 6);
    }

    void noticesReachEveryRunningClient()
    {
        ConnectionParams params = m_db->params();
        params.createSqliteFile = false;
        TdmMain receiverDm;
        // The receiver has its own connection to the same database, standing for a second running
        // client.
        receiverDm.open(params);
        NoticeChannel receiver(receiverDm);
        receiver.listen();
        QStringList heard;
        connect(&receiver, &NoticeChannel::received, this,
                [&heard](const QString &sender, const QString &text) { heard << sender + QLatin1Char(':') + text; });

        // The text carries a quote and a comment marker, and it must arrive unchanged.
        NoticeChannel(m_db->dm()).send(QStringLiteral("wangli"), QStringLiteral("下午三点开会'; --"));
        // The comma expression polls before each check, so the notice is fetched while the macro
        // retries for up to 5000 ms.
        QTRY_VERIFY_WITH_TIMEOUT((receiver.poll(), !heard.isEmpty()), 5000);
        QCOMPARE(heard, QStringList{QStringLiteral("wangli:下午三点开会'; --")});
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
    // Records the messages the windows show. init clears it before each test.
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstMainFrame)
#include "tst_mainframe.moc"
