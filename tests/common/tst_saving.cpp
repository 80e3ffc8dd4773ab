// Saving with several workstations at once, on the engine of the run: new
// numbers queue instead of colliding, an edit notices a row changed
// meanwhile, and a broken server connection is opened again.
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/serverlogins.h"
#include "common/data/transaction.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "tests/support/operators.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"
#include "tests/support/workstation.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace orvo;
using orvo::test::Workstation;

namespace {

// Each test builds a fresh test database in init, so counts start at zero and new numbers start at
// 1, then calls the saving kit (InsertWithNewNumber, ChangeRowIfUnchanged) on the main connection
// while Workstation objects run other connections on threads of their own. Semaphores set the
// order: a workstation signals once it holds a transaction, lock or uncommitted row, the test
// starts a releaser thread that lets it go after a delay, and the call under test has to wait
// until then. Every test expects Workstation::finish to return an empty text. The server-only
// cases create a login, which cleanup drops again, and end server processes through endBackend to
// break a connection on purpose.
const QString Password = QStringLiteral("口令'x");

// Binds the number and the name; sq is fixed and every other column is left NULL.
const QString InsertCustomerRow = QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES (?, ?, '公开')");

// A customer stored under a number taken through the saving kit; `attempts`
// counts the inserts tried.
bool saveCustomer(TdmMain &dm, MessageSeam &messages, const QString &name, QString &stored, int &attempts)
{
    // The callback runs once per insert tried, so the tests can compare attempts with 1 to show
    // that no retry happened.
    return InsertWithNewNumber(dm, messages, NewCustomerNo, QStringLiteral("写入数据出错，请呆会再使！"), stored,
                               [&](const QString &number) {
                                   ++attempts;
                                   dm.exec(InsertCustomerRow, {number, name});
                               });
}

int count(TdmMain &dm, const QString &sql, const QVariantList &values = {})
{
    return dm.selectValue(sql, values).toInt();
}

QSqlRecord row(TdmMain &dm, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = dm.exec(sql, values);
    // An empty record when nothing matches; the tests use the first row as the snapshot a RowEdit
    // compares against.
    return query.next() ? query.record() : QSqlRecord();
}

// Lets a workstation holding its transaction open go on after a moment, long
// enough for the one under test to be waiting for it.
std::unique_ptr<QThread> releaseLater(QSemaphore &released, int afterMs = 300)
{
    // Captures the semaphore by reference, so the caller must wait() on the returned thread before
    // the semaphore goes out of scope; each test here does.
    std::unique_ptr<QThread> thread(QThread::create([&released, afterMs] {
        QThread::msleep(afterMs);
        released.release();
    }));
    thread->start();
    return thread;
}

} // namespace

