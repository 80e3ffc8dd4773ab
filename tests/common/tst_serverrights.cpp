// What an operator may do when he connects to the server with his own login
// and no client in the way, as with psql: every statement below is plain text.
#include "common/data/dberror.h"
#include "common/data/serverlogins.h"
#include "crm/customers/customerimport.h"
#include "shared/operators/operatorstore.h"
#include "tests/support/operators.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

using namespace orvo;

namespace {

// Logins belong to the whole server, which other test programs share.
QString login(const char *base)
{
    // Appends the last five digits of the pid, so two test programs on one server never share a
    // login.
    return QString::fromLatin1(base) + QString::number(QCoreApplication::applicationPid() % 100000);
}

const QString Clerk = login("clerk");     // 1903001, 1903004, 1904001, 1905001, 1906001, 1907001, 1908001, 2002004
// 2001003, 2001005, 1903001-3, 1903011, 1904002-3, 1905002-3, 1906002-3, 1907002-3, 1908002-3, 2002001-3
const QString Manager = login("manager");
const QString Locked = login("locked");   // 1903001, 1903002, but locked
const QString Senior = login("senior");   // 1903001, 1903007, 1903008, 1901009, 1901010, 1901003: codes the manager lacks
const QString Admin = login("admin");     // member of orvo_admins, like "sa"
// The password holds a quote and non-ASCII characters, so it must survive quoting when each login
// is created and when each connection opens.
const QString Password = QStringLiteral("口令'x");
// Well formed, so only the caller's rights decide; nobody knows its password.
const QString Verifier = QStringLiteral("SCRAM-SHA-256$4096:c2FsdHNhbHQ=$") + QString(43, QLatin1Char('A'))
                         + QStringLiteral("=:") + QString(43, QLatin1Char('B')) + QLatin1Char('=');

// forbiddenActionsAllFail decides each row by one of these, since some guards refuse a statement
// and others let it run while filtering rows away.
enum class Proof {
    Refused,  // the statement must fail
    NoRows,   // a read may run but must return nothing
    NoEffect, // the statement may run; the check (run by the server's administrator) must count 0
};

// Replaces each placeholder with the pid-suffixed login or with the verifier. For a pid ending in
// 34567, "{clerk}" becomes "clerk34567".
QString expand(QString sql)
{
    return sql.replace(QLatin1String("{clerk}"), Clerk)
        .replace(QLatin1String("{manager}"), Manager)
        .replace(QLatin1String("{locked}"), Locked)
        .replace(QLatin1String("{admin}"), Admin)
        .replace(QLatin1String("{senior}"), Senior)
        .replace(QLatin1String("{verifier}"), Verifier);
}

} // namespace

// Registering the enum lets addColumn<Proof> and QFETCH carry it as row data.
Q_DECLARE_METATYPE(Proof)

