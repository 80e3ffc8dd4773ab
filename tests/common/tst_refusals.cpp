// What the user is told of a statement the server refused, on the engine of
// the run: the engines' own texts never reach a message box.
#include "common/data/dberror.h"
#include "common/ui/messageseam.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

using namespace orvo;

namespace {

// The fallback text a screen passes to RefusalText as its own message for a refusal that has no
// specific mapping.
const QString Documented = QStringLiteral("写入数据出错，请呆会再使！");
// The text every duplicate-key refusal maps to, whether or not a screen supplies its own fallback.
const QString Taken = QStringLiteral("该编号已经存在，请换一个！");
// The text every over-length refusal maps to, for keys, names and remarks alike.
const QString TooLong = QStringLiteral("输入的内容超过了允许的长度！");

} // namespace

class TstRefusals : public QObject
{
    Q_OBJECT
private slots:
    // Every test starts from one customer type with key '01'; the duplicate-key statements collide
    // with it, and the row counts below start from 1 because of it.
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        m_db->dm().exec(QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES ('01', '老客户')"));
    }
    void cleanup() { m_db.reset(); }

    // Duplicates and over-length values always map to Taken or TooLong; any other refusal shows
    // the screen's documented text, or the server's own text when the screen gives none.
    void refusalsAreToldInChinese_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("documented"); // the screen's text, or none
        QTest::addColumn<QString>("told");       // "server": the server's own text
        const QString duplicate = QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES ('01', '新客户')");
        const QString longName
            = QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES ('02', '一二三四五六七八九十一二三四五六七八九十一')");
        // The new key is eleven characters long.
        const QString longKey = QStringLiteral("UPDATE custermtype SET idnum = '12345678901' WHERE idnum = '01'");
        const QString longRemark = QStringLiteral("INSERT INTO custerminfo (idnum, bz) VALUES ('000000000001', ?)");
        // Storing 2 in sucess is refused by the database for a reason other than a duplicate or a
        // length.
        const QString notABit = QStringLiteral("INSERT INTO saleinfo (idnum, sucess) VALUES ('1', 2)");
        QTest::newRow("duplicate key") << duplicate << Documented << Taken;
        QTest::newRow("duplicate key, nothing documented") << duplicate << QString() << Taken;
        QTest::newRow("name too long") << longName << Documented << TooLong;
        QTest::newRow("key too long") << longKey << QString() << TooLong;
        QTest::newRow("remark too long") << longRemark << Documented << TooLong;
        QTest::newRow("other check, documented") << notABit << Documented << Documented;
        QTest::newRow("other check, nothing documented") << notABit << QString() << "server";
    }
    void refusalsAreToldInChinese()
    {
        QFETCH(QString, statement);
        QFETCH(QString, documented);
        QFETCH(QString, told);
        // A statement with a placeholder gets one bound value of 301 copies of one ideograph; the
        // others run with no values.
        const QVariantList values = statement.contains(QLatin1Char('?')) ? QVariantList{QString(301, QChar(0x5907))}
                                                                         : QVariantList{};
        try {
            m_db->dm().exec(statement, values);
            QFAIL("the statement was accepted");
        } catch (const DbError &error) {
            // The word "server" in the told column is a marker: the expected text is then whatever
            // the error itself carries.
            const QString expected = told == QLatin1String("server") ? error.serverText() : told;
            QCOMPARE(RefusalText(error, documented), expected);
            // The box shows the mapped text; the server's text goes to the error output.
            test::ScriptedMessages messages;
            // ReportRefusal must write "refused: " followed by the server's text as a warning;
            // ignoreMessage both expects it and keeps it out of the test output.
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("refused: ") + error.serverText()));
            ReportRefusal(messages, error);
            // With no documented text, the one box shown holds exactly what RefusalText gives for
            // the error alone.
            QCOMPARE(messages.texts(), QStringList{RefusalText(error)});
        }
    }

    void screensKeepTheirOwnDuplicateTextAndTheTruthOfALostConnection()
    {
        const QString own = QStringLiteral("增加操作员失败，可能该操作员已存在！");
        try {
            m_db->dm().exec(QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES ('01', '新客户')"));
            QFAIL("duplicate accepted");
        } catch (const DbError &error) {
            // A third argument to RefusalText replaces the duplicate-key text, so a screen's own
            // wording wins over Taken.
            QCOMPARE(RefusalText(error, Documented, own), own);
        }
        const DbError lost = DbError::connectionLost(true);
        // For a lost connection the error's own text is shown even though the screen supplied a
        // documented text.
        QCOMPARE(RefusalText(lost, Documented), lost.serverText());
    }

    // A control character never reaches the engine (PostgreSQL cannot store a
    // NUL); tabs and line ends are ordinary text. One database for the cases.
    void controlCharactersAreRefusedBeforeTheEngine()
    {
        // Each case pairs a type name with whether it must be refused: a NUL and an ESC are
        // refused, while tab, carriage return and line feed are stored.
        const QList<std::pair<QString, bool>> cases{
            {QStringLiteral("老") + QChar(0) + QStringLiteral("客户"), true},
            {QStringLiteral("老\x1b客户"), true},
            {QStringLiteral("老\t客户\r\n"), false},
        };
        TdmMain &dm = m_db->dm();
        // stored counts the rows in the table, starting at 1 for the row init made, and also
        // builds each new key. Trace: the two refused cases both try key 11 and leave stored at 1;
        // the tab case then stores key 11 and raises stored to 2.
        int stored = 1;
        for (const auto &[name, refused] : cases) {
            try {
                dm.exec(QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES (?, ?)"),
                        {QString::number(10 + stored), name});
                // Reaching this line means the insert was accepted, which only the case marked not
                // refused may do.
                QVERIFY(!refused);
                // The stored name is read back and must match, tab and line ends included.
                QCOMPARE(dm.selectValue(QStringLiteral("SELECT type FROM custermtype WHERE idnum = ?"),
                                        {QString::number(10 + stored)})
                             .toString(),
                         name);
                ++stored;
            } catch (const DbError &error) {
                QVERIFY(refused);
                // A control-character refusal has its own text, which replaces the documented one.
                QCOMPARE(RefusalText(error, Documented), ControlCharacterText());
            }
            // After every case the count must equal stored, so a refused insert wrote nothing.
            QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custermtype")).toInt(), stored);
        }
    }

    // A lock that another session holds (a table locked from psql, the number
    // series' advisory lock) fails the statement after a few seconds with a
    // message instead of hanging the window, which then goes on working.
    void aLockHeldElsewhereIsAMessageNotAHang()
    {
        // Only PostgreSQL is tested here; on the embedded engine the test is skipped.
        if (test::TestEngine() != Engine::PostgreSQL)
            QSKIP("the embedded file has its busy timeout");
        // Each case pairs a lock another session takes with a statement that must wait for it: a
        // select on a table locked exclusively, and the same advisory lock key taken twice.
        const QList<std::pair<QString, QString>> cases{
            {QStringLiteral("LOCK TABLE custermtype IN ACCESS EXCLUSIVE MODE"),
             QStringLiteral("SELECT COUNT(*) FROM custermtype")},
            {QStringLiteral("SELECT pg_advisory_xact_lock(20306, 1)"),
             QStringLiteral("SELECT pg_advisory_xact_lock(20306, 1)")},
        };
        // A second, independent connection opened with the same parameters plays the other session
        // that holds the lock.
        TdmMain other;
        other.open(m_db->params());
        TdmMain &dm = m_db->dm();
        for (const auto &[hold, statement] : cases) {
            // The lock is taken inside an open transaction, so it stays held until the ROLLBACK
            // below.
            other.exec(QStringLiteral("BEGIN"));
            other.exec(hold);
            QElapsedTimer waited;
            waited.start();
            // The waiting statement runs inside a transaction of dm's own, rolled back after the
            // refusal so the connection can go on.
            dm.beginTransaction();
            try {
                dm.exec(statement);
                QFAIL("the statement did not wait for the lock");
            } catch (const DbError &error) {
                QCOMPARE(RefusalText(error, Documented), LockedText());
            }
            dm.rollbackTransaction();
            // The refusal must arrive within 20 seconds; on failure the message shows the
            // milliseconds waited.
            QVERIFY2(waited.elapsed() < 20000, qPrintable(QString::number(waited.elapsed())));
            // Releasing the other session's lock before the count, which would otherwise wait on
            // the table lock again.
            other.exec(QStringLiteral("ROLLBACK"));
            // A count of 1 shows the connection still works and nothing was changed.
            QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custermtype")).toInt(), 1);
        }
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstRefusals)
#include "tst_refusals.moc"
