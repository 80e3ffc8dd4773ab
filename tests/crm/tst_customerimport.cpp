// Customers brought in from a file: the dry run's outcome per row, the
// import, importing the same file again, undoing, and the command line.
#include "apps/orvoimport/importcommand.h"
#include "common/data/dberror.h"
#include "common/data/fieldformat.h"
#include "common/transfer/tablesource.h"
#include "crm/customers/customerimport.h"
#include "shared/import/matchkeys.h"
#include "tests/support/testdatabase.h"
#include "tests/support/workbookfixture.h"


#include <QBuffer>
#include <QStringEncoder>
#include <QTextStream>

using namespace orvo;
using namespace orvo::crm;

namespace {

// Writes the bytes to a file of that name inside dir and returns its path. A failed open or a
// short write stops the whole test run with qFatal, so no test ever reads a partial file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Result of one pass over a file: the parsed rows with the problems found while reading them, the
// counts, and one outcome text per row in file order.
struct Run
{
    ParsedFile parsed;
    ImportCounts counts;
    QStringList lines;
};

// Reads the file and plans the import against the current tables without writing. The row texts
// are taken from the rows only after PlanCustomerImport has run on them, so planning must come
// first.
Run dryRun(TdmMain &dm, const QString &path, MatchKey key)
{
    auto source = OpenTableSource(path);
    Run run{ReadCustomerFile(dm, *source, {}), {}, {}};
    run.counts = PlanCustomerImport(dm, run.parsed.rows, key);
    for (const PlannedRow &row : std::as_const(run.parsed.rows))
        run.lines.append(OutcomeText(row));
    return run;
}

// Works like dryRun but writes through ApplyCustomerImport. The counts it returns carry the batch
// number that UndoCustomerImport takes later.
Run import(TdmMain &dm, const QString &path, MatchKey key)
{
    auto source = OpenTableSource(path);
    Run run{ReadCustomerFile(dm, *source, {}), {}, {}};
    run.counts = ApplyCustomerImport(dm, run.parsed.rows, key, QStringLiteral("f"));
    for (const PlannedRow &row : std::as_const(run.parsed.rows))
        run.lines.append(OutcomeText(row));
    return run;
}

// Returns the first value of the query's result as an int, which suits the COUNT(*) queries the
// tests use.
int count(TdmMain &dm, const QString &sql, const QVariantList &params = {})
{
    return dm.selectValue(sql, params).toInt();
}

// Twenty customers as a sheet: shared strings, a date, an empty row, a
// contact person for each.
QString writeSheet(const QTemporaryDir &dir)
{
    // The header names seven columns, and each customer row below fills them in the same order.
    QList<QVariantList> rows{{QStringLiteral("客户名称"), QStringLiteral("城市"), QStringLiteral("电话"), QStringLiteral("年收入"),
                              QStringLiteral("联系人"), QStringLiteral("生日"), QStringLiteral("移动电话")}};
    for (int i = 0; i < 20; ++i) {
        // Inserting the empty row before customer 10 puts it at sheet row 12: the header is row 1
        // and customers 0 to 9 take rows 2 to 11.
        if (i == 10)
            rows.append(QVariantList{}); // row 12 stays empty
        // Phones are padded to four digits, so customer 3 gets 010-88880003. The birthday counts
        // days from the day that sheet serial 0 names, so customer i has serial 30000 + i. The
        // mobile is stored as a number, not as text.
        rows.append({QStringLiteral("第%1商贸有限公司").arg(i), QStringLiteral("北京"),
                     QStringLiteral("010-8888%1").arg(i, 4, 10, QLatin1Char('0')), 100.0 + i, QStringLiteral("联系人%1").arg(i),
                     QDate(1899, 12, 30).addDays(30000 + i), 13800000000.0 + i});
    }
    const QString path = dir.filePath(QStringLiteral("customers.xlsx"));
    test::WriteFixtureWorkbook(path, {{QStringLiteral("Sheet1"), rows}});
    return path;
}

} // namespace

