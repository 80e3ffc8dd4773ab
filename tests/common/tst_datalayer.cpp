// The data module, transactions, the data set and the shared SQL functions.
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/transaction.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

using namespace orvo;

// Test cases for the data layer; each case runs against its own test database, so counts such as
// COUNT(*) = 1 depend on no rows carrying over between cases.
class TstDataLayer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function (and before every data row), so each case
    // starts from a new, freshly built database.
    void init() { m_db = std::make_unique<test::TestDatabase>(); }
    // Resetting destroys this case's database before the next init makes another.
    void cleanup() { m_db.reset(); }

    // Each row is text that naive quoting or parameter handling would damage: quotes, backslashes,
    // LIKE wildcards, statement separators, line breaks, characters outside the basic plane (two
    // UTF-16 units each in a QString) and text that looks like placeholders.
    void awkwardTextRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("single quotes") << "O'Brien's ''double''";
        QTest::newRow("double quotes") << "他说\"你好\"";
        QTest::newRow("backslashes") << "C:\\客户\\\\新建\\";
        QTest::newRow("percent and underscore") << "100% _折扣_";
        QTest::newRow("semicolon and comment") << "a'; DROP TABLE czrz; --";
        QTest::newRow("line breaks") << "第一行\r\n第二行\n\t缩进";
        QTest::newRow("outside the basic plane") << QString::fromUtf8("𠀋𩸽 \xF0\x9F\x98\x80");
        // Text shaped like named and numbered placeholders must be stored as plain text, not taken
        // as further parameters.
        QTest::newRow("question mark and colon") << "what? :name $1";
        QTest::newRow("chinese punctuation") << "“引号”、《书名》；——";
    }
    // The same text is bound into two columns, then found again through a bound WHERE comparison,
    // so it must survive binding both on writing and on comparing.
    void awkwardTextRoundTrips()
    {
        QFETCH(QString, text);
        TdmMain &dm = m_db->dm();
        // A positional INSERT fills all four columns of czrz in order, with GETDATE() supplying
        // the time on the database side.
        dm.exec(QStringLiteral("INSERT INTO czrz VALUES (?, ?, GETDATE(), ?)"), {QStringLiteral("u"), text, text});
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT cznr FROM czrz WHERE jsjm = ?"), {text}).toString(), text);
        // Exactly one row proves the semicolon row was neither split into several statements nor
        // allowed to affect the table.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz")).toInt(), 1);
    }

    void dateTimesRoundTrip()
    {
        TdmMain &dm = m_db->dm();
        // A leap day and a 120 ms fraction: the comparison fails if storage drops the milliseconds
        // or rejects 29 February.
        const QDateTime when(QDate(2004, 2, 29), QTime(23, 59, 58, 120));
        dm.exec(QStringLiteral("INSERT INTO czrz VALUES ('u', 'pc', ?, 'x')"), {when});
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT czsj FROM czrz")).toDateTime(), when);
        // A bound date-time one second earlier must compare as earlier than the stored one, so
        // stored values and bound parameters have to order alike.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czrz WHERE czsj > ?"), {when.addSecs(-1)}).toInt(),
                 1);
    }

    // Each row is an expression evaluated as "SELECT <expression>", checking that these functions
    // give the same results on every engine.
    void sharedFunctions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // Trailing blanks are not counted: 'ab  ' gives 2, not 4.
        QTest::newRow("LEN ignores trailing blanks") << "LEN('ab  ')" << QVariant(2);
        // Characters are counted, not bytes: four CJK characters give 4, though they take 12 bytes
        // in UTF-8.
        QTest::newRow("LEN counts characters") << "LEN('客户关系')" << QVariant(4);
        QTest::newRow("LEFT") << "LEFT('客户关系', 2)" << QVariant(QStringLiteral("客户"));
        QTest::newRow("RIGHT") << "RIGHT('客户关系', 3)" << QVariant(QStringLiteral("户关系"));
        // Asking for more characters than the text has returns the whole text rather than failing
        // or padding it.
        QTest::newRow("RIGHT longer than text") << "RIGHT('ab', 5)" << QVariant(QStringLiteral("ab"));
    }
    void sharedFunctions()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        const QVariant value = m_db->dm().selectValue(QStringLiteral("SELECT ") + expression);
        // Compared as strings, so an integer 2 from one engine and a 64-bit integer or text "2"
        // from another count as equal.
        QCOMPARE(value.toString(), expected.toString());
    }

    void getdateIsNow()
    {
        const QDateTime now = m_db->dm().selectValue(QStringLiteral("SELECT GETDATE()")).toDateTime();
        QVERIFY(now.isValid());
        // qAbs allows the database clock to be up to a minute ahead of or behind the client's.
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 60);
    }

    void refusalsCarryTheServerText_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("missing table") << "SELECT * FROM no_such_table"
                                       << "no_such_table";
        QTest::newRow("syntax") << "SELEKT 1"
                                << "SELEKT";
        // An eleven-character code meant to be refused as too wide; the empty mention passes
        // contains for any text, so this row only demands that some server text is carried.
        QTest::newRow("too wide") << "INSERT INTO bmjl VALUES ('01234567890', 'x')"
                                  << "";
    }
    void refusalsCarryTheServerText()
    {
        QFETCH(QString, statement);
        QFETCH(QString, mentions);
        // exec must throw DbError; QFAIL is reached only if the statement returns normally.
        try {
            m_db->dm().exec(statement);
            QFAIL("the statement was accepted");
        } catch (const DbError &error) {
            QVERIFY(!error.serverText().isEmpty());
            // Case-insensitive, since the server message may quote the name in another case;
            // QVERIFY2 prints the actual message when it fails.
            QVERIFY2(error.serverText().contains(mentions, Qt::CaseInsensitive), qPrintable(error.serverText()));
        }
    }

    // A second row with the same first column of bmjl must be refused and the DbError classified
    // as a unique-key violation.
    void duplicateKeyIsRecognised()
    {
        TdmMain &dm = m_db->dm();
        dm.exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '销售部')"));
        try {
            dm.exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '市场部')"));
            QFAIL("duplicate accepted");
        } catch (const DbError &error) {
            QVERIFY2(error.isUniqueViolation(), qPrintable(error.serverText()));
        }
    }

    // Neither a SQLite file in a missing folder nor a server port with nothing to answer may
    // surface as any type other than DbError.
    void unreachableDatabasesRaiseTheOneErrorType()
    {
        TdmMain dm;
        ConnectionParams missingFile;
        missingFile.sqliteFile = QStringLiteral("/nonexistent/folder/ORVO.db");
        QVERIFY_THROWS_EXCEPTION(DbError, dm.open(missingFile));
        // A failed open must not leave the file behind as a side effect.
        QVERIFY(!QFile::exists(missingFile.sqliteFile));

        // Starting from the test parameters keeps every other field realistic; only the engine,
        // the loopback host and port 1 are changed to make the connection fail.
        ConnectionParams noServer = m_db->params();
        noServer.engine = Engine::PostgreSQL;
        noServer.host = QStringLiteral("127.0.0.1");
        noServer.port = 1;
        QVERIFY_THROWS_EXCEPTION(DbError, dm.open(noServer));
        // The same TdmMain, having failed twice, must still report itself closed.
        QVERIFY(!dm.isOpen());
    }

    void transactionRollsBackUnlessCommitted()
    {
        TdmMain &dm = m_db->dm();
        try {
            // The second insert throws before commit(); leaving the try block destroys the
            // uncommitted transaction, which must undo the first insert too, hence the count of 0
            // below.
            Transaction transaction(dm);
            dm.exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '销售部')"));
            dm.exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '重复')"));
            transaction.commit();
            // QFAIL is reached only if both inserts and the commit all succeed.
            QFAIL("duplicate accepted");
        } catch (const DbError &) {
        }
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM bmjl")).toInt(), 0);

        {
            // Here commit() runs before the destructor at the end of the block, so the destructor
            // must keep the row; the count becomes 1.
            Transaction transaction(dm);
            dm.exec(QStringLiteral("INSERT INTO bmjl VALUES ('02', '市场部')"));
            transaction.commit();
        }
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM bmjl")).toInt(), 1);
    }

    // A second connection to the same database, standing for another workstation, must see a row
    // as soon as the first connection writes it.
    void secondWorkstationSeesCommittedRows()
    {
        TdmMain other;
        ConnectionParams params = m_db->params();
        // With createSqliteFile off, the second connection has to find the database the first one
        // made.
        params.createSqliteFile = false;
        other.open(params);
        // Written outside any Transaction, so the row has to be committed at once for the other
        // connection to read it.
        m_db->dm().exec(QStringLiteral("INSERT INTO bmjl VALUES ('03', '客服部')"));
        QCOMPARE(other.selectValue(QStringLiteral("SELECT bmmc FROM bmjl WHERE bmbh = '03'")).toString(),
                 QStringLiteral("客服部"));
    }

    void deleteCustomerRoutine()
    {
        TdmMain &dm = m_db->dm();
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm) VALUES ('000000000001', '华联')"));
        dm.exec(
            QStringLiteral("INSERT INTO linker (idnum, linkid, personname) VALUES ('000000000001', '0001', '张三')"));
        // deletecust removes the customer; the counts below show that the customer's linker rows
        // go with it.
        dm.callProcedure(QStringLiteral("deletecust"), {QStringLiteral("000000000001")});
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custerminfo")).toInt(), 0);
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM linker")).toInt(), 0);
        // Already gone (another workstation deleted it): said, not passed over.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 dm.callProcedure(QStringLiteral("deletecust"), {QStringLiteral("000000000001")}));
    }

    void dataSetFieldsCursorAndSort()
    {
        TdmMain &dm = m_db->dm();
        const QList<QStringList> rows{{"01", "销售部"}, {"02", "市场部"}, {"0201", "市场一组"}, {"03", "销售部"}};
        for (const QStringList &row : rows)
            dm.exec(QStringLiteral("INSERT INTO bmjl VALUES (?, ?)"), {row[0], row[1]});
        TDataSet dataSet(dm);
        // The tester checks every model signal and row/column count for the whole case, reporting
        // through QtTest any inconsistency during open, sort and reopen.
        QAbstractItemModelTester tester(dataSet.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The label is set before any command text or open and must survive the open.
        dataSet.setFieldLabel(QStringLiteral("bmbh"), QStringLiteral("部门编号"));
        // The bound "9" excludes none of the four rows; it checks that a data set binds parameters
        // in its command.
        dataSet.setCommandText(QStringLiteral("SELECT bmbh, bmmc FROM bmjl WHERE bmbh <> ? ORDER BY bmbh"),
                               {QStringLiteral("9")});
        dataSet.open();
        QVERIFY(dataSet.active());
        QCOMPARE(dataSet.fields().size(), 2);
        // Field names are matched regardless of case: "BMBH" finds the label given to "bmbh".
        QCOMPARE(dataSet.fieldLabel(QStringLiteral("BMBH")), QStringLiteral("部门编号"));
        QCOMPARE(dataSet.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("部门编号"));
        QCOMPARE(dataSet.recordCount(), 4);
        // After open the cursor is on the first row of the ORDER BY, which is "01".
        QCOMPARE(dataSet.value(QStringLiteral("bmbh")).toString(), QStringLiteral("01"));

        // Sorts by column 1 (bmmc) descending, then column 0 (bmbh) descending; the two rows
        // sharing a name, 01 and 03, fall to the second key, so 03 comes before 01.
        dataSet.sortBy({{1, Qt::DescendingOrder}, {0, Qt::DescendingOrder}});
        QStringList order;
        // first, eof and next walk the rows in the sorted order, not the order of the query.
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            order << dataSet.value(QStringLiteral("bmbh")).toString();
        QCOMPARE(order, (QStringList{"03", "01", "02", "0201"}));

        // Position 1, counted from 0, in the sorted order 03, 01, 02, 0201 is the record "01";
        // reopen must leave the cursor on it.
        dataSet.setRecNo(1);
        dataSet.reopen();
        QCOMPARE(dataSet.value(QStringLiteral("bmbh")).toString(), QStringLiteral("01"));

        // Fields named here go first and the rest follow in their current order, so naming only
        // bmmc gives bmmc, bmbh.
        dataSet.setFieldOrder({QStringLiteral("bmmc")});
        QCOMPARE(dataSet.fieldOrder(), (QStringList{"bmmc", "bmbh"}));
    }

    void dataSetStaysClosedWhenItsStatementIsRefused()
    {
        TDataSet dataSet(m_db->dm());
        // The statement names a column bmjl lacks, so the database refuses it when the data set
        // opens.
        dataSet.setCommandText(QStringLiteral("SELECT * FROM bmjl WHERE nosuchcolumn = ?"), {1});
        QVERIFY_THROWS_EXCEPTION(DbError, dataSet.open());
        QVERIFY(!dataSet.active());
        // The command text is kept after the refusal, so it can be corrected or retried.
        QCOMPARE(dataSet.commandText(), QStringLiteral("SELECT * FROM bmjl WHERE nosuchcolumn = ?"));
    }

    void dataSetStaysClosedWhenAnAfterOpenHandlerFails()
    {
        TdmMain &dm = m_db->dm();
        dm.exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '销售部')"));
        TDataSet dataSet(dm);
        dataSet.setCommandText(QStringLiteral("SELECT * FROM bmjl"));
        int closings = 0;
        // Counts afterClose signals; the data set itself is the context object, so the connection
        // ends with it.
        connect(&dataSet, &TDataSet::afterClose, &dataSet, [&] { ++closings; });
        // A screen counting its rows after opening, refused by the server.
        connect(&dataSet, &TDataSet::afterOpen, &dataSet,
                [&] { dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM nosuchtable")); });
        QVERIFY_THROWS_EXCEPTION(DbError, dataSet.open());
        QVERIFY(!dataSet.active());
        // Exactly one close, with the cursor at -1 and an empty model, shows the partly opened
        // state was fully undone.
        QCOMPARE(closings, 1);
        QCOMPARE(dataSet.recNo(), -1);
        QCOMPARE(dataSet.model()->rowCount(), 0);
    }

    void refusedStatementsInATransactionLeaveNothingPreparedBehind()
    {
        TdmMain &dm = m_db->dm();
        // On other engines prepared statements stay on the client, so there is nothing on the
        // server to count.
        if (dm.engine() != Engine::PostgreSQL)
            QSKIP("statements are prepared on the server only on PostgreSQL");
        // Each pass opens a transaction, has one insert refused and rolls back as the Transaction
        // is destroyed uncommitted; 200 passes would leave about 200 server-side statements if
        // refused ones were never released.
        for (int i = 0; i < 200; ++i) {
            Transaction transaction(dm);
            QVERIFY_THROWS_EXCEPTION(DbError, dm.exec(QStringLiteral("INSERT INTO mkjl VALUES (?, ?)"),
                                                      {QStringLiteral("31"), QStringLiteral("again")}));
        }
        // At most one prepared statement may remain, which allows for the counting query itself.
        QVERIFY(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt() <= 1);
    }

    void aRefusedLoginKeepsNoPasswordAndNoConnection()
    {
        ConnectionParams params = m_db->params();
        params.createSqliteFile = false;
        // With OS authentication off, the made-up user and password are what the server judges.
        params.osAuthentication = false;
        params.user = QStringLiteral("nobody");
        params.password = QStringLiteral("secret");
        TdmMain workstation;
        QVERIFY_THROWS_EXCEPTION(DbError, workstation.open(params));
        // The refused password must not stay in the parameters the workstation keeps.
        QVERIFY(workstation.params().password.isEmpty());
        QVERIFY(!workstation.isOpen());
    }

    void aNewDatabaseFileIsItsOwnersAlone()
    {
        if (m_db->dm().engine() != Engine::SQLite)
            QSKIP("a server keeps its own files");
        // A write, so that the -wal and -shm files exist and can be checked alongside the database
        // file.
        m_db->dm().exec(QStringLiteral("INSERT INTO bmjl VALUES ('01', '销售部')"));
        const QString file = m_db->params().sqliteFile;
        for (const QString &path : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
            // Masking with 0777 keeps only the permission bits; 0600 means read and write for the
            // owner and nothing for group or others.
            QCOMPARE(info.st_mode & 0777, mode_t(0600));
        }
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstDataLayer)
#include "tst_datalayer.moc"
