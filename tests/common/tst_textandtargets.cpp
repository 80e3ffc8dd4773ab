// Text helpers, login targets, statement adaptation, the splash fade and the single-copy lock.
#include "common/data/logintarget.h"
#include "common/data/sqlitefunctions.h"
#include "common/startup/singleinstance.h"
#include "common/startup/tfrmsplash.h"
#include "common/util/helpers.h"

#include <QTest>

using namespace orvo;

class TstTextAndTargets : public QObject
{
    Q_OBJECT
private slots:
    void leftAndRightText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("ascii") << "abcdef" << 2 << "ab"
                               << "ef";
        QTest::newRow("longer than text") << "abc" << 10 << "abc"
                                          << "abc";
        QTest::newRow("zero") << "abc" << 0 << ""
                              << "";
        QTest::newRow("chinese counts as one") << "客户关系" << 1 << "客"
                                               << "系";
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("a\xF0\x9F\x98\x80z") << 2 << QString::fromUtf8("a\xF0\x9F\x98\x80")
            << QString::fromUtf8("\xF0\x9F\x98\x80z");
    }
    void leftAndRightText()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCOMPARE(LeftText(text, n), left);
        QCOMPARE(RightText(text, n), right);
    }

    void boolToBit()
    {
        QCOMPARE(BoolToBit(true), 1);
        QCOMPARE(BoolToBit(false), 0);
    }

    void programNames()
    {
        QVERIFY(ProgramDir().endsWith(QLatin1Char('/')));
        QCOMPARE(ProgramBaseName(), QStringLiteral("tst_textandtargets"));
    }

    void loginTarget_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("port");
        QTest::newRow("default") << "(Local)" << true << "/prog/ORVO.db" << 0;
        QTest::newRow("case") << "(local)" << true << "/prog/ORVO.db" << 0;
        QTest::newRow("dot") << "." << true << "/prog/ORVO.db" << 0;
        QTest::newRow("empty") << "" << true << "/prog/ORVO.db" << 0;
        QTest::newRow("absolute file") << "/data/crm.db" << true << "/data/crm.db" << 0;
        QTest::newRow("host") << "dbserver" << false << "dbserver" << 5432;
        QTest::newRow("host and port") << "10.1.2.3:6543" << false << "10.1.2.3" << 6543;
        QTest::newRow("bad port stays in the name") << "db:x" << false << "db:x" << 5432;
    }
    void loginTarget()
    {
        QFETCH(QString, server);
        QFETCH(bool, sqlite);
        QFETCH(QString, where);
        QFETCH(int, port);
        const ConnectionParams params = ParseLoginTarget(server, QStringLiteral("/prog/"));
        QCOMPARE(params.engine == Engine::SQLite, sqlite);
        QCOMPARE(sqlite ? params.sqliteFile : params.host, where);
        if (!sqlite) {
            QCOMPARE(params.port, port);
            QCOMPARE(params.database, QStringLiteral("orvo"));
        }
    }

    void loginTargetServerSet_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("servers");
        QTest::newRow("one") << "db1" << "db1:5432";
        QTest::newRow("two hosts") << "db1,db2" << "db1:5432 db2:5432";
        QTest::newRow("ports of their own") << "10.0.0.1:5433, 10.0.0.2:6543" << "10.0.0.1:5433 10.0.0.2:6543";
        QTest::newRow("empty entries left out") << ",db1,,db2:5433," << "db1:5432 db2:5433";
    }
    void loginTargetServerSet()
    {
        QFETCH(QString, server);
        QFETCH(QString, servers);
        const ConnectionParams params = ParseLoginTarget(server, QStringLiteral("/prog/"));
        QCOMPARE(params.engine, Engine::PostgreSQL);
        QStringList found;
        for (const ServerAddress &address : ServerSet(params))
            found << QStringLiteral("%1:%2").arg(address.host).arg(address.port);
        QCOMPARE(found.join(QLatin1Char(' ')), servers);
    }

    void sqliteStatementAdaptation_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("adapted");
        QTest::newRow("calls") << "SELECT LEFT(a,2), right (b, 3) FROM t"
                               << "SELECT \"LEFT\"(a,2), \"RIGHT\" (b, 3) FROM t";
        QTest::newRow("joins untouched") << "SELECT * FROM a LEFT JOIN b ON a.x=b.x RIGHT JOIN (SELECT 1) c"
                                         << "SELECT * FROM a LEFT JOIN b ON a.x=b.x RIGHT JOIN (SELECT 1) c";
        QTest::newRow("quoted text untouched") << "SELECT 'LEFT(' , \"RIGHT(\" FROM t"
                                               << "SELECT 'LEFT(' , \"RIGHT(\" FROM t";
        QTest::newRow("part of a word") << "SELECT myleft(a), left_(b) FROM t"
                                        << "SELECT myleft(a), left_(b) FROM t";
    }
    void sqliteStatementAdaptation()
    {
        QFETCH(QString, statement);
        QFETCH(QString, adapted);
        QCOMPARE(AdaptStatementForSqlite(statement), adapted);
    }

    void splashFadesInSeventeenStepsToZero()
    {
        const QList<int> levels = SplashFadeLevels();
        QCOMPARE(levels.size(), 17);
        QCOMPARE(levels.first(), 240);
        QCOMPARE(levels.last(), 0);
    }

    // Both programs' labels stand on one line of the splash's text area.
    void splashLabelsFitOneLine()
    {
        constexpr int textWidth = 220;
        for (const QString &label : {QStringLiteral("客户关系管理系统 V2.1"), QStringLiteral("维护管理子系统4.1")}) {
            const QFont font = SplashLabelFont(QFont(), label, textWidth);
            QVERIFY2(QFontMetrics(font).horizontalAdvance(label) <= textWidth, qPrintable(label));
            QVERIFY(font.pixelSize() >= 14);
            QVERIFY(font.bold());
        }
    }

    // One copy per user and display: a second display is a second lock, the
    // same display is the same one.
    void oneCopyPerDisplay()
    {
        const QString one = SingleInstanceName(QStringLiteral("orvoadmin"), ":1", "");
        QCOMPARE(one, QStringLiteral("orvoadmin-_1"));
        QCOMPARE(SingleInstanceName(QStringLiteral("orvoadmin"), "", "wayland-0"),
                 QStringLiteral("orvoadmin-wayland_0"));
        QCOMPARE(SingleInstanceName(QStringLiteral("orvoadmin"), "", ""), QStringLiteral("orvoadmin"));

        const QString unique = QStringLiteral("orvo-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(SingleInstanceName(unique, ":1", ""));
        QVERIFY(first.acquired());
        QVERIFY(!SingleInstance(SingleInstanceName(unique, ":1", "")).acquired());
        QVERIFY(SingleInstance(SingleInstanceName(unique, "host:2.0", "")).acquired());
    }
};

QTEST_MAIN(TstTextAndTargets)
#include "tst_textandtargets.moc"
