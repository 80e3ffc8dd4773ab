// Reading CSV and .xlsx files for an import, and writing a list out: the
// files are made here, byte by byte or through the packaged writer.
#include "common/data/dataset.h"
#include "common/transfer/csvsource.h"
#include "common/transfer/gridexport.h"
#include "common/transfer/tablesource.h"
#include "common/transfer/xlsxsource.h"
#include "tests/support/testdatabase.h"
#include "tests/support/workbookfixture.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace orvo;

namespace {

using Rows = QList<QVariantList>;

// Writes the bytes under the test's temporary folder and returns the full path. A failed open or a
// short write stops the whole run through qFatal, so no check ever reads a half-written fixture.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Calls next() until it returns false and appends a copy of the reused row each time. With
// rowNumbers given, it also records rowNumber() after each row. The tests compare these numbers to
// lines of the file, e.g. {1, 2, 4} when one quoted field spans two lines. A TransferError thrown
// by next() passes straight to the caller.
Rows readAll(TableSource &source, QList<int> *rowNumbers = nullptr)
{
    Rows rows;
    QVariantList row;
    while (source.next(row)) {
        rows.append(row);
        if (rowNumbers)
            rowNumbers->append(source.rowNumber());
    }
    return rows;
}

// The reader comes from OpenTableSource, chosen for the path and options. It lives only for this
// call.
Rows readAll(const QString &path, const SourceOptions &options = {})
{
    auto source = OpenTableSource(path, options);
    return readAll(*source);
}

// What a reader's failure says, or empty when it read the whole file.
QString failureOf(const QString &path, const SourceOptions &options = {})
{
    // The rows read are thrown away; only whether reading threw matters. Exceptions other than
    // TransferError still propagate.
    try {
        readAll(path, options);
    } catch (const TransferError &error) {
        return error.text();
    }
    return {};
}

// Makes non-UTF-8 input. GB18030 encodes a character outside the Basic Multilingual Plane, such as
// 𠀀, as four bytes, which the "four-byte" row relies on.
QByteArray gb18030(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Rows of texts; null cells as empty texts, for comparing CSV rows.
QList<QStringList> texts(const Rows &rows)
{
    QList<QStringList> result;
    for (const QVariantList &row : rows) {
        QStringList line;
        // A null QVariant gives an empty string here, so an empty CSV field and a null cell
        // compare equal.
        for (const QVariant &cell : row)
            line.append(cell.toString());
        result.append(line);
    }
    return result;
}

// A workbook of two sheets as spreadsheet programs write it: strings shared
// between cells, a custom date format, a formula, an empty row.
QString writeWorkbook(const QTemporaryDir &dir, const QString &longText)
{
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    const QString name = QStringLiteral("华星有限公司");
    // Row three is empty and is expected to be skipped, which is why readers report row numbers 1,
    // 2 and 4. The name appears twice, so it is a string shared between cells. The formula B2*2
    // carries 25 as its stored result. The last row holds a null, a noon timestamp and the long
    // text.
    test::WriteFixtureWorkbook(
        path, {{QStringLiteral("客户"),
                {{QStringLiteral("客户名称"), QStringLiteral("年收入"), QStringLiteral("建立日期"), QStringLiteral("合计")},
                 {name, 12.5, QDate(2024, 1, 1), QVariant::fromValue(test::Formula{QStringLiteral("B2*2"), 25})},
                 {},
                 {name, QVariant(), QDateTime(QDate(2024, 1, 1), QTime(12, 0)), longText}}},
               {QStringLiteral("其它"), {{QStringLiteral("第二页")}}}});
    return path;
}

// A workbook written by hand: inline strings, a phonetic run in a shared
// string, booleans, the 1904 calendar and cells without their place.
QString writeHandmadeWorkbook(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("hand.xlsx"));
    // mdCreate starts a new archive at the path.
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("zip not made");
    // Writes one archive entry under the given name and stops the run if it cannot.
    auto put = [&zip](const char *name, const QByteArray &text) {
        QuaZipFile part(&zip);
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name))) || part.write(text) != text.size())
            qFatal("part not written");
        part.close();
    };
    put("[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    put("_rels/.rels",
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>");
    // The sheet is reached through rId7, not rId1, so the reader must follow the relationship id
    // instead of assuming one.
    put("xl/workbook.xml",
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr date1904=\"1\"/>"
        "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>");
    // The target is an absolute part path with a leading slash, and the part is named data.xml.
    // The reader must resolve the path as written.
    put("xl/_rels/workbook.xml.rels",
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"/xl/worksheets/data.xml\"/>"
        "</Relationships>");
    // One shared string made of two runs plus a phonetic run. The expected cell text is the two
    // runs joined, 北京市, without the phonetic text.
    put("xl/sharedStrings.xml",
        "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><r><t>北京</t></r><r><t>市</t></r><rPh sb=\"0\" eb=\"2\"><t>ベイジン</t></rPh></si></sst>");
    // Style index 1 carries number format 14. With the 1904 setting above, the test expects a
    // value of 0 in that style to come back as QDate(1904, 1, 1).
    put("xl/styles.xml",
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>");
    // The row is numbered 2 and only the last cell names its place (F2). The first four cells take
    // columns A to D by order, so column E has no cell and must read back as null.
    put("xl/worksheets/data.xml",
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"2\"><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>内联</t></is></c><c t=\"b\"><v>1</v></c>"
        "<c s=\"1\"><v>0</v></c><c r=\"F2\" t=\"str\"><f>A2</f><v>北京市</v></c></row>"
        "</sheetData></worksheet>");
    // Closing writes the archive's directory. Its error code is checked so an incomplete file
    // never reaches the reader.
    zip.close();
    if (zip.getZipError() != 0)
        qFatal("zip not closed");
    return path;
}

} // namespace

