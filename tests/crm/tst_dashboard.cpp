// The dashboard "经营分析" on the engine of the run: each chart's figures on a
// small fixture against hand-computed values (two currencies, a customer that
// is not published, a period boundary at midnight and at the year's end), the
// rows behind every figure adding up to it, the charts an operator's codes
// allow, and the rows of a figure opened on the contract screen.
#include "common/charts/chartpanel.h"
#include "common/data/dataset.h"
#include "common/data/dmmain.h"
#include "common/frame/navigator.h"
#include "common/grid/listsum.h"
#include "common/records/saving.h"
#include "crm/contracts/tfrmcontractman.h"
#include "crm/dashboard/dashboardreport.h"
#include "crm/dashboard/dashboardstore.h"
#include "crm/dashboard/tfrmdashboard.h"
#include "crm/dashboard/tfrmdashboardrows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace orvo;
using namespace orvo::crm;

namespace {

// Parses the fixture's fixed timestamps, milliseconds included, so the last instant of a month
// (23:59:59.999) stays apart from the next midnight. A text in any other shape gives an invalid
// QDateTime.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Turns a fixture timestamp into the value this connection's statements are bound with, through
// BindDateTime, so every date below goes in the same way.
QVariant when(TdmMain &dm, const char *text)
{
    return BindDateTime(dm, at(text));
}

} // namespace

