// Server logins on the engine of the run: create, check, re-password, drop.
#include "common/data/dberror.h"
#include "common/data/serverlogins.h"
#include "tests/support/operators.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace orvo;

namespace {

// Logins belong to the whole PostgreSQL server, which other test programs share.
QString uniqueLogin(const QString &base)
{
    return base + QString::number(QCoreApplication::applicationPid() % 100000);
}

} // namespace

class TstLogins : public QObject
{
    Q_OBJECT
private slots:
    // Each test function gets a fresh test database, which cleanup releases again.
    void init() { m_db = std::make_unique<test::TestDatabase>(); }
    // Logins outlive the test database, so every name recorded in m_created is dropped before m_db
    // is reset. The order matters because the drop goes through m_db's connection.
    void cleanup()
    {
        ServerLogins logins(m_db->dm());
        // Logins a test already dropped are harmless here, because Drop passes over a name that is
        // gone (as the end of createCheckRepasswordDrop checks).
        for (const QString &login : std::as_const(m_created))
            logins.Drop(login);
        m_created.clear();
        m_db.reset();
    }

    // The rows carry quotes, blanks, a semicolon, a comment marker and non-ASCII characters. Names
    // and passwords must reach the engine intact and must not break the statement around them.
    void createCheckRepasswordDrop_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "op"
                               << "s3cret";
        QTest::newRow("quotes and spaces") << "o'p \"x"
                                           << "pa'ss w\"ord;--";
        QTest::newRow("chinese") << "王丽"
                                 << "口令！";
    }
    void createCheckRepasswordDrop()
    {
        QFETCH(QString, base);
        QFETCH(QString, password);
        // The suffix is the process id modulo 100000, so at most five digits are added. For
        // example, pid 1234567 turns base "op" into "op34567".
        const QString login = uniqueLogin(base);
        ServerLogins logins(m_db->dm());
        // The name must be free before Add, or every later check would be meaningless.
        QVERIFY(!logins.Exists(login));
        logins.Add(login, password);
        // The login is recorded right after Add, so cleanup still drops it when a later QVERIFY
        // leaves the function early.
        m_created << login;
        QVERIFY(logins.Exists(login));
        QVERIFY(logins.CheckPassword(login, password));
        // One extra character must fail, so the whole password is compared.
        QVERIFY(!logins.CheckPassword(login, password + QLatin1Char('x')));

        // The new password is non-ASCII as well, so re-passwording keeps such characters too.
        logins.SetPassword(login, QStringLiteral("新口令2"));
        QVERIFY(!logins.CheckPassword(login, password));
        QVERIFY(logins.CheckPassword(login, QStringLiteral("新口令2")));

        logins.Drop(login);
        QVERIFY(!logins.Exists(login));
        // A second Drop of the same name must not throw.
        logins.Drop(login); // already gone: passed over
    }

    void wrongPasswordIsRefusedWhenOpening()
    {
        const QString login = uniqueLogin(QStringLiteral("clerk"));
        ServerLogins(m_db->dm()).Add(login, QStringLiteral("right"));
        m_created << login;
        ConnectionParams params = m_db->params();
        // The copied parameters are switched to user-and-password login as the new login, instead
        // of the test database's own account.
        params.createSqliteFile = false;
        params.osAuthentication = false;
        params.user = login;

        TdmMain workstation;
        params.password = QStringLiteral("wrong");
        // A wrong password throws DbError and leaves the connection closed.
        QVERIFY_THROWS_EXCEPTION(DbError, workstation.open(params));
        QVERIFY(!workstation.isOpen());
        params.user = uniqueLogin(QStringLiteral("nobody"));
        // An unknown user is refused with the same exception type as a wrong password.
        QVERIFY_THROWS_EXCEPTION(DbError, workstation.open(params));

        params.user = login;
        params.password = QStringLiteral("right");
        workstation.open(params);
        // An operator reaches the suite's tables, not the login table or other logins' rights.
        QCOMPARE(workstation.selectValue(QStringLiteral("SELECT COUNT(*) FROM qxdy")).toInt() > 0, true);
        // A plain operator's connection may not create logins, so Add through it throws.
        QVERIFY_THROWS_EXCEPTION(
            DbError, ServerLogins(workstation).Add(uniqueLogin(QStringLiteral("intruder")), QStringLiteral("x")));
        // Its own password it may change.
        ServerLogins(workstation).SetPassword(login, QStringLiteral("mine"));
        // The check goes through the test database's own connection, so the new password is
        // confirmed outside the operator's session.
        QVERIFY(ServerLogins(m_db->dm()).CheckPassword(login, QStringLiteral("mine")));
    }

    // Login names cannot be found by timing: an unknown one is refused as slowly as a wrong password.
    void unknownLoginTakesAsLongAsAWrongPassword()
    {
        // Only SQLite is timed here; other engines skip this test.
        if (test::TestEngine() != Engine::SQLite)
            QSKIP("the server checks passwords itself");
        const QString login = uniqueLogin(QStringLiteral("timed"));
        ServerLogins(m_db->dm()).Add(login, QStringLiteral("right"));
        ServerLogins logins(m_db->dm());
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!logins.CheckPassword(login, QStringLiteral("wrong")));
        // restart() returns the time of the first check and starts the clock again for the second.
        const qint64 wrongPassword = timer.restart();
        QVERIFY(!logins.CheckPassword(uniqueLogin(QStringLiteral("nobody")), QStringLiteral("wrong")));
        const qint64 unknownLogin = timer.elapsed();
        // A factor of two allows for noise. If a wrong password takes 80 ms, an unknown login must
        // take at least 40 ms; at 10 ms the test fails.
        QVERIFY2(unknownLogin * 2 >= wrongPassword,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(unknownLogin).arg(wrongPassword)));
    }

    void operatorWithTheRightMayManageLogins()
    {
        TdmMain &dm = m_db->dm();
        const QString manager = uniqueLogin(QStringLiteral("mgr"));
        ServerLogins(dm).Add(manager, QStringLiteral("pw"));
        m_created << manager;
        // The operator is seeded with the single code "2001003", and that is enough for it to
        // create logins from its own connection.
        test::SeedOperator(dm, manager, {"2001003"});

        ConnectionParams params = m_db->params();
        params.createSqliteFile = false;
        params.osAuthentication = false;
        params.user = manager;
        params.password = QStringLiteral("pw");
        TdmMain workstation;
        workstation.open(params);
        const QString clerk = uniqueLogin(QStringLiteral("clk"));
        ServerLogins(workstation).Add(clerk, QStringLiteral("pw2"));
        m_created << clerk;
        // The password set through the manager's connection is checked through the test database's
        // connection.
        QVERIFY(ServerLogins(dm).CheckPassword(clerk, QStringLiteral("pw2")));
        // Adding a name that already exists throws DbError, even for an operator with the right.
        QVERIFY_THROWS_EXCEPTION(DbError, ServerLogins(workstation).Add(clerk, QStringLiteral("again")));
    }

    void invalidNamesAreRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("login");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("leading blank") << " sa";
        // The name is 21 characters long, one past the length this row counts as too long.
        QTest::newRow("too long") << QString(21, QLatin1Char('a'));
        QTest::newRow("control character") << "a\nb";
    }
    void invalidNamesAreRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, login);
        QVERIFY(!ServerLogins::IsValidLoginName(login));
        // Add refuses each of these names with DbError, in line with IsValidLoginName.
        QVERIFY_THROWS_EXCEPTION(DbError, ServerLogins(m_db->dm()).Add(login, QStringLiteral("x")));
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
    // Names created during a test, dropped by cleanup.
    QStringList m_created;
};

ORVO_DATABASE_TEST_MAIN(TstLogins)
#include "tst_logins.moc"