// The temporary folder is shared by every test function. Fixed file names such as in.csv are
// rewritten by each data row.
class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    void csvReadsEncodingsAndDelimiters_data();
    void csvReadsEncodingsAndDelimiters();
    void csvRowNumbersFollowLineBreaksInFields();
    void badFilesAreNamed_data();
    void badFilesAreNamed();
    void csvRefusesMixedEncodingsAndChangedFiles();
    void xlsxReadsValuesDatesAndSheets();
    void xlsxReadsWhatOtherWritersWrite();
    void exportReadsBackEqual_data();
    void exportReadsBackEqual();
    void exportCancelledOrFailedLeavesNoFile();

private:
    // Created with the test object and removed with it. Every fixture and export file goes here.
    QTemporaryDir m_dir;
};

void TestTransfer::csvReadsEncodingsAndDelimiters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Holds a TextEncoding as int, because the data table stores plain ints. Detect leaves the
    // choice of encoding to the reader.
    QTest::addColumn<int>("override");
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<int>("encoding");

    const QList<QStringList> chinese{{QStringLiteral("名称"), QStringLiteral("城市")},
                                     {QStringLiteral("𠀀记商行"), QStringLiteral("北京")}};
    const int detect = int(TextEncoding::Detect);
    // Doubled quotes inside a quoted field become one quote, and a quoted comma does not split the
    // field. The empty middle field stays an empty text, and CRLF ends a row.
    QTest::newRow("utf-8 comma, quotes")
        << QByteArray("a,\"b,c\",\"say \"\"hi\"\"\"\r\n1,,3\r\n") << detect
        << QList<QStringList>{{"a", "b,c", "say \"hi\""}, {"1", "", "3"}} << QChar(u',') << int(TextEncoding::Utf8);
    // The leading mark must not end up in the first header cell. The delimiter is found to be a
    // semicolon.
    QTest::newRow("utf-8 with mark, semicolon")
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("名称;城市\n𠀀记商行;北京\n").toUtf8() << detect << chinese
        << QChar(u';') << int(TextEncoding::Utf8);
    // No line break follows the last row, and it must still be read.
    QTest::newRow("gb18030 four-byte, tab")
        << gb18030(QStringLiteral("名称\t城市\r\n𠀀记商行\t北京")) << detect << chinese << QChar(u'\t')
        << int(TextEncoding::Gb18030);
    // Blank lines between rows and at the end give no rows.
    QTest::newRow("blank lines are no rows")
        << QByteArray("x,y\n\n\n1,2\n\n") << detect << QList<QStringList>{{"x", "y"}, {"1", "2"}} << QChar(u',')
        << int(TextEncoding::Utf8);
    // Plain ASCII decodes either way; the user's choice stands.
    QTest::newRow("override") << gb18030(QStringLiteral("名称,城市\n𠀀记商行,北京\n")) << int(TextEncoding::Gb18030)
                              << chinese << QChar(u',') << int(TextEncoding::Gb18030);
}