class TstServerRights : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Skipping here skips every test of the class, leaving m_db empty, which cleanupTestCase
        // checks.
        if (test::TestEngine() != Engine::PostgreSQL)
            QSKIP("an embedded file has no server to enforce rights");
        m_db = std::make_unique<test::TestDatabase>();
        TdmMain &dm = m_db->dm();
        // Clears roles and connections left by an earlier run with the same pid suffix before
        // creating them again.
        dropLogins();
        addOperator(Clerk, {"1903001", "1903004", "1904001", "1905001", "1906001", "1907001", "1908001", "2002004"});
        addOperator(Manager, {"2001003", "2001005", "1903001", "1903002", "1903003", "1903011", "1904002", "1904003",
                              "1905002", "1905003", "1906002", "1906003", "1907002", "1907003", "1908002", "1908003",
                              "2002001", "2002002", "2002003"});
        addOperator(Locked, {"1903001", "1903002"});
        addOperator(Senior, {"1903001", "1903007", "1903008", "1901009", "1901010", "1901003"});
        // sfyx = 0 locks the operator while keeping the login and its two codes, so the tests show
        // the codes count for nothing.
        dm.exec(QStringLiteral("UPDATE czyjl SET sfyx = 0 WHERE czy = ?"), {Locked});
        // The administrator gets a login and administrator membership but no seeded operator
        // codes.
        ServerLogins(dm).Add(Admin, Password);
        ServerLogins(dm).MakeAdministrator(Admin);
        // C1 uses the country 某国, which the shadowing test then tries to delete.
        dm.exec(QStringLiteral("INSERT INTO countryinfo (idnum, country) VALUES ('99', '某国')"));
        // C1 is published, C2 unpublished, and C3 and C4 have an empty sq, which the dashboard row
        // treats as not public.
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq, country) VALUES ('C1', '公开的', '公开', "
                               "'某国'), ('C2', '未公开的', '未公开', ''), ('C3', '新的', '', ''), ('C4', '旧的', '', '')"));
        // Account data exists for C1 and C4; C4's row is the one deletecust must take along.
        dm.exec(QStringLiteral("INSERT INTO countinfo (idnum, basebank) VALUES ('C1', '银行'), ('C4', '银行')"));
        dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES ('C1', '0001', '李'), "
                               "('C3', '0003', '赵')"));
        // A1 belongs to published C1 and A3 to C3; the dashboard and deletecust('C3') rows rely on
        // them.
        dm.exec(QStringLiteral("INSERT INTO cactive (idnum, cidnum, subject) VALUES ('A1', 'C1', '拜访'), "
                               "('A3', 'C3', '回访')"));
        dm.exec(QStringLiteral("INSERT INTO czrz VALUES ('someone', 'pc', GETDATE(), '旧日志')"));
        dm.exec(QStringLiteral("INSERT INTO productinfo (idnum, prodname) VALUES ('P1', '样品')"));
        // X1 is a sale already stored with one line before any test runs, which the line rows
        // below contrast with a sale written in one statement.
        dm.exec(QStringLiteral("INSERT INTO saleinfo (idnum, subject) VALUES ('X1', '旧单')"));
        dm.exec(QStringLiteral("INSERT INTO saleinfodetail (idnum, prodname, prodtype, price, num, zh) "
                               "VALUES ('X1', '扫描仪', 'S', 99, 1, 100)"));
        // Address books: the clerk's, the manager's (another employee) and the
        // maintenance client's shared one.
        dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm) VALUES ('00000002', '张强')"));
        // The manager's employee becomes 00000002, the owner of group 2.
        dm.exec(QStringLiteral("UPDATE czyjl SET glygbh = '00000002' WHERE czy = ?"), {Manager});
        // Three groups: one owned by 00000001, one by 00000002, and one with an empty owner for
        // the shared book. Each has one category and one entry with the same number 1, 2 or 3.
        dm.exec(QStringLiteral("INSERT INTO lxrz VALUES (1, '店员的组', '00000001'), (2, '经理的组', '00000002'), "
                               "(3, '公用组', '')"));
        dm.exec(QStringLiteral("INSERT INTO lxrlb VALUES (1, '店员的类别', 1), (2, '经理的类别', 2), (3, '公用类别', 3)"));
        dm.exec(QStringLiteral("INSERT INTO txl (lxrbh, xm, lxrlbbh) VALUES (1, '店员的朋友', 1), (2, '经理的朋友', 2), "
                               "(3, '公用的朋友', 3)"));
    }
    void cleanupTestCase()
    {
        // m_db is empty when initTestCase skipped, and there are then no logins to drop.
        if (!m_db)
            return;
        dropLogins();
        m_db.reset();
    }

    // The guards name their tables with the schema: temporary tables of the
    // same names, which come first in a session's search path, change nothing.
    void temporaryTablesDoNotShadowTheGuards()
    {
        // The senior operator's session creates temporary tables named like real ones; they come
        // first in its search path.
        QSqlQuery query(connectAs(Senior));
        for (const char *table : {"proviceinfo", "cityinfo", "custerminfo"})
            QVERIFY2(query.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (country varchar(30))").arg(QLatin1String(table))),
                     qPrintable(query.lastError().text()));
        // C1 still uses this country. If a guard resolved the table names through the search path,
        // the empty temporary tables would let the delete through.
        QVERIFY2(!query.exec(QStringLiteral("DELETE FROM countryinfo WHERE country = '某国'")), "a country in use went");
        // pg_temp names the temporary tables explicitly, so the real tables are never dropped.
        for (const char *table : {"proviceinfo", "cityinfo", "custerminfo"})
            QVERIFY(query.exec(QStringLiteral("DROP TABLE pg_temp.%1").arg(QLatin1String(table))));
        // Counted through the administrator connection, so the senior's row filtering cannot hide
        // a deletion.
        QCOMPARE(m_db->dm().selectValue(QStringLiteral("SELECT COUNT(*) FROM countryinfo WHERE country = '某国'")).toInt(),
                 1);
    }

    void forbiddenActionsAllFail_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Proof>("proof");
        QTest::addColumn<QString>("check");
        // Refused rows need no check query: the statement's failure is the proof.
        const auto refused = [](const char *name, const QString &who, const char *sql) {
            QTest::newRow(name) << who << expand(QString::fromUtf8(sql)) << Proof::Refused << QString();
        };
        // The security tables and the definitions.
        refused("grant oneself a right", Clerk, "INSERT INTO czyqx VALUES ('{clerk}', '2001003')");
        refused("change one's grants", Clerk, "UPDATE czyqx SET qxbh = '1903011' WHERE czy = '{clerk}'");
        refused("take all grants away", Clerk, "DELETE FROM czyqx");
        refused("add an operator row", Clerk, "INSERT INTO czyjl (czy, glygbh) VALUES ('intruder', '00000001')");
        refused("unlock oneself", Locked, "UPDATE czyjl SET sfyx = 1 WHERE czy = '{locked}'");
        refused("delete an operator row", Clerk, "DELETE FROM czyjl WHERE czy = '{manager}'");
        refused("add a permission code", Clerk, "INSERT INTO qxdy VALUES ('1903099', 'x', '1903')");
        refused("remove the rights rules", Clerk, "DELETE FROM orvo_rights");
        refused("make a table of one's own", Clerk, "CREATE TABLE czyqx2 (czy text)");
        // The routines, called by an ordinary operator.
        refused("make oneself administrator", Clerk, "SELECT orvo_make_admin('{clerk}')");
        refused("set the administrator's password", Clerk,
                "SELECT orvo_set_password('{admin}', 'SCRAM-SHA-256$4096:AAAA$BBBB:CCCC')");
        refused("drop another login", Clerk, "SELECT orvo_drop_login('{manager}')");
        refused("add a login", Clerk, "SELECT orvo_add_login('intruder', NULL)");
        refused("grant through the routine", Clerk, "SELECT orvo_set_grant('{clerk}', '2001003', true)");
        refused("delete an operator through the routine", Clerk, "SELECT orvo_delete_operator('{manager}')");
        refused("unlock through the routine", Locked, "SELECT orvo_set_operator_valid('{locked}', 1)");
        // The routines, called by a manager who is not an administrator.
        refused("grant a right one does not hold", Manager, "SELECT orvo_set_grant('{clerk}', '1903008', true)");
        refused("manager sets the administrator's password", Manager,
                "SELECT orvo_set_password('{admin}', 'SCRAM-SHA-256$4096:AAAA$BBBB:CCCC')");
        refused("manager revokes the administrator's rights", Manager,
                "SELECT orvo_set_grant('{admin}', '1903001', false)");
        refused("manager deletes the administrator", Manager, "SELECT orvo_delete_operator('{admin}')");
        refused("manager drops the administrator's login", Manager, "SELECT orvo_drop_login('{admin}')");
        refused("manager locks the administrator", Manager, "SELECT orvo_set_operator_valid('{admin}', 0)");
        refused("manager makes himself administrator", Manager, "SELECT orvo_make_admin('{manager}')");
        // ... nor takes over an operator who holds codes he does not hold.
        refused("manager resets the password of an operator above him", Manager,
                "SELECT orvo_set_password('{senior}', '{verifier}')");
        refused("manager locks an operator above him", Manager, "SELECT orvo_set_operator_valid('{senior}', 0)");
        refused("manager deletes an operator above him", Manager, "SELECT orvo_delete_operator('{senior}')");
        refused("manager drops the login of an operator above him", Manager, "SELECT orvo_drop_login('{senior}')");
        refused("a password that is no verifier", Clerk, "SELECT orvo_set_password('{clerk}', 'SCRAM-SHA-256$klartext')");
        // The backup role reads every row: administrators only.
        refused("take the backup role", Manager, "SET ROLE orvo_backup");
        // The operation log and the notices.
        refused("delete log rows", Clerk, "DELETE FROM czrz");
        refused("change log rows", Clerk, "UPDATE czrz SET cznr = 'x'");
        // All arguments are NULL, and the clerk holds neither log code.
        refused("clear the log without the right", Clerk, "SELECT orvo_clear_log(NULL, NULL, NULL, NULL, NULL, NULL)");
        refused("delete log rows with 2001005 but not through the routine", Manager, "DELETE FROM czrz");
        // The read may run but must return nothing, since the clerk holds neither log code.
        QTest::newRow("read the log without 2001004 or 2001005")
            << Clerk << QStringLiteral("SELECT cznr FROM czrz") << Proof::NoRows << QString();
        // The dashboard's figures: 1901010 and the code of the screen behind
        // each chart, and without 1903011 published customers only.
        refused("the dashboard without 1901010", Clerk, "SELECT COUNT(*) FROM orvo_dash_sales");
        // The senior holds 1901010 but not the code of the screen behind the contracts chart.
        refused("a dashboard chart without its screen's code", Senior, "SELECT COUNT(*) FROM orvo_dash_contracts");
        // A3 belongs to C3, whose sq is empty. Without 1903011, the senior's dashboard rows leave
        // it out.
        QTest::newRow("dashboard figures over a customer that is not public")
            << Senior << QStringLiteral("SELECT idnum FROM orvo_dash_activities WHERE idnum = 'A3'") << Proof::NoRows
            << QString();
        // The manager holds 2001005 but names the administrator as the one clearing. The check
        // counts clearing entries logged under any name but the manager's.
        QTest::newRow("clear the log in somebody else's name")
            << Manager
            << expand(QStringLiteral("SELECT orvo_clear_log('nobody', '2000-01-01', '2000-01-02', '', '{admin}', 'pc')"))
            << Proof::NoEffect
            << expand(QStringLiteral("SELECT COUNT(*) FROM czrz WHERE cznr LIKE '清除操作日志%' AND czy <> '{manager}'"));
        refused("delete notices", Clerk, "DELETE FROM orvo_notices");
        // The number is far above any the server assigns; the check passes whether the insert is
        // refused or the server replaces the chosen id.
        QTest::newRow("choose a notice's number")
            << Clerk
            << expand(QStringLiteral("INSERT INTO orvo_notices (id, sender, text) VALUES (9000000000000000000, "
                                     "'{clerk}', '抢号')"))
            << Proof::NoEffect << QStringLiteral("SELECT COUNT(*) FROM orvo_notices WHERE id >= 9000000000000000000");
        // The check passes if the insert fails or if the row ends up under the clerk's own name
        // instead of the administrator's.
        QTest::newRow("log a row as somebody else")
            << Clerk << expand(QStringLiteral("INSERT INTO czrz VALUES ('{admin}', 'pc', '2001-01-01', '冒名')"))
            << Proof::NoEffect << expand(QStringLiteral("SELECT COUNT(*) FROM czrz WHERE cznr = '冒名' AND czy <> '{clerk}'"));
        QTest::newRow("send a notice as somebody else")
            << Clerk << expand(QStringLiteral("INSERT INTO orvo_notices (sender, text) VALUES ('{admin}', '冒名')"))
            << Proof::NoEffect
            << expand(QStringLiteral("SELECT COUNT(*) FROM orvo_notices WHERE text = '冒名' AND sender <> '{clerk}'"));
        // The customer screen's codes.
        refused("modify a customer without 1903002", Clerk, "UPDATE custerminfo SET custerm = 'x' WHERE idnum = 'C1'");
        refused("delete a customer without 1903003", Clerk, "DELETE FROM custerminfo WHERE idnum = 'C1'");
        refused("delete through the routine without 1903003", Clerk, "SELECT deletecust('C1')");
        refused("modify a contact without 1903005", Clerk, "UPDATE linker SET personname = 'x'");
        refused("delete a contact without 1903006", Clerk, "DELETE FROM linker");
        refused("add account data without 1903007", Clerk, "INSERT INTO countinfo (idnum) VALUES ('C1')");
        // An import batch names who imported: the server's login, not the row's.
        QTest::newRow("record an import in somebody else's name")
            << Clerk << expand(QStringLiteral("INSERT INTO orvo_import_batch (batchno, kind, czy) VALUES (900, 'customers', '{admin}')"))
            << Proof::NoEffect
            << expand(QStringLiteral("SELECT COUNT(*) FROM orvo_import_batch WHERE batchno = 900 AND czy <> '{clerk}'"));
        // The manager lacks 1903007, so account rows stay unreadable while the statement itself
        // may run.
        QTest::newRow("read account data without 1903007")
            << Manager << QStringLiteral("SELECT idnum FROM countinfo") << Proof::NoRows << QString();
        // The manager may delete C4 but may not read its account rows. The check, run as
        // administrator, proves they went with the customer.
        QTest::newRow("deleting a customer takes his account data along, also without 1903007")
            << Manager << QStringLiteral("SELECT deletecust('C4')") << Proof::NoEffect
            << QStringLiteral("SELECT COUNT(*) FROM countinfo WHERE idnum = 'C4'");
        // Publishing and unpublishing carry codes of their own: the manager lacks 1903008, and the
        // clerk lacks 1903011.
        refused("publish without 1903008", Manager, "UPDATE custerminfo SET sq = '公开' WHERE idnum = 'C2'");
        refused("unpublish without 1903011", Clerk, "UPDATE custerminfo SET sq = '未公开' WHERE idnum = 'C1'");
        refused("modify an activity without 1904002", Clerk, "UPDATE cactive SET subject = 'x'");
        refused("delete an activity without 1904003", Clerk, "DELETE FROM cactive");
        refused("add an activity without 1904001", Manager,
                "INSERT INTO cactive (idnum, cidnum, subject) VALUES ('A8', 'C1', '电话')");
        refused("modify a contract without 1907002", Clerk, "UPDATE contractinfo SET subject = 'x'");
        refused("delete a contract without 1907003", Clerk, "DELETE FROM contractinfo");
        refused("add a contract without 1907001", Manager, "INSERT INTO contractinfo (idnum, subject) VALUES ('K8', 'x')");
        refused("modify a fee without 1905002", Clerk, "UPDATE fareinfo SET fare = 0");
        refused("delete a fee without 1905003", Clerk, "DELETE FROM fareinfo");
        refused("add a fee without 1905001", Manager, "INSERT INTO fareinfo (idnum, subject) VALUES ('F8', 'x')");
        refused("modify a service record without 1906002", Clerk, "UPDATE serviceinfo SET endflag = 1");
        refused("delete a service record without 1906003", Clerk, "DELETE FROM serviceinfo");
        refused("add a service record without 1906001", Manager,
                "INSERT INTO serviceinfo (idnum, subject) VALUES ('S8', 'x')");
        refused("modify a sale without 1908002", Clerk, "UPDATE saleinfo SET subject = 'x'");
        refused("delete a sale without 1908003", Clerk, "DELETE FROM saleinfo");
        refused("add a sale without 1908001", Manager, "INSERT INTO saleinfo (idnum, subject) VALUES ('X8', 'x')");
        refused("mark a sale successful without 1908004", Manager, "UPDATE saleinfo SET sucess = 1");
        // The clerk holds 1908001, enough to add a sale with its lines in one statement, but not
        // to change, delete or add lines of X1, which already exists.
        refused("change the lines of a stored sale with 1908001 only", Clerk,
                "UPDATE saleinfodetail SET num = 9 WHERE idnum = 'X1'");
        refused("delete the lines of a stored sale with 1908001 only", Clerk,
                "DELETE FROM saleinfodetail WHERE idnum = 'X1'");
        refused("add a line to a stored sale with 1908001 only", Clerk,
                "INSERT INTO saleinfodetail (idnum, prodname, prodtype, price, num, zh) VALUES ('X1', '赠品', 'S', 0, 1, 100)");
        refused("add a product type without 1902001", Clerk, "INSERT INTO prodtype (idnum, typename) VALUES ('009', 'x')");
        refused("add a department without 2001001", Manager, "INSERT INTO bmjl (bmbh, bmmc) VALUES ('09', 'x')");
        refused("rename a department without 2001001", Manager, "UPDATE bmjl SET bmmc = 'x'");
        refused("delete a department without 2001001", Manager, "DELETE FROM bmjl");
        refused("change the organisation without 2001001", Manager, "UPDATE xtsydw SET dwmc = 'x'");
        refused("add an employee without 2002001 or 2002006", Clerk, "INSERT INTO rsxx (ygbh, xm) VALUES ('00000009', 'x')");
        refused("modify an employee without 2002002", Clerk, "UPDATE rsxx SET xm = 'x' WHERE ygbh = '00000001'");
        refused("delete an employee without 2002003", Clerk, "DELETE FROM rsxx WHERE ygbh = '00000002'");
        // The manager holds 2002002 to modify employees, but the photo column needs 2002004.
        refused("link a photo with 2002002 but not 2002004", Manager,
                "UPDATE rsxx SET zp = decode('424d', 'hex') WHERE ygbh = '00000001'");
        refused("add a product without 1902004", Clerk, "INSERT INTO productinfo (idnum, prodname) VALUES ('P8', 'x')");
        refused("delete a product without 1902006", Clerk, "DELETE FROM productinfo");
        refused("store a picture without 1902007", Clerk, "UPDATE productinfo SET img = 'abc' WHERE idnum = 'P1'");
        // Tables no screen writes, and what the suite does not use.
        refused("add a service type", Clerk, "INSERT INTO servicetype VALUES ('09', '冒名', 'mm')");
        refused("rename an invoice type", Admin, "UPDATE invoicetype SET typename = 'x'");
        refused("record a file", Clerk, "INSERT INTO fileinfo (filename, filesize) VALUES ('x', 1)");
        refused("make a large object", Clerk, "SELECT lo_create(0)");
        // The locked operator still holds 1903001 in czyqx; only the lock stops the insert.
        refused("a locked operator keeps no rights", Locked,
                "INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('L1', 'x', '公开')");
        // The address book is its owner's.
        QTest::newRow("read another owner's entries")
            << Clerk << QStringLiteral("SELECT lxrbh FROM txl WHERE lxrbh IN (2, 3)") << Proof::NoRows << QString();
        QTest::newRow("read another owner's groups")
            << Clerk << QStringLiteral("SELECT lxrzbh FROM lxrz WHERE lxrzbh <> 1") << Proof::NoRows << QString();
        QTest::newRow("a locked operator reads no address book")
            << Locked << QStringLiteral("SELECT lxrbh FROM txl") << Proof::NoRows << QString();
        refused("add a group for another owner", Clerk, "INSERT INTO lxrz VALUES (10, '冒名', '00000002')");
        // An empty owner marks the shared book; writing it needs 2001007, which the clerk lacks.
        refused("add a group to the shared book without 2001007", Clerk, "INSERT INTO lxrz VALUES (10, '冒名', '')");
        refused("add a category to another owner's group", Clerk, "INSERT INTO lxrlb VALUES (10, '冒名', 2)");
        refused("add an entry to another owner's category", Clerk,
                "INSERT INTO txl (lxrbh, xm, lxrlbbh) VALUES (10, '冒名', 2)");
        refused("move one's entry into another owner's book", Clerk, "UPDATE txl SET lxrlbbh = 2 WHERE lxrbh = 1");
        refused("give one's group to another owner", Clerk, "UPDATE lxrz SET syrbh = '00000002' WHERE lxrzbh = 1");
        // The update may run; the check proves neither foreign entry took the new name.
        QTest::newRow("change another owner's entry")
            << Clerk << QStringLiteral("UPDATE txl SET xm = '改掉' WHERE lxrbh IN (2, 3)") << Proof::NoEffect
            << QStringLiteral("SELECT COUNT(*) FROM txl WHERE xm = '改掉'");
        // 2 - COUNT(*) is 0 only while entries 2 and 3 both still exist.
        QTest::newRow("delete another owner's entries")
            << Clerk << QStringLiteral("DELETE FROM txl WHERE lxrbh IN (2, 3)") << Proof::NoEffect
            << QStringLiteral("SELECT 2 - COUNT(*) FROM txl WHERE lxrbh IN (2, 3)");
    }
    void forbiddenActionsAllFail()
    {
        QFETCH(QString, who);
        QFETCH(QString, sql);
        QFETCH(Proof, proof);
        QFETCH(QString, check);
        // connectAs reuses one open connection per login across all rows.
        QSqlDatabase db = connectAs(who);
        QSqlQuery query(db);
        const bool ran = query.exec(sql);
        switch (proof) {
        case Proof::Refused:
            QVERIFY2(!ran, "the server accepted it");
            break;
        case Proof::NoRows:
            // A refusal also counts, because the proof is only that no row reached the caller.
            QVERIFY2(!ran || !query.next(), "the server returned rows");
            break;
        case Proof::NoEffect:
            // The outcome of the statement is ignored; only the check, run on the administrator
            // connection that sees all rows, decides.
            QCOMPARE(m_db->dm().selectValue(check).toInt(), 0);
            break;
        }
    }

    // Rows run in order and build on each other and on the rows already run. For example, K9, F9,
    // S9 and X9 are added by the clerk and then changed and deleted by the manager, and C3 and C4
    // were already changed before these rows.
    void allowedActionsStillSucceed_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("sql");
        const auto allowed = [](const char *name, const QString &who, const char *sql) {
            QTest::newRow(name) << who << expand(QString::fromUtf8(sql));
        };
        allowed("read public customers", Clerk, "SELECT idnum FROM custerminfo WHERE idnum = 'C1'");
        allowed("read one's grants", Clerk, "SELECT qxbh FROM czyqx WHERE czy = '{clerk}'");
        allowed("add a customer", Clerk, "INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('C9', '新客户', '')");
        allowed("add a contact", Clerk, "INSERT INTO linker (idnum, linkid, personname) VALUES ('C1', '0009', '钱')");
        allowed("add an activity", Clerk, "INSERT INTO cactive (idnum, cidnum, subject) VALUES ('A9', 'C1', '电话')");
        allowed("modify an activity", Manager, "UPDATE cactive SET subject = '回访' WHERE idnum = 'A1'");
        allowed("delete an activity", Manager, "DELETE FROM cactive WHERE idnum = 'A9'");
        allowed("add a contract", Clerk, "INSERT INTO contractinfo (idnum, subject, allm) VALUES ('K9', '合同', 0.1)");
        allowed("modify a contract", Manager, "UPDATE contractinfo SET allm = allm + 0.2 WHERE idnum = 'K9'");
        allowed("delete a contract", Manager, "DELETE FROM contractinfo WHERE idnum = 'K9'");
        allowed("add a fee", Clerk, "INSERT INTO fareinfo (idnum, subject, active) VALUES ('F9', '招待', 'A1')");
        allowed("read fees with their activity", Clerk, "SELECT activesubject FROM fareinfo_view WHERE idnum = 'F9'");
        allowed("modify a fee", Manager, "UPDATE fareinfo SET fare = 12.5 WHERE idnum = 'F9'");
        allowed("delete a fee", Manager, "DELETE FROM fareinfo WHERE idnum = 'F9'");
        allowed("add a service record", Clerk, "INSERT INTO serviceinfo (idnum, subject) VALUES ('S9', '维修')");
        allowed("close a service record", Manager, "UPDATE serviceinfo SET endflag = 1 WHERE idnum = 'S9'");
        allowed("delete a service record", Manager, "DELETE FROM serviceinfo WHERE idnum = 'S9'");
        // The sale and its line are written in one statement, which 1908001 allows, unlike adding
        // a line to the stored X1.
        allowed("add a sale with its lines", Clerk,
                "WITH s AS (INSERT INTO saleinfo (idnum, subject, allm) VALUES ('X9', '销售', 99) RETURNING idnum) "
                "INSERT INTO saleinfodetail (idnum, prodname, prodtype, price, num, zh) "
                "SELECT idnum, '扫描仪', 'S', 99, 1, 100 FROM s");
        allowed("modify a sale", Manager, "UPDATE saleinfo SET subject = '销售单' WHERE idnum = 'X9'");
        allowed("replace a sale's lines", Manager, "DELETE FROM saleinfodetail WHERE idnum = 'X9'");
        // The manager lacks 1908004, so only the administrator can mark the sale as successful.
        allowed("the administrator marks a sale successful", Admin, "UPDATE saleinfo SET sucess = 1 WHERE idnum = 'X9'");
        allowed("delete a sale", Manager, "DELETE FROM saleinfo WHERE idnum = 'X9'");
        allowed("the administrator adds a product type", Admin,
                "INSERT INTO prodtype (idnum, typename, typeflag, bz) VALUES ('009', '配件', '1', '')");
        allowed("the administrator adds a department", Admin, "INSERT INTO bmjl (bmbh, bmmc) VALUES ('09', '后勤部')");
        allowed("the administrator renames the organisation", Admin, "UPDATE xtsydw SET dwmc = '本单位'");
        allowed("add an employee with 2002001", Manager, "INSERT INTO rsxx (ygbh, xm) VALUES ('00000009', '新职员')");
        allowed("modify an employee with 2002002", Manager, "UPDATE rsxx SET xm = '改名' WHERE ygbh = '00000009'");
        // 00000009 is the employee the manager added two rows above; the clerk's 2002004 covers
        // the photo column alone.
        allowed("link a photo with 2002004", Clerk, "UPDATE rsxx SET zp = decode('424d', 'hex') WHERE ygbh = '00000009'");
        // The copy includes zp, yet 2002001 alone is enough here; the manager lacks 2002004.
        allowed("copy an employee with 2002001", Manager,
                "INSERT INTO rsxx (ygbh, xm, zp) SELECT '00000010', xm, zp FROM rsxx WHERE ygbh = '00000009'");
        allowed("delete employees with 2002003", Manager, "DELETE FROM rsxx WHERE ygbh IN ('00000009', '00000010')");
        allowed("write the log", Clerk, "INSERT INTO czrz VALUES ('{clerk}', 'pc', GETDATE(), '登录')");
        allowed("send a notice", Clerk, "INSERT INTO orvo_notices (sender, text) VALUES ('{clerk}', '开会')");
        allowed("read customers that are not public with 1903011", Manager,
                "SELECT idnum FROM custerminfo WHERE idnum = 'C2'");
        // C3's sq is empty, yet the clerk may add an activity for it; A7 also goes when C3 is
        // deleted below.
        allowed("add an activity for a customer that is not public", Clerk,
                "INSERT INTO cactive (idnum, cidnum, subject) VALUES ('A7', 'C3', '电话')");
        allowed("dashboard figures with 1901010 and the screen's code", Senior,
                "SELECT idnum FROM orvo_dash_activities WHERE idnum = 'A1'");
        allowed("read account data with 1903007", Senior, "SELECT idnum FROM countinfo WHERE idnum = 'C1'");
        allowed("the administrator reads account data", Admin, "SELECT idnum FROM countinfo WHERE idnum = 'C1'");
        allowed("modify a customer", Manager, "UPDATE custerminfo SET custerm = '改名' WHERE idnum = 'C2'");
        allowed("grant a right one holds", Manager, "SELECT orvo_set_grant('{clerk}', '1903002', true)");
        allowed("revoke a right", Manager, "SELECT orvo_set_grant('{clerk}', '1903002', false)");
        // The locked operator is unlocked and locked again in one statement, so he stays locked
        // for the rows that follow.
        allowed("lock and unlock an operator whose codes one holds", Manager,
                "SELECT orvo_set_operator_valid('{locked}', 1), orvo_set_operator_valid('{locked}', 0)");
        // The manager holds both of the locked operator's codes, unlike the senior's, whose reset
        // is refused above.
        allowed("reset the password of an operator whose codes one holds", Manager,
                "SELECT orvo_set_password('{locked}', '{verifier}')");
        allowed("the administrator resets anybody's password", Admin,
                "SELECT orvo_set_password('{senior}', '{verifier}')");
        allowed("add and delete an operator row", Manager,
                "SELECT orvo_add_operator('newop', '00000001'), orvo_delete_operator('newop')");
        // C3 still has contact 0003 and activities A3 and A7, so the delete must take rows from
        // three tables.
        allowed("delete a customer with its contacts and activities", Manager, "SELECT deletecust('C3')");
        allowed("clear one's log rows with 2001005", Manager,
                "SELECT orvo_clear_log('{manager}', '2000-01-01', '2100-01-01', 'pc', '{manager}', 'pc')");
        allowed("read the log with 2001005", Manager, "SELECT cznr FROM czrz");
        allowed("read the storage figures", Clerk, "SELECT pg_database_size(current_database()), orvo_wal_size()");
        allowed("the administrator grants anything", Admin, "SELECT orvo_set_grant('{clerk}', '1903003', true)");
        allowed("the administrator publishes", Admin, "UPDATE custerminfo SET sq = '公开' WHERE idnum = 'C2'");
        allowed("the administrator clears the log", Admin, "SELECT orvo_clear_log(NULL, NULL, NULL, NULL, NULL, NULL)");
        // lxr_last_numbers reports the highest numbers over every owner's rows, including ones the
        // clerk cannot read, so +1 collides with nobody's number.
        allowed("add a group of one's own after every owner's numbers", Clerk,
                "INSERT INTO lxrz VALUES ((SELECT lxrzbh + 1 FROM lxr_last_numbers), '新组', '00000001')");
        allowed("add an entry to one's own category", Clerk,
                "INSERT INTO txl (lxrbh, xm, lxrlbbh) VALUES ((SELECT lxrbh + 1 FROM lxr_last_numbers), '新朋友', 1)");
        allowed("rename one's own group", Clerk, "UPDATE lxrz SET lxrzmc = '改名' WHERE lxrzbh = 1");
        allowed("the administrator writes the shared book", Admin, "UPDATE txl SET xm = '公用' WHERE lxrbh = 3");
    }
    void allowedActionsStillSucceed()
    {
        QFETCH(QString, who);
        QFETCH(QString, sql);
        QSqlDatabase db = connectAs(who);
        QSqlQuery query(db);
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }

    void everyOperatorReadsHisOwnBook_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("entries");
        // The administrator has no employee of his own and reads the shared book.
        QTest::newRow("clerk") << Clerk << QStringLiteral("1");
        QTest::newRow("manager") << Manager << QStringLiteral("2");
        QTest::newRow("administrator: the shared book") << Admin << QStringLiteral("3");
    }
    void everyOperatorReadsHisOwnBook()
    {
        QFETCH(QString, who);
        QFETCH(QString, entries);
        QSqlQuery query(connectAs(who));
        // Only numbers up to 3 are compared, because the allowed rows above added higher ones.
        QVERIFY(query.exec(QStringLiteral("SELECT lxrbh FROM txl WHERE lxrbh <= 3 ORDER BY lxrbh")));
        QStringList seen;
        while (query.next())
            seen << query.value(0).toString();
        QCOMPARE(seen.join(QLatin1Char(',')), entries);
        // New numbers still follow every owner's rows.
        QVERIFY(query.exec(QStringLiteral("SELECT lxrbh FROM lxr_last_numbers")) && query.next());
        // The clerk sees only entry 1, yet the view still reports a number of at least 3 from the
        // other owners' rows.
        QVERIFY(query.value(0).toInt() >= 3);
    }

    void anOperatorSetsHisOwnPasswordOnly()
    {
        QSqlDatabase db = connectAs(Clerk);
        // For the QPSQL driver, handle() wraps the connection's PGconn pointer, which libpq needs
        // to build a verifier.
        PGconn *connection = *static_cast<PGconn *const *>(db.driver()->handle().constData());
        // The SCRAM verifier is built on the client from the new password, so only the verifier
        // reaches orvo_set_password.
        char *verifier = PQencryptPasswordConn(connection, "新口令", Clerk.toUtf8().constData(), "scram-sha-256");
        // A null result means libpq could not build the verifier.
        QVERIFY(verifier);
        const QString scram = QString::fromLatin1(verifier);
        // The verifier is copied into a QString before it is freed.
        PQfreemem(verifier);
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("SELECT orvo_set_password(?, ?)")));
        query.addBindValue(Clerk);
        query.addBindValue(scram);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        // Checked through the administrator connection against the new password.
        QVERIFY(ServerLogins(m_db->dm()).CheckPassword(Clerk, QStringLiteral("新口令")));
        // Restores the shared password, because later tests open new connections with it.
        ServerLogins(m_db->dm()).SetPassword(Clerk, Password);
    }

    // An import writes with the operator's own login: adding needs 1903001
    // (1903004 for contact persons), updating 1903002; a refused import
    // leaves nothing, not even its batch.
    void anImportNeedsTheScreensCodes()
    {
        // A database of its own: the generators need numeric customer numbers.
        test::TestDatabase own;
        TdmMain &dm = own.dm();
        dm.exec(QStringLiteral("INSERT INTO rsxx (ygbh, xm) VALUES ('00000001', '王丽')"));
        for (const QString &who : {Clerk, Locked}) {
            // The clerk's row is valid (1) and the locked login's is not (0).
            dm.exec(QStringLiteral("INSERT INTO czyjl (czy, glygbh, sfyx) VALUES (?, '00000001', ?)"), {who, who == Clerk ? 1 : 0});
            // The clerk gets 1903001 and 1903004 but not 1903002. The locked login gets all three,
            // so only the lock refuses him.
            for (const char *code : {"1903001", "1903002", "1903004"})
                if (who == Locked || QLatin1String(code) != QLatin1String("1903002"))
                    dm.exec(QStringLiteral("INSERT INTO czyqx VALUES (?, ?)"), {who, QString::fromLatin1(code)});
        }
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('000000000001', '公开的', '公开')"));
        const auto connect = [&own](const QString &who) {
            auto workstation = std::make_unique<TdmMain>();
            ConnectionParams params = own.params();
            params.user = who;
            params.password = Password;
            workstation->open(params);
            // The workstation then acts as this operator, not as the login that opened the test
            // database.
            workstation->session.LoginOperator = who;
            return workstation;
        };
        const auto importAs = [&connect](const QString &who, const QList<QVariantList> &rows) {
            const auto workstation = connect(who);
            QList<crm::PlannedRow> planned;
            for (const QVariantList &row : rows) {
                crm::PlannedRow line;
                // The first planned row reports file row 2, the second 3, and so on.
                line.fileRow = int(planned.size()) + 2;
                // Every row is planned as new; in the second import, the second row carries the
                // name of the existing published customer.
                line.outcome = crm::RowOutcome::New;
                line.values = {{QStringLiteral("custerm"), row.at(0)}, {QStringLiteral("tel"), row.at(1)}};
                planned.append(line);
            }
            return crm::ApplyCustomerImport(*workstation, planned, crm::MatchKey::Name, QStringLiteral("f.csv"));
        };
        const auto count = [&dm](const char *sql) { return dm.selectValue(QString::fromUtf8(sql)).toInt(); };
        // A locked operator's import must fail outright.
        QVERIFY_THROWS_EXCEPTION(DbError, importAs(Locked, {{QStringLiteral("锁定者导入的"), QStringLiteral("1")}}));
        // The clerk adds, but may not change the published customer's telephone.
        QVERIFY_THROWS_EXCEPTION(DbError, importAs(Clerk, {{QStringLiteral("店员导入的"), QStringLiteral("1")},
                                                           {QStringLiteral("公开的"), QStringLiteral("2")}}));
        // Both the new customer and the batch are absent, although the first row of the refused
        // import alone was allowed.
        QCOMPARE(count("SELECT COUNT(*) FROM custerminfo WHERE custerm LIKE '%导入的'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM orvo_import_batch"), 0);
        crm::ImportCounts counts;
        // A DbError here becomes a test failure carrying the server's message, not an unhandled
        // exception.
        try {
            counts = importAs(Clerk, {{QStringLiteral("店员导入的"), QStringLiteral("1")}});
        } catch (const DbError &error) {
            QFAIL(qPrintable(error.serverText()));
        }
        QCOMPARE(counts.added, 1);
        // The batch carries the clerk's login; the insert test above shows a different name would
        // not stick.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT czy FROM orvo_import_batch WHERE batchno = ?"), {counts.batch}).toString(),
                 Clerk);
        // Undoing deletes: the clerk lacks 1903003, so the server refuses it.
        QVERIFY_THROWS_EXCEPTION(DbError, crm::UndoCustomerImport(*connect(Clerk), counts.batch));
        // The refused undo left the imported customer in place and the batch not marked as undone.
        QCOMPARE(count("SELECT COUNT(*) FROM custerminfo WHERE custerm = '店员导入的'"), 1);
        QCOMPARE(count("SELECT undone FROM orvo_import_batch"), 0);
    }

    // The operator screens go through the same routines and keep their messages.
    void theOperatorScreensStoreGoesThroughTheRoutines()
    {
        TdmMain workstation;
        // The manager's own login, so the server checks his codes for every routine the store
        // calls.
        workstation.open(paramsFor(Manager));
        // The manager holds 1903001, so this grant succeeds and writes a log row.
        SetGrant(workstation, OperatorClient::Crm, Clerk, QStringLiteral("1903001"), QStringLiteral("添加客户信息"),
                 true);
        // The manager lacks 1908004, so the routine refuses to pass it on.
        QVERIFY_THROWS_EXCEPTION(DbError, SetGrant(workstation, OperatorClient::Crm, Clerk, QStringLiteral("1908004"),
                                                   QStringLiteral("成交销售"), true));
        // Fails, since no operator named nobody exists.
        QVERIFY_THROWS_EXCEPTION(DbError, SetOperatorValid(workstation, OperatorClient::Crm, QStringLiteral("nobody"),
                                                           false, QStringLiteral("锁定用户")));
        // The refused grant left no row behind.
        QCOMPARE(m_db->dm()
                     .selectValue(QStringLiteral("SELECT COUNT(*) FROM czyqx WHERE czy = ? AND qxbh = '1908004'"), {Clerk})
                     .toInt(),
                 0);
        // Its log row names the connected login.
        QCOMPARE(m_db->dm()
                     .selectValue(QStringLiteral("SELECT czy FROM czrz WHERE cznr LIKE ? ORDER BY czsj DESC LIMIT 1"),
                                  {QStringLiteral("%添加客户信息%")})
                     .toString(),
                 Manager);
    }

