// The database the clients expect: column order of the tables written by
// position, the delivered rows, and what the database itself refuses.
#include "common/data/dberror.h"
#include "tests/support/testdatabase.h"

#include <QSqlRecord>

using namespace orvo;

namespace {

// A WHERE clause that is never true returns no rows, but the record still carries the column names
// in table order. The names are lowercased so their case in the schema does not matter.
QStringList columnsOf(TdmMain &dm, const QString &table)
{
    const QSqlRecord record = dm.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

// Runs the statements in list order. A DbError thrown by one of them propagates, so the statements
// after it are not run.
void execAll(TdmMain &dm, const QStringList &statements)
{
    for (const QString &statement : statements)
        dm.exec(statement);
}

// A customer whose ctype, country and similar columns hold lookup texts, such as '重点客户'. It is the
// row that keeps a customer type in use in the deletion tests.
const QString Customer = QStringLiteral("INSERT INTO custerminfo (idnum, custerm, country, provice, city, vocation, "
                                        "ctype, csrc, cstate) VALUES ('000000000001', '华联', '中国', '江苏', "
                                        "'南京', '零售', '重点客户', '展会', '洽谈中')");

} // namespace

// Every test gets its own fresh database, so the counts in deliveredRows and
// everyPermissionCodeIsDeliveredUnderItsCategory see only the delivered rows plus that test's own
// inserts.
class TstSchema : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_db = std::make_unique<test::TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    // Each row names a table and its lowercase columns, separated by single spaces in exact order.
    // Any change to a table's column order or names must be mirrored here.
    void columnOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("czyjl") << "czyjl"
                               << "czy glygbh sfyx";
        QTest::newRow("czyqx") << "czyqx"
                               << "czy qxbh";
        QTest::newRow("czrz") << "czrz"
                              << "czy jsjm czsj cznr";
        QTest::newRow("rsxx") << "rsxx"
                              << "ygbh xm xb csrq jg bmbh rylbbh zwbh mz zzmm xl zc byyx bysj cjgzsj "
                                 "sfkypg sfkysf zp bz";
        QTest::newRow("bmjl") << "bmjl"
                              << "bmbh bmmc";
        QTest::newRow("xtsydw") << "xtsydw"
                                << "dwmc dwdz lxdh yhxz";
        QTest::newRow("lxrz") << "lxrz"
                              << "lxrzbh lxrzmc syrbh";
        QTest::newRow("lxrlb") << "lxrlb"
                               << "lxrlbbh lxrlbmc lxrzbh";
        QTest::newRow("txl") << "txl"
                             << "lxrbh xm nc xb dz yb dh sj cf email oicq wz csrq jnr jnnr gzdw dwdz "
                                "bgdh cz lxrlbbh bz";
        QTest::newRow("custerminfo") << "custerminfo"
                                     << "idnum custerm keyword country gjqh provice city postcode "
                                        "qh email web yinput workers vocation ctype csrc cstate "
                                        "address tel fax smsgate officetel bz sq";
        QTest::newRow("linker") << "linker"
                                << "idnum linkid personname birth tel handphone ftel love ocupy email "
                                   "web bz";
        QTest::newRow("countinfo") << "countinfo"
                                   << "idnum basebank basecount secondbank secondcount zzsname "
                                      "zzsnum zzsbank zzscount zzstel zzsaddr bz";
        QTest::newRow("cactive") << "cactive"
                                 << "idnum cidnum subject actiontype begintime endtime person employee "
                                    "addr content bz";
        QTest::newRow("contractinfo") << "contractinfo"
                                      << "idnum subject jf yf custerm linker signdate content "
                                         "dealdate allm employee leavem bz";
        QTest::newRow("prodtype") << "prodtype"
                                  << "idnum typename typeflag bz";
        QTest::newRow("productinfo") << "productinfo"
                                     << "idnum type prodname spec unit sailprice batchprice "
                                        "coatprice pym performence factory agneter1 agneter2 "
                                        "agneter3 img bz";
        QTest::newRow("saleinfo") << "saleinfo"
                                  << "idnum subject custerm linker saildate sucess coltype "
                                     "invoicetype allm firstin invoice employee bz";
        QTest::newRow("saleinfodetail") << "saleinfodetail"
                                        << "idnum prodname prodtype price num zh hs";
        QTest::newRow("serviceinfo") << "serviceinfo"
                                     << "idnum subject fdate custermer linker empolyee stype "
                                        "product content endcontent endflag enddate bz";
        QTest::newRow("fareinfo") << "fareinfo"
                                  << "idnum subject fdate custermer linker empolyee active faretype "
                                     "fare content bz";
        // The two views list their base table's columns in the same order, with the looked-up
        // column added last.
        QTest::newRow("fareinfo_view") << "fareinfo_view"
                                       << "idnum subject fdate custermer linker empolyee "
                                          "active faretype fare content bz activesubject";
        QTest::newRow("productinfo_view") << "productinfo_view"
                                          << "idnum type prodname spec unit sailprice "
                                             "batchprice coatprice pym performence factory "
                                             "agneter1 agneter2 agneter3 img bz typename";
    }
    void columnOrder()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // Comparing lists checks both count and order. Two spaces in a row in the expected text
        // would yield an empty name and fail.
        QCOMPARE(columnsOf(m_db->dm(), table), columns.split(QLatin1Char(' ')));
    }

    void employeeViewCarriesTheLookedUpNames()
    {
        // Only the presence of each name is checked, not order, and the failure message names the
        // missing column.
        const QStringList columns = columnsOf(m_db->dm(), QStringLiteral("rsxx_View"));
        for (const char *name : {"ygbh", "xm", "bmbh", "cjgzsj", "bz", "zp", "bmmc", "rylbmc", "zwmc"})
            QVERIFY2(columns.contains(QLatin1String(name)), name);
    }

    void everyPermissionCodeIsDeliveredUnderItsCategory()
    {
        TdmMain &dm = m_db->dm();
        // Each pair is a first code and a count, so 1903001 with 11 covers 1903001 to 1903011. The
        // counts add up to 62 codes.
        const QList<QPair<int, int>> ranges{{1901001, 10}, {1902001, 10}, {1903001, 11}, {1904001, 3}, {1905001, 3},
                                            {1906001, 3}, {1907001, 3},  {1908001, 6},  {2001001, 7}, {2002001, 6}};
        int expected = 0;
        for (const auto &[first, count] : ranges) {
            // expected grows by one per code, so after the loops it equals the number of codes
            // listed.
            for (int code = first; code < first + count; ++code, ++expected) {
                const QString key = QString::number(code);
                QSqlQuery row = dm.exec(QStringLiteral("SELECT qxdy.qxlbbh, qxlb.mkbh FROM qxdy "
                                                       "JOIN qxlb ON qxlb.qxlbbh = qxdy.qxlbbh "
                                                       "JOIN mkjl ON mkjl.mkbh = qxlb.mkbh WHERE qxdy.qxbh = ?"),
                                        {key});
                // Each code must have a qxdy row whose category and module rows also exist, since
                // the joins drop rows with no match.
                QVERIFY2(row.next(), qPrintable(key));
                // The category number must be a prefix of the code. For example, code 1901005
                // passes under a category 1901.
                QVERIFY2(key.startsWith(row.value(0).toString()), qPrintable(key));
                // Codes beginning with 19 must belong to module 31. Every other code must belong
                // to some other module.
                if (key.startsWith(QLatin1String("19")))
                    QCOMPARE(row.value(1).toString(), QStringLiteral("31"));
                else
                    QVERIFY(row.value(1).toString() != QLatin1String("31"));
            }
        }
        // The total must match, so qxdy holds no code outside the listed ranges.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM qxdy")).toInt(), expected);
    }

    void deliveredRows()
    {
        TdmMain &dm = m_db->dm();
        // xtsydw must hold exactly one row. The other three tables only need to be non-empty.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM xtsydw")).toInt(), 1);
        QVERIFY(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM ServiceType")).toInt() > 0);
        QVERIFY(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM invoicetype")).toInt() > 0);
        QVERIFY(dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM coiltype")).toInt() > 0);
    }

    void newOperatorIsValidByDefault()
    {
        TdmMain &dm = m_db->dm();
        execAll(dm, {QStringLiteral("INSERT INTO rsxx (ygbh, xm) VALUES ('00000001', '王丽')"),
                     QStringLiteral("INSERT INTO czyjl (czy, glygbh) VALUES ('wangli', '00000001')")});
        // sfyx is left out of the insert, so the 1 comes from the column's default.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT sfyx FROM czyjl WHERE czy = 'wangli'")).toInt(), 1);
    }

    void lineTotalIsComputedByTheDatabase()
    {
        TdmMain &dm = m_db->dm();
        execAll(dm, {QStringLiteral("INSERT INTO saleinfo (idnum, subject, custerm, linker, sucess) "
                                    "VALUES ('200401050001', '办公设备', '华联', '张三', 0)"),
                     QStringLiteral(
                         "INSERT INTO saleinfodetail VALUES ('200401050001', '打印机', 'HP-1', 1250.5, 4, 90)")});
        // The stored hs is 1250.5 × 4 × 90 / 100 = 4501.8, although the insert gives no value for
        // it.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT hs FROM saleinfodetail")).toDouble(), 4501.8);
    }

    void productPictureIsWritableThroughTheView()
    {
        TdmMain &dm = m_db->dm();
        dm.exec(
            QStringLiteral("INSERT INTO productinfo (idnum, type, prodname) VALUES ('000000000001', '0', '打印机')"));
        // The length is passed explicitly because the bytes contain NUL, and construction from a
        // plain C string would stop at the first one.
        const QByteArray picture("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 14);
        // The update goes through the view, and the picture is then read back from the base table
        // byte for byte.
        dm.exec(QStringLiteral("UPDATE productinfo_view SET img = ? WHERE idnum = ?"),
                {picture, QStringLiteral("000000000001")});
        QCOMPARE(
            dm.selectValue(QStringLiteral("SELECT img FROM productinfo WHERE idnum = '000000000001'")).toByteArray(),
            picture);
    }

    void refusedDeletions_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("deletion");
        // The department row is shared by two cases.
        const QString department = QStringLiteral("INSERT INTO bmjl VALUES ('01', '销售部')");
        QTest::newRow("country used by a province")
            << QStringList{"INSERT INTO countryinfo (idnum, country) VALUES ('01', '中国')",
                           "INSERT INTO proviceinfo (idnum, name, country) VALUES ('01', '江苏', '中国')"}
            << "DELETE FROM countryinfo WHERE idnum = '01'";
        QTest::newRow("customer type in use") << QStringList{"INSERT INTO custermtype (idnum, type) VALUES ('01', "
                                                             "'重点客户')",
                                                             Customer}
                                              << "DELETE FROM custermtype WHERE idnum = '01'";
        // Customer is inserted before the linker row with the same idnum, and that linker holds
        // the position name '经理'.
        QTest::newRow("position in use") << QStringList{
            "INSERT INTO ocupyinfo (idnum, name) VALUES ('01', '经理')", Customer,
            "INSERT INTO linker (idnum, linkid, personname, ocupy) VALUES ('000000000001', '0001', "
            "'张三', '经理')"} << "DELETE FROM ocupyinfo WHERE idnum = '01'";
        QTest::newRow("department with employees")
            << QStringList{department, "INSERT INTO rsxx (ygbh, xm, bmbh) VALUES ('00000001', '王丽', '01')"}
            << "DELETE FROM bmjl WHERE bmbh = '01'";
        // The only link between the two departments is that '0101' begins with '01'.
        QTest::newRow("department with sub-departments")
            << QStringList{department, "INSERT INTO bmjl VALUES ('0101', '华东区')"}
            << "DELETE FROM bmjl WHERE bmbh = '01'";
        QTest::newRow("employee category in use")
            << QStringList{"INSERT INTO rylb VALUES ('01', '正式员工')",
                           "INSERT INTO rsxx (ygbh, xm, rylbbh) VALUES ('00000001', '王丽', '01')"}
            << "DELETE FROM rylb WHERE rylbbh = '01'";
        QTest::newRow("product type in use")
            << QStringList{"INSERT INTO prodtype VALUES ('001', '办公设备', '1', '')",
                           "INSERT INTO productinfo (idnum, type, prodname) VALUES ('000000000001', '001', '打印机')"}
            << "DELETE FROM prodtype WHERE idnum LIKE '001%'";
        // A group, a category in that group and an entry in that category. The deletion targets
        // the category by its group number.
        QTest::newRow("address group with entries")
            << QStringList{"INSERT INTO lxrz VALUES (1, '组1', '00000001')", "INSERT INTO lxrlb VALUES (1, '类别1', 1)",
                           "INSERT INTO txl (lxrbh, xm, lxrlbbh) VALUES (1, '李明', 1)"}
            << "DELETE FROM lxrlb WHERE lxrzbh = 1";
    }
    void refusedDeletions()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, deletion);
        TdmMain &dm = m_db->dm();
        execAll(dm, setup);
        // Each deletion must fail inside the database, surfacing as a DbError thrown from exec,
        // because a row still uses the entry.
        QVERIFY_THROWS_EXCEPTION(DbError, dm.exec(deletion));
    }

    // Type '02' is used by no customer, so its deletion is allowed. Renaming type '01' is allowed
    // while Customer uses it.
    void unusedEntriesCanBeDeletedAndRenamed()
    {
        TdmMain &dm = m_db->dm();
        execAll(dm, {QStringLiteral("INSERT INTO custermtype (idnum, type) VALUES ('01', '重点客户')"),
                     "INSERT INTO custermtype (idnum, type) VALUES ('02', '一般客户')", Customer,
                     "UPDATE custermtype SET type = '核心客户' WHERE idnum = '01'",
                     "DELETE FROM custermtype WHERE idnum = '02'"});
        // The customer's ctype keeps the old text, so renaming a type does not change the
        // customers that hold it.
        QCOMPARE(dm.selectValue(QStringLiteral("SELECT ctype FROM custerminfo")).toString(),
                 QStringLiteral("重点客户"));
    }

private:
    std::unique_ptr<test::TestDatabase> m_db;
};

ORVO_DATABASE_TEST_MAIN(TstSchema)
#include "tst_schema.moc"
