// Operators and permissions: the tree, grants, locking, adding, deleting,
// passwords and the print-out, in both clients, on the engine of the run.
#include "common/data/dberror.h"
#include "common/data/serverlogins.h"
#include "common/login/tchangepassword.h"
#include "common/login/tfrmpassword.h"
#include "shared/operators/operatorpanel.h"
#include "shared/operators/permissiontree.h"
#include "shared/operators/tfrmaddoperator.h"
#include "shared/operators/tfrmoperator.h"
#include "shared/operators/tfrmoperatoradmin.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolBar>

using namespace orvo;

// Registering OperatorClient as a metatype lets QTest::addColumn and QFETCH carry it as a data
// column.
Q_DECLARE_METATYPE(orvo::OperatorClient)

namespace {

// logRows flags every log row whose czy differs from this name.
const QString Boss = QStringLiteral("boss"); // the logged-in operator of every test

// Logins belong to the whole PostgreSQL server, which other test programs share.
QString uniqueLogin(const QString &base)
{
    // The remainder keeps the suffix to at most five digits. For example, pid 1234567 gives the
    // base followed by 34567.
    return base + QString::number(QCoreApplication::applicationPid() % 100000);
}

// Separators become "|" so the expected menu lists in menusOfBothScreens show where each separator
// sits between captions.
QStringList captions(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions)
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test function, feeding it the rows of its _data slot; init
// and cleanup run around every row, so each row starts with a new TestDatabase and no screen.
class TstOperators : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void treeShowsTheGrantsOfTheCurrentOperator_data();
    void treeShowsTheGrantsOfTheCurrentOperator();
    // Several tests need nothing but the client, so they share the two rows that clients() adds.
    void toggleGrantsAndRevokesWithItsLogRows_data() { clients(); }
    void toggleGrantsAndRevokesWithItsLogRows();
    void failedToggleKeepsThePicture();
    void grantAllAndDenyAll_data();
    void grantAllAndDenyAll();
    void lockAndUnlock_data() { clients(); }
    void lockAndUnlock();
    void crmRefusesOperatorsOfOtherModules();
    void addOperator_data();
    void addOperator();
    void deleteRemovesRowsAndLoginTogether_data() { clients(); }
    void deleteRemovesRowsAndLoginTogether();
    void failedDeleteLeavesEverything();
    void deleteLeavesLoginsTheSuiteDoesNotManage();
    void setPassword_data() { clients(); }
    void setPassword();
    void printOut();
    void missingDefinitionsEndTheClient_data();
    void missingDefinitionsEndTheClient();
    void menusOfBothScreens();

private:
    void clients();
    // Builds the screen for the given client and points m_panel at its OperatorPanel; the returned
    // reference lasts until the next open or cleanup.
    OperatorPanel &open(OperatorClient client);
    void select(const QString &czy);
    QTreeWidgetItem *node(const QString &key) const;
    QStringList grantedInTree() const;
    QStringList grantedInDatabase(const QString &czy);
    QStringList logRows();
    int count(const QString &sql, const QVariantList &params = {});
    QString addWithLogin(const QString &base, const QString &password, const QString &employee);
    bool canLogIn(const QString &login, const QString &password);

    // Replaced in every init, so rows written by one test row never reach the next.
    std::unique_ptr<test::TestDatabase> m_db;
    // Owns the screen under test; m_panel is found among its children and dies with it.
    std::unique_ptr<ChildScreen> m_screen;
    OperatorPanel *m_panel = nullptr;
    // Records every message shown, with its kind. It also answers confirmations from
    // confirmAnswers and modal dialogs from dialogAnswers, in the order they were queued.
    test::ScriptedMessages m_said;
    // Filled before the login is created, so cleanup drops it even when the test stops halfway.
    QStringList m_logins; // server logins made by a test, dropped afterwards
};

void TstOperators::clients()
{
    // OperatorClient can only be a column because of the metatype declaration at the top.
    QTest::addColumn<OperatorClient>("client");
    QTest::newRow("crm") << OperatorClient::Crm;
    QTest::newRow("admin") << OperatorClient::Admin;
}

void TstOperators::init()
{
    // Clears answers and messages queued by the previous row, which would otherwise answer this
    // row's prompts.
    m_said = {};
    m_db = std::make_unique<test::TestDatabase>();
    TdmMain &dm = m_db->dm();
    // Every log row and operator action is attributed to this session login.
    dm.session.LoginOperator = Boss;
    dm.exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '销售部'), ('02', '财务部')"));
    // 王丽 is in the second department, so the CRM list shows 张强's operator first.
    dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm, bmbh) VALUES ('00000001', '王丽', '02'), "
                           "('00000002', '张强', '01'), ('00000003', '李明', '01'), ('00000004', '赵敏', '02')"));
    // Both operators start valid (sfyx 1). Employees 00000003 and 00000004 are left without an
    // operator, which is why addOperator expects exactly those two as candidates.
    dm.exec(QStringLiteral("INSERT INTO czyjl (czy, glygbh, sfyx) VALUES ('clerk', '00000001', 1), "
                           "('mixed', '00000002', 1)"));
    // clerk holds two codes starting with 19. mixed holds one 19 code and one 20 code, so the CRM
    // tree shows only 1901001 for mixed while the maintenance tree shows both.
    dm.exec(QStringLiteral("INSERT INTO czyqx VALUES ('clerk', '1901002'), ('clerk', '1903001'), "
                           "('mixed', '1901001'), ('mixed', '2001001')"));
}

void TstOperators::cleanup()
{
    // The screen was built on m_db's TdmMain, so it is destroyed before the database.
    m_screen.reset();
    m_panel = nullptr;
    // Only PostgreSQL roles are dropped here; m_logins is cleared on every engine. The m_db check
    // covers an init that threw before the database existed.
    if (m_db && m_db->dm().engine() == Engine::PostgreSQL) {
        // As the server's administrator: some of them were made undroppable for the suite.
        for (const QString &login : std::as_const(m_logins))
            m_db->dm().exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login));
    }
    // DROP ROLE IF EXISTS tolerates logins a test already deleted. The double quotes keep names
    // such as the Chinese test logins valid identifiers.
    m_logins.clear();
    m_db.reset();
}

