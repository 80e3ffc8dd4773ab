// What the list screens and their stores do alike, asked of each in one
// table: a click on a column title of a flat screen sorts on the server (a
// second click the other way round), and two workstations adding records at
// the same moment both succeed, every record under a number of its own. A new
// screen or store joins with one row.
#include "admin/staff/employeestore.h"
#include "admin/staff/tfrmemployee.h"
#include "common/data/dmmain.h"
#include "common/kit/flatlistscreen.h"
#include "crm/activities/activitystore.h"
#include "crm/contracts/contractstore.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/fees/feestore.h"
#include "crm/fees/tfrmfareman.h"
#include "crm/products/tfrmprodman.h"
#include "crm/sales/salestore.h"
#include "crm/services/tfrmserviceman.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"
#include "tests/support/workstation.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <functional>

using namespace orvo;

namespace {

using ScreenMaker = std::function<std::unique_ptr<FlatListScreen>(const ScreenContext &)>;
// Adds one record; false (the seam told why) when it could not.
using AddOne = std::function<bool(TdmMain &, MessageSeam &)>;

// Returns a factory that builds the given screen type from a ScreenContext. A data row can
// therefore carry a screen class as a ScreenMaker value, and the screen is only made once that
// row's records are in the database.
template<class Screen>
ScreenMaker make()
{
    return [](const ScreenContext &context) { return std::make_unique<Screen>(context); };
}

// Counts the rows of the named table through the shared data module. The name is pasted straight
// into the SQL, so callers pass only table names that the test itself chooses.
int count(TdmMain &dm, const QString &table)
{
    return dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace

// Registering both function types lets QTest keep them in data columns and hand them back through
// QFETCH.
Q_DECLARE_METATYPE(ScreenMaker)
Q_DECLARE_METATYPE(AddOne)

class TstListScreens : public QObject
{
    Q_OBJECT
private slots:
    // Each test function starts from a fresh TestDatabase and an empty message seam, so records
    // and messages from one data row never reach the next.
    void init()
    {
        m_messages = {};
        m_db = std::make_unique<test::TestDatabase>();
    }
    void cleanup() { m_db.reset(); }

    // Each row inserts three records in the key order 2, 3, 1, which is neither ascending nor
    // descending. The field column names the key column whose title gets clicked and whose values
    // are read back.
    void aTitleClickSortsOnTheServer_data()
    {
        QTest::addColumn<ScreenMaker>("make");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("field");
        QTest::newRow("contracts") << make<crm::Tfrmcontractman>()
                                   << "INSERT INTO contractinfo (idnum, subject) VALUES ('000000000002', '乙'), "
                                      "('000000000003', '丙'), ('000000000001', '甲')"
                                   << "idnum";
        QTest::newRow("fees") << make<crm::Tfrmfareman>()
                              << "INSERT INTO fareinfo (idnum, subject) VALUES ('202601010002', '乙'), "
                                 "('202601010003', '丙'), ('202601010001', '甲')"
                              << "idnum";
        QTest::newRow("services") << make<crm::Tfrmserviceman>()
                                  << "INSERT INTO serviceinfo (idnum, subject) VALUES ('202601010002', '乙'), "
                                     "('202601010003', '丙'), ('202601010001', '甲')"
                                  << "idnum";
        QTest::newRow("products") << make<crm::Tfrmprodman>()
                                  << "INSERT INTO productinfo (idnum, type, prodname) VALUES "
                                     "('000000000002', '0', '乙'), ('000000000003', '0', '丙'), "
                                     "('000000000001', '0', '甲')"
                                  << "idnum";
        // Employees are keyed by the eight-digit ygbh rather than idnum.
        QTest::newRow("employees") << make<admin::Tfrmemployee>()
                                   << "INSERT INTO rsxx (ygbh, xm) VALUES ('00000002', '乙'), ('00000003', '丙'), "
                                      "('00000001', '甲')"
                                   << "ygbh";
    }
    void aTitleClickSortsOnTheServer()
    {
        QFETCH(ScreenMaker, make);
        QFETCH(QString, rows);
        QFETCH(QString, field);
        TdmMain &dm = m_db->dm();
        // The rows must be in before the screen is made; the check below expects all three to be
        // listed before any click.
        dm.exec(rows);
        std::unique_ptr<FlatListScreen> screen
            = make(ScreenContext{dm, m_messages, Permissions::Granting(QStringLiteral("sa"), {})});
        screen->FormCreate();
        // The header needs real geometry: sectionViewportPosition and the synthetic click only
        // land on a section once the window is shown and exposed.
        screen->resize(1000, 400);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        TDataSet &list = screen->dstgrid();
        QHeaderView *titles = screen->grid()->horizontalHeader();
        // The dataset's field index doubles as the header section index, so the grid must show the
        // fields in dataset order. A hidden section could not be clicked.
        const int column = list.fieldIndex(field);
        QVERIFY(column >= 0);
        QVERIFY2(!titles->isSectionHidden(column), qPrintable(field));
        // Reads the key field row by row from the dataset, which gives the order the server
        // returned.
        const auto listed = [&list, &field] {
            QStringList keys;
            for (int row = 0; row < list.recordCount(); ++row)
                keys << list.valueAt(row, field).toString();
            return keys;
        };
        // Aims at the middle of the section in viewport coordinates. For example, a section at x
        // 120 with width 80 is clicked at x 160, halfway down the header.
        const auto clickTitle = [titles, column] {
            const QPoint middle(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                                titles->height() / 2);
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, middle);
        };

        // The first listing is sorted locally to form the expectation. The first click must
        // produce it, for example 000000000001, 000000000002, 000000000003, and the second click
        // must produce the reverse.
        QStringList ascending = listed();
        QCOMPARE(ascending.size(), 3);
        std::sort(ascending.begin(), ascending.end());
        clickTitle();
        QCOMPARE(listed(), ascending);
        clickTitle();
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(listed(), descending);
        // Sorting must not show any message through the seam.
        QCOMPARE(m_messages.texts(), QStringList());
    }

    // Each row gives a store routine that adds one record, the tables it fills, and how many czrz
    // log rows each save writes. Where the numbering is known, a row also gives a query for the
    // highest number and its expected value.
    void twoWorkstationsAddAtOnce_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<AddOne>("addOne");
        QTest::addColumn<QStringList>("tables");   // each gains a row a save
        QTest::addColumn<int>("logRowsEach");      // operation-log rows a save writes
        QTest::addColumn<QString>("numbers");      // asks for the highest number, where the numbers are known
        QTest::addColumn<QString>("highest");      // its answer after every save
        QTest::newRow("activities")
            << "INSERT INTO custerminfo (idnum, custerm, sq) VALUES ('000000000001', '华联商贸', '公开')"
            << AddOne([](TdmMain &dm, MessageSeam &messages) {
                   crm::ActivityValues values;
                   values.cidnum = QStringLiteral("000000000001");
                   values.subject = QStringLiteral("拜访");
                   return crm::InsertActivity(dm, messages, values);
               })
            << QStringList{QStringLiteral("cactive")} << 1 << QString() << QString();
        QTest::newRow("contracts") << QString() << AddOne([](TdmMain &dm, MessageSeam &messages) {
            crm::ContractValues values;
            values.subject = QStringLiteral("合同");
            values.signdate = QDate(2026, 1, 1);
            return crm::InsertContract(dm, messages, values);
        }) << QStringList{QStringLiteral("contractinfo")}
                                   << 1 << QString() << QString();
        QTest::newRow("fees") << QString() << AddOne([](TdmMain &dm, MessageSeam &messages) {
            crm::FeeValues values;
            values.subject = QStringLiteral("招待");
            values.fdate = QDate(2026, 1, 1);
            return crm::InsertFee(dm, messages, values);
        }) << QStringList{QStringLiteral("fareinfo")}
                              << 1 << QString() << QString();
        // Several fixture statements are joined with "; ", which the test splits on so that each
        // runs as its own exec.
        QTest::newRow("employees")
            << "INSERT INTO bmjl (bmbh, bmmc) VALUES ('01', '销售部'); "
               "INSERT INTO rylb (rylbbh, rylbmc) VALUES ('01', '正式工'); "
               "INSERT INTO zwdy (zwbh, zwmc) VALUES ('01', '经理')"
            << AddOne([](TdmMain &dm, MessageSeam &messages) {
                   admin::EmployeeValues values;
                   values.xm = QStringLiteral("职员");
                   values.bmbh = values.rylbbh = values.zwbh = QStringLiteral("01");
                   return admin::InsertEmployee(dm, messages, values);
               })
            << QStringList{QStringLiteral("rsxx")} << 0 << QStringLiteral("SELECT MAX(ygbh) FROM rsxx") << QStringLiteral("00000016");
        QTest::newRow("sales") << QString() << AddOne([](TdmMain &dm, MessageSeam &messages) {
            crm::SaleHeader document;
            document.subject = QStringLiteral("并发");
            document.custerm = QStringLiteral("华联商贸");
            document.linker = QStringLiteral("李一");
            const crm::SaleLine scanner{QStringLiteral("扫描仪"), QStringLiteral("S-1"),
                                        *Money::parse(QStringLiteral("99")), 1, 100};
            // Every sale is dated 2026-12-31, so sixteen sales numbered under that date end at
            // 202612310016. Each sale also writes one detail line, so both tables grow by sixteen.
            return crm::InsertSale(dm, messages, document, {scanner}, QDate(2026, 12, 31));
        }) << QStringList{QStringLiteral("saleinfo"), QStringLiteral("saleinfodetail")}
                               << 0 << QStringLiteral("SELECT MAX(idnum) FROM saleinfo") << QStringLiteral("202612310016");
    }
    void twoWorkstationsAddAtOnce()
    {
        QFETCH(QString, fixture);
        QFETCH(AddOne, addOne);
        QFETCH(QStringList, tables);
        QFETCH(int, logRowsEach);
        QFETCH(QString, numbers);
        QFETCH(QString, highest);
        constexpr int SavesEach = 8;
        TdmMain &dm = m_db->dm();
        // Empty pieces are skipped, so an empty fixture runs nothing.
        for (const QString &statement : fixture.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            dm.exec(statement);
        QList<int> before;
        for (const QString &table : tables)
            before << count(dm, table);
        const int logsBefore = count(dm, QStringLiteral("czrz"));

        // Runs on the workstation's own connection. A refused save throws DbError carrying the
        // seam's texts instead of going unnoticed, and the loop stops at the first failure.
        const auto adder = [addOne](TdmMain &station) {
            test::ScriptedMessages messages;
            for (int i = 0; i < SavesEach; ++i)
                if (!addOne(station, messages))
                    throw DbError(messages.texts().join(QLatin1Char(' ')));
        };
        // Both workstations connect with the same parameters and run the same adder. finish() must
        // return an empty string for each.
        test::Workstation a(m_db->params(), adder);
        test::Workstation b(m_db->params(), adder);
        QCOMPARE(a.finish(), QString());
        QCOMPARE(b.finish(), QString());

        // Every table must grow by exactly 2 × 8 = 16; a lost or doubled save shows up here.
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(count(dm, tables.at(i)), before.at(i) + 2 * SavesEach);
        // The employee and sales rows expect no new czrz rows at all.
        QCOMPARE(count(dm, QStringLiteral("czrz")), logsBefore + logRowsEach * 2 * SavesEach);
        if (!numbers.isEmpty())
            QCOMPARE(dm.selectValue(numbers).toString(), highest);
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
    test::ScriptedMessages m_messages;
};

ORVO_DATABASE_TEST_MAIN(TstListScreens)
#include "tst_listscreens.moc"
