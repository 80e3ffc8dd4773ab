// The report layer: templates, filling them from a data set, the preview and
// the PDF, with the shipped customer templates.
#include "common/data/dataset.h"
#include "common/report/reportpreview.h"
#include "common/report/reportrenderer.h"
#include "common/report/reporttemplate.h"
#include "common/report/showreport.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace orvo;

namespace {

// Written into the organisation table by init, so templates that show the organisation print it;
// ListTitle is the title variable the customer list is given.
const QString Organisation = QStringLiteral("南京测试科技有限公司");
const QString ListTitle = Organisation + QStringLiteral("客户信息列表");
// Markup-like text with quotes and an ampersand; finding it printed literally shows values reach
// the page as plain text.
const QString Awkward = QStringLiteral("<script>alert('x')</script> & \"引号\" <b>粗</b>");

// ORVO_SOURCE_DIR is fixed at build time, so shipped templates are read from the source tree, not
// from the test's folder.
QString shippedTemplate(const QString &name)
{
    return QStringLiteral(ORVO_SOURCE_DIR "/reports/") + name;
}

// Fills every other column with fixed values; leaving out income stores a null yinput.
void addCustomer(TdmMain &dm, const QString &idnum, const QString &name, const QVariant &income = {})
{
    dm.exec(QStringLiteral("INSERT INTO custerminfo (idnum, custerm, ctype, city, address, tel, yinput, sq) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {idnum, name, QStringLiteral("重点客户"), QStringLiteral("南京市"), QStringLiteral("建邺区江东中路1号"),
             QStringLiteral("025-1234567"), income, QStringLiteral("公开")});
}

void addContact(TdmMain &dm, const QString &idnum, const QString &linkid, const QString &name, const QDateTime &birth)
{
    dm.exec(QStringLiteral("INSERT INTO linker (idnum, linkid, personname, birth, ocupy) VALUES (?, ?, ?, ?, ?)"),
            {idnum, linkid, name, birth, QStringLiteral("采购经理")});
}

// Qt names each glyph of a PDF by the lowest code point the font maps to it,
// so an ideograph that shares its glyph with a radical (户, 日) reads back as
// the radical. Folds them back the way the report font maps them.
QString foldRadicals(QString text)
{
    // Built once per process on first use; when the report font is not available the map stays
    // empty and text passes through unchanged.
    static const QHash<QChar, QChar> fold = [] {
        QHash<QChar, QChar> map;
        const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK SC")));
        if (!font.isValid())
            return map;
        QString ideographs;
        // Every code point of the CJK Unified Ideographs block, U+4E00 to U+9FFF, is asked for its
        // glyph.
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs += QChar(c);
        QHash<quint32, QChar> byGlyph;
        const QList<quint32> glyphs = font.glyphIndexesForString(ideographs);
        // Glyph 0 means the font has no glyph, so it is skipped; for a glyph shared by several
        // ideographs the first, lowest one is kept.
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (glyphs.at(i) != 0 && !byGlyph.contains(glyphs.at(i)))
                byGlyph.insert(glyphs.at(i), ideographs.at(i));
        QString radicals;
        // U+2E80 to U+2FDF covers the CJK radicals supplement and the Kangxi radicals.
        for (char16_t c = 0x2E80; c <= 0x2FDF; ++c)
            radicals += QChar(c);
        const QList<quint32> radicalGlyphs = font.glyphIndexesForString(radicals);
        // A radical is mapped only when its glyph is also an ideograph's glyph, so it folds back
        // to that ideograph.
        for (qsizetype i = 0; i < radicalGlyphs.size(); ++i)
            if (byGlyph.contains(radicalGlyphs.at(i)))
                map.insert(radicals.at(i), byGlyph.value(radicalGlyphs.at(i)));
        return map;
    }();
    for (QChar &c : text)
        c = fold.value(c, c);
    return text;
}

// The text of a PDF, page by page; empty when pdftotext is missing.
QStringList pdfPages(const QString &path)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess process;
    // -layout keeps the columns at their printed positions, and "-" sends the text to standard
    // output instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished();
    // pdftotext ends each page with a form feed, so splitting on it gives one piece per page plus
    // a trailing empty piece, removed below.
    QStringList pages = foldRadicals(QString::fromUtf8(process.readAllStandardOutput())).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Layout mode pads with spaces, which also split printed words; removing only spaces lets checks
// match text while line breaks stay.
QString squeezed(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

class TstReport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<test::TestDatabase>();
        // Stores the organisation name in xtsydw.dwmc so that [organisation] in a template
        // resolves to it.
        m_db->dm().exec(QStringLiteral("UPDATE xtsydw SET dwmc = ?"), {Organisation});
        // A fresh temporary folder per test for written PDFs and copied templates; cleanup removes
        // it with its files.
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        m_dir.reset();
        m_db.reset();
    }