private:
    ConnectionParams paramsFor(const QString &who) const
    {
        // The test database's host, port and name, with the given login and the shared password.
        ConnectionParams params = m_db->params();
        params.user = who;
        params.password = Password;
        return params;
    }

    QSqlDatabase connectAs(const QString &who)
    {
        const ConnectionParams params = paramsFor(who);
        // One named connection per login, reused across rows and tests, so each login connects
        // once.
        const QString name = QStringLiteral("as_") + who;
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isOpen()) {
            db.setHostName(params.host);
            db.setPort(params.port);
            db.setDatabaseName(params.database);
            db.setUserName(params.user);
            db.setPassword(params.password);
            // qFatal stops the whole run, since every later row would fail for the same reason.
            if (!db.open())
                qFatal("cannot connect as %s: %s", qPrintable(who), qPrintable(db.lastError().text()));
        }
        return db;
    }

    void addOperator(const QString &who, const QStringList &codes)
    {
        TdmMain &dm = m_db->dm();
        // The login is created first, then test::SeedOperator seeds the operator row and codes
        // under the same name.
        ServerLogins(dm).Add(who, Password);
        test::SeedOperator(dm, who, codes);
    }

    void dropLogins()
    {
        // Each login's named connection is closed and removed before its role is dropped.
        for (const QString &who : {Clerk, Manager, Locked, Senior, Admin}) {
            const QString name = QStringLiteral("as_") + who;
            if (QSqlDatabase::contains(name)) {
                QSqlDatabase::database(name).close();
                QSqlDatabase::removeDatabase(name);
            }
            m_db->dm().exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(who));
        }
    }

    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstServerRights)
#include "tst_serverrights.moc"