// Each test gets a fresh database from init and drops it in cleanup. The temporary directory lives
// as long as the test object, so files from earlier tests remain, but the tables always start from
// init's seed.
class TestCustomerImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namesAndPhonesMatchWhateverTheirWriting_data();
    void namesAndPhonesMatchWhateverTheirWriting();
    void dryRunNamesEveryRowsOutcome();
    void importWritesOnceAndReimportCreatesNothing();
    void undoRemovesWhatWasAddedUnlessChangedSince();
    void encodingsOfTheFileReadAlike();
    void commandLinePrintsOutcomesAndCounts();

private:
    std::unique_ptr<test::TestDatabase> m_db;
    QTemporaryDir m_dir;
};

void TestCustomerImport::init()
{
    m_db = std::make_unique<test::TestDatabase>();
    TdmMain &dm = m_db->dm();
    // Two known cities, so a row naming any other city is refused.
    dm.exec(QStringLiteral("INSERT INTO cityinfo (idnum, cityinfo) VALUES ('1', '北京'), ('2', '上海')"));
    // The one existing customer that rows are matched against by name or phone. The numbers given
    // to new customers continue after it.
    dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, tel, city) VALUES ('000000000001', '华星有限公司', '010-1234', '上海')"));
}

void TestCustomerImport::cleanup()
{
    m_db.reset();
}

// Each row gives two spellings and whether they must count as the same customer, compared as
// phones or as names.
void TestCustomerImport::namesAndPhonesMatchWhateverTheirWriting_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<bool>("same");
    QTest::newRow("legal form") << QStringLiteral("华星有限公司") << QStringLiteral("华星 有限责任公司") << false << true;
    QTest::newRow("full width") << QStringLiteral("ＡＢＣ贸易（北京）") << QStringLiteral("abc贸易(北京)") << false << true;
    QTest::newRow("ideographic space") << QStringLiteral("华星\u3000商行") << QStringLiteral("华星商行") << false << true;
    QTest::newRow("other company") << QStringLiteral("华星有限公司") << QStringLiteral("华辰有限公司") << false << false;
    // A company limited by shares is another legal form than a plain limited company, so unlike
    // the first row these names stay apart.
    QTest::newRow("shares company is another form") << QStringLiteral("华星股份有限公司") << QStringLiteral("华星有限公司") << false << false;
    QTest::newRow("country code") << QStringLiteral("+86 138-0013-8000") << QStringLiteral("13800138000") << true << true;
    QTest::newRow("0086 and full width") << QStringLiteral("００８６１３８００１３８０００") << QStringLiteral("138 0013 8000") << true << true;
    // A leading area code is not dropped the way a country prefix is, so a local number without it
    // is a different phone.
    QTest::newRow("area code kept") << QStringLiteral("010-12345678") << QStringLiteral("12345678") << true << false;
}

void TestCustomerImport::namesAndPhonesMatchWhateverTheirWriting()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, phone);
    QFETCH(bool, same);
    if (phone)
        QCOMPARE(NormalisedPhone(a) == NormalisedPhone(b), same);
    else
        QCOMPARE(NormalisedName(a) == NormalisedName(b), same);
}

