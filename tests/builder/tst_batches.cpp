// Cutting build scripts into batches at GO.
#include "builder/core/batches.h"

#include <QTest>

using namespace orvo::builder;

class TstBatches : public QObject
{
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("batches");
        QTest::newRow("two batches") << "CREATE TABLE a (x int)\nGO\nCREATE TABLE b (y int)\nGO\n"
                                     << QStringList{"CREATE TABLE a (x int)", "CREATE TABLE b (y int)"};
        QTest::newRow("inside a word never cuts")
            << "INSERT INTO CATEGORY VALUES ('GOLD', 'GO_ON', 'EGO')\nGO"
            << QStringList{"INSERT INTO CATEGORY VALUES ('GOLD', 'GO_ON', 'EGO')"};
        QTest::newRow("lower case never cuts") << "SELECT 1 AS go\nGO" << QStringList{"SELECT 1 AS go"};
        QTest::newRow("tail after the last GO runs") << "SELECT 1\nGO\nSELECT 2" << QStringList{"SELECT 1", "SELECT 2"};
        QTest::newRow("blank batches dropped") << "GO\n\nGO\nSELECT 1\nGO\n  \n" << QStringList{"SELECT 1"};
        QTest::newRow("GO next to punctuation") << "SELECT 1;GO;SELECT 2" << QStringList{"SELECT 1;", ";SELECT 2"};
        QTest::newRow("no GO at all") << "SELECT 1" << QStringList{"SELECT 1"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, batches);
        QCOMPARE(SplitBatches(script), batches);
    }
};

QTEST_MAIN(TstBatches)
#include "tst_batches.moc"