class TstSaving : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test, so each one starts on its own empty database.
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        // m_params is the copy that the other workstations and logins open with; createSqliteFile
        // is switched off for them.
        m_params = m_db->params();
        m_params.createSqliteFile = false;
    }
    void cleanup()
    {
        // std::exchange empties m_login, so a later cleanup never drops the same role twice; the
        // drop runs before m_db.reset because it needs the admin connection.
        if (!m_login.isEmpty())
            m_db->dm().exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(std::exchange(m_login, {})));
        m_db.reset();
    }

    void aSaveWaitsForTheOneBeforeIt()
    {
        // B has taken number 1 and not yet committed; A queues behind it and
        // takes 2 at its first attempt instead of colliding.
        TdmMain &dm = m_db->dm();
        QSemaphore taken;
        QSemaphore released;
        Workstation b(m_params, [&](TdmMain &other) {
            Transaction transaction(other);
            QString number;
            {
                TDataSet scratch(other);
                NewCustomerNo(scratch, number);
            }
            other.exec(InsertCustomerRow, {number, QStringLiteral("工作站B")});
            taken.release();
            released.acquire();
            transaction.commit();
        });
        // Waits until B has inserted number 1 inside its open transaction; only then does the
        // releaser start, so A's save runs into the uncommitted row.
        taken.acquire();
        const std::unique_ptr<QThread> releaser = releaseLater(released);
        test::ScriptedMessages messages;
        QString stored;
        int attempts = 0;
        const bool saved = saveCustomer(dm, messages, QStringLiteral("工作站A"), stored, attempts);
        releaser->wait();
        QCOMPARE(b.finish(), QString());
        QVERIFY(saved);
        // Number 2 at the first attempt shows that A waited for B's commit instead of also taking
        // 1 and retrying after a duplicate.
        QCOMPARE(stored, QStringLiteral("000000000002"));
        QCOMPARE(attempts, 1);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The embedded file's write lock: a save waits while another connection
    // holds it and goes on when it is given back; only a lock that stays
    // past the wait's bound fails the save, with the kit's message and
    // nothing stored.
    void anSqliteSaveWaitsOutALockAndFailsOnlyWhenItStays()
    {
        if (test::TestEngine() != Engine::SQLite)
            QSKIP("the server's lock timeout is tried in tst_refusals");
        TdmMain &dm = m_db->dm();
        // The wait bound is 1500 ms: a lock held 700 ms is waited out, and one held 2500 ms
        // outlasts it.
        dm.setSqliteBusyLimit(1500);
        const QList<std::pair<int, bool>> cases{{700, true}, {2500, false}}; // held for ms, saved
        int stored = 0;
        for (const auto &[heldMs, expectSaved] : cases) {
            QSemaphore holding;
            QSemaphore released;
            // The other connection holds its transaction until it is released and never commits
            // it, so nothing of it is stored.
            Workstation other(m_params, [&](TdmMain &elsewhere) {
                Transaction transaction(elsewhere);
                holding.release();
                released.acquire();
            });
            holding.acquire();
            // The timer starts after the releaser, so the measured wait can come in slightly under
            // heldMs.
            const std::unique_ptr<QThread> releaser = releaseLater(released, heldMs);
            test::ScriptedMessages messages;
            QString number;
            int attempts = 0;
            QElapsedTimer waited;
            waited.start();
            const bool saved = saveCustomer(dm, messages, QStringLiteral("等锁%1").arg(heldMs), number, attempts);
            const qint64 elapsed = waited.elapsed();
            releaser->wait();
            QCOMPARE(other.finish(), QString());
            QCOMPARE(saved, expectSaved);
            stored += saved ? 1 : 0;
            if (saved) {
                // Allows 100 ms of slack: with 700 ms held, an elapsed time of 650 passes and 500
                // fails.
                QVERIFY2(elapsed >= heldMs - 100, qPrintable(QString::number(elapsed)));
                QCOMPARE(messages.texts(), QStringList());
            } else {
                // Between 1400 (the 1500 ms bound less slack) and 2500 shows that the save gave up
                // at the bound and not at the release.
                QVERIFY2(elapsed >= 1400 && elapsed < heldMs, qPrintable(QString::number(elapsed)));
                QCOMPARE(messages.texts(), QStringList{LockedText()});
            }
            // stored adds up across the cases: 1 after the 700 ms case, still 1 after the failed
            // 2500 ms case.
            QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), stored);
        }
    }

    void concurrentSaversGetDistinctNumbers()
    {
        // 4 savers times 25 saves make 100 customers in all.
        constexpr int Savers = 4;
        constexpr int SavesEach = 25;
        QAtomicInt attempts;
        std::vector<std::unique_ptr<Workstation>> savers;
        for (int s = 0; s < Savers; ++s)
            savers.push_back(std::make_unique<Workstation>(m_params, [&, s](TdmMain &dm) {
                test::ScriptedMessages messages;
                for (int i = 0; i < SavesEach; ++i) {
                    QString stored;
                    int tried = 0;
                    // A failed save is thrown as a DbError carrying the kit's messages, so finish
                    // reports it.
                    if (!saveCustomer(dm, messages, QStringLiteral("工作站%1-%2").arg(s).arg(i), stored, tried))
                        throw DbError(messages.texts().join(QLatin1Char(' ')));
                    // tried is 1 for a save that worked at once; the sum is checked against 100
                    // below.
                    attempts.fetchAndAddRelaxed(tried);
                }
            }));
        for (const auto &saver : savers)
            QCOMPARE(saver->finish(), QString());
        TdmMain &dm = m_db->dm();
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), Savers * SavesEach);
        QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(DISTINCT custerm) FROM custerminfo")), Savers * SavesEach);
        // Numbers 1 … 100 without a gap, and no saver ever had to try again.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT MAX(idnum) FROM custerminfo")).toString(),
                 QStringLiteral("%1").arg(Savers * SavesEach, 12, 10, QLatin1Char('0')));
        // Equals 100 only if each of the 100 saves succeeded at its first insert.
        QCOMPARE(attempts.loadRelaxed(), Savers * SavesEach);
    }

    void anEditNoticesAChangeMadeMeanwhile_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("storedName");
        // The enum goes through int because the data column is declared as int.
        const auto outcome = [](RowOutcome o) {
            return int(o);
        };
        QTest::newRow("nobody else") << QString() << outcome(RowOutcome::Done) << "本机改的";
        // A change to an edited column (personname, tel from NULL to a value, birth to NULL) makes
        // the outcome Changed, and the value from elsewhere stays stored.
        QTest::newRow("name changed") << "UPDATE linker SET personname = '别处改的'" << outcome(RowOutcome::Changed)
                                      << "别处改的";
        QTest::newRow("empty column filled")
            << "UPDATE linker SET tel = '025-1'" << outcome(RowOutcome::Changed) << "王";
        QTest::newRow("birthday changed") << "UPDATE linker SET birth = NULL" << outcome(RowOutcome::Changed) << "王";
        // A change to a column outside the edit, or rewriting the same value, still lets the edit
        // through.
        QTest::newRow("column not edited")
            << "UPDATE linker SET web = 'www.x.cn'" << outcome(RowOutcome::Done) << "本机改的";
        QTest::newRow("same value written")
            << "UPDATE linker SET personname = '王'" << outcome(RowOutcome::Done) << "本机改的";
        // A deleted row gives Gone.
        QTest::newRow("deleted") << "DELETE FROM linker" << outcome(RowOutcome::Gone) << QString();
    }
    void anEditNoticesAChangeMadeMeanwhile()
    {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, storedName);
        TdmMain &dm = m_db->dm();
        dm.exec(InsertCustomerRow, {QStringLiteral("000000000001"), QStringLiteral("客户")});
        // tel stays NULL, as in rows stored by other means.
        dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname, birth, email) "
                               "VALUES ('000000000001', '0001', '王', ?, '')"),
                {BindDate(dm, QDate(1968, 5, 12))});
        // Table, key column, key value, edited columns, their new values, and the row as it was
        // read before anyone else wrote.
        RowEdit edit{
            QStringLiteral("linker"),
            QStringLiteral("linkid"),
            QStringLiteral("0001"),
            {QStringLiteral("personname"), QStringLiteral("birth"), QStringLiteral("tel"), QStringLiteral("email")},
            {QStringLiteral("本机改的"), BindDate(dm, QDate(1968, 5, 12)), QString(), QString()},
            row(dm, QStringLiteral("SELECT * FROM linker"), {})};
        // The other change runs on its own connection, outside any transaction here, and that
        // connection is closed before the edit is tried.
        if (!other.isEmpty()) {
            TdmMain b;
            b.open(m_params);
            b.exec(other);
        }
        QCOMPARE(int(ChangeRowIfUnchanged(dm, edit)), outcome);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT personname FROM linker")).toString(), storedName);
    }

    void anEditWaitsForAnotherEditOfTheSameRow()
    {
        // B edits the row first and commits while A waits on it; A then sees
        // B's change instead of writing over it.
        TdmMain &dm = m_db->dm();
        dm.exec(InsertCustomerRow, {QStringLiteral("000000000001"), QStringLiteral("原名")});
        // The snapshot is read before B's update, so B's value counts as a change made meanwhile.
        const RowEdit edit{QStringLiteral("custerminfo"),  QStringLiteral("idnum"),
                           QStringLiteral("000000000001"), {QStringLiteral("custerm")},
                           {QStringLiteral("A改的")},      row(dm, QStringLiteral("SELECT * FROM custerminfo"), {})};
        QSemaphore editing;
        QSemaphore released;
        Workstation b(m_params, [&](TdmMain &other) {
            Transaction transaction(other);
            other.exec(QStringLiteral("UPDATE custerminfo SET custerm = 'B改的'"));
            editing.release();
            released.acquire();
            transaction.commit();
        });
        // B now holds an uncommitted update of the row; A's edit must wait on it until the
        // releaser lets B commit after 300 ms.
        editing.acquire();
        const std::unique_ptr<QThread> releaser = releaseLater(released);
        const RowOutcome outcome = ChangeRowIfUnchanged(dm, edit);
        releaser->wait();
        QCOMPARE(b.finish(), QString());
        // Changed, because custerm no longer matches the snapshot once B has committed.
        QCOMPARE(int(outcome), int(RowOutcome::Changed));
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT custerm FROM custerminfo")).toString(), QStringLiteral("B改的"));
    }

    void anOperatorLoginMayTakeNumbersAndEdit()
    {
        if (!onServer())
            QSKIP("an embedded file has no server connection or logins");
        // A login with two operator codes; the workstation below opens with it to show that its
        // rights are enough to take a number and edit.
        const QString login = addOperatorLogin("saver", {"1903001", "1903002"});
        TdmMain workstation;
        workstation.open(operatorParams(login));
        test::ScriptedMessages messages;
        QString stored;
        int attempts = 0;
        QVERIFY(saveCustomer(workstation, messages, QStringLiteral("操作员的客户"), stored, attempts));
        QCOMPARE(messages.texts(), QStringList());
        const RowEdit edit{QStringLiteral("custerminfo"),
                           QStringLiteral("idnum"),
                           stored,
                           {QStringLiteral("custerm")},
                           {QStringLiteral("改名")},
                           row(workstation, QStringLiteral("SELECT * FROM custerminfo WHERE idnum = ?"), {stored})};
        QCOMPARE(int(ChangeRowIfUnchanged(workstation, edit)), int(RowOutcome::Done));
    }

    void aBrokenConnectionIsOpenedAgainForTheStatement()
    {
        if (!onServer())
            QSKIP("an embedded file has no server connection or logins");
        TdmMain workstation;
        workstation.open(m_params);
        const int before = backend(workstation);
        endBackend(before);
        // Outside a transaction the statement runs on a new server process, so the pid differs
        // afterwards.
        workstation.exec(InsertCustomerRow, {QStringLiteral("000000000001"), QStringLiteral("断线之后")});
        QVERIFY(backend(workstation) != before);
        QCOMPARE(count(m_db->dm(), QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 1);
        // The connection's params keep no password once it is open.
        QVERIFY(workstation.params().password.isEmpty());
    }

    void aTransactionLostWithTheConnectionFails()
    {
        if (!onServer())
            QSKIP("an embedded file has no server connection or logins");
        TdmMain workstation;
        workstation.open(m_params);
        const QString reconnected = QStringLiteral("与服务器的连接已断开，已重新连接，请重试！");
        {
            Transaction transaction(workstation);
            workstation.exec(InsertCustomerRow, {QStringLiteral("000000000001"), QStringLiteral("丢失的")});
            endBackend(backend(workstation));
            try {
                // Inside a transaction the lost connection is not recovered silently: the
                // statement throws with the reconnected text.
                workstation.exec(InsertCustomerRow, {QStringLiteral("000000000002"), QStringLiteral("也丢失的")});
                QFAIL("the statement ran without its transaction");
            } catch (const DbError &error) {
                QVERIFY(error.isConnectionLost());
                QCOMPARE(error.serverText(), reconnected);
            }
            // The commit fails as well, and the first insert went with the lost transaction, so
            // the count below is 0.
            QVERIFY_THROWS_EXCEPTION(DbError, transaction.commit());
        }
        QCOMPARE(count(workstation, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 0);

        // A save says so instead of its own failure text, and the next one works.
        test::ScriptedMessages messages;
        QString stored;
        const bool saved
            = InsertWithNewNumber(workstation, messages, NewCustomerNo, QStringLiteral("写入数据出错，请呆会再使！"),
                                  stored, [&](const QString &number) {
                                      // Ending the process inside the insert makes the save fail
                                      // with connection lost; the kit then shows the reconnected
                                      // text instead of its own failure text.
                                      endBackend(backend(workstation));
                                      workstation.exec(InsertCustomerRow, {number, QStringLiteral("x")});
                                  });
        QVERIFY(!saved);
        QCOMPARE(messages.texts(), QStringList{reconnected});
        int attempts = 0;
        QVERIFY(saveCustomer(workstation, messages, QStringLiteral("重试的"), stored, attempts));
        // Number 1, because nothing was stored before this save.
        QCOMPARE(stored, QStringLiteral("000000000001"));
    }

    void anUnreachableServerIsToldAndTriedAgain()
    {
        if (!onServer())
            QSKIP("an embedded file has no server connection or logins");
        const QString login = addOperatorLogin("cutoff", {});
        TdmMain workstation;
        workstation.open(operatorParams(login));
        TdmMain &admin = m_db->dm();
        // With login refused and the process ended, every attempt to reconnect fails.
        admin.exec(QStringLiteral("ALTER ROLE \"%1\" NOLOGIN").arg(login));
        endBackend(backend(workstation));
        // Both statements fail with the unreachable text rather than the reconnected one, so each
        // statement tries to connect again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                workstation.exec(QStringLiteral("SELECT 1"));
                QFAIL("a statement ran without a connection");
            } catch (const DbError &error) {
                QVERIFY(error.isConnectionLost());
                QCOMPARE(error.serverText(), QStringLiteral("与服务器的连接已断开，请稍后重试！"));
            }
        }
        admin.exec(QStringLiteral("ALTER ROLE \"%1\" LOGIN").arg(login));
        // Once login is allowed again, the next statement connects as the same login.
        QCOMPARE(workstation.selectValue(QStringLiteral("SELECT current_user")).toString(), login);
    }

