// Two PostgreSQL servers with streaming replication (scripts/pg-pair.sh):
// the clients log in with both names, the primary dies, the standby is
// promoted, and the work goes on there with the rights it had. The pair is
// used up by one run: its primary is left dead.
#include "common/data/dberror.h"
#include "common/data/serverlogins.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <utility>

using namespace orvo;

namespace {

// The password contains a non-ASCII character and a single quote, and every operator connection in
// this file logs in with it, on the primary and on the standby alike.
const QString Password = QStringLiteral("口令'x");
// The one message the writer's connection may show when the save is cut off by the crash; the test
// compares the whole list of shown texts to it, so any extra box fails the test.
const QString Reconnected = QStringLiteral("与服务器的连接已断开，已重新连接，请重试！");
// Values are bound by position at each call: the new number, the name, and a value for sq that the
// saved customers and the seeded customer set differently.
const QString InsertCustomer = QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES (?, ?, ?)");
const QString InsertAccount = QStringLiteral("INSERT INTO countinfo (idnum, basecount) VALUES (?, ?)");
// Account data is readable only with 1903007, which the test operator lacks.
const QString AccountRows = QStringLiteral("SELECT COUNT(*) FROM countinfo");
// Every customer saved through saveCustomer gets this value in sq; the row seeded in initTestCase
// gets a different one.
const QString Public = QStringLiteral("公开");

// Reads one of the pair's settings from the environment; main returns before the test object
// exists when the server list is unset or empty.
QString pairEnv(const char *name) { return qEnvironmentVariable(name); }

// The source directory and the script's relative path are joined as adjacent string literals at
// compile time, so ORVO_SOURCE_DIR must expand to a string literal.
const QString PairScript = QStringLiteral(ORVO_SOURCE_DIR "/scripts/pg-pair.sh");

// The pair's control script: crash or promote a node ("a", "b").
bool control(const QString &action, const QString &node)
{
    // Runs the script through bash with the pair's directory, the action and the node letter as
    // its arguments.
    QProcess process;
    process.start(QStringLiteral("bash"), {PairScript, pairEnv("ORVO_TEST_PG_PAIR_DIR"), action, node});
    // Success needs all three: the script finished within 60 seconds, it was not killed, and it
    // exited with code 0.
    const bool done = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                      && process.exitCode() == 0;
    // On failure the script's standard error is logged, and the caller decides whether the test
    // fails.
    if (!done)
        qWarning("pg-pair.sh %s %s: %s", qPrintable(action), qPrintable(node), process.readAllStandardError().constData());
    return done;
}

// PQport reports the port of the live connection, so comparing it with a node's address shows
// which server a connection has ended up on after a reconnect.
int serverPort(TdmMain &dm) { return QString::fromUtf8(PQport(dm.postgresHandle())).toInt(); }

// Takes the first value the query returns; a null or missing value converts to 0, so a failed
// match and an empty table both count as 0.
int count(TdmMain &dm, const QString &sql, const QVariantList &values = {})
{
    return dm.selectValue(sql, values).toInt();
}

// Saves through InsertWithNewNumber with a new customer number; midway runs inside the insert
// callback after the number is handed over and before the INSERT, which lets a test crash the
// server in the middle of a save.
bool saveCustomer(TdmMain &dm, MessageSeam &messages, const QString &name, const std::function<void()> &midway = {})
{
    QString stored;
    // The stored number is not used; the result is only whether InsertWithNewNumber reports the
    // save as done.
    return InsertWithNewNumber(dm, messages, NewCustomerNo, QStringLiteral("写入数据出错，请呆会再使！"), stored,
                               [&](const QString &number) {
                                   // An empty std::function is skipped, so plain saves pass no
                                   // hook.
                                   if (midway)
                                       midway();
                                   dm.exec(InsertCustomer, {number, name, Public});
                               });
}

} // namespace