    // Each row gives a value, a format and the expected text. Numbers held as text are formatted
    // like numbers, "-0.001" under 0.00 loses its minus sign, and text that is not a number passes
    // through unchanged. Dates stored as ISO text are read as dates, with or without a format.
    // "bool:" gives its first word for a set value and its second for a cleared one, and null
    // values and picture bytes print as nothing.
    void formatsValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        const QDateTime birth(QDate(1968, 5, 12), QTime(0, 0));
        QTest::newRow("grouping, two places") << QVariant(1234567.891) << "#,##0.00"
                                              << "1,234,567.89";
        QTest::newRow("optional places") << QVariant(12.5) << "0.##"
                                         << "12.5";
        QTest::newRow("optional places, whole") << QVariant(12.0) << "0.##"
                                                << "12";
        QTest::newRow("grouping, no forced digit") << QVariant(1234.4) << "#,###"
                                                   << "1,234";
        QTest::newRow("number held as text") << QVariant(QStringLiteral("3600.5")) << "0.00"
                                             << "3600.50";
        QTest::newRow("no minus zero") << QVariant(-0.001) << "0.00"
                                       << "0.00";
        // Stored amounts round half away from zero, as the screens show them.
        QTest::newRow("stored amount, half a cent") << QVariant(1.005) << "#,##0.00"
                                                    << "1.01";
        QTest::newRow("stored amount as text, half a cent below zero") << QVariant(QStringLiteral("-2.6750")) << "0.00"
                                                                       << "-2.68";
        QTest::newRow("text under a number format") << QVariant(QStringLiteral("面议")) << "0.00"
                                                    << "面议";
        QTest::newRow("date-time value") << QVariant(birth) << "yyyy年M月d日"
                                         << "1968年5月12日";
        QTest::newRow("date as stored on SQLite") << QVariant(QStringLiteral("1968-05-12T00:00:00.000")) << "yyyy-MM-dd"
                                                  << "1968-05-12";
        QTest::newRow("stored date without a format") << QVariant(QStringLiteral("1968-05-12T00:00:00.000")) << ""
                                                      << "1968-05-12";
        QTest::newRow("bool, set") << QVariant(1) << "bool:是/否"
                                   << "是";
        QTest::newRow("bool, clear") << QVariant(0) << "bool:是/否"
                                     << "否";
        QTest::newRow("null") << QVariant() << "#,##0.00"
                              << "";
        QTest::newRow("picture bytes") << QVariant(QByteArray("\xff\xd8\xff", 3)) << ""
                                       << "";
    }
    void formatsValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(FormatReportValue(value, format), expected);
    }

    void malformedTemplates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // line number and fault
        const QString columns = QStringLiteral("[columns]\ncolumn = 名称 | custerm\n");
        QTest::newRow("empty file") << "# nothing\n"
                                    << "bad.frf：模板中没有 [columns] 段，也没有 [card] 段";
        QTest::newRow("unknown section") << "[pages]\n" + columns << "第 1 行：未知的段 [pages]";
        QTest::newRow("line outside a section") << "size = A4\n" + columns << "第 1 行：这一行不在任何段中";
        QTest::newRow("no equals sign") << columns + "[title]\n居中标题\n"
                                        << "第 4 行：缺少“=”";
        QTest::newRow("unknown key") << columns + "[title]\ntext = 标题\n"
                                     << "第 4 行：这一段中没有“text”这一项";
        QTest::newRow("unknown paper") << "[page]\nsize = A9\n" + columns << "第 2 行：未知的纸张“A9”";
        QTest::newRow("three margins") << "[page]\nmargins = 1 2 3\n" + columns << "第 2 行：页边距应为一个或四个数";
        QTest::newRow("unclosed reference") << columns + "[title]\nline = center | [title\n"
                                            << "第 4 行：引用缺少结束的“]”";
        QTest::newRow("stray bracket") << columns + "[title]\nline = center | 标题]\n"
                                       << "第 4 行：多余的“]”";
        QTest::newRow("unknown style") << columns + "[title]\nline = middle | [title]\n"
                                       << "第 4 行：未知的样式“middle”";
        QTest::newRow("four parts") << columns + "[footer]\nline = | a | b | c | d\n"
                                    << "第 4 行：一行最多分左、中、右三段";
        QTest::newRow("column without field") << "[columns]\ncolumn = 名称 |\n"
                                              << "第 2 行：列缺少字段名";
        QTest::newRow("bad width") << "[columns]\ncolumn = 名称 | custerm | wide\n"
                                   << "第 2 行：列宽应为正数";
        QTest::newRow("bad format") << "[columns]\ncolumn = 名称 | yinput | 5 | right | 千分位\n"
                                    << "第 2 行：未知的格式“千分位”";
        QTest::newRow("page number in the body") << columns + "[summary]\nline = 第 [page] 页\n"
                                                 << "第 4 行：[page] 只能用在 [header] 和 [footer] 段";
        QTest::newRow("odd card row") << "[card]\nrow = 名称 | custerm | 地址\n"
                                      << "第 2 行：row 应写为成对的";
    }
    void malformedTemplates()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        try {
            ReportTemplate::parse(text, QStringLiteral("bad.frf"));
            QFAIL("the template was accepted");
        } catch (const ReportError &error) {
            // Every message begins with the template's name; the fault itself is looked for
            // anywhere after it.
            QVERIFY2(error.message().startsWith(QStringLiteral("报表模板 bad.frf")), qPrintable(error.message()));
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
    }

    // Searching or copying a PDF gives back what was printed: Latin letters
    // and digits inside Chinese text too (cells, card, lines).
    void textLayerKeepsEveryCharacter()
    {
        TdmMain &dm = m_db->dm();
        // Each name mixes Latin letters, digits and punctuation with ideographs; the ids pad 1 to
        // 3 to twelve digits.
        const QStringList modelNames{QStringLiteral("激光打印机XH-100型"), QStringLiteral("复印机KR-P3300DN（网络）"),
                                     QStringLiteral("管理软件V6.0版")};
        for (int i = 0; i < modelNames.size(); ++i)
            addCustomer(dm, QStringLiteral("00000000000%1").arg(i + 1), modelNames.at(i));
        TDataSet customers(dm);
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo ORDER BY idnum"));
        customers.open();
        // One template with both a card and a columns section, so the mixed text goes through card
        // lines, card rows and list cells.
        const ReportTemplate reportTemplate = ReportTemplate::parse(
            QStringLiteral("[card]\nline = bold 12 | 型号 [custerm]\nrow = 客户名称 | custerm\n"
                           "[columns]\ncolumn = 客户名称 | custerm | 30\n"));
        const QString pdf = m_dir->filePath(QStringLiteral("latin.pdf"));
        ReportRenderer(reportTemplate, customers, {}).render()->writePdf(pdf);
        const QStringList pages = pdfPages(pdf);
        if (pages.isEmpty())
            QSKIP("pdftotext is not installed (apt-get install poppler-utils)");
        // The pages are joined and spaces removed, so a name broken across a layout gap still
        // matches.
        const QString text = squeezed(pages.join(QString()));
        for (const QString &modelName : modelNames)
            QVERIFY2(text.contains(squeezed(modelName)), qPrintable(text));
        // The Latin runs are also checked on their own, outside their Chinese context.
        for (const char *code : {"XH-100", "KR-P3300DN", "V6.0"})
            QVERIFY2(text.contains(QLatin1String(code)), code);
    }

    // Values reach the page as text, formatted, in the data set's display order.
    void fillsFromTheDataSet()
    {
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), Awkward, 12345.678);
        addCustomer(dm, QStringLiteral("000000000002"), QStringLiteral("扬州润园商务酒店有限公司"), 3600);
        // No income for the third customer: its yinput is null. The total is 12345.678 + 3600 =
        // 15945.678, shown as 15,945.68, while the count stays 3.
        addCustomer(dm, QStringLiteral("000000000003"), QStringLiteral("O'Neil 贸易"));
        TDataSet customers(dm);
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo"));
        customers.open();
        // A descending sort on idnum makes the display order 3, 2, 1, which the order check at the
        // end expects in the text.
        customers.sortBy({SortKey{customers.fieldIndex(QStringLiteral("idnum")), Qt::DescendingOrder}});

        const ReportTemplate reportTemplate
            = ReportTemplate::parse(QStringLiteral("[title]\n"
                                                   "line = center bold 16 | [title]\n"
                                                   "line = 制表：[maker] \\[内部\\] \\| 单位：[organisation]\n"
                                                   "[columns]\n"
                                                   "column = 编号 | idnum | 10\n"
                                                   "column = 客户名称 | custerm | 30\n"
                                                   "column = 年收入 | yinput | 10 | | #,##0.00\n"
                                                   "[summary]\n"
                                                   "line = right | 共 [count] 位，年收入合计 [sum:yinput]\n"));
        // The angle brackets in the title are checked to be printed as typed.
        const QMap<QString, QVariant> variables = {{QStringLiteral("title"), QStringLiteral("客户<列表>")},
                                                   {QStringLiteral("maker"), QStringLiteral("王丽")}};
        const std::unique_ptr<ReportDocument> report = ReportRenderer(reportTemplate, customers, variables).render();
        QCOMPARE(report->pageCount(), 1);
        const QString pdf = m_dir->filePath(QStringLiteral("filled.pdf"));
        report->writePdf(pdf);
        const QStringList pages = pdfPages(pdf);
        if (pages.isEmpty())
            QSKIP("pdftotext is not installed (apt-get install poppler-utils)");
        const QString text = squeezed(pages.join(QString()));

        QVERIFY2(text.contains(QStringLiteral("客户<列表>")), qPrintable(text));
        QVERIFY(text.contains(squeezed(QStringLiteral("制表：王丽 [内部] | 单位：") + Organisation)));
        QVERIFY2(text.contains(squeezed(Awkward)), qPrintable(text)); // shown as typed, so none of it became markup
        QVERIFY(text.contains(QStringLiteral("O'Neil贸易")));
        QVERIFY(text.contains(QStringLiteral("12,345.68")));
        QVERIFY(text.contains(QStringLiteral("共3位，年收入合计15,945.68")));
        // Finding the ids in descending order shows rows follow the sort, not the statement's
        // natural order.
        const qsizetype third = text.indexOf(QStringLiteral("000000000003"));
        const qsizetype second = text.indexOf(QStringLiteral("000000000002"));
        const qsizetype first = text.indexOf(QStringLiteral("000000000001"));
        QVERIFY(third >= 0 && third < second && second < first);
    }

    // A long list is read row by row when it is written, in the statement's
    // order or in the order the screen sorted it by; either way the pages break as
    // in the preview, counted a step at a time, and every row is there once,
    // in display order, with wrapped cells and the totals of all rows.
    void longListStreams_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::newRow("statement order") << false;
        QTest::newRow("sorted by the screen") << true;
    }
    void longListStreams()
    {
        QFETCH(bool, sorted);
        TdmMain &dm = m_db->dm();
        // Every seventh name is long enough to wrap. yinput is i, so the total is 160 × 161 / 2 =
        // 12880, the figure checked on the last page.
        constexpr int Rows = 160;
        for (int i = 1; i <= Rows; ++i)
            addCustomer(dm, QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')),
                        i % 7 ? QStringLiteral("测试客户%1号").arg(i)
                              : QStringLiteral("测试客户%1号 名称很长的一家需要折行显示的贸易有限责任公司").arg(i),
                        i);
        TDataSet customers(dm);
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo ORDER BY idnum"));
        customers.open();
        if (sorted)
            customers.sortBy({SortKey{customers.fieldIndex(QStringLiteral("idnum")), Qt::DescendingOrder}});

        const ReportTemplate reportTemplate
            = ReportTemplate::parse(QStringLiteral("[page]\nsize = A5\n"
                                                   "[header]\nline = | 共 [count] 位 | 第 [page] 页 / 共 [pages] 页\n"
                                                   "[columns]\n"
                                                   "column = 编号 | idnum | 10\n"
                                                   "column = 年收入 | yinput | 6 | | 0.00\n"
                                                   "column = 客户名称 | custerm | 12\n"
                                                   "[summary]\nline = 合计 [sum:yinput]\n"));
        // The preview has its first page at once and counts the rest a few rows at a time.
        const std::unique_ptr<ReportDocument> preview
            = ReportRenderer(reportTemplate, customers, {}).render(ReportRenderer::Rows::DataSet,
                                                                   ReportRenderer::Measure::FirstPage);
        QVERIFY(!preview->pageCountKnown());
        QVERIFY(preview->pageCount() >= 2); // at least the first page and where the second begins
        // countPages(7) is called until it reports that counting is finished; only then is
        // pageCount final.
        while (!preview->countPages(7)) {
        }
        const int previewPages = preview->pageCount();
        const QString pdf = m_dir->filePath(QStringLiteral("long.pdf"));
        // The PDF is written with rows streamed while writing; it must break into the same number
        // of pages as the counted preview.
        ReportRenderer(reportTemplate, customers, {}).render(ReportRenderer::Rows::Streamed)->writePdf(pdf);
        const QStringList pages = pdfPages(pdf);
        if (pages.isEmpty())
            QSKIP("pdftotext is not installed (apt-get install poppler-utils)");
        QVERIFY(pages.size() >= 3);
        QCOMPARE(pages.size(), previewPages);
        for (int page = 1; page <= pages.size(); ++page) {
            const QString text = squeezed(pages.at(page - 1));
            // Every page's header holds the total row count and "page n of N"; the column headings
            // are repeated on each.
            QVERIFY2(text.contains(QStringLiteral("共%1位").arg(Rows)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("第%1页/共%2页").arg(page).arg(pages.size())), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("客户名称")));
        }
        const QString all = pages.join(QString());
        qsizetype previous = -1;
        for (int n = 1; n <= Rows; ++n) {
            // Expected order: ids 1 to 160 for the statement, 160 down to 1 when sorted.
            const int i = sorted ? Rows + 1 - n : n;
            // The word boundaries make each pattern match only a whole run of digits, not part of
            // a longer one.
            const QRegularExpression idnum(QStringLiteral("\\b%1\\b").arg(i, 12, 10, QLatin1Char('0')));
            const qsizetype at = all.indexOf(idnum);
            QVERIFY2(at > previous, qPrintable(idnum.pattern()));
            // No second match after the first: each row appears exactly once.
            QVERIFY2(all.indexOf(idnum, at + 1) < 0, qPrintable(idnum.pattern()));
            previous = at;
        }
        // The wrapped name goes on in the lines below its row, none of it cut off.
        QVERIFY(squeezed(all).remove(QLatin1Char('\n')).contains(QStringLiteral("名称很长的一家需要折行显示的贸易有限责任公司")));
        // The summary with the total of all rows, 12880, is on the last page.
        QVERIFY(squeezed(pages.last()).contains(QStringLiteral("合计%1").arg(Rows * (Rows + 1) / 2)));
    }

    // A band without rows still shows its headings and counts nothing.
    void emptyList()
    {
        // An empty data set with the shipped list template: one page with headings, a count of 0
        // and "page 1 of 1".
        TDataSet customers(m_db->dm());
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo"));
        customers.open();
        const QString pdf = m_dir->filePath(QStringLiteral("empty.pdf"));
        QVERIFY(ExportReportPdf(shippedTemplate(QStringLiteral("custermbrow.frf")), customers,
                                {{QStringLiteral("title"), ListTitle}}, pdf));
        const QStringList pages = pdfPages(pdf);
        if (pages.isEmpty())
            QSKIP("pdftotext is not installed (apt-get install poppler-utils)");
        QCOMPARE(pages.size(), 1);
        const QString text = squeezed(pages.first());
        QVERIFY2(text.contains(QStringLiteral("客户名称")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("共0位客户")));
        QVERIFY(text.contains(QStringLiteral("第1页/共1页")));
    }

    void unknownFieldIsNamed()
    {
        TDataSet customers(m_db->dm());
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo"));
        customers.open();
        const ReportTemplate reportTemplate = ReportTemplate::parse(
            QStringLiteral("[columns]\ncolumn = 名称 | custerm\ncolumn = 网址 | homepage\n"), QStringLiteral("x.frf"));
        try {
            ReportRenderer(reportTemplate, customers, {}).render();
            QFAIL("rendered with a field the data does not have");
        } catch (const ReportError &error) {
            QCOMPARE(error.message(), QStringLiteral("报表模板 x.frf 第 3 行：数据中没有字段“homepage”"));
        }
    }

    void missingTemplateShowsNothing()
    {
        TDataSet customers(m_db->dm());
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo"));
        customers.open();
        test::ScriptedMessages messages;
        bool previewShown = false;
        // dialogAnswers holds callbacks that answer, in turn, the dialogs that are opened; this
        // one only notes whether a preview would have been shown.
        messages.dialogAnswers << [&](QDialog &) {
            previewShown = true;
            return int(QDialog::Rejected);
        };
        const QString missing = m_dir->filePath(QStringLiteral("custermbrow.frf"));
        // A missing template makes ShowReport return false with no preview and no message.
        QVERIFY(!ShowReport(missing, customers, {}, messages, nullptr));
        QVERIFY(!previewShown);
        QVERIFY(messages.said.isEmpty());
        // ExportReportPdf also returns false, and no PDF file is created.
        QVERIFY(!ExportReportPdf(missing, customers, {}, m_dir->filePath(QStringLiteral("x.pdf"))));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x.pdf"))));
    }

    void malformedTemplateShowsItsFault()
    {
        const QString path = m_dir->filePath(QStringLiteral("custermbrow.frf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // '右' is not one of the alignments left, center and right that the error message lists.
        file.write("[columns]\ncolumn = 名称 | custerm | 5 | 右\n");
        file.close();
        TDataSet customers(m_db->dm());
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo"));
        customers.open();
        test::ScriptedMessages messages;
        QVERIFY(!ShowReport(path, customers, {}, messages, nullptr));
        // Exactly one message, of kind error, carries the template's fault.
        QCOMPARE(messages.said.size(), 1);
        QCOMPARE(messages.said.first().kind, QStringLiteral("error"));
        QCOMPARE(messages.said.first().text,
                 QStringLiteral("报表模板 custermbrow.frf 第 2 行：未知的对齐方式“右”（可用 left center right）"));
    }

    // The list of many customers: page numbers, the column headings again
    // on the next page, the title and the organisation.
    void customerListAsPdf()
    {
        TdmMain &dm = m_db->dm();
        // Seventy customers fill more than one page, so the repeated headings and page numbers can
        // be checked.
        for (int i = 1; i <= 70; ++i)
            addCustomer(dm, QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')),
                        QStringLiteral("测试客户%1号").arg(i));
        TDataSet customers(dm);
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo ORDER BY idnum"));
        customers.open();
        const QString pdf = m_dir->filePath(QStringLiteral("list.pdf"));
        QVERIFY(ExportReportPdf(shippedTemplate(QStringLiteral("custermbrow.frf")), customers,
                                {{QStringLiteral("title"), ListTitle}}, pdf));
        // A target folder that does not exist raises a ReportError, while a missing template only
        // returns false.
        QVERIFY_THROWS_EXCEPTION(ReportError, ExportReportPdf(shippedTemplate(QStringLiteral("custermbrow.frf")),
                                                              customers, {{QStringLiteral("title"), ListTitle}},
                                                              m_dir->filePath(QStringLiteral("no/such/folder.pdf"))));
        const QStringList pages = pdfPages(pdf);
        if (pages.isEmpty())
            QSKIP("pdftotext is not installed (apt-get install poppler-utils)");
        QVERIFY(pages.size() >= 2);
        QVERIFY2(squeezed(pages.first()).contains(ListTitle), qPrintable(pages.first()));
        QVERIFY(pages.first().contains(Organisation));
        QVERIFY(pages.first().contains(QStringLiteral("测试客户1号")));
        for (int page = 1; page <= pages.size(); ++page) {
            const QString text = squeezed(pages.at(page - 1));
            QVERIFY2(text.contains(QStringLiteral("第%1页/共%2页").arg(page).arg(pages.size())), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("客户名称"))); // the headings again on every page
        }
        QVERIFY(pages.last().contains(QStringLiteral("测试客户70号")));
        QVERIFY(squeezed(pages.last()).contains(QStringLiteral("共70位客户")));
        // The text layer holds the ideographs themselves, so searching and copying work.
        QVERIFY2(squeezed(pages.first()).contains(QStringLiteral("打印日期")), qPrintable(pages.first()));
        // After folding, no radical code point may remain on any page, so the text layer holds the
        // ideographs themselves.
        static const QRegularExpression radicals(QStringLiteral("[\\x{2E80}-\\x{2FDF}]"));
        for (const QString &page : pages)
            QVERIFY2(!page.contains(radicals), qPrintable(page));
    }

    // The card: the current customer only, its contact persons below.
    void customerCardAsPdf()
    {
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), QStringLiteral("金陵精密模具有限公司"), 12300);
        addCustomer(dm, QStringLiteral("000000000002"), QStringLiteral("扬州润园商务酒店有限公司"), 3600);
        addContact(dm, QStringLiteral("000000000002"), QStringLiteral("0001"), QStringLiteral("孔德明"),
                   QDateTime(QDate(1970, 2, 28), QTime(0, 0)));
        addContact(dm, QStringLiteral("000000000002"), QStringLiteral("0002"), QStringLiteral("韩雪梅"),
                   QDateTime(QDate(1985, 9, 14), QTime(0, 0)));
        addContact(dm, QStringLiteral("000000000001"), QStringLiteral("0003"), QStringLiteral("钱国栋"),
                   QDateTime(QDate(1968, 5, 12), QTime(0, 0)));
        TDataSet customers(dm);
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo ORDER BY idnum"));
        customers.open();
        // After ORDER BY idnum, record 1 is the second row, 000000000002: the checks below expect
        // that customer and its contacts on the card, and not the first.
        customers.setRecNo(1);
        TDataSet contacts(dm);
        // The contacts query is bound to the current customer's idnum and ordered by name; it is
        // the detail set the card template needs.
        contacts.setCommandText(QStringLiteral("SELECT * FROM linker WHERE idnum = ? ORDER BY personname"),
                                {customers.value(QStringLiteral("idnum"))});
        contacts.open();

        const QString pdf = m_dir->filePath(QStringLiteral("card.pdf"));
        const QString title = Organisation + QStringLiteral("客户资料卡");
        QVERIFY(ExportReportPdf(shippedTemplate(QStringLiteral("custermdetail.frf")), customers, contacts,
                                {{QStringLiteral("title"), title}}, pdf));
        const QStringList pages = pdfPages(pdf);
        if (pages.isEmpty())
            QSKIP("pdftotext is not installed (apt-get install poppler-utils)");
        QCOMPARE(pages.size(), 1);
        const QString text = pages.first();
        QVERIFY2(squeezed(text).contains(title), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("扬州润园商务酒店有限公司")));
        QVERIFY(!text.contains(QStringLiteral("金陵精密模具有限公司")));
        // The income of 3600 is printed as 3,600 by the template's format.
        QVERIFY(text.contains(QStringLiteral("3,600")));
        QVERIFY(text.contains(QStringLiteral("孔德明")) && text.contains(QStringLiteral("韩雪梅")));
        QVERIFY(!text.contains(QStringLiteral("钱国栋")));
        QVERIFY(text.contains(QStringLiteral("1985-09-14")));
        QVERIFY(squeezed(text).contains(QStringLiteral("联系人共2位")));

        // Without the detail data set the shipped card template raises a ReportError saying no
        // detail data was given.
        try {
            ExportReportPdf(shippedTemplate(QStringLiteral("custermdetail.frf")), customers,
                            {{QStringLiteral("title"), title}}, pdf);
            QFAIL("the card was made without its contact persons");
        } catch (const ReportError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("没有给出明细数据")), qPrintable(error.message()));
        }
    }

    // The screens name the bare file; the preview opens before it has
    // counted its pages and saves through the seam.
    void previewFromTheCurrentFolder()
    {
        TdmMain &dm = m_db->dm();
        addCustomer(dm, QStringLiteral("000000000001"), QStringLiteral("金陵精密模具有限公司"));
        // 120 customers give several preview pages; the first, with a distinct name, is searched
        // for on page one.
        for (int i = 2; i <= 120; ++i)
            addCustomer(dm, QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')), QStringLiteral("测试客户%1号").arg(i));
        TDataSet customers(dm);
        customers.setCommandText(QStringLiteral("SELECT * FROM custerminfo ORDER BY idnum"));
        customers.open();
        // The template is copied into the temporary folder, which becomes the current folder, so
        // the bare file name in ShowReport is found there.
        QVERIFY(QFile::copy(shippedTemplate(QStringLiteral("custermbrow.frf")),
                            m_dir->filePath(QStringLiteral("custermbrow.frf"))));
        const QString saved = m_dir->filePath(QStringLiteral("保存的报表.pdf"));
        // The previous folder is restored straight after ShowReport and before any check, since a
        // failing QVERIFY returns early and would leave the current folder changed.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));

        test::ScriptedMessages messages;
        QStringList captions;
        bool countedWhenShown = true;
        int previewPages = 0;
        bool openedAtTop = false;
        // First queued answer: the preview dialog. Its toolbar captions are recorded, its counting
        // awaited, its opening position checked, and then Save PDF is triggered.
        messages.dialogAnswers << [&](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmReportPreview &>(dialog);
            for (QAction *action : {preview.actZoomIn(), preview.actZoomOut(), preview.actPrint(), preview.actSavePdf(),
                                    preview.actClose()})
                captions << action->text();
            // Shown with its first page; the rest are counted while the window is open.
            countedWhenShown = preview.report().pageCountKnown();
            preview.preview()->grab(); // draws the pages in view; a failure would be said
            QElapsedTimer clock;
            clock.start();
            // Events are processed for at most 10 seconds so the preview can count its pages;
            // previewPages is -1 if it has not finished.
            while (!preview.report().pageCountKnown() && clock.elapsed() < 10000)
                QCoreApplication::processEvents();
            previewPages = preview.report().pageCountKnown() ? preview.preview()->pageCount() : -1;
            // Shown and fitted to its width, it starts at the top of the first page.
            preview.show();
            // Only once the window is exposed is the vertical scroll bar checked to be at 0.
            openedAtTop = QTest::qWaitForWindowExposed(&preview) && preview.preview()->verticalScrollBar()->value() == 0;
            preview.hide();
            // Triggering Save PDF from inside this answer opens the file chooser, which the second
            // queued callback answers.
            preview.actSavePdf()->trigger();
            // Rejecting closes the preview; ShowReport still reports it as shown.
            return int(QDialog::Rejected);
        };
        messages.dialogAnswers << [&](QDialog &dialog) {
            auto &chooser = dynamic_cast<QFileDialog &>(dialog);
            // The chooser is given the target file and accepted, so the PDF is written there.
            chooser.selectFile(saved);
            return int(QDialog::Accepted);
        };
        const bool shown = ShowReport(QStringLiteral("custermbrow.frf"), customers,
                                      {{QStringLiteral("title"), ListTitle}}, messages, nullptr);
        QDir::setCurrent(previous);

        QVERIFY(shown);
        // Both queued answers were used, so both the preview and the file chooser were opened.
        QVERIFY(messages.dialogAnswers.isEmpty());
        QVERIFY2(messages.said.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(captions, QStringList({QStringLiteral("放大"), QStringLiteral("缩小"), QStringLiteral("打印"),
                                        QStringLiteral("保存为PDF"), QStringLiteral("关闭")}));
        QVERIFY(!countedWhenShown);
        QVERIFY(previewPages > 1);
        QVERIFY(openedAtTop);
        QVERIFY(QFileInfo(saved).size() > 0);
        const QStringList pages = pdfPages(saved);
        if (!pages.isEmpty()) {
            // When pdftotext is available, the saved PDF must have as many pages as the preview
            // counted, with the first customer on page one and the total of 120 on the last.
            QCOMPARE(pages.size(), previewPages);
            QVERIFY(pages.first().contains(QStringLiteral("金陵精密模具有限公司")));
            QVERIFY(squeezed(pages.last()).contains(QStringLiteral("共120位客户")));
        }
    }

private:
    // The database for one test function, replaced in init and dropped in cleanup.
    std::unique_ptr<test::TestDatabase> m_db;
    // The temporary folder for one test function; destroying it deletes the files written there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

ORVO_DATABASE_TEST_MAIN(TstReport)
#include "tst_report.moc"
