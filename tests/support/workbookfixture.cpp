/*
 * Writes a minimal .xlsx zip for tests: the content types part, the package relationships, a
 * workbook listing the sheets, the workbook relationships, one worksheet part per FixtureSheet,
 * the styles and the shared strings. All sheets are written first, because SheetXml collects the
 * strings and their indices that sharedStrings.xml is built from at the end. Style index 1 points
 * to the custom date format 170 and index 2 to the built-in format 22. Any failed write is fatal.
 */
#include "tests/support/workbookfixture.h"

#include "common/transfer/tablesource.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QDateTime>
#include <QHash>
#include <QXmlStreamWriter>

namespace orvo::test {

namespace {

double Serial(const QDateTime &when)
{
    // Adds the whole days since 1899-12-30 to the fraction of the day. For example, 1900-01-01
    // 12:00 gives 2 + 43200000/86400000 = 2.5. Only the date and time fields are used, not the
    // time zone.
    return double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

void Put(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile part(&zip);
    // A short write counts as a failure, just like a failed open.
    if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || part.write(bytes) != bytes.size())
        qFatal("fixture part %s not written", qPrintable(name));
    part.close();
}

QByteArray SheetXml(const FixtureSheet &sheet, QStringList &strings, QHash<QString, int> &index)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("worksheet"));
    xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    xml.writeStartElement(QStringLiteral("sheetData"));
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList &row = sheet.rows.at(r);
        // A row whose cells are all null, or which has no cells at all, is skipped. r still
        // counts, so if row 0 is null, row 1 is written with r="2".
        if (std::all_of(row.cbegin(), row.cend(), [](const QVariant &cell) { return cell.isNull(); }))
            continue;
        xml.writeStartElement(QStringLiteral("row"));
        xml.writeAttribute(QStringLiteral("r"), QString::number(r + 1));
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &cell = row.at(c);
            if (cell.isNull())
                continue;
            xml.writeStartElement(QStringLiteral("c"));
            // The reference is the column name from SheetColumnName joined with the 1-based row
            // number.
            xml.writeAttribute(QStringLiteral("r"), SheetColumnName(c) + QString::number(r + 1));
            switch (cell.metaType().id()) {
            case QMetaType::QString: {
                const QString text = cell.toString();
                // strings and index are shared by every sheet, so equal text reuses one entry
                // throughout the workbook. For example, "a", "b", "a" become 0, 1, 0.
                if (!index.contains(text)) {
                    index.insert(text, int(strings.size()));
                    strings.append(text);
                }
                xml.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                xml.writeTextElement(QStringLiteral("v"), QString::number(index.value(text)));
                break;
            }
            case QMetaType::QDate:
                xml.writeAttribute(QStringLiteral("s"), QStringLiteral("1"));
                // startOfDay makes the serial of a plain date a whole number. The 'g' format with
                // 15 significant digits is used for every number.
                xml.writeTextElement(QStringLiteral("v"), QString::number(Serial(cell.toDate().startOfDay()), 'g', 15));
                break;
            case QMetaType::QDateTime:
                xml.writeAttribute(QStringLiteral("s"), QStringLiteral("2"));
                xml.writeTextElement(QStringLiteral("v"), QString::number(Serial(cell.toDateTime()), 'g', 15));
                break;
            case QMetaType::Bool:
                xml.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
                xml.writeTextElement(QStringLiteral("v"), cell.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            default:
                // A Formula writes its text in f and its cached value in v. Only a QString cached
                // value adds t="str"; any other cached type is written through toString with no
                // type.
                if (cell.canConvert<Formula>() && cell.metaType() == QMetaType::fromType<Formula>()) {
                    const Formula formula = cell.value<Formula>();
                    if (formula.cached.metaType().id() == QMetaType::QString)
                        xml.writeAttribute(QStringLiteral("t"), QStringLiteral("str"));
                    xml.writeTextElement(QStringLiteral("f"), formula.text);
                    xml.writeTextElement(QStringLiteral("v"), formula.cached.toString());
                } else {
                    xml.writeTextElement(QStringLiteral("v"), QString::number(cell.toDouble(), 'g', 15));
                }
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}

} // namespace

void WriteFixtureWorkbook(const QString &path, const QList<FixtureSheet> &sheets)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("fixture %s not made", qPrintable(path));
    Put(zip, QStringLiteral("[Content_Types].xml"),
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    Put(zip, QStringLiteral("_rels/.rels"),
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>");
    QByteArray book = "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QStringList strings;
    QHash<QString, int> index;
    for (int s = 0; s < sheets.size(); ++s) {
        // sheetId, the relationship id and the part name all use s + 1. For example, the second
        // sheet gets sheetId 2, rId2 and worksheets/sheet2.xml.
        book += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(sheets.at(s).name).arg(s + 1).toUtf8();
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                               "Target=\"worksheets/sheet%1.xml\"/>").arg(s + 1).toUtf8();
        Put(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(s + 1), SheetXml(sheets.at(s), strings, index));
    }
    // The workbook and its relationships are closed only after the loop has added every sheet.
    Put(zip, QStringLiteral("xl/workbook.xml"), book + "</sheets></workbook>");
    Put(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>");
    // The order of the cellXfs entries gives the style indices 0, 1 and 2 that SheetXml writes in
    // the "s" attribute.
    Put(zip, QStringLiteral("xl/styles.xml"),
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<numFmts count=\"1\"><numFmt numFmtId=\"170\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/></numFmts>"
        "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"170\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>");
    QByteArray shared;
    QXmlStreamWriter xml(&shared);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("sst"));
    xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    // The strings are written in index order, so each position matches the v value written for it.
    for (const QString &text : std::as_const(strings)) {
        xml.writeStartElement(QStringLiteral("si"));
        xml.writeTextElement(QStringLiteral("t"), text);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    Put(zip, QStringLiteral("xl/sharedStrings.xml"), shared);
    zip.close();
    // Errors raised while the zip is being closed show up only here.
    if (zip.getZipError() != 0)
        qFatal("fixture %s not closed", qPrintable(path));
}

} // namespace orvo::test