// Assigning m_screen destroys the previous screen only after the new one is built, so m_panel must
// be looked up again right away.
OperatorPanel &TstOperators::open(OperatorClient client)
{
    TdmMain &dm = m_db->dm();
    if (client == OperatorClient::Crm)
        m_screen = std::make_unique<TfrmOperator>(ScreenContext{dm, m_said, {}});
    else
        m_screen = std::make_unique<TFrmoperator>(ScreenContext{dm, m_said, {}});
    m_panel = m_screen->findChild<OperatorPanel *>();
    return *m_panel;
}

// Searches the panel's own dataset row by row, then moves the grid's current index there. The
// QCOMPARE checks that the panel followed the selection. QFAIL is reached only when no row holds
// that czy.
void TstOperators::select(const QString &czy)
{
    TDataSet &list = m_panel->operators();
    for (int row = 0; row < list.recordCount(); ++row)
        if (list.valueAt(row, QStringLiteral("czy")).toString() == czy) {
            m_panel->dbgOperator()->setCurrentIndex(list.model()->index(row, 0));
            QCOMPARE(m_panel->currentOperator(), czy);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("operator %1 not listed").arg(czy)));
}

QTreeWidgetItem *TstOperators::node(const QString &key) const
{
    return m_panel->tvwPermission()->findKey(key);
}

// Keys come out in tree order. The tests compare this directly with grantedInDatabase's sorted
// list, so the two orders must agree.
QStringList TstOperators::grantedInTree() const
{
    QStringList keys;
    for (const QTreeWidgetItem *item : m_panel->tvwPermission()->nodesInOrder())
        if (PermissionTree::isGranted(item))
            keys << PermissionTree::key(item);
    return keys;
}

QStringList TstOperators::grantedInDatabase(const QString &czy)
{
    QStringList keys;
    // ORDER BY qxbh gives a stable order for list comparisons.
    QSqlQuery query = m_db->dm().exec(QStringLiteral("SELECT qxbh FROM czyqx WHERE czy = ? ORDER BY qxbh"), {czy});
    while (query.next())
        keys << query.value(0).toString();
    return keys;
}

QStringList TstOperators::logRows()
{
    QStringList rows;
    // Sorting by czsj puts the log texts in the order the actions happened.
    QSqlQuery query = m_db->dm().exec(QStringLiteral("SELECT czy, cznr FROM czrz ORDER BY czsj"));
    while (query.next()) {
        // Every row names the logged-in operator, not the one worked on.
        if (query.value(0).toString() != Boss)
            rows << QStringLiteral("wrong operator: ") + query.value(0).toString();
        rows << query.value(1).toString();
    }
    return rows;
}

int TstOperators::count(const QString &sql, const QVariantList &params)
{
    // Returns the first column of the first row as an int. Callers also use it to read sfyx, not
    // only COUNT(*).
    return m_db->dm().selectValue(sql, params).toInt();
}

// Adds through the maintenance client's path with a real server login. It then empties czrz so
// each test sees only the log rows of its own actions.
QString TstOperators::addWithLogin(const QString &base, const QString &password, const QString &employee)
{
    const QString login = uniqueLogin(base);
    m_logins << login;
    AddOperatorRecord(m_db->dm(), OperatorClient::Admin, login, password, employee);
    m_db->dm().exec(QStringLiteral("DELETE FROM czrz"));
    return login;
}