namespace {

// Two customers, one published; two employees in two departments.
void fillFixture(TdmMain &dm)
{
    // Converts each statement with QString::fromUtf8 because the literals carry Chinese text.
    // Parameters default to none for the plain INSERTs.
    const auto exec = [&dm](const char *sql, const QVariantList &params = {}) {
        dm.exec(QString::fromUtf8(sql), params);
    };
    // 甲公司 is published ('公开') and 乙公司 is not. Every expectation with allCustomers false leaves out
    // 乙公司's rows: S3, K2, F3, V4 and A4.
    exec("INSERT INTO custerminfo (idnum, custerm, ctype, sq) VALUES ('C1', '甲公司', '企业', '公开'), "
         "('C2', '乙公司', '个人', '未公开')");
    exec("INSERT INTO bmjl (bmbh, bmmc) VALUES ('01', '销售部'), ('02', '服务部')");
    exec("INSERT INTO rsxx (ygbh, xm, bmbh) VALUES ('00000001', '王丽', '01'), ('00000002', '张强', '02')");
    // Placeholders in order: idnum, custerm, saildate, sucess, coltype, allm, employee. The
    // subject is the same for all six rows.
    const char *sale = "INSERT INTO saleinfo (idnum, subject, custerm, saildate, sucess, coltype, allm, employee) "
                       "VALUES (?, '单', ?, ?, ?, ?, ?, ?)";
    // S1 and S2 straddle the January/February boundary by one millisecond. S3 belongs to the
    // unpublished customer. S4 and S5 fall in 2025 and show as 上年同期. S6 is past the end of 2026
    // and appears in no chart. An empty coltype is counted as 人民币, e.g. S1's 100 shows as "本期
    // 人民币".
    const QList<QVariantList> sales{
        {"S1", "甲公司", when(dm, "2026-01-31 23:59:59.999"), 1, "", 100, "王丽"},
        {"S2", "甲公司", when(dm, "2026-02-01 00:00:00.000"), 0, "美元", 50.25, "王丽"},
        {"S3", "乙公司", when(dm, "2026-02-10 10:00:00.000"), 1, "", 70, "张强"},
        {"S4", "甲公司", when(dm, "2025-02-15 10:00:00.000"), 1, "人民币", 30, "张强"},
        {"S5", "甲公司", when(dm, "2025-12-31 23:59:59.999"), 0, "", 999, "王丽"},
        {"S6", "甲公司", when(dm, "2027-01-01 00:00:00.000"), 1, "", 5, "王丽"},
    };
    for (const QVariantList &row : sales)
        dm.exec(QString::fromUtf8(sale), row);
    // Each line is price × num at zh 100. S1 gives A型 40 × 2 = 80 and B型 10 × 2 = 20. S2 gives A型
    // 50.25 in 美元. S3's A型 70 counts only when every customer is included.
    exec("INSERT INTO saleinfodetail (idnum, prodname, prodtype, price, num, zh) VALUES "
         "('S1', '扫描仪', 'A型', 40, 2, 100), ('S1', '墨盒', 'B型', 10, 2, 100), ('S2', '扫描仪', 'A型', 50.25, 1, 100), "
         "('S3', '扫描仪', 'A型', 70, 1, 100)");
    // K1 (1000, 400 open) and K2 (500, 500 open) fall in 2026. K3, at 2025's last instant, is
    // outside the year. That gives 1000/400 for the published customer and 1500/900 for all.
    const char *contract = "INSERT INTO contractinfo (idnum, subject, custerm, signdate, allm, leavem, employee) "
                           "VALUES (?, '合同', ?, ?, ?, ?, '王丽')";
    for (const QVariantList &row : QList<QVariantList>{{"K1", "甲公司", when(dm, "2026-03-01 00:00:00.000"), 1000, 400},
                                                       {"K2", "乙公司", when(dm, "2026-03-02 00:00:00.000"), 500, 500},
                                                       {"K3", "甲公司", when(dm, "2025-12-31 23:59:59.999"), 7, 7}})
        dm.exec(QString::fromUtf8(contract), row);
    // Column names custermer and empolyee are the table's own. For 甲公司 the 2026 fees add to 120.5
    // + 10 = 130.50, F2 being the year's first instant; F3's 99 is 乙公司's.
    const char *fee = "INSERT INTO fareinfo (idnum, subject, custermer, fdate, fare, empolyee) VALUES (?, '费', ?, ?, ?, '王丽')";
    for (const QVariantList &row : QList<QVariantList>{{"F1", "甲公司", when(dm, "2026-03-05 00:00:00.000"), 120.5},
                                                       {"F2", "甲公司", when(dm, "2026-01-01 00:00:00.000"), 10},
                                                       {"F3", "乙公司", when(dm, "2026-03-05 00:00:00.000"), 99}})
        dm.exec(QString::fromUtf8(fee), row);
    // Service dates are relative to today because ServicesAge buckets by age now. V1 is 3 days old
    // and V2 40 days, both open. V3 is closed (endflag 1) and V4 belongs to the unpublished
    // customer.
    const QDateTime now = QDateTime::currentDateTime();
    const char *service = "INSERT INTO serviceinfo (idnum, subject, custermer, fdate, endflag, empolyee) "
                          "VALUES (?, '服务', ?, ?, ?, '张强')";
    for (const QVariantList &row : QList<QVariantList>{{"V1", "甲公司", BindDateTime(dm, now.addDays(-3)), 0},
                                                       {"V2", "甲公司", BindDateTime(dm, now.addDays(-40)), 0},
                                                       {"V3", "甲公司", BindDateTime(dm, now.addDays(-10)), 1},
                                                       {"V4", "乙公司", BindDateTime(dm, now.addDays(-1)), 0}})
        dm.exec(QString::fromUtf8(service), row);
    // Activities point to the customer by cidnum (C1/C2), not by name. 2026-03-02 is a Monday, so
    // A1 and A2 (Sunday 23:00) share its week. A3, at the next Monday's midnight, starts
    // 2026-03-09.
    const char *activity = "INSERT INTO cactive (idnum, cidnum, subject, begintime, employee) VALUES (?, ?, '拜访', ?, ?)";
    for (const QVariantList &row : QList<QVariantList>{{"A1", "C1", when(dm, "2026-03-02 00:00:00.000"), "王丽"},
                                                       {"A2", "C1", when(dm, "2026-03-08 23:00:00.000"), "王丽"},
                                                       {"A3", "C1", when(dm, "2026-03-09 00:00:00.000"), "张强"},
                                                       {"A4", "C2", when(dm, "2026-03-03 00:00:00.000"), "王丽"}})
        dm.exec(QString::fromUtf8(activity), row);
}

// Covers calendar 2026 with every other filter field left at its default. S6 on 2027-01-01 and K3
// on 2025-12-31 both fall outside it.
DashboardFilter year2026(bool allCustomers)
{
    DashboardFilter filter;
    filter.from = QDate(2026, 1, 1);
    filter.to = QDate(2026, 12, 31);
    filter.allCustomers = allCustomers;
    return filter;
}

// "label|series|currency|value" per figure, in the chart's order.
QStringList lines(const DashboardChartFigures &figures)
{
    // Puts label, series, currency and the figure's own text into one string, so a whole chart
    // compares as one list. Charts without a currency leave the third field empty, e.g.
    // "成交|销售单据||1".
    QStringList out;
    for (const DashboardFigure &figure : figures.figures)
        out << QStringLiteral("%1|%2|%3|%4").arg(figure.label, figure.series, figure.currency, figure.valueText());
    return out;
}

} // namespace