void TestCustomerImport::dryRunNamesEveryRowsOutcome()
{
    TdmMain &dm = m_db->dm();
    // One data row per outcome. Row 6's address is 81 copies of one character, one over the
    // 80-character limit that the refusal names.
    const QString path = writeFile(m_dir, QStringLiteral("dry.csv"),
                                   QStringLiteral("客户名称,城市,年收入,地址,联系人,电话\n"
                                                  "新客户,北京,12.5,,,\n"
                                                  ",北京,,,,\n"
                                                  "某公司,广州,,,,\n"
                                                  "另一公司,,abc,,,\n"
                                                  "长地址公司,,,%1,,\n"
                                                  "新客户,,,,,\n"
                                                  "华星有限责任公司,上海市,,,,010-1234\n"
                                                  "华星有限公司,,,,王经理,\n")
                                       .arg(QString(81, QChar(u'路'))).toUtf8());
    const int before = count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo"));
    const Run run = dryRun(dm, path, MatchKey::Name);
    // Row 7 is refused as a repeat of row 2 within the file. Row 8 is unchanged against the seeded
    // customer, even though its name has another legal form and its city a suffix. Row 9 reaches
    // the same customer and only adds a contact.
    QCOMPARE(run.lines, (QStringList{
                            QStringLiteral("第2行：新增"),
                            QStringLiteral("第3行：拒绝 — 缺少“客户名称”"),
                            QStringLiteral("第4行：拒绝 — B列“城市”中没有“广州”这一项"),
                            QStringLiteral("第5行：拒绝 — C列“年收入”的“abc”不是数字"),
                            QStringLiteral("第6行：拒绝 — D列“地址”超过80个字（有81个字）"),
                            QStringLiteral("第7行：拒绝 — 与第2行的“客户名称”相同"),
                            QStringLiteral("第8行：不变"),
                            QStringLiteral("第9行：更新（联系人）"),
                        }));
    // The counts agree with the lines: row 2 new, row 9 updated, row 8 unchanged, and rows 3 to 7
    // refused.
    QCOMPARE(CountsText(run.counts), QStringLiteral("new 1, updated 1, unchanged 1, refused 5"));
    QCOMPARE(CustomerImportCodes(run.parsed.rows), (QStringList{"1903001", "1903004"}));
    // Nothing is written by a dry run.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), before);
    // No import batch is recorded either, so undo has nothing to act on.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM orvo_import_batch")), 0);

    // A header row only, and a header naming one field twice.
    const QString header = writeFile(m_dir, QStringLiteral("header.csv"), "客户名称,名称\n");
    const Run empty = dryRun(dm, header, MatchKey::Name);
    QCOMPARE(empty.parsed.rows.size(), 0);
    QCOMPARE(empty.parsed.problems,
             QStringList{QStringLiteral("第B列“名称”与第A列对应同一个字段“客户名称”，只用第A列。")});
}

void TestCustomerImport::importWritesOnceAndReimportCreatesNothing()
{
    TdmMain &dm = m_db->dm();
    const QString sheet = writeSheet(m_dir);
    const Run first = import(dm, sheet, MatchKey::Name);
    QCOMPARE(CountsText(first.counts), QStringLiteral("new 20, updated 0, unchanged 0, refused 0"));
    // A written import records a batch, and its number comes back in the counts.
    QVERIFY(first.counts.batch > 0);
    // 21 customers is the seeded one plus 20 from the sheet. The empty row 12 is skipped, not
    // refused, as the refused count of 0 shows.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 21);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM linker")), 20);
    // New numbers from the generators, one after the other.
    QCOMPARE(dm.selectValue(QStringLiteral("SELECT MAX(idnum) FROM custerminfo")).toString(), QStringLiteral("000000000021"));
    QCOMPARE(dm.selectValue(QStringLiteral("SELECT idnum FROM custerminfo WHERE custerm = ?"), {QStringLiteral("第12商贸有限公司")}).toString().size(), 12);
    const QVariant birth = dm.selectValue(QStringLiteral("SELECT birth FROM linker WHERE personname = ?"), {QStringLiteral("联系人0")});
    // The date cell must be read as a date, not as a plain number.
    QCOMPARE(FieldDateTime(birth).date(), QDate(1982, 2, 18)); // serial 30000
    // The mobile was written as the number 13800000003.0. It must come back as plain digits, with
    // no decimal part or exponent.
    QCOMPARE(dm.selectValue(QStringLiteral("SELECT handphone FROM linker WHERE personname = ?"), {QStringLiteral("联系人3")}).toString(),
             QStringLiteral("13800000003"));
    // The write leaves one operation-log row in czrz that sums up new and updated rows.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM czrz WHERE cznr = ?"), {QStringLiteral("导入客户信息: 20条新增, 0条更新")}), 1);

    // The same file again, matched by name: nothing new, nothing changed, no batch.
    const Run again = import(dm, sheet, MatchKey::Name);
    // Every row matches its own customer by name and compares equal field by field.
    QCOMPARE(CountsText(again.counts), QStringLiteral("new 0, updated 0, unchanged 20, refused 0"));
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 21);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM linker")), 20);
    // Still one batch: an import that changes nothing records none.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM orvo_import_batch")), 1);

    // By phone, written otherwise: an update of the one field that differs.
    const QString phones = writeFile(m_dir, QStringLiteral("phones.csv"),
                                     QStringLiteral("电话,年收入,客户名称\n01088880003,999,第3商贸有限公司\n").toUtf8());
    // The phone 01088880003 matches customer 3's stored 010-88880003 once the hyphen is ignored.
    // Only the income differs, 999 against the stored 103, so only that field is listed.
    const Run byPhone = import(dm, phones, MatchKey::Phone);
    QCOMPARE(byPhone.lines, QStringList{QStringLiteral("第2行：更新（年收入）")});
    QCOMPARE(dm.selectValue(QStringLiteral("SELECT yinput FROM custerminfo WHERE custerm = ?"), {QStringLiteral("第3商贸有限公司")}).toDouble(), 999.0);
}