void TestTransfer::csvReadsEncodingsAndDelimiters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, override);
    QFETCH(QList<QStringList>, expected);
    QFETCH(QChar, delimiter);
    QFETCH(int, encoding);
    const QString path = writeFile(m_dir, QStringLiteral("in.csv"), bytes);
    // The int from the data row is cast back to TextEncoding.
    CsvSource source(path, TextEncoding(override));
    QCOMPARE(texts(readAll(source)), expected);
    QCOMPARE(source.delimiter(), delimiter);
    // The reader must report the encoding it used, whether detected or forced by the caller.
    QCOMPARE(int(source.encoding()), encoding);
}

void TestTransfer::csvRowNumbersFollowLineBreaksInFields()
{
    const QString path = writeFile(m_dir, QStringLiteral("lines.csv"),
                                   QByteArray("名称,备注\n甲,\"第一行\r\n第二行\"\n乙,x\n"));
    CsvSource source(path);
    QList<int> numbers;
    const Rows rows = readAll(source, &numbers);
    QCOMPARE(numbers, (QList<int>{1, 2, 4}));
    QCOMPARE(rows.at(1).at(1).toString(), QStringLiteral("第一行\r\n第二行"));
    // A field that never ends is named by the row and column it starts in.
    const QString open = writeFile(m_dir, QStringLiteral("open.csv"), QByteArray("a,b\n1,\"2\n3\n"));
    // The quote opens in row 2, column 2, and is never closed, so the error names where it started
    // and not the end of the file.
    QCOMPARE(failureOf(open), QStringLiteral("第2行第2列：引号没有结束（从这里到文件末尾都在引号中）。"));
    const QString tail = writeFile(m_dir, QStringLiteral("tail.csv"), QByteArray("a,b\n1,\"2\"x\n"));
    // Text follows a closing quote ("2"x). Only the row-and-column prefix is checked, not the rest
    // of the wording.
    QVERIFY(failureOf(tail).startsWith(QStringLiteral("第2行第2列：")));
}

void TestTransfer::badFilesAreNamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    // Each row pairs a file's bytes with a fragment that the error text must contain.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("是空的");
    QTest::newRow("binary") << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10) << QStringLiteral("既不是 .xlsx 表格，也不是文本");
    QTest::newRow("encrypted workbook") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10) << QStringLiteral("设有密码");
    QTest::newRow("broken zip") << QByteArray("PK\x03\x04garbage that is no zip at all") << QStringLiteral("可能已损坏");
}

void TestTransfer::badFilesAreNamed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const QString path = writeFile(m_dir, QStringLiteral("bad.dat"), bytes);
    const QString failure = failureOf(path);
    // QVERIFY2 prints the actual message when the fragment is missing. The next check requires the
    // file name to be in the message too.
    QVERIFY2(failure.contains(says), qPrintable(failure));
    QVERIFY(failure.contains(QStringLiteral("bad.dat")));
}