// Opens a second, separate connection with the run's parameters but this login and password. Any
// DbError counts as refused, while other exceptions still reach the test.
bool TstOperators::canLogIn(const QString &login, const QString &password)
{
    // File creation and OS authentication are turned off so that only the given user and password
    // decide the outcome.
    ConnectionParams params = m_db->params();
    params.createSqliteFile = false;
    params.osAuthentication = false;
    params.user = login;
    params.password = password;
    TdmMain workstation;
    try {
        workstation.open(params);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

// categories and permissions count tree nodes at levels 1 and 2. mixedGrants is what each client's
// tree shows as granted for mixed.
void TstOperators::treeShowsTheGrantsOfTheCurrentOperator_data()
{
    QTest::addColumn<OperatorClient>("client");
    QTest::addColumn<QStringList>("modules");
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QStringList>("mixedGrants");
    // The maintenance tree adds a second module with 2 more categories (10 - 8) and 13 more
    // permissions (62 - 49).
    QTest::newRow("crm") << OperatorClient::Crm << QStringList{QStringLiteral("客户关系管理系统")} << 8 << 49
                         << QStringList{QStringLiteral("1901001")};
    QTest::newRow("admin") << OperatorClient::Admin
                           << QStringList{QStringLiteral("客户关系管理系统"), QStringLiteral("维护管理子系统")} << 10
                           << 62 << QStringList{QStringLiteral("1901001"), QStringLiteral("2001001")};
}

void TstOperators::treeShowsTheGrantsOfTheCurrentOperator()
{
    QFETCH(OperatorClient, client);
    QFETCH(QStringList, modules);
    QFETCH(int, categories);
    QFETCH(int, permissions);
    QFETCH(QStringList, mixedGrants);
    OperatorPanel &panel = open(client);
    PermissionTree *tree = panel.tvwPermission();

    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << tree->topLevelItem(i)->text(0);
    QCOMPARE(top, modules);
    // Indexed by PermissionTree::level: entry 1 counts category nodes and entry 2 counts
    // permission nodes.
    int levels[3] = {0, 0, 0};
    for (const QTreeWidgetItem *item : tree->nodesInOrder())
        ++levels[PermissionTree::level(item)];
    QCOMPARE(levels[1], categories);
    QCOMPARE(levels[2], permissions);
    // Keys are not uniform: category 1903 hangs under module node 31, and permission 1903001 under
    // 1903.
    QCOMPARE(node(QStringLiteral("1903"))->parent(), node(QStringLiteral("31")));
    QCOMPARE(node(QStringLiteral("1903001"))->text(0), QStringLiteral("添加客户信息"));
    // Only the CRM client opens its module's node.
    QCOMPARE(tree->topLevelItem(0)->isExpanded(), client == OperatorClient::Crm);
    // Even in the CRM client, the first category below the expanded module stays collapsed.
    QCOMPARE(tree->topLevelItem(0)->child(0)->isExpanded(), false);

    if (client == OperatorClient::Crm) {
        // Ordered by department: 张强's operator first.
        QCOMPARE(panel.currentOperator(), QStringLiteral("mixed"));
        QCOMPARE(panel.operators().fieldLabel(QStringLiteral("czyxm")), QStringLiteral("关联员工"));
        QVERIFY(panel.dbgOperator()->isColumnHidden(panel.operators().fieldIndex(QStringLiteral("glygbh"))));
    } else {
        QCOMPARE(panel.operators().fieldLabel(QStringLiteral("czyxm")), QStringLiteral("操作员姓名"));
        QVERIFY(panel.dbgOperator()->isColumnHidden(panel.operators().fieldIndex(QStringLiteral("sfyx"))));
    }
    // The CRM client keeps only codes starting with 19, while "." lets every code through. For
    // mixed, this gives [1901001] in the CRM client and [1901001, 2001001] in the maintenance
    // client.
    QCOMPARE(grantedInTree(), grantedInDatabase(panel.currentOperator())
                                  .filter(QRegularExpression(client == OperatorClient::Crm ? QStringLiteral("^19")
                                                                                           : QStringLiteral("."))));

    // Changing the current operator reloads the tree's grant marks from that operator's rows.
    select(QStringLiteral("mixed"));
    QCOMPARE(grantedInTree(), mixedGrants);
    select(QStringLiteral("clerk"));
    QCOMPARE(grantedInTree(), (QStringList{QStringLiteral("1901002"), QStringLiteral("1903001")}));
    // clerk is valid (sfyx 1), so the lock command offers to lock.
    QCOMPARE(panel.commands().lock->text(), QStringLiteral("锁定用户"));
    QCOMPARE(PermissionTree::picture(node(QStringLiteral("1903001"))), int(PermissionTree::GrantedPicture));
    QCOMPARE(PermissionTree::picture(node(QStringLiteral("1903002"))), int(PermissionTree::NotGrantedPicture));
    QCOMPARE(PermissionTree::picture(node(QStringLiteral("1903"))), int(PermissionTree::CategoryPicture));

    // Grants made elsewhere show when the operator becomes current again.
    test::GrantCodes(m_db->dm(), QStringLiteral("clerk"), {"1908004"});
    select(QStringLiteral("mixed"));
    select(QStringLiteral("clerk"));
    QVERIFY(grantedInTree().contains(QStringLiteral("1908004")));
    QCOMPARE(m_said.said.size(), 0);
}

void TstOperators::toggleGrantsAndRevokesWithItsLogRows()
{
    QFETCH(OperatorClient, client);
    OperatorPanel &panel = open(client);
    // Mouse events need a shown, laid-out viewport, and visualItemRect only gives usable
    // coordinates once the window is exposed.
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    select(QStringLiteral("clerk"));
    PermissionTree *tree = panel.tvwPermission();
    // Each client names itself differently in its log texts.
    const QString where
        = client == OperatorClient::Crm ? QStringLiteral("网络资源管理") : QStringLiteral("系统维护子系统");

    // Space grants, a double click revokes.
    tree->setCurrentItem(node(QStringLiteral("1904002")));
    QTest::keyClick(tree, Qt::Key_Space);
    QVERIFY(PermissionTree::isGranted(node(QStringLiteral("1904002"))));
    // Scrolling first keeps the item's rectangle inside the viewport, where the mouse events land.
    tree->scrollToItem(node(QStringLiteral("1904002")));
    const QPoint centre = tree->visualItemRect(node(QStringLiteral("1904002"))).center();
    // A double click is a press followed by the double-click event.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(!PermissionTree::isGranted(node(QStringLiteral("1904002"))));
    // The right button selects the node under the mouse for the pop-up menu;
    // an already granted one is revoked.
    tree->scrollToItem(node(QStringLiteral("1903001")));
    QTest::mousePress(tree->viewport(), Qt::RightButton, {},
                      tree->visualItemRect(node(QStringLiteral("1903001"))).center());
    QCOMPARE(tree->currentItem(), node(QStringLiteral("1903001")));
    // Called directly, as the pop-up menu's command would do for the item chosen by the right
    // press.
    panel.TogglePermission();
    // A category is no permission: nothing happens.
    tree->setCurrentItem(node(QStringLiteral("1903")));
    panel.TogglePermission();

    // The net effect: 1904002 was granted then revoked, and 1903001 revoked, leaving only 1901002.
    // The category attempt changed nothing and logged nothing.
    QCOMPARE(grantedInDatabase(QStringLiteral("clerk")), QStringList{QStringLiteral("1901002")});
    QCOMPARE(grantedInTree(), QStringList{QStringLiteral("1901002")});
    // Log texts name the permission by its caption, not its code, and list the three successful
    // changes in order.
    QCOMPARE(logRows(), (QStringList{QStringLiteral("在%1中授予操作员[clerk]——[修改活动信息]权限").arg(where),
                                     QStringLiteral("在%1中禁止操作员[clerk]——[修改活动信息]权限").arg(where),
                                     QStringLiteral("在%1中禁止操作员[clerk]——[添加客户信息]权限").arg(where)}));
    QCOMPARE(m_said.said.size(), 0);
}

void TstOperators::failedToggleKeepsThePicture()
{
    OperatorPanel &panel = open(OperatorClient::Crm);
    select(QStringLiteral("clerk"));
    // Another workstation deletes the operator meanwhile.
    m_db->dm().exec(QStringLiteral("DELETE FROM czyqx WHERE czy = 'clerk'"));
    m_db->dm().exec(QStringLiteral("DELETE FROM czyjl WHERE czy = 'clerk'"));

    panel.tvwPermission()->setCurrentItem(node(QStringLiteral("1903002")));
    // The failed write is reported, and the tree keeps the not-granted picture instead of showing
    // a grant that never reached the database.
    panel.TogglePermission();
    QCOMPARE(m_said.texts(), QStringList{QStringLiteral("设置权限出错，请重试！")});
    QVERIFY(!PermissionTree::isGranted(node(QStringLiteral("1903002"))));

    // Grant-all stops at the first refusal instead of repeating it for every permission.
    panel.tvwPermission()->setCurrentItem(node(QStringLiteral("1903")));
    panel.GrantAll();
    // One message from the toggle and exactly one from GrantAll, which proves it stopped after its
    // first failure.
    QCOMPARE(m_said.said.size(), 2);
    // The tree still marks clerk's old grants even though their rows are gone, because no refresh
    // happened.
    QCOMPARE(grantedInTree(), (QStringList{QStringLiteral("1901002"), QStringLiteral("1903001")}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyqx")), 2); // mixed's, untouched
    QCOMPARE(logRows(), QStringList());
}

void TstOperators::grantAllAndDenyAll_data()
{
    QTest::addColumn<OperatorClient>("client");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("grant");
    // Matched against every permission key in tree order, so the expected list keeps that order.
    QTest::addColumn<QString>("expected"); // the keys granted afterwards, as a pattern
    // The permission left current after the action: the last one whose state actually changed, not
    // the last one under the chosen node.
    QTest::addColumn<QString>("lastToggled");
    // clerk starts with 1901002 and 1903001.
    QTest::newRow("category grants the rest of its codes")
        << OperatorClient::Crm << "1903" << true << "^(1901002|1903...)$"
        << "1903011";
    // Selecting a single permission with GrantAll affects only that permission.
    QTest::newRow("permission grants only itself")
        << OperatorClient::Crm << "1902005" << true << "^(1901002|1903001|1902005)$"
        << "1902005";
    QTest::newRow("module grants everything below it") << OperatorClient::Crm << "31" << true << "^19"
                                                       << "1908006";
    // Denying category 1903 changes only 1903001, the one clerk held there, so the current item
    // ends on 1903001 and not on the category's last code.
    QTest::newRow("category denies its codes") << OperatorClient::Crm << "1903" << false << "^1901002$"
                                               << "1903001";
    QTest::newRow("maintenance module") << OperatorClient::Admin << "32" << true << "^(1901002|1903001|20.....)$"
                                        << "2002006";
    // "^$" matches no key, so clerk ends with no grants. Denying module 31 removes both of its
    // codes, and 1903001 is the later one in tree order.
    QTest::newRow("maintenance deny module") << OperatorClient::Admin << "31" << false << "^$"
                                             << "1903001";
}

void TstOperators::grantAllAndDenyAll()
{
    QFETCH(OperatorClient, client);
    QFETCH(QString, selected);
    QFETCH(bool, grant);
    QFETCH(QString, expected);
    QFETCH(QString, lastToggled);
    OperatorPanel &panel = open(client);
    select(QStringLiteral("clerk"));
    const QStringList before = grantedInDatabase(QStringLiteral("clerk"));
    // Collected in tree order so the filtered list can be compared with the database's sorted
    // list.
    QStringList all;
    for (const QTreeWidgetItem *item : panel.tvwPermission()->nodesInOrder())
        if (PermissionTree::level(item) == PermissionTree::PermissionLevel)
            all << PermissionTree::key(item);

    panel.tvwPermission()->setCurrentItem(node(selected));
    grant ? panel.GrantAll() : panel.DenyAll();

    const QStringList after = grantedInDatabase(QStringLiteral("clerk"));
    QCOMPARE(after, all.filter(QRegularExpression(expected)));
    QCOMPARE(grantedInTree(), after);
    // One log row for each permission that changed; untouched ones get none.
    const int changed = int(grant ? after.size() - before.size() : before.size() - after.size());
    QCOMPARE(logRows().size(), changed);
    // The tree's current item follows each toggle, so it ends on the last permission changed.
    QCOMPARE(PermissionTree::key(panel.tvwPermission()->currentItem()), lastToggled);
    QCOMPARE(m_said.said.size(), 0);
}

void TstOperators::lockAndUnlock()
{
    QFETCH(OperatorClient, client);
    OperatorPanel &panel = open(client);
    select(QStringLiteral("clerk"));
    QAction *lock = panel.commands().lock;
    const QString where
        = client == OperatorClient::Crm ? QStringLiteral("网络资源管理") : QStringLiteral("系统维护子系统");
    // Reads clerk's sfyx through count; 1 means valid, 0 means locked.
    const auto valid = [this] {
        return count(QStringLiteral("SELECT sfyx FROM czyjl WHERE czy = 'clerk'"));
    };

    // The prompt is declined, so nothing changes, but the prompt still counts among the recorded
    // messages.
    m_said.confirmAnswers = {false};
    lock->trigger();
    QCOMPARE(valid(), 1);

    m_said.confirmAnswers = {true};
    lock->trigger();
    QCOMPARE(valid(), 0);
    // Locking refreshes the list, and the current operator is restored afterwards.
    QCOMPARE(panel.currentOperator(), QStringLiteral("clerk")); // still on it after the refresh
    QCOMPARE(lock->text(), QStringLiteral("解锁用户"));

    m_said.confirmAnswers = {true};
    lock->trigger();
    QCOMPARE(valid(), 1);
    QCOMPARE(lock->text(), QStringLiteral("锁定用户"));
    // Three prompts in all: the declined lock, the accepted lock and the unlock.
    QCOMPARE(m_said.texts(),
             (QStringList{QStringLiteral("真的锁定用户  clerk  吗？"), QStringLiteral("真的锁定用户  clerk  吗？"),
                          QStringLiteral("真的解锁用户  clerk  吗？")}));
    // Only the accepted lock and unlock are logged; the declined prompt left no row.
    QCOMPARE(logRows(), (QStringList{QStringLiteral("在%1中锁定用户[clerk]").arg(where),
                                     QStringLiteral("在%1中解锁用户[clerk]").arg(where)}));

    // Deleted at another workstation meanwhile: reported, not logged.
    m_db->dm().exec(QStringLiteral("DELETE FROM czyqx WHERE czy = 'clerk'"));
    m_db->dm().exec(QStringLiteral("DELETE FROM czyjl WHERE czy = 'clerk'"));
    m_said.said.clear();
    m_said.confirmAnswers = {true};
    lock->trigger();
    // Only the last message is checked; no third log row is written.
    QCOMPARE(m_said.texts().last(), QStringLiteral("锁定用户  clerk失败, 请重试！"));
    QCOMPARE(logRows().size(), 2);
}

void TstOperators::crmRefusesOperatorsOfOtherModules()
{
    const QString login = addWithLogin(QStringLiteral("mix"), QStringLiteral("old"), QStringLiteral("00000003"));
    // 2002001 lies outside the CRM codes, which is what the CRM client looks for before delete,
    // lock and password.
    test::GrantCodes(m_db->dm(), login, {"2002001", "1901003"});

    OperatorPanel &crm = open(OperatorClient::Crm);
    select(login);
    // Answers are queued in case confirmations are asked, but the recorded texts hold only the
    // three refusals, so none was asked.
    m_said.confirmAnswers = {true, true, true};
    crm.commands().remove->trigger();
    crm.commands().lock->trigger();
    crm.commands().password->trigger();
    QCOMPARE(
        m_said.texts(),
        (QStringList{
            QStringLiteral("该操作员还有其他模块的权限，不能删除！\n如需要删除该操作员请与系统管理员联系！"),
            QStringLiteral("该操作员还有其他模块的权限，不能锁定用户！\n如需要锁定用户请与系统管理员联系！"),
            QStringLiteral("该操作员还有其他模块的权限，不能为其设置口令！\n如需要设置口令请与系统管理员联系！")}));
    QCOMPARE(count(QStringLiteral("SELECT sfyx FROM czyjl WHERE czy = ?"), {login}), 1);
    // Its CRM permissions can still be changed.
    crm.tvwPermission()->setCurrentItem(node(QStringLiteral("1901003")));
    crm.TogglePermission();
    QCOMPARE(grantedInDatabase(login), QStringList{QStringLiteral("2002001")});
    QCOMPARE(logRows().size(), 1);

    // The maintenance client has no such check.
    m_said = {};
    OperatorPanel &admin = open(OperatorClient::Admin);
    select(login);
    // One answer for the lock and one for the removal.
    m_said.confirmAnswers = {true, true};
    admin.commands().lock->trigger();
    QCOMPARE(count(QStringLiteral("SELECT sfyx FROM czyjl WHERE czy = ?"), {login}), 0);
    select(login);
    admin.commands().remove->trigger();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyjl WHERE czy = ?"), {login}), 0);
    // Removal in the maintenance client also drops the server login.
    QVERIFY(!ServerLogins(m_db->dm()).Exists(login));
}

void TstOperators::addOperator_data()
{
    QTest::addColumn<OperatorClient>("client");
    // Rows with {new} get a fresh name and are recorded for cleanup.
    QTest::addColumn<QString>("user"); // {new} stands for a name of this run
    QTest::addColumn<QString>("password1");
    QTest::addColumn<QString>("password2");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("before"); // "login": the login exists already; "row": the operator row does
    QTest::addColumn<QString>("message");
    // objectName of the widget holding focus after a refusal; left empty where focus is not
    // checked.
    QTest::addColumn<QString>("focused");

    // An empty message marks a row that is expected to succeed.
    const QString added;
    // The successful passwords contain a quote, spaces or Chinese characters, so logging in
    // afterwards shows they reached the server intact.
    QTest::newRow("crm adds") << OperatorClient::Crm << "{new}"
                              << "p'w 1"
                              << "p'w 1"
                              << "李明"
                              << "" << added << "";
    QTest::newRow("admin adds") << OperatorClient::Admin << "{new}"
                                << "口令2"
                                << "口令2"
                                << "赵敏"
                                << "" << added << "";
    QTest::newRow("no name") << OperatorClient::Crm << ""
                             << "x"
                             << "x"
                             << "李明"
                             << ""
                             << "必须输入用户名称！"
                             << "edtUserName";
    // Both "sa" and "SA" are refused, across both clients, so the superuser check ignores case.
    QTest::newRow("sa") << OperatorClient::Admin << "sa"
                        << "x"
                        << "x"
                        << "李明"
                        << ""
                        << "不能增加超级用户！"
                        << "edtUserName";
    QTest::newRow("SA") << OperatorClient::Crm << "SA"
                        << "x"
                        << "x"
                        << "李明"
                        << ""
                        << "不能增加超级用户！"
                        << "edtUserName";
    QTest::newRow("passwords differ") << OperatorClient::Crm << "{new}"
                                      << "x"
                                      << "y"
                                      << "李明"
                                      << ""
                                      << "口令输入不一致！"
                                      << "edtPassword1";
    QTest::newRow("no employee") << OperatorClient::Admin << "{new}"
                                 << "x"
                                 << "x"
                                 << ""
                                 << ""
                                 << "请选择该操作员相对应的职员！"
                                 << "lcbEmployee";
    QTest::newRow("login exists") << OperatorClient::Crm << "{new}"
                                  << "x"
                                  << "x"
                                  << "李明"
                                  << "login"
                                  << "增加操作员失败，可能该操作员已存在！"
                                  << "";
    QTest::newRow("operator row exists") << OperatorClient::Admin << "{new}"
                                         << "x"
                                         << "x"
                                         << "李明"
                                         << "row"
                                         << "增加操作员失败，可能该操作员已存在！"
                                         << "";
    // Any other refusal is not taken for an existing operator: the server's reason is shown.
    QTest::newRow("login refused") << OperatorClient::Crm << " 空格"
                                   << "x"
                                   << "x"
                                   << "李明"
                                   << ""
                                   << "登录名“ 空格”不合法：不能为空、首尾不能有空格、最多20个字符"
                                   << "";
}

void TstOperators::addOperator()
{
    QFETCH(OperatorClient, client);
    QFETCH(QString, user);
    QFETCH(QString, password1);
    QFETCH(QString, password2);
    QFETCH(QString, employee);
    QFETCH(QString, before);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TdmMain &dm = m_db->dm();
    // The placeholder becomes a per-run login, recorded for cleanup before anything can create it.
    if (user == QLatin1String("{new}")) {
        user = uniqueLogin(QStringLiteral("新员工"));
        m_logins << user;
    }
    // A login that already exists with password "earlier". Afterwards the test checks that the
    // failed add left that password working.
    if (before == QLatin1String("login"))
        ServerLogins(dm).Add(user, QStringLiteral("earlier"));
    // The row without a login belongs to employee 00000004, which also removes that employee from
    // the candidates offered.
    if (before == QLatin1String("row"))
        dm.exec(QStringLiteral("INSERT INTO czyjl (czy, glygbh) VALUES (?, '00000004')"), {user});
    const int rowsBefore = count(QStringLiteral("SELECT COUNT(*) FROM czyjl"));
    const bool loginBefore = ServerLogins(dm).Exists(user);

    OperatorPanel &panel = open(client);
    QStringList candidates;
    QString focus;
    // Runs while the add dialog is modal, inside trigger(), so the captures by reference are still
    // alive. It records the candidates, fills the fields, presses OK and reports the dialog's
    // result.
    m_said.dialogAnswers << [&](QDialog &dialog) {
        auto &add = dynamic_cast<TfrmAddOperator &>(dialog);
        for (int i = 0; i < add.lcbEmployee()->count(); ++i)
            candidates << add.lcbEmployee()->itemText(i);
        add.edtUserName()->setText(user);
        add.edtPassword1()->setText(password1);
        add.edtPassword2()->setText(password2);
        // Matches the "name（" prefix of an entry. For the empty employee the prefix is just "（",
        // which matches nothing, so index -1 leaves no employee chosen.
        add.lcbEmployee()->setCurrentIndex(add.lcbEmployee()->findText(employee + QStringLiteral("（"), Qt::MatchStartsWith));
        add.btnOkClick();
        // After a refused OK, focus shows which field the dialog sends the user back to.
        focus = add.focusWidget() ? add.focusWidget()->objectName() : QString();
        return add.result();
    };
    panel.commands().add->trigger();

    // Only employees without an operator are offered, each with its number.
    QStringList offered{QStringLiteral("李明（00000003）"), QStringLiteral("赵敏（00000004）")};
    if (before == QLatin1String("row"))
        offered.removeLast(); // 赵敏 has that row
    QCOMPARE(candidates, offered);
    const int rowsAfter = count(QStringLiteral("SELECT COUNT(*) FROM czyjl"));
    // Success means one new valid row tied to the chosen employee, a login that accepts only the
    // given password, and one log row.
    if (message.isEmpty()) {
        QCOMPARE(m_said.said.size(), 0);
        QCOMPARE(rowsAfter, rowsBefore + 1);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT glygbh FROM czyjl WHERE czy = ?"), {user}).toString(),
                 employee == QStringLiteral("李明") ? QStringLiteral("00000003") : QStringLiteral("00000004"));
        QCOMPARE(count(QStringLiteral("SELECT sfyx FROM czyjl WHERE czy = ?"), {user}), 1);
        QVERIFY(canLogIn(user, password1));
        QVERIFY(!canLogIn(user, password1 + QLatin1Char('x')));
        QCOMPARE(logRows(),
                 QStringList{(client == OperatorClient::Crm ? QStringLiteral("在网络资源管理子系统中增加了操作员[%1]")
                                                            : QStringLiteral("在系统维护子系统中增加了操作员[%1]"))
                                 .arg(user)});
        // select fails unless the refreshed list already holds the new operator.
        select(user); // the refreshed list has it
        return;
    }
    QCOMPARE(m_said.texts(), QStringList{message});
    // Rule refusals from the dialog are shown as info; the server's own reason is shown as an
    // error.
    const bool serverReason = message.startsWith(QStringLiteral("登录名"));
    QCOMPARE(m_said.said.first().kind, serverReason ? QStringLiteral("error") : QStringLiteral("info"));
    if (!focused.isEmpty())
        QCOMPARE(focus, focused);
    // Nothing is left behind: no row without a login, no login without a row.
    QCOMPARE(rowsAfter, rowsBefore);
    QCOMPARE(ServerLogins(dm).Exists(user), loginBefore);
    if (before == QLatin1String("login"))
        QVERIFY(canLogIn(user, QStringLiteral("earlier")));
    QCOMPARE(logRows(), QStringList());
}

void TstOperators::deleteRemovesRowsAndLoginTogether()
{
    QFETCH(OperatorClient, client);
    const QString login = addWithLogin(QStringLiteral("gone"), QStringLiteral("pw"), QStringLiteral("00000003"));
    test::GrantCodes(m_db->dm(), login, {"1902001", "1903004"});
    OperatorPanel &panel = open(client);
    select(login);

    // Declined first: the operator row must survive.
    m_said.confirmAnswers = {false};
    panel.commands().remove->trigger();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyjl WHERE czy = ?"), {login}), 1);

    m_said.confirmAnswers = {true};
    panel.commands().remove->trigger();
    // The confirmation text is recorded for both the declined and the accepted attempt.
    QCOMPARE(m_said.texts(), (QStringList{QStringLiteral("真的删除  %1  操作员吗？").arg(login),
                                          QStringLiteral("真的删除  %1  操作员吗？").arg(login)}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyjl WHERE czy = ?"), {login}), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyqx WHERE czy = ?"), {login}), 0);
    QVERIFY(!ServerLogins(m_db->dm()).Exists(login));
    QVERIFY(!canLogIn(login, QStringLiteral("pw")));
    QCOMPARE(logRows(),
             QStringList{(client == OperatorClient::Crm ? QStringLiteral("在网络资源管理中删除了操作员[%1]")
                                                        : QStringLiteral("在系统维护子系统中删除了操作员[%1]"))
                             .arg(login)});
    // Back to the two operators seeded by init.
    QCOMPARE(panel.operators().recordCount(), 2);

    // With an empty list there is nothing to delete, lock or re-password.
    m_db->dm().exec(QStringLiteral("DELETE FROM czyqx"));
    m_db->dm().exec(QStringLiteral("DELETE FROM czyjl"));
    // Refresh reloads the now empty list, so no operator is current.
    panel.Refresh();
    m_said = {};
    panel.commands().remove->trigger();
    panel.commands().lock->trigger();
    panel.commands().password->trigger();
    panel.tvwPermission()->setCurrentItem(node(QStringLiteral("1903")));
    panel.GrantAll();
    // Exactly three messages: GrantAll on a category with no operator says nothing and grants
    // nothing.
    QCOMPARE(m_said.texts(),
             (QStringList{QStringLiteral("请选择需要删除的操作员！"), QStringLiteral("请选择需要锁定或解锁的操作员！"),
                          QStringLiteral("请选择需要修改口令的操作员！")}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyqx")), 0);
}

void TstOperators::failedDeleteLeavesEverything()
{
    TdmMain &dm = m_db->dm();
    const QString login = addWithLogin(QStringLiteral("kept"), QStringLiteral("pw"), QStringLiteral("00000003"));
    test::GrantCodes(dm, login, {"1902001"});
    // The login cannot be dropped; the rows were already deleted by then.
    if (dm.engine() == Engine::PostgreSQL)
        ServerLogins(dm).MakeAdministrator(login); // the server keeps administrators
    else
        dm.exec(QStringLiteral("CREATE TEMP TRIGGER keep_login BEFORE DELETE ON orvo_logins "
                               "BEGIN SELECT RAISE(ABORT, 'login kept'); END"));

    OperatorPanel &panel = open(OperatorClient::Admin);
    select(login);
    m_said.confirmAnswers = {true};
    panel.commands().remove->trigger();
    QCOMPARE(m_said.texts().last(), QStringLiteral("删除操作员失败，请重试！"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyjl WHERE czy = ?"), {login}), 1);
    QCOMPARE(grantedInDatabase(login), QStringList{QStringLiteral("1902001")});
    // The login keeps its password; cleanup later drops it as the server's administrator.
    QVERIFY(canLogIn(login, QStringLiteral("pw")));
    QCOMPARE(logRows(), QStringList());
    // The failed removal keeps the same operator current.
    QCOMPARE(panel.currentOperator(), login);
}

void TstOperators::deleteLeavesLoginsTheSuiteDoesNotManage()
{
    TdmMain &dm = m_db->dm();
    // An operator row without a login of its own: on PostgreSQL a role that
    // is not one of the suite's operators, elsewhere none at all.
    const QString foreign = uniqueLogin(QStringLiteral("foreign"));
    if (dm.engine() == Engine::PostgreSQL) {
        m_logins << foreign;
        // Created directly and not through ServerLogins, so the suite's logins logic does not
        // treat it as one of its operators.
        dm.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN").arg(foreign));
    }
    dm.exec(QStringLiteral("INSERT INTO czyjl (czy, glygbh) VALUES (?, '00000003')"), {foreign});
    dm.exec(QStringLiteral("INSERT INTO czyqx VALUES (?, '1902001')"), {foreign});

    OperatorPanel &panel = open(OperatorClient::Crm);
    select(foreign);
    m_said.confirmAnswers = {true};
    panel.commands().remove->trigger();
    // The confirmation is the only message: a missing or unmanaged login is not reported as a
    // failure.
    QCOMPARE(m_said.said.size(), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyjl WHERE czy = ?"), {foreign}), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM czyqx WHERE czy = ?"), {foreign}), 0);
    if (dm.engine() == Engine::PostgreSQL)
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {foreign}), 1);
    QCOMPARE(logRows().size(), 1);
}

void TstOperators::setPassword()
{
    QFETCH(OperatorClient, client);
    const QString login = addWithLogin(QStringLiteral("pwd"), QStringLiteral("old"), QStringLiteral("00000003"));
    OperatorPanel &panel = open(client);
    select(login);

    // Builds a dialog answer for one password. fill is generic because the two clients show
    // different dialog classes with the same field and button names. A dialog of neither kind
    // makes the dynamic_cast throw std::bad_cast.
    const auto answer = [](const QString &password) {
        return [password](QDialog &dialog) {
            const auto fill = [&](auto &d) {
                d.edtPassword1()->setText(password);
                d.edtPassword2()->setText(password);
                d.btnOkClick();
            };
            if (auto *crm = qobject_cast<TChangePassWord *>(&dialog))
                fill(*crm);
            else
                fill(dynamic_cast<TfrmPassword &>(dialog));
            return dialog.result();
        };
    };
    // The first password dialog is cancelled and the second is answered with the new password.
    m_said.dialogAnswers << [](QDialog &) {
        return int(QDialog::Rejected);
    } << answer(QStringLiteral("新口令'3"));
    // The cancelled dialog leaves no message and no log row.
    panel.commands().password->trigger();
    QCOMPARE(m_said.said.size(), 0);
    QCOMPARE(logRows(), QStringList());

    panel.commands().password->trigger();
    QCOMPARE(m_said.texts(), QStringList{QStringLiteral("设置口令成功，请谨记！")});
    // The two clients word and space their log texts differently.
    QCOMPARE(logRows(),
             QStringList{(client == OperatorClient::Crm ? QStringLiteral("在网络资源管理中为操作员  [%1]设置口令")
                                                        : QStringLiteral("在系统维护子系统中为操作员  [%1]  设置口令"))
                             .arg(login)});
    QVERIFY(canLogIn(login, QStringLiteral("新口令'3")));
    QVERIFY(!canLogIn(login, QStringLiteral("old")));
}

void TstOperators::printOut()
{
    OperatorPanel &panel = open(OperatorClient::Crm);
    select(QStringLiteral("clerk"));
    // The panel builds a plain-text document: a heading, then modules, categories and permissions
    // indented by depth, with √ marking granted permissions.
    const QStringList lines = panel.permissionDocument()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("王丽的权限"));
    QCOMPARE(lines.value(1), QStringLiteral("  客户关系管理系统"));
    QCOMPARE(lines.value(2), QStringLiteral("      主窗口"));
    // Indentation grows with depth: two spaces before the module, six before a category, ten
    // before a permission without √, and eight before the √ of a granted one.
    QCOMPARE(lines.value(3), QStringLiteral("          合同信息管理"));
    QCOMPARE(lines.value(4), QStringLiteral("        √客户信息管理"));
    // Heading, one module, 8 categories and 49 permissions: 59 lines, matching the CRM counts in
    // treeShowsTheGrantsOfTheCurrentOperator.
    QCOMPARE(lines.size(), 1 + 1 + 8 + 49);

    // The rest of the test expects printing to go to a file chosen in a file dialog, which happens
    // only without a default printer.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer; the print-out would go to it");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("权限.pdf"));
    // The first print is cancelled and the second saves to the file chosen here.
    m_said.dialogAnswers << [](QDialog &) {
        return int(QDialog::Rejected);
    } << [&file](QDialog &dialog) {
        dynamic_cast<QFileDialog &>(dialog).selectFile(file);
        return int(QDialog::Accepted);
    };
    panel.commands().print->trigger(); // cancelled
    QVERIFY(!QFileInfo::exists(file));
    panel.commands().print->trigger();
    QCOMPARE(m_said.said.size(), 0);
    QVERIFY(QFileInfo(file).size() > 0);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed: the text of the PDF is not checked");
    QProcess process;
    // -layout keeps the page layout, and "-" sends the text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("王丽的权限")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("√")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("客户信息管理")), qPrintable(text));
    // A permission name from further down the tree shows that more than the first page of the
    // print-out was written.
    QVERIFY2(text.contains(QStringLiteral("打印销售单据")), qPrintable(text));

    // With no operator the heading is left out.
    m_db->dm().exec(QStringLiteral("DELETE FROM czyqx"));
    m_db->dm().exec(QStringLiteral("DELETE FROM czyjl"));
    panel.Refresh();
    QCOMPARE(panel.permissionDocument()->toPlainText().split(QLatin1Char('\n')).value(0),
             QStringLiteral("  客户关系管理系统"));
}

void TstOperators::missingDefinitionsEndTheClient_data()
{
    QTest::addColumn<QStringList>("deletes");
    QTest::addColumn<QString>("message");
    // Split on "; " so each statement runs through its own exec.
    const QString permissions = QStringLiteral(
        "DELETE FROM czyqx; DELETE FROM qxdy WHERE qxlbbh IN (SELECT qxlbbh FROM qxlb WHERE mkbh = '31')");
    const QString categories = QStringLiteral("DELETE FROM qxlb WHERE mkbh = '31'");
    QTest::newRow("permissions") << permissions.split(QStringLiteral("; "))
                                 << "系统在权限定义表中找不到本子系统的权限记录，请与开发商联系！";
    // Each later row deletes all the earlier rows' data as well, and the message always names the
    // highest level missing. The client therefore looks for the module record first, then the
    // categories, then the permissions.
    QTest::newRow("categories") << (permissions.split(QStringLiteral("; ")) << categories)
                                << "系统在权限类别记录中找不到本子系统的记录，请与开发商联系！";
    QTest::newRow("module") << (permissions.split(QStringLiteral("; "))
                                << categories << QStringLiteral("DELETE FROM mkjl WHERE mkbh = '31'"))
                            << "系统在模块记录中找不到本子系统的记录，请与开发商联系！";
}

void TstOperators::missingDefinitionsEndTheClient()
{
    QFETCH(QStringList, deletes);
    QFETCH(QString, message);
    for (const QString &sql : deletes)
        m_db->dm().exec(sql);
    // The check runs while the screen is constructed, so its message is already recorded when the
    // constructor returns.
    auto screen = std::make_unique<TfrmOperator>(ScreenContext{m_db->dm(), m_said, {}});
    // The spy is connected only after construction, yet the signal still arrives within two
    // seconds. So terminateRequested is emitted later, once the event loop runs, and exactly once.
    QSignalSpy end(screen.get(), &TfrmOperator::terminateRequested);
    QCOMPARE(m_said.texts(), QStringList{message});
    QVERIFY(end.wait(2000));
    QCOMPARE(end.size(), 1);
}

void TstOperators::menusOfBothScreens()
{
    open(OperatorClient::Crm);
    // Valid only because open(Crm) built a TfrmOperator.
    auto *crm = static_cast<TfrmOperator *>(m_screen.get());
    QCOMPARE(crm->windowTitle(), QStringLiteral("操作员管理"));
    QCOMPARE(captions(crm->gridMenu()->actions()), QStringList() << "刷新数据"
                                                                 << "|"
                                                                 << "增加记录"
                                                                 << "删除记录"
                                                                 << "锁定用户"
                                                                 << "设置口令");
    QCOMPARE(captions(crm->treeMenu()->actions()), QStringList() << "全部赋予"
                                                                 << "全部禁止"
                                                                 << "|"
                                                                 << "打印权限");
    QVERIFY(crm->toolBar1()->actions().isEmpty());
    // Copied now, because the next open destroys the CRM screen and leaves crm dangling.
    const QStringList crmTreeMenu = captions(crm->treeMenu()->actions());

    open(OperatorClient::Admin);
    auto *admin = static_cast<TFrmoperator *>(m_screen.get());
    // The lock caption depends on the current operator, so a valid operator is selected before the
    // captions are compared.
    select(QStringLiteral("clerk"));
    QCOMPARE(admin->windowTitle(), QStringLiteral("操作员管理"));
    QCOMPARE(admin->menuBar0()->title(), QStringLiteral("权限管理"));
    QCOMPARE(captions(admin->toolBar1()->actions()), QStringList() << "刷新..."
                                                                   << "|"
                                                                   << "新建操作员"
                                                                   << "删除操作员"
                                                                   << "|"
                                                                   << "锁定用户"
                                                                   << "|"
                                                                   << "设置密码"
                                                                   << "全部赋予"
                                                                   << "全部禁止"
                                                                   << "|"
                                                                   << "退出");
    // The menu bar holds the same commands as the toolbar but in a different order.
    QCOMPARE(captions(admin->menuBar0()->actions()), QStringList() << "锁定用户"
                                                                   << "|"
                                                                   << "新建操作员"
                                                                   << "删除操作员"
                                                                   << "|"
                                                                   << "刷新..."
                                                                   << "|"
                                                                   << "设置密码"
                                                                   << "|"
                                                                   << "全部禁止"
                                                                   << "全部赋予"
                                                                   << "|"
                                                                   << "退出");
    QCOMPARE(captions(admin->gridMenu()->actions()), QStringList() << "新建操作员"
                                                                   << "删除操作员"
                                                                   << "|"
                                                                   << "锁定用户"
                                                                   << "|"
                                                                   << "设置密码");
    // Both clients build the same tree menu.
    QCOMPARE(captions(admin->treeMenu()->actions()), crmTreeMenu);

    // "退出" closes and frees the screen.
    QPointer<TFrmoperator> screen = admin;
    // The screen now manages its own lifetime, and releasing it keeps the unique_ptr from deleting
    // it a second time. QPointer clears itself when the screen is deleted.
    m_screen.release();
    screen->exitAction()->trigger();
    // The deletion happens only as the event loop runs, so QTRY_VERIFY keeps processing events
    // until the pointer is null.
    QTRY_VERIFY(screen.isNull());
}

ORVO_DATABASE_TEST_MAIN(TstOperators)
#include "tst_operators.moc"