void TestCustomerImport::undoRemovesWhatWasAddedUnlessChangedSince()
{
    TdmMain &dm = m_db->dm();
    // 甲, 乙 and 丙 are new, and 甲 brings a contact. The last row changes the seeded customer's city
    // from 上海 to 北京, which is the one update.
    const QString path = writeFile(m_dir, QStringLiteral("undo.csv"),
                                   QStringLiteral("客户名称,城市,联系人\n甲公司,北京,张三\n乙公司,北京,\n丙公司,,\n华星有限公司,北京,\n").toUtf8());
    const Run run = import(dm, path, MatchKey::Name);
    QCOMPARE(CountsText(run.counts), QStringLiteral("new 3, updated 1, unchanged 0, refused 0"));
    // Another workstation changes one added customer afterwards.
    dm.exec(QStringLiteral("UPDATE custerminfo SET city = '上海' WHERE custerm = '乙公司'"));
    const UndoOutcome undone = UndoCustomerImport(dm, run.counts.batch);
    QCOMPARE(undone.removed, 3); // 甲 with his contact person, 丙
    // The seeded customer's city goes back to 上海, as checked below.
    QCOMPARE(undone.restored, 1);
    // 乙 was changed after the import, so it is kept and explained in a message instead of removed.
    QCOMPARE(undone.kept.size(), 1);
    QVERIFY2(undone.kept.first().contains(QStringLiteral("导入后又被修改过")), qPrintable(undone.kept.first()));
    // Two customers remain: the seeded one and the kept 乙.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 2);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM linker")), 0);
    QCOMPARE(dm.selectValue(QStringLiteral("SELECT city FROM custerminfo WHERE idnum = '000000000001'")).toString(), QStringLiteral("上海"));
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM czrz WHERE cznr = ?"), {QStringLiteral("撤销导入客户信息: 3条删除, 1项恢复")}), 1);
    // Once only.
    QVERIFY_THROWS_EXCEPTION(DbError, UndoCustomerImport(dm, run.counts.batch));
    // After undoing, the batch is still listed but flagged as undone.
    QCOMPARE(ReadImportBatches(dm, CustomerImportKind).first().undone, true);
}