// All tests share one database, filled once in initTestCase and never reset. Every test here only
// reads the fixture, and a test that changed rows would shift the expectations of those after it.
class TstDashboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before the first test; the database lives in m_db until the object is
        // destroyed.
        m_db = std::make_unique<test::TestDatabase>();
        fillFixture(m_db->dm());
    }

    void figures_data()
    {
        QTest::addColumn<int>("chart");
        QTest::addColumn<bool>("allCustomers");
        QTest::addColumn<QStringList>("expected");
        // The chart goes into an int column, and figures() casts it back to DashboardChart.
        const auto row = [](const char *name, DashboardChart chart, bool all, const QStringList &expected) {
            QTest::newRow(name) << int(chart) << all << expected;
        };
        // The last instant of January and midnight of February fall in their
        // own months; the year's last instant of 2025 in last year's December.
        row("sales per month, published", DashboardChart::SalesMonth, false,
            {"2025-02|上年同期 人民币|人民币|30.00", "2025-12|上年同期 人民币|人民币|999.00", "2026-01|本期 人民币|人民币|100.00",
             "2026-02|本期 美元|美元|50.25"});
        // Adding 乙公司 brings S3 (70, 2026-02, empty currency) in as 本期 人民币, next to S2's 美元 row in
        // the same month.
        row("sales per month, every customer", DashboardChart::SalesMonth, true,
            {"2025-02|上年同期 人民币|人民币|30.00", "2025-12|上年同期 人民币|人民币|999.00", "2026-01|本期 人民币|人民币|100.00",
             "2026-02|本期 人民币|人民币|70.00", "2026-02|本期 美元|美元|50.25"});
        // Only S1 (100) and S2 (50.25 美元) remain, both 王丽's; S4 is 2025 and S3 unpublished.
        row("sales per employee", DashboardChart::SalesEmployee, false,
            {"王丽|人民币|人民币|100.00", "王丽|美元|美元|50.25"});
        // With S3 included, 张强's 70 is listed between 王丽's two rows: the 人民币 rows come before the
        // 美元 one.
        row("sales per employee, every customer", DashboardChart::SalesEmployee, true,
            {"王丽|人民币|人民币|100.00", "张强|人民币|人民币|70.00", "王丽|美元|美元|50.25"});
        // A型 人民币 is S1's 80, A型 美元 is S2's 50.25 and B型 is S1's 20, all taken from the detail
        // lines.
        row("sales per product type", DashboardChart::SalesProductType, false,
            {"A型|人民币|人民币|80.00", "A型|美元|美元|50.25", "B型|人民币|人民币|20.00"});
        // These are document counts, so S2 counts as 未成交 whatever its currency. With every
        // customer, S3 (sucess 1) raises 成交 to 2.
        row("documents ending in 成交", DashboardChart::SalesSuccess, false, {"成交|销售单据||1", "未成交|销售单据||1"});
        row("documents ending in 成交, every customer", DashboardChart::SalesSuccess, true,
            {"成交|销售单据||2", "未成交|销售单据||1"});
        row("contracts signed and open", DashboardChart::Contracts, false, {"合同总额|合同||1000.00", "剩余款项|合同||400.00"});
        row("contracts, every customer", DashboardChart::Contracts, true, {"合同总额|合同||1500.00", "剩余款项|合同||900.00"});
        // Fees are set against contracts per customer: 甲公司 has K1's 1000 and F1 + F2 = 130.50.
        row("fees against contracts", DashboardChart::FeesContracts, false, {"甲公司 合同总额|合同总额||1000.00", "甲公司 费用|费用||130.50"});
        row("fees against contracts, every customer", DashboardChart::FeesContracts, true,
            {"甲公司 合同总额|合同总额||1000.00", "甲公司 费用|费用||130.50", "乙公司 合同总额|合同总额||500.00", "乙公司 费用|费用||99.00"});
        // Weeks are labelled by their Monday. A2 on Sunday 2026-03-08 23:00 still counts in 王丽's
        // week of 03-02.
        row("activities per employee and week", DashboardChart::ActivitiesWeek, false,
            {"2026-03-02 王丽|王丽||2", "2026-03-09 张强|张强||1"});
        // A4, 乙公司's activity on 03-03, joins 王丽's week of 03-02, giving 3.
        row("activities, every customer", DashboardChart::ActivitiesWeek, true,
            {"2026-03-02 王丽|王丽||3", "2026-03-09 张强|张强||1"});
    }

    // Checks each chart against the hand-computed lines, then runs each figure's drill statement
    // to see its rows add up to the figure.
    void figures()
    {
        QFETCH(int, chart);
        QFETCH(bool, allCustomers);
        QFETCH(QStringList, expected);
        const DashboardChartFigures figures = ReadDashboardChart(m_db->dm(), DashboardChart(chart), year2026(allCustomers));
        QCOMPARE(lines(figures), expected);
        checkRowsBehind(figures);
    }

    // Open service records by their age today; the closed one and the
    // unpublished customer's are not counted.
    void servicesByAge()
    {
        DashboardFilter filter;
        // A window of 100 days back to today takes in V2, which is 40 days old.
        filter.from = QDate::currentDate().addDays(-100);
        filter.to = QDate::currentDate();
        const DashboardChartFigures figures = ReadDashboardChart(m_db->dm(), DashboardChart::ServicesAge, filter);
        // V1 (3 days) falls in the first bucket and V2 (40 days) in the third. Buckets with no
        // record still appear with 0.
        QCOMPARE(lines(figures), (QStringList{"7天以内|未完成的服务||1", "8–30天|未完成的服务||0",
                                              "31–90天|未完成的服务||1", "90天以上|未完成的服务||0"}));
        checkRowsBehind(figures);
    }

    // The filters narrow every chart alike, and the rows behind still add up.
    void filters_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        // Only S2 is in 美元.
        QTest::newRow("currency") << "currency" << "美元" << QStringList{"王丽|美元|美元|50.25"};
        // S1, whose currency is empty, matches 人民币 along with S3's named-free 人民币 row.
        QTest::newRow("人民币, also where none is named") << "currency" << "人民币" << QStringList{"王丽|人民币|人民币|100.00", "张强|人民币|人民币|70.00"};
        QTest::newRow("employee") << "employee" << "张强" << QStringList{"张强|人民币|人民币|70.00"};
        // Department 01 holds only 王丽, so 张强's S3 drops out.
        QTest::newRow("department") << "department" << "01"
                                    << QStringList{"王丽|人民币|人民币|100.00", "王丽|美元|美元|50.25"};
        // 个人 is 乙公司's customer type, so only S3 remains.
        QTest::newRow("customer type") << "customerType" << "个人" << QStringList{"张强|人民币|人民币|70.00"};
        // Only S1 has a B型 line, and its row still shows S1's whole 100.00, not the line's 20. The
        // product type chooses documents rather than summing lines.
        QTest::newRow("product type") << "productType" << "B型" << QStringList{"王丽|人民币|人民币|100.00"};
    }

    void filters()
    {
        QFETCH(QString, which);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        // Starts from every customer so S3 stays within reach of each filter.
        DashboardFilter filter = year2026(true);
        if (which == QLatin1String("currency")) {
            // Naming a currency goes together with clearing anyCurrency; the other filters are set
            // by value alone.
            filter.anyCurrency = false;
            filter.currency = value;
        } else if (which == QLatin1String("employee")) {
            filter.employee = value;
        } else if (which == QLatin1String("department")) {
            filter.department = value;
        } else if (which == QLatin1String("customerType")) {
            filter.customerType = value;
        } else {
            filter.productType = value;
        }
        // Every case reads the same SalesEmployee chart, so the rows differ only by the filter.
        const DashboardChartFigures figures = ReadDashboardChart(m_db->dm(), DashboardChart::SalesEmployee, filter);
        QCOMPARE(lines(figures), expected);
        checkRowsBehind(figures);
    }

    // Without 1901010 nothing is shown; each chart needs its screen's code.
    void chartsFollowTheCodes_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("shown");
        // Every other screen code is granted but not 1901010, and no chart shows.
        QTest::newRow("no dashboard code") << QStringList{"1901001", "1901003", "1901004", "1901005", "1901007"} << 0;
        // 1901010 with 1901007 shows the four sales charts: SalesMonth, SalesEmployee,
        // SalesProductType and SalesSuccess.
        QTest::newRow("sales only") << QStringList{"1901010", "1901007"} << 4;
        // 1901001 adds only the Contracts chart. FeesContracts stays hidden with this code alone.
        QTest::newRow("contracts without fees") << QStringList{"1901010", "1901001"} << 1;
        // All six codes show all eight charts.
        QTest::newRow("everything") << QStringList{"1901010", "1901001", "1901003", "1901004", "1901005", "1901007"}
                                    << 8;
    }

    void chartsFollowTheCodes()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, shown);
        test::ScriptedMessages messages;
        const Permissions permissions = Permissions::Granting(QStringLiteral("clerk"), QSet<QString>(codes.begin(), codes.end()));
        // No navigator is given; this test never clicks a chart.
        TfrmDashboard screen({m_db->dm(), messages, permissions, nullptr});
        screen.FormCreate();
        int visible = 0;
        // isVisibleTo(&screen) asks whether the panel would show with the screen, which itself is
        // never shown.
        for (DashboardChart chart : AllDashboardCharts())
            visible += screen.panelOf(chart)->isVisibleTo(&screen) ? 1 : 0;
        QCOMPARE(visible, shown);
        // The figures the screen holds must match the panels shown, one chart's figures per panel.
        QCOMPARE(screen.shownFigures().size(), shown);
        // A permission refusal or read error would appear as a message; on failure their texts are
        // printed.
        QVERIFY2(messages.said.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }

    // A click on a bar jumps with the figure's rows; the contract screen lists
    // exactly them, and the sales rows screen shows their count and sum.
    void clickOpensTheRowsBehind()
    {
        test::ScriptedMessages messages;
        const Permissions all = Permissions::Granting(QStringLiteral("sa"), {});
        Navigator navigator;
        QList<DrillDown> jumps;
        // Records each DrillDown passed on a jump instead of opening a screen, so the test can
        // open the rows itself.
        navigator.registerJump(Jumps::DashboardRows,
                               [&jumps](const QVariant &argument) { jumps << argument.value<DrillDown>(); });
        TfrmDashboard screen({m_db->dm(), messages, all, &navigator});
        screen.FormCreate();
        // Sets the same filter as the chart read below, so the click and the expected figure come
        // from the same rows.
        screen.setFilter(year2026(true));

        const DashboardChartFigures contracts = ReadDashboardChart(m_db->dm(), DashboardChart::Contracts, year2026(true));
        // Index 1 is the 剩余款项 figure; with every customer it is K1's 400 plus K2's 500.
        emit screen.panelOf(DashboardChart::Contracts)->clicked(0, 1);
        QCOMPARE(jumps.size(), 1);
        Tfrmcontractman list({m_db->dm(), messages, all, nullptr});
        list.FormCreate();
        // Opens the contract list on the statement and parameters the jump carried. It should list
        // K1 and K2, with leavem adding to 900.
        list.openList(jumps.last().statement, jumps.last().params);
        QCOMPARE(list.dstgrid().recordCount(), int(contracts.figures.at(1).count));
        QCOMPARE(ListSum(list.dstgrid(), QStringLiteral("leavem")), contracts.figures.at(1).amount);

        emit screen.panelOf(DashboardChart::SalesMonth)->clicked(0, 1); // 本期 人民币, 2026-02
        QCOMPARE(jumps.size(), 2);
        TfrmDashboardRows rows({m_db->dm(), messages, all, nullptr});
        rows.FormCreate();
        rows.showRows(jumps.last());
        // The 本期 人民币 figure of 2026-02 comes from S3 alone, so one row with idnum S3.
        QCOMPARE(rows.dstgrid().recordCount(), 1);
        QCOMPARE(rows.dstgrid().value(QStringLiteral("idnum")).toString(), QStringLiteral("S3"));
        QVERIFY2(rows.total()->text().contains(QStringLiteral("共 1 条，合计 ￥70.00")), qPrintable(rows.total()->text()));
        QVERIFY2(messages.said.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }

    // The chart's table as CSV (byte-order mark, quoted where needed) and the
    // dashboard as PDF through the report layer.
    void exportAndPdf()
    {
        // Reads the same three figures as the SalesEmployee row "every customer".
        const DashboardChartFigures figures = ReadDashboardChart(m_db->dm(), DashboardChart::SalesEmployee, year2026(true));
        const QByteArray csv = DashboardChartCsv(figures);
        // The CSV starts with the UTF-8 byte-order mark, and the text compared after it skips
        // those three bytes.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // Rows end in CRLF, so the split leaves an empty last element. Unlike lines(), the CSV
        // carries a 数量 column, the figure's count.
        QCOMPARE(QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n")),
                 (QStringList{"项目,系列,币种,数量,金额", "王丽,人民币,人民币,1,100.00", "张强,人民币,人民币,1,70.00",
                              "王丽,美元,美元,1,50.25", ""}));

        QTemporaryDir dir;
        test::ScriptedMessages messages;
        const QString pdf = dir.filePath(QStringLiteral("dashboard.pdf"));
        // The template by its bare name, from the current folder, as the programs find it.
        const QString previous = QDir::currentPath();
        // ORVO_SOURCE_DIR points the working folder at the sources' reports folder, where the
        // template is found by bare name.
        QVERIFY(QDir::setCurrent(QStringLiteral(ORVO_SOURCE_DIR "/reports")));
        const bool written = ExportDashboardPdf(m_db->dm(), messages, {figures}, year2026(true), pdf);
        // The working folder is restored before the first QVERIFY, since a failed check returns
        // from the test and would leave it changed for the rest of the run.
        QDir::setCurrent(previous);
        QVERIFY(written);
        QVERIFY2(messages.said.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A written PDF starts with the five bytes "%PDF-".
        QVERIFY(file.read(5) == "%PDF-");
    }

private:
    // Every figure: its rows counted and summed by the list they open in.
    void checkRowsBehind(const DashboardChartFigures &figures)
    {
        for (const DashboardFigure &figure : figures.figures) {
            // Opens a fresh data set per figure on the statement the figure would jump with.
            TDataSet rows(m_db->dm());
            rows.setCommandText(figure.drill.statement, figure.drill.params);
            rows.open();
            QCOMPARE(qint64(rows.recordCount()), figure.count);
            // Figures that only count, such as documents or activities, have no sumColumn and get
            // only the count check.
            if (!figure.drill.sumColumn.isEmpty())
                QCOMPARE(ListSum(rows, figure.drill.sumColumn), figure.amount);
        }
    }

    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstDashboard)
#include "tst_dashboard.moc"
