// The windowed data set on the engine of the run: what it shows, row by row,
// is what a plain query returns, in whatever order and from whichever end it
// is read, while it holds only a bounded number of rows and no statement.
#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/transaction.h"
#include "common/records/recordnumbers.h"
#include "common/records/saving.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlQuery>

#include <memory>

Q_DECLARE_METATYPE(orvo::SortKey)

using namespace orvo;

namespace {

// More rows than the data set keeps, so that reading them all forgets pages.
constexpr int Customers = RowWindow::PageRows * RowWindow::KeptPages + 300;

const QString Listing = QStringLiteral("select idnum, custerm, city, keyword from custerminfo");

// Names repeat and cities are often NULL, so that sorting by them leaves ties
// that only the key breaks.
void fillCustomers(TdmMain &dm, int count)
{
    Transaction transaction(dm);
    constexpr int PerStatement = 100;
    for (int first = 1; first <= count; first += PerStatement) {
        QStringList rows;
        QVariantList values;
        for (int i = first; i < first + PerStatement && i <= count; ++i) {
            rows << QStringLiteral("(?, ?, ?, ?, '公开')");
            values << QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')) << QStringLiteral("客户%1").arg(i % 37)
                   << (i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("城市%1").arg(i % 11)))
                   << QStringLiteral("k'%1").arg(i % 5);
        }
        dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, city, keyword, sq) VALUES ")
                    + rows.join(QStringLiteral(", ")),
                values);
    }
    transaction.commit();
}

QStringList plainRows(TdmMain &dm, const QString &sql, const QVariantList &values = {})
{
    QStringList rows;
    QSqlQuery query = dm.exec(sql, values);
    while (query.next())
        rows << QStringLiteral("%1|%2|%3").arg(query.value(0).toString(), query.value(1).toString(),
                                               query.value(2).isNull() ? QStringLiteral("<null>")
                                                                       : query.value(2).toString());
    return rows;
}

QString shownRow(const TDataSet &set, int row)
{
    const QVariant city = set.valueAt(row, QStringLiteral("city"));
    return QStringLiteral("%1|%2|%3").arg(set.valueAt(row, QStringLiteral("idnum")).toString(),
                                          set.valueAt(row, QStringLiteral("custerm")).toString(),
                                          city.isNull() ? QStringLiteral("<null>") : city.toString());
}

} // namespace

class TstRowWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>();
        fillCustomers(m_db->dm(), Customers);
    }
    void cleanupTestCase() { m_db.reset(); }

    void showsWhatAPlainQueryReturns_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("sortText");
        QTest::addColumn<QList<SortKey>>("keys");
        const QString all;
        QTest::newRow("by key") << all << QVariantList() << QString() << QList<SortKey>();
        QTest::newRow("by name") << all << QVariantList() << QStringLiteral("custerm, idnum")
                                 << QList<SortKey>{{1, Qt::AscendingOrder}};
        // NULL is the smallest value on both engines.
        QTest::newRow("by city descending, NULLs included")
            << all << QVariantList() << QStringLiteral("city DESC NULLS LAST, idnum") << QList<SortKey>{{2, Qt::DescendingOrder}};
        QTest::newRow("two keys in both directions")
            << all << QVariantList() << QStringLiteral("city NULLS FIRST, custerm DESC, idnum")
            << QList<SortKey>{{2, Qt::AscendingOrder}, {1, Qt::DescendingOrder}};
        QTest::newRow("key descending") << all << QVariantList() << QStringLiteral("idnum DESC")
                                        << QList<SortKey>{{0, Qt::DescendingOrder}};
        QTest::newRow("a query with a quote in its value")
            << QStringLiteral(" where keyword = ?") << QVariantList{QStringLiteral("k'2")}
            << QStringLiteral("custerm, idnum") << QList<SortKey>{{1, Qt::AscendingOrder}};
        QTest::newRow("a query that finds nothing")
            << QStringLiteral(" where keyword = ?") << QVariantList{QStringLiteral("none")} << QString()
            << QList<SortKey>();
    }
    void showsWhatAPlainQueryReturns()
    {
        QFETCH(QString, where);
        QFETCH(QVariantList, values);
        QFETCH(QString, sortText);
        QFETCH(QList<SortKey>, keys);
        TdmMain &dm = m_db->dm();
        const QStringList expected
            = plainRows(dm, Listing + where + QStringLiteral(" order by ") + (sortText.isEmpty() ? "idnum" : sortText),
                        values);

        TDataSet set(dm);
        set.setKeyFields({QStringLiteral("idnum")});
        set.setCommandText(Listing + where, values);
        set.open();
        QAbstractItemModelTester tester(set.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        if (!keys.isEmpty())
            set.sortBy(keys);
        QCOMPARE(set.recordCount(), expected.size());

        // From the end first (a jump), then backwards through every page,
        // then a jump into the middle and forwards from there.
        QStringList backwards;
        for (int row = set.recordCount() - 1; row >= 0; --row)
            backwards.prepend(shownRow(set, row));
        QCOMPARE(backwards, expected);
        QVERIFY(set.recordCount() < RowWindow::PageRows
                || static_cast<RowWindow *>(set.model())->pagesHeld() <= RowWindow::KeptPages);
        const int middle = set.recordCount() / 2;
        set.reopen();
        for (int row = middle; row < set.recordCount(); ++row)
            QCOMPARE(shownRow(set, row), expected.at(row));
        for (int row : {0, set.recordCount() - 1, middle})
            if (row >= 0 && row < set.recordCount())
                QCOMPARE(set.rowOfKey({set.valueAt(row, QStringLiteral("idnum"))}), row);
    }

    // A list longer than a page is shown before it is counted: the view gets
    // the first page, and the count follows from the event loop with the
    // rest of the rows behind the page. Whatever asks where a row stands gets
    // the count at once; a short list is counted at opening.
    void aLongListIsShownBeforeItIsCounted()
    {
        TdmMain &dm = m_db->dm();
        const int all = dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM custerminfo")).toInt();
        TDataSet set(dm);
        set.setKeyFields({QStringLiteral("idnum")});
        set.setCommandText(Listing);
        QSignalSpy counted(&set, &TDataSet::recordCountKnown);
        QAbstractItemModelTester tester(set.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        set.open();
        QCOMPARE(set.model()->rowCount(), RowWindow::PageRows);
        QCOMPARE(counted.count(), 0);
        set.countSoon(); // as a view does once it has painted
        QTRY_COMPARE(counted.count(), 1);
        QCOMPARE(counted.last().first().toInt(), all);
        QCOMPARE(set.model()->rowCount(), all);
        QCOMPARE(shownRow(set, all - 1), plainRows(dm, Listing + QStringLiteral(" order by idnum desc limit 1")).first());

        set.open();
        QCOMPARE(set.model()->rowCount(), RowWindow::PageRows);
        const QVariant last = dm.selectValue(QStringLiteral("SELECT MAX(idnum) FROM custerminfo"));
        QCOMPARE(set.rowOfKey({last}), all - 1);
        QCOMPARE(set.model()->rowCount(), all);
        QCOMPARE(counted.count(), 2);
        set.setRecNo(all - 1); // the place after a save, past the first page
        QCOMPARE(set.recNo(), all - 1);

        set.setCommandText(Listing + QStringLiteral(" where keyword = ?"), {QStringLiteral("none")});
        set.open();
        QCOMPARE(counted.count(), 3);
        QCOMPARE(counted.last().first().toInt(), 0);

        // Shown nowhere: counted a moment after opening all the same.
        set.setCommandText(Listing);
        set.open();
        QTRY_COMPARE_WITH_TIMEOUT(counted.count(), 4, 5000);
        QCOMPARE(set.model()->rowCount(), all);
    }

    void rowsAddedAndDeletedElsewhereShowAfterRefresh()
    {
        TDataSet set(m_db->dm());
        set.setKeyFields({QStringLiteral("idnum")});
        set.setCommandText(Listing);
        set.open();
        set.sortBy({{1, Qt::AscendingOrder}});
        const QString gone = set.valueAt(5, QStringLiteral("idnum")).toString();
        {
            TdmMain other;
            other.open(m_db->params());
            other.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('000000099999', '客户', '公开')"));
            other.exec(QStringLiteral("DELETE FROM custerminfo WHERE idnum = ?"), {gone});
        }
        QCOMPARE(set.rowOfKey({gone}), -1);
        set.reopen();
        const QStringList expected = plainRows(m_db->dm(), Listing + QStringLiteral(" order by custerm, idnum"));
        QCOMPARE(set.recordCount(), expected.size());
        for (int row = 0; row < set.recordCount(); ++row)
            QCOMPARE(shownRow(set, row), expected.at(row));
        QVERIFY(set.rowOfKey({QStringLiteral("000000099999")}) >= 0);
    }

    // A grid left open in the middle of the list holds nothing on the server:
    // this workstation saves after another one has committed.
    void aSaveSucceedsWhileTheListIsOpenAndOthersWrite()
    {
        TdmMain &dm = m_db->dm();
        TDataSet set(dm);
        set.setKeyFields({QStringLiteral("idnum")});
        set.setCommandText(Listing);
        set.open();
        QVERIFY(!set.valueAt(RowWindow::PageRows * 3 + 1, QStringLiteral("idnum")).isNull());
        for (int round = 0; round < 2; ++round) {
            TdmMain other;
            other.open(m_db->params());
            QString theirs;
            test::ScriptedMessages quiet;
            QVERIFY(InsertWithNewNumber(other, quiet, NewCustomerNo, QStringLiteral("写入数据出错，请呆会再使！"), theirs,
                                        [&](const QString &number) {
                                            other.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) "
                                                                      "VALUES (?, '他们的', '公开')"),
                                                       {number});
                                        }));
            test::ScriptedMessages messages;
            QString ours;
            QVERIFY(InsertWithNewNumber(dm, messages, NewCustomerNo, QStringLiteral("写入数据出错，请呆会再使！"), ours,
                                        [&](const QString &number) {
                                            dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, sq) "
                                                                   "VALUES (?, '我们的', '公开')"),
                                                    {number});
                                        }));
            QVERIFY(ours != theirs);
            QVERIFY(messages.said.isEmpty());
        }
    }

    // Lists without a key are read whole, in the statement's own order.
    void aListWithoutKeyKeepsItsOwnOrder()
    {
        TDataSet set(m_db->dm());
        set.setCommandText(Listing + QStringLiteral(" where keyword = ? order by idnum desc"), {QStringLiteral("k'1")});
        set.open();
        const QStringList expected
            = plainRows(m_db->dm(), Listing + QStringLiteral(" where keyword = ? order by idnum desc"),
                        {QStringLiteral("k'1")});
        QCOMPARE(set.recordCount(), expected.size());
        for (int row = 0; row < set.recordCount(); ++row)
            QCOMPARE(shownRow(set, row), expected.at(row));
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstRowWindow)
#include "tst_rowwindow.moc"