void TestCustomerImport::encodingsOfTheFileReadAlike()
{
    TdmMain &dm = m_db->dm();
    // The file is semicolon-separated. The name starts with a character outside the Basic
    // Multilingual Plane, which needs a surrogate pair in QString and four bytes in UTF-8 and in
    // GB18030.
    const QString text = QStringLiteral("客户名称;电话\n𠀀记商行;021-5555\n");
    QStringEncoder gb("GB18030");
    // The same text as plain UTF-8, as UTF-8 behind a byte order mark, and as GB18030. Each must
    // parse to the same single new row.
    const QString files[] = {writeFile(m_dir, QStringLiteral("u.csv"), text.toUtf8()),
                             writeFile(m_dir, QStringLiteral("bom.csv"), "\xEF\xBB\xBF" + text.toUtf8()),
                             writeFile(m_dir, QStringLiteral("gb.csv"), gb.encode(text))};
    for (const QString &file : files) {
        const Run run = dryRun(dm, file, MatchKey::Name);
        QCOMPARE(run.lines, QStringList{QStringLiteral("第2行：新增")});
        // The name read back must equal the original for every encoding, four-byte character
        // included.
        QCOMPARE(run.parsed.rows.first().values.value(QStringLiteral("custerm")).toString(), QStringLiteral("𠀀记商行"));
    }
}

void TestCustomerImport::commandLinePrintsOutcomesAndCounts()
{
    // Only SQLite runs this, because the command is given the database file's path as its server.
    if (test::TestEngine() != Engine::SQLite)
        QSKIP("the command line reaches the embedded file by the owner's account here");
    const QString path = writeFile(m_dir, QStringLiteral("cli.csv"),
                                   QStringLiteral("客户名称,城市\n华星有限公司,上海\n新公司,北京\n坏公司,火星\n").toUtf8());
    const QString database = m_db->params().sqliteFile;
    // The command gets an empty input, so nothing is typed to it in this test.
    QBuffer input;
    input.open(QIODevice::ReadOnly);
    QString printed;
    QTextStream out(&printed);
    // A dry run matched by name with operating-system authentication. The file path comes last so
    // that it can be swapped below.
    const QStringList dry{QStringLiteral("orvoimport"), QStringLiteral("--server"), database, QStringLiteral("--kind"),
                          QStringLiteral("customers"), QStringLiteral("--match"), QStringLiteral("name"),
                          QStringLiteral("--dry-run"), QStringLiteral("--os-auth"), path};
    // This dry run has one refused row and is expected to end with status 1. It prints each row's
    // outcome, then the counts line.
    QCOMPARE(RunImportCommand(dry, input, out, QString()), 1);
    QCOMPARE(printed.split(u'\n', Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("第2行：不变"), QStringLiteral("第3行：新增"),
                          QStringLiteral("第4行：拒绝 — B列“城市”中没有“火星”这一项"),
                          QStringLiteral("new 1, updated 0, unchanged 1, refused 1")}));
    // The dry run wrote nothing.
    QCOMPARE(count(m_db->dm(), QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 1);

    const QString good = writeFile(m_dir, QStringLiteral("good.csv"), QStringLiteral("客户名称\n新公司\n").toUtf8());
    QStringList real = dry;
    // Dropping --dry-run and replacing the last argument turns the same command into a real import
    // of a file with one valid row.
    real.removeAll(QStringLiteral("--dry-run"));
    real.last() = good;
    // printed is emptied so that endsWith sees only this run's output. The stream still writes
    // into the same string.
    printed.clear();
    // A real import with nothing refused is expected to end with status 0.
    QCOMPARE(RunImportCommand(real, input, out, QString()), 0);
    QVERIFY(printed.endsWith(QStringLiteral("new 1, updated 0, unchanged 0, refused 0\n")));
    QCOMPARE(count(m_db->dm(), QStringLiteral("SELECT COUNT(*) FROM custerminfo")), 2);
    // A wrong command line.
    QCOMPARE(RunImportCommand({QStringLiteral("orvoimport"), QStringLiteral("--match"), QStringLiteral("guess")}, input, out, QString()), 2);
}

ORVO_DATABASE_TEST_MAIN(TestCustomerImport)
#include "tst_customerimport.moc"