void TestTransfer::csvRefusesMixedEncodingsAndChangedFiles()
{
    // The first megabyte decides UTF-8; GB18030 bytes after it are named.
    QByteArray bytes = "名称,编号\n"_qba;
    // ASCII lines are added until the size passes (1 << 20) + 100 = 1,048,676 bytes. The GB18030
    // line appended next therefore lies beyond the first megabyte.
    for (int i = 0; bytes.size() < (1 << 20) + 100; ++i)
        bytes += QByteArray("name,") + QByteArray::number(i) + "\n";
    bytes += gb18030(QStringLiteral("华星,1\n"));
    const QString mixed = writeFile(m_dir, QStringLiteral("mixed.csv"), bytes);
    QVERIFY(failureOf(mixed).contains(QStringLiteral("混有不同的编码")));

    // A file that grows while it is read.
    const QString growing = writeFile(m_dir, QStringLiteral("growing.csv"), bytes.left(bytes.lastIndexOf("name")));
    CsvSource source(growing);
    QVariantList row;
    // The first row is read before the file is appended to, so the reader has already opened it
    // when it changes.
    QVERIFY(source.next(row));
    QFile more(growing);
    QVERIFY(more.open(QIODevice::Append));
    more.write("late,1\n");
    more.close();
    QString failure;
    // If nothing throws, failure stays empty and the check below fails, printing an empty message.
    try {
        while (source.next(row)) {
        }
    } catch (const TransferError &error) {
        failure = error.text();
    }
    QVERIFY2(failure.contains(QStringLiteral("在读取过程中被改动")), qPrintable(failure));
}

void TestTransfer::xlsxReadsValuesDatesAndSheets()
{
    // A 10,000-character cell, compared in full below.
    const QString longText(10000, QChar(u'长'));
    const QString path = writeWorkbook(m_dir, longText);
    XlsxSource source(path);
    QCOMPARE(source.sheetNames(), (QStringList{QStringLiteral("客户"), QStringLiteral("其它")}));
    QList<int> numbers;
    // No sheet is chosen, and the expected rows are those of the first sheet, 客户.
    const Rows rows = readAll(source, &numbers);
    QCOMPARE(numbers, (QList<int>{1, 2, 4}));
    QCOMPARE(rows.at(0).at(3), QVariant(QStringLiteral("合计")));
    QCOMPARE(rows.at(1).at(0), QVariant(QStringLiteral("华星有限公司")));
    QCOMPARE(rows.at(1).at(1), QVariant(12.5));
    // The midnight date comes back as a QDate, while the noon timestamp two rows down stays a
    // QDateTime.
    QCOMPARE(rows.at(1).at(2), QVariant(QDate(2024, 1, 1)));
    QCOMPARE(rows.at(1).at(3), QVariant(25.0)); // the formula's cached value
    QCOMPARE(rows.at(2).at(0), QVariant(QStringLiteral("华星有限公司")));
    // An empty cell reads as a null QVariant, not an empty string.
    QVERIFY(rows.at(2).at(1).isNull());
    QCOMPARE(rows.at(2).at(2), QVariant(QDateTime(QDate(2024, 1, 1), QTime(12, 0))));
    QCOMPARE(rows.at(2).at(3).toString(), longText);

    SourceOptions second;
    second.sheet = QStringLiteral("其它");
    QCOMPARE(readAll(path, second), (Rows{{QStringLiteral("第二页")}}));
    // A sheet name that does not exist must fail, and the message must list the sheets that do, in
    // workbook order.
    second.sheet = QStringLiteral("没有");
    QVERIFY(failureOf(path, second).contains(QStringLiteral("没有名为“没有”的工作表（有：客户、其它）")));

    // A workbook cut short is named as damaged, not read as far as it goes.
    QFile whole(path);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // Dropping the last 400 bytes removes the end of the archive, where a zip keeps its directory.
    const QString cut = writeFile(m_dir, QStringLiteral("cut.xlsx"), whole.readAll().chopped(400));
    QVERIFY(failureOf(cut).contains(QStringLiteral("可能已损坏")));
}