// Qt Test runs the slots in declaration order, and this class depends on it: the rights test reads
// the standby before the failover, and the last test expects a fresh connection to land on the
// standby only because the middle test killed the primary and promoted it.
class TstFailover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A list of both servers; it is parsed into the base connection settings, and the
        // superuser name and the pair's password then replace whatever the list carried.
        const QString servers = pairEnv("ORVO_TEST_PG_PAIR_SERVERS");
        m_set = ParseLoginTarget(servers, QString());
        m_set.user = QStringLiteral("postgres");
        m_set.password = pairEnv("ORVO_TEST_PG_PAIR_PASSWORD");
        const QList<ServerAddress> nodes = ServerSet(m_set);
        // A failed check here ends the run before any test slot; everything below indexes both
        // nodes.
        QCOMPARE(nodes.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // Each node is opened on its own in the postgres database, with the other server
            // removed, so it cannot fall over to its partner.
            TdmMain node;
            try {
                node.open(single(nodes[i], QStringLiteral("postgres")));
            } catch (const DbError &error) {
                // The primary a run before this one left dead.
                qWarning("node %d: %s", i, error.what());
                // A node that refuses the connection fills neither role; the check after the loop
                // then skips the run.
                continue;
            }
            const bool standby = node.selectValue(QStringLiteral("SELECT pg_is_in_recovery()")).toBool();
            // pg_is_in_recovery is true only on a standby; if both nodes report the same role, the
            // second overwrites the first and the other role stays empty.
            Node &found = standby ? m_standby : m_primary;
            // The letters follow the order of the server list and are the node names the pair's
            // script takes for crash and promote.
            found.name = QString::fromLatin1(i == 0 ? "a" : "b");
            found.address = nodes[i];
        }
        if (m_standby.name.isEmpty() || m_primary.name.isEmpty())
            QSKIP("the pair has no standby left: it serves one run");

        // The test database is made through the full two-server set, and the check below requires
        // that it was opened on the primary.
        m_db = std::make_unique<test::TestDatabase>(m_set);
        QCOMPARE(serverPort(m_db->dm()), m_primary.address.port);
        // The operator is created before the seed rows; the account row is the data the operator
        // must never read, on either node.
        addOperator();
        m_db->dm().exec(InsertCustomer, {QStringLiteral("900000000001"), QStringLiteral("内部客户"), QStringLiteral("内部")});
        m_db->dm().exec(InsertAccount, {QStringLiteral("900000000001"), QStringLiteral("6222000011112222")});
    }

    void cleanupTestCase()
    {
        // Nothing exists to drop when initTestCase skipped before the database was made.
        if (!m_db)
            return;
        // PostgreSQL roles belong to the whole server, not to the test database, so the operator's
        // role is dropped on its own.
        if (!m_login.isEmpty())
            m_db->dm().exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(m_login));
        m_db.reset();
    }

    void rightsReachTheStandby()
    {
        // Roles, grants and row-level security travel with the replicated
        // files: the operator logs in on the standby and reads no account data.
        TdmMain admin;
        // The superuser reads the standby directly, to see whether the rows written in
        // initTestCase have reached it yet.
        admin.open(single(m_standby.address, m_db->params().database));
        // The standby may not have replayed the seed rows yet: the count is polled every 100 ms
        // for up to 10 seconds, and the comparison below fails if the account row never arrives.
        QDeadlineTimer replayed(10000);
        while (count(admin, AccountRows) == 0 && !replayed.hasExpired())
            QThread::msleep(100);
        QCOMPARE(count(admin, AccountRows), 1);

        TdmMain operatorOnStandby;
        // The operator logs in on the standby itself, with the same database name as on the
        // primary.
        operatorOnStandby.open(operatorParams(single(m_standby.address, m_db->params().database)));
        // Only the seeded customer exists at this point; no test has saved one yet.
        QCOMPARE(count(operatorOnStandby, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 1);
        // The superuser counted 1 account row on the same node, so this 0 comes from the
        // operator's rights, not from missing data.
        QCOMPARE(count(operatorOnStandby, AccountRows), 0);
        // A positive count shows that the operator can read rows of czyqx on the standby.
        QVERIFY(count(operatorOnStandby, QStringLiteral("SELECT COUNT(*) FROM czyqx")) > 0);
    }

    void workGoesOnOnThePromotedStandby()
    {
        TdmMain reader;
        TdmMain writer;
        // Both connections use the full server set, so each one can reach the standby after the
        // primary is gone; the reader is never told of the failover.
        reader.open(operatorParams(m_db->params()));
        writer.open(operatorParams(m_db->params()));
        // The writer must start on the primary, or the crash below would not cut off its save.
        QCOMPARE(serverPort(writer), m_primary.address.port);
        test::ScriptedMessages messages;
        QVERIFY(saveCustomer(writer, messages, QStringLiteral("已确认的")));
        // The reader sees the first save, so that save was committed before the crash.
        QCOMPARE(count(reader, QStringLiteral("SELECT COUNT(*) FROM custerminfo WHERE custerm = '已确认的'")), 1);

        // The primary dies in the middle of a save; the standby is promoted a
        // moment later, while the workstation is already waiting for it.
        QProcess promotion;
        // If the callback runs more than once during this save, std::exchange returns the old
        // value and sets the flag, so only the first call crashes the primary and starts the
        // promotion.
        bool crashed = false;
        const bool saved = saveCustomer(writer, messages, QStringLiteral("断线时的"), [&] {
            if (std::exchange(crashed, true))
                return;
            // The crash finishes before the callback goes on, so the INSERT that follows in
            // saveCustomer runs against a dead primary.
            QVERIFY(control(QStringLiteral("crash"), m_primary.name));
            // The promotion runs in the background: under bash -c the script is $0, the pair's
            // directory $1 and the standby's letter $2, and sleep 1 delays it so that the writer
            // is already trying to reconnect; exec hands the script's exit code to the process.
            promotion.start(QStringLiteral("bash"),
                            {QStringLiteral("-c"), QStringLiteral("sleep 1 && exec bash \"$0\" \"$1\" promote \"$2\""),
                             PairScript, pairEnv("ORVO_TEST_PG_PAIR_DIR"), m_standby.name});
        });
        // Shows the hook ran, so the crash did happen in the middle of the save.
        QVERIFY(crashed);
        QVERIFY(promotion.waitForFinished(60000));
        QCOMPARE(promotion.exitCode(), 0);
        // The save that was cut off must be reported as failed, never as a success.
        QVERIFY(!saved);
        QCOMPARE(messages.texts(), QStringList{Reconnected});
        // The writer's connection has moved to the promoted standby's port.
        QCOMPARE(serverPort(writer), m_standby.address.port);

        // Retried, the save succeeds; the list simply reads on, and finds the
        // save acknowledged before the failover.
        QVERIFY(saveCustomer(writer, messages, QStringLiteral("重试的")));
        QCOMPARE(messages.texts(), QStringList{Reconnected});
        const QString names = QStringLiteral("SELECT COUNT(*) FROM custerminfo WHERE custerm IN ('已确认的', '重试的')");
        // The reader, which was given no notice, reads both the row confirmed before the crash and
        // the retried one.
        QCOMPARE(count(reader, names), 2);
        QCOMPARE(serverPort(reader), m_standby.address.port);
        // The row whose save was cut off by the crash was never written.
        QCOMPARE(count(reader, QStringLiteral("SELECT COUNT(*) FROM custerminfo WHERE custerm = '断线时的'")), 0);
    }

    void rightsHoldOnThePromotedStandby()
    {
        TdmMain workstation;
        // A new connection from the full server set; only the standby is left to answer.
        workstation.open(operatorParams(m_db->params()));
        QCOMPARE(serverPort(workstation), m_standby.address.port);
        QCOMPARE(count(workstation, AccountRows), 0);
        try {
            // The operator holds only 1903001, so an UPDATE is refused by the server and the
            // refusal text must carry the expected phrase; QFAIL runs only if the statement went
            // through.
            workstation.exec(QStringLiteral("UPDATE custerminfo SET custerm = '改名'"));
            QFAIL("an operator without the right to change customers changed them");
        } catch (const DbError &error) {
            QVERIFY2(error.serverText().contains(QStringLiteral("没有执行该操作的权限")), qPrintable(error.serverText()));
        }
        try {
            // Inserting a rights row for itself must fail; any database error will do.
            workstation.exec(QStringLiteral("INSERT INTO czyqx VALUES (session_user, '1903002')"));
            QFAIL("an operator granted himself a right");
        } catch (const DbError &) {
        }
    }

private:
    struct Node
    {
        // The letter the pair's script knows the node by.
        QString name;
        ServerAddress address;
    };

    ConnectionParams single(const ServerAddress &address, const QString &database) const
    {
        // A copy of the base settings pointed at one node: with otherServers cleared, the
        // connection cannot move to the other server.
        ConnectionParams params = m_set;
        params.host = address.host;
        params.port = address.port;
        params.otherServers.clear();
        params.database = database;
        return params;
    }

    // Takes the settings by value and swaps only the login and password, so host, port, server
    // list and database stay those of the settings passed in.
    ConnectionParams operatorParams(ConnectionParams params) const
    {
        params.user = m_login;
        params.password = Password;
        return params;
    }

    // A login that may add customers (1903001) and nothing else.
    void addOperator()
    {
        TdmMain &dm = m_db->dm();
        // The role name is made from the process id modulo 100000: pid 1234567 gives
        // failover34567; a role of that name left by an earlier process is dropped first.
        m_login = QStringLiteral("failover%1").arg(QCoreApplication::applicationPid() % 100000);
        dm.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(m_login));
        ServerLogins(dm).Add(m_login, Password);
        // The operator gets exactly one right, 1903001, and nothing for account data or changing
        // customers.
        test::SeedOperator(dm, m_login, {"1903001"});
    }

    // Both servers with the superuser's credentials; single and operatorParams derive every other
    // connection from it.
    ConnectionParams m_set;
    Node m_primary;
    Node m_standby;
    // Owns the test database on the primary; cleanupTestCase uses it to drop the operator's role.
    std::unique_ptr<test::TestDatabase> m_db;
    // Stays empty until addOperator runs, which lets cleanupTestCase tell whether there is a role
    // to drop.
    QString m_login;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The check comes before the test object is created, so without the variable no slot runs at
    // all.
    if (qEnvironmentVariableIsEmpty("ORVO_TEST_PG_PAIR_SERVERS"))
        return 77; // no pair of servers: skipped
    TstFailover test;
    // QTEST_SET_MAIN_SOURCE_PATH records this file's folder for Qt Test's lookup of test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_failover.moc"