private:
    static bool onServer() { return test::TestEngine() == Engine::PostgreSQL; }

    // A login of the group orvo_users with an operator row and these codes;
    // logins belong to the whole server, so it is dropped again at the end.
    QString addOperatorLogin(const char *base, const QStringList &codes)
    {
        // The process id keeps concurrent runs on one server apart; modulo 100000 keeps the name
        // short.
        const QString login = QString::fromLatin1(base) + QString::number(QCoreApplication::applicationPid() % 100000);
        TdmMain &dm = m_db->dm();
        // Removes a role left behind by an interrupted run before adding it again.
        dm.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login));
        ServerLogins(dm).Add(login, Password);
        // Recorded before the operator row is seeded, so cleanup drops the role even if seeding
        // throws.
        m_login = login;
        test::SeedOperator(dm, login, codes);
        return login;
    }

    ConnectionParams operatorParams(const QString &login) const
    {
        ConnectionParams params = m_params;
        params.user = login;
        params.password = Password;
        return params;
    }

    static int backend(TdmMain &dm) { return dm.selectValue(QStringLiteral("SELECT pg_backend_pid()")).toInt(); }

    // Ends a server process as an administrator would, and waits until it is gone.
    void endBackend(int pid)
    {
        TdmMain admin;
        admin.open(test::PostgresAdminParams(m_params.database));
        // The second argument makes the server wait up to 10000 ms for the process to exit; a
        // false result fails the test from inside this helper.
        QVERIFY(admin.selectValue(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid}).toBool());
    }

    std::unique_ptr<test::TestDatabase> m_db;
    ConnectionParams m_params;
    QString m_login;
};

ORVO_DATABASE_TEST_MAIN(TstSaving)
#include "tst_saving.moc"