void TestTransfer::xlsxReadsWhatOtherWritersWrite()
{
    const Rows rows = readAll(writeHandmadeWorkbook(m_dir));
    // The sheet's only row is numbered 2, yet exactly one row is returned. Row numbers are not
    // checked here.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0), (QVariantList{QStringLiteral("北京市"), QStringLiteral("内联"), true, QDate(1904, 1, 1),
                                       QVariant(), QStringLiteral("北京市")}));
}

void TestTransfer::exportReadsBackEqual_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("encoding");
    // For xlsx the encoding is not used when writing; it is only passed to the reader when the
    // file is read back.
    QTest::newRow("xlsx") << QStringLiteral("list.xlsx") << int(TextEncoding::Utf8);
    QTest::newRow("csv utf-8") << QStringLiteral("list.csv") << int(TextEncoding::Utf8);
    QTest::newRow("csv gb18030") << QStringLiteral("list-gb.csv") << int(TextEncoding::Gb18030);
}

void TestTransfer::exportReadsBackEqual()
{
    QFETCH(QString, name);
    QFETCH(int, encoding);
    test::TestDatabase db;
    TdmMain &dm = db.dm();
    // PostgreSQL has no DATETIME type, so the statement is rewritten to TIMESTAMP for that engine.
    dm.exec(QStringLiteral("CREATE TABLE exportrows (code VARCHAR(10) NOT NULL PRIMARY KEY, name VARCHAR(50), "
                           "amount DECIMAL(12,2), made DATETIME, secret VARCHAR(10))")
                .replace(QStringLiteral("DATETIME"), test::TestEngine() == Engine::PostgreSQL ? QStringLiteral("TIMESTAMP")
                                                                                             : QStringLiteral("DATETIME")));
    // More rows than one page of the grid, so the export pages by key.
    for (int i = 0; i < 300; ++i)
        dm.exec(QStringLiteral("INSERT INTO exportrows VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                 i == 7 ? QStringLiteral("带,逗号\n和换行的𠀀名称") : QStringLiteral("客户%1").arg(i % 13), 1000.5 + i,
                 i % 2 ? QVariant(QDateTime(QDate(2024, 3, 1 + i % 28), QTime(0, 0))) : QVariant(QDateTime(QDate(2024, 3, 1), QTime(9, 30))),
                 QStringLiteral("x")});
    TDataSet list(dm);
    // code >= '0010' keeps 0010 to 0299, which is the 290 rows counted below.
    list.setCommandText(QStringLiteral("SELECT code, name, amount, made, secret FROM exportrows WHERE code >= ?"),
                        {QStringLiteral("0010")});
    list.setKeyFields({QStringLiteral("code")});
    // Sorted by the second selected column, name, descending. The comparison loop walks the list
    // by index, so the file must follow this order, not the key order.
    list.openSorted({{1, Qt::DescendingOrder}});
    list.setFieldLabel(QStringLiteral("code"), QStringLiteral("编号"));
    list.setFieldLabel(QStringLiteral("name"), QStringLiteral("名称"));
    list.setFieldLabel(QStringLiteral("amount"), QStringLiteral("金额"));
    list.setFieldLabel(QStringLiteral("made"), QStringLiteral("日期"));
    list.setFieldFormat(QStringLiteral("amount"), FieldFormat::Money);
    // The hidden field must not appear in the file. The field order sets the four columns and
    // their order.
    list.setFieldVisible(QStringLiteral("secret"), false);
    list.setFieldOrder({QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("made"), QStringLiteral("amount")});

    const QString path = m_dir.filePath(name);
    ExportOptions options;
    // The format is taken from the file name's extension.
    options.format = ExportFormatOf(path);
    options.csvEncoding = TextEncoding(encoding);
    qint64 lastDone = 0;
    // The callback keeps the last count it is given and always returns true, so the export runs to
    // the end.
    const ExportResult result = ExportList(list, path, options, [&lastDone](qint64 done, qint64) {
        lastDone = done;
        return true;
    });
    QCOMPARE(result.rows, qint64(290));
    QVERIFY(!result.cancelled);
    // The last progress report must equal the full count.
    QCOMPARE(lastDone, qint64(290));

    SourceOptions reading;
    reading.encoding = TextEncoding(encoding);
    const Rows rows = readAll(path, reading);
    // 291 is the header row plus 290 data rows.
    QCOMPARE(rows.size(), 291);
    // The header holds the field labels in display order. The hidden field is absent.
    QCOMPARE(rows.at(0), (QVariantList{QStringLiteral("名称"), QStringLiteral("编号"), QStringLiteral("日期"), QStringLiteral("金额")}));
    const bool xlsx = options.format == ExportFormat::Xlsx;
    for (int row = 0; row < list.recordCount(); ++row) {
        const QVariantList &read = rows.at(row + 1);
        QCOMPARE(read.at(0).toString(), list.valueAt(row, QStringLiteral("name")).toString());
        QCOMPARE(read.at(1).toString(), list.valueAt(row, QStringLiteral("code")).toString());
        const QDateTime made = FieldDateTime(list.valueAt(row, QStringLiteral("made")));
        if (xlsx)
            QCOMPARE(read.at(2), made.time() == QTime(0, 0) ? QVariant(made.date()) : QVariant(made));
        else
            QCOMPARE(read.at(2).toString(), made.time() == QTime(0, 0) ? made.toString(QStringLiteral("yyyy-MM-dd"))
                                                                      : made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        const double amount = list.valueAt(row, QStringLiteral("amount")).toDouble();
        if (xlsx)
            QCOMPARE(read.at(3), QVariant(amount));
        else
            QCOMPARE(read.at(3).toString(), QString::number(amount, 'f', 2));
    }
}

void TestTransfer::exportCancelledOrFailedLeavesNoFile()
{
    test::TestDatabase db;
    TdmMain &dm = db.dm();
    // 1200 rows with six-digit codes, enough for the callback below to stop the export before the
    // end.
    for (int i = 0; i < 1200; ++i)
        dm.exec(QStringLiteral("INSERT INTO bmjl (bmbh, bmmc) VALUES (?, ?)"), {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("部门")});
    TDataSet list(dm);
    list.setCommandText(QStringLiteral("SELECT bmbh, bmmc FROM bmjl"));
    list.setKeyFields({QStringLiteral("bmbh")});
    list.open();
    for (const QString &name : {QStringLiteral("kept.xlsx"), QStringLiteral("kept.csv")}) {
        // The export target already exists with known content that must survive a cancelled
        // export.
        const QString path = writeFile(m_dir, name, "what was there");
        ExportOptions options;
        options.format = ExportFormatOf(path);
        // The callback returns false once 1000 rows are reported done, which cancels the export.
        const ExportResult result = ExportList(list, path, options, [](qint64 done, qint64) { return done < 1000; });
        QVERIFY(result.cancelled);
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("what was there"));
        // No file ending in .part may remain in the folder after cancelling.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.part")}), QStringList());
    }
    // A folder that does not exist: the reason, and nothing made.
    QString failure;
    try {
        // The parent folder does not exist, so the export is expected to throw a TransferError
        // that names the path.
        ExportList(list, m_dir.filePath(QStringLiteral("missing/list.csv")), {ExportFormat::Csv});
    } catch (const TransferError &error) {
        failure = error.text();
    }
    QVERIFY2(failure.contains(QStringLiteral("missing/list.csv")), qPrintable(failure));
}

ORVO_DATABASE_TEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
