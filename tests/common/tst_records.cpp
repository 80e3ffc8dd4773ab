// Record numbers and the operation log, on the engine of the run.
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/records/oplog.h"
#include "common/records/recordnumbers.h"
#include "common/util/helpers.h"
#include "tests/support/testdatabase.h"

#include <QDateTime>

using namespace orvo;
using Generator = void (*)(TDataSet &, QString &);
// Registers the function-pointer type with Qt's meta-type system, so that
// QTest::addColumn<Generator> and QFETCH can carry a number generator in each data row.
Q_DECLARE_METATYPE(Generator)

namespace {

// Adapts NewServiceNo to the two-argument Generator signature by leaving out the day; the data row
// expects today's yyyyMMdd prefix, so this call numbers for the current date.
void serviceToday(TDataSet &scratch, QString &number)
{
    NewServiceNo(scratch, number);
}

// Same adaptation for NewFeeNo; its data row also expects today's date followed by serial 0001.
void feeToday(TDataSet &scratch, QString &number)
{
    NewFeeNo(scratch, number);
}

} // namespace

class TstRecords : public QObject
{
    Q_OBJECT
private slots:
    // Each test function gets its own fresh TestDatabase, so every table starts empty; cleanup
    // destroys it before the next one.
    void init() { m_db = std::make_unique<test::TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    // Each row pairs a generator with the first number it must give on empty tables: twelve digits
    // for customers, activities, products and contracts, four for contact persons, and date plus
    // four-digit serial for services and fees.
    void emptyTablesGiveFirstNumbers_data()
    {
        QTest::addColumn<Generator>("generator");
        QTest::addColumn<QString>("expected");
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QTest::newRow("customer") << Generator(NewCustomerNo) << "000000000001";
        QTest::newRow("contact person") << Generator(NewLinkerNo) << "0001";
        QTest::newRow("activity") << Generator(NewActivityNo) << "000000000001";
        QTest::newRow("product") << Generator(NewProductNo) << "000000000001";
        QTest::newRow("contract") << Generator(NewContractNo) << "000000000001";
        QTest::newRow("service") << Generator(serviceToday) << today + "0001";
        QTest::newRow("fee") << Generator(feeToday) << today + "0001";
    }
    void emptyTablesGiveFirstNumbers()
    {
        QFETCH(Generator, generator);
        QFETCH(QString, expected);
        TDataSet scratch(m_db->dm());
        QString number;
        // The generator runs its query through scratch and writes the new number into number.
        generator(scratch, number);
        QCOMPARE(number, expected);
        QVERIFY(scratch.active()); // left open on its one-row result
    }

    // Each row inserts its keys first, and the next number is the highest stored one plus one,
    // kept at the same width. The last row stores 999999999999; adding one gives 1000000000000,
    // thirteen digits, which is returned in full rather than cut to twelve.
    void storedKeysContinueNumerically_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<Generator>("generator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("customer 9 and 10")
            << "INSERT INTO custerminfo (idnum, custerm) VALUES (?, '客户')"
            << QStringList{"000000000009", "000000000010"} << Generator(NewCustomerNo) << "000000000011";
        QTest::newRow("activity") << "INSERT INTO cactive (idnum, subject) VALUES (?, '拜访')"
                                  << QStringList{"000000000009", "000000000010"} << Generator(NewActivityNo)
                                  << "000000000011";
        QTest::newRow("contract") << "INSERT INTO contractinfo (idnum, subject) VALUES (?, '合同')"
                                  << QStringList{"000000000099"} << Generator(NewContractNo) << "000000000100";
        QTest::newRow("product") << "INSERT INTO productinfo (idnum, type, prodname) VALUES (?, '0', '产品')"
                                 << QStringList{"000000000010"} << Generator(NewProductNo) << "000000000011";
        QTest::newRow("twelve nines written in full")
            << "INSERT INTO custerminfo (idnum, custerm) VALUES (?, '客户')" << QStringList{"999999999999"}
            << Generator(NewCustomerNo) << "1000000000000";
    }
    void storedKeysContinueNumerically()
    {
        QFETCH(QString, insert);
        QFETCH(QStringList, keys);
        QFETCH(Generator, generator);
        QFETCH(QString, expected);
        // The row's statement is run once per key, with the key bound to its single placeholder.
        for (const QString &key : keys)
            m_db->dm().exec(insert, {key});
        TDataSet scratch(m_db->dm());
        QString number;
        generator(scratch, number);
        QCOMPARE(number, expected);
    }

    void contactNumberAfter9999IsTooWideForItsColumn()
    {
        TdmMain &dm = m_db->dm();
        // The contact row needs a customer idnum to sit under, so a customer is stored first.
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm) VALUES ('000000000001', '客户')"));
        dm.exec(
            QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES ('000000000001', '9999', '张三')"));
        TDataSet scratch(dm);
        QString number;
        NewLinkerNo(scratch, number);
        // 9999 plus one gives the five-character 10000; the generator hands it back as is, and the
        // database's insert is what refuses it with a DbError.
        QCOMPARE(number, QStringLiteral("10000"));
        QVERIFY_THROWS_EXCEPTION(DbError, dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname) "
                                                                 "VALUES ('000000000001', ?, '李四')"),
                                                  {number}));
    }

    // Each day starts at 0001 whatever an earlier day reached, also past its
    // serial 9999; later numbers of the day follow its own highest one.
    void datedSerialRestartsEachDay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("service");
        // The flag chooses between NewServiceNo and NewFeeNo in the lambda below; the table name
        // picks where the seed rows go.
        QTest::newRow("service") << "serviceinfo" << true;
        QTest::newRow("fee") << "fareinfo" << false;
    }
    void datedSerialRestartsEachDay()
    {
        QFETCH(QString, table);
        QFETCH(bool, service);
        const QString insert = QStringLiteral("INSERT INTO %1 (idnum, subject) VALUES (?, '维修')").arg(table);
        // Day 2004-01-05 gets serials 9999 and 0007, stored out of order, so its highest serial is
        // 9999 and not the row stored last.
        m_db->dm().exec(insert, {QStringLiteral("200401059999")});
        m_db->dm().exec(insert, {QStringLiteral("200401050007")});
        TDataSet scratch(m_db->dm());
        QString number;
        const auto next = [&](const QDate &day) {
            service ? NewServiceNo(scratch, number, day) : NewFeeNo(scratch, number, day);
            return number;
        };
        // 6 January has no rows yet, so its serial starts at 0001 even though 5 January reached
        // 9999.
        QCOMPARE(next(QDate(2004, 1, 6)), QStringLiteral("200401060001"));
        // Storing the number just given makes it the day's highest, so the next call for the same
        // day must give 0002.
        m_db->dm().exec(insert, {number});
        QCOMPARE(next(QDate(2004, 1, 6)), QStringLiteral("200401060002"));
        // Prefix 20040105 plus 9999 + 1 = 10000 gives thirteen characters.
        QCOMPARE(next(QDate(2004, 1, 5)), QStringLiteral("2004010510000")); // too long: the column refuses it
    }

    // Checks all four log columns of the single row: operator, computer name, time and text; the
    // single quotes in the text must come back unchanged.
    void writeLogStoresOperatorComputerTimeAndText()
    {
        TdmMain &dm = m_db->dm();
        dm.session.LoginOperator = QStringLiteral("wangli");
        // The time is only checked to be no earlier than one minute before the call.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        QVERIFY(WriteLog(dm, QStringLiteral("添加了客户信息:北京'华联'商贸")));
        QSqlQuery row = dm.exec(QStringLiteral("SELECT czy, jsjm, czsj, cznr FROM czrz"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("wangli"));
        QCOMPARE(row.value(1).toString(), LocalComputerName());
        QVERIFY(row.value(2).toDateTime() >= before);
        QCOMPARE(row.value(3).toString(), QStringLiteral("添加了客户信息:北京'华联'商贸"));
    }

    void writeLogKeepsAnOverlongDescriptionShortened()
    {
        TdmMain &dm = m_db->dm();
        dm.session.LoginOperator = QStringLiteral("wangli");
        // 450 copies of one ideograph are longer than the log keeps; the stored text must be
        // exactly MaxLogTextLength long, begin with the first 399 characters and end with an
        // ellipsis (U+2026).
        const QString text = QString(450, QChar(0x5BA2));
        QVERIFY(WriteLog(dm, text));
        const QString stored = dm.selectValue(QStringLiteral("SELECT cznr FROM czrz")).toString();
        QCOMPARE(stored.size(), MaxLogTextLength);
        QVERIFY(stored.startsWith(text.left(399)));
        QVERIFY(stored.endsWith(QChar(0x2026)));
    }

    void writeLogFailureDoesNotStopTheCaller()
    {
        TdmMain &dm = m_db->dm();
        dm.session.LoginOperator = QString(30, QLatin1Char('x')); // wider than czrz.czy
        // WriteLog still reports success when its insert fails; the count of 0 shows the row was
        // not stored.
        QVERIFY(WriteLog(dm, QStringLiteral("删除了客户信息")));
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 0);
        // The connection is usable again: the failed row left no open transaction.
        dm.session.LoginOperator = QStringLiteral("wangli");
        // With a valid operator the same call stores one row, proving the earlier failure left the
        // connection usable.
        QVERIFY(WriteLog(dm, QStringLiteral("删除了客户信息")));
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 1);
    }

    void writeLogWithoutConnectionReachesTheCaller()
    {
        // A default-constructed TdmMain has no open connection; unlike a refused insert, this
        // DbError is not swallowed and propagates out of WriteLog.
        TdmMain closed;
        QVERIFY_THROWS_EXCEPTION(DbError, WriteLog(closed, QStringLiteral("x")));
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstRecords)
#include "tst_records.moc"
