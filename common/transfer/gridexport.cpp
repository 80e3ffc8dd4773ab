/*
 * Exports the rows of an open list to a CSV or a one-sheet .xlsx file. ExportList re-runs the
 * list's opened statement in a RowWindow of its own, picks the visible columns present in the
 * result and checks the row limit. It then drives a Writer: header once, row for each record,
 * finish last. Classify turns each value into a Cell by the field's format and the value's type,
 * and each writer renders the cells its own way. Both writers write to a temporary file that takes
 * the target's place only in finish.
 */
#include "common/transfer/gridexport.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/rowwindow.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringEncoder>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvo {

namespace {

// Rows between progress callbacks.
constexpr qint64 ProgressEvery = 500;
// Row limit of an .xlsx sheet; the heading takes one row, so one fewer records fit.
constexpr qint64 XlsxMaxRows = 1048576;

// A column to export: where its value sits in the record, its heading, and the format Classify
// applies.
struct Column
{
    int index = 0; // in the row window's record
    QString heading;
    FieldFormat format = FieldFormat::Plain;
};

enum class CellKind { Empty, Text, Number, Money, Date, DateTime };

// A value ready for writing: kind says which of text, number or when holds it; Empty uses none of
// them.
struct Cell
{
    CellKind kind = CellKind::Empty;
    QString text;
    double number = 0;
    QDateTime when;
};

// Money that converts to a number is rounded to cents; Money that does not convert is classified
// by its type like Plain. YesNo and Percent become their display text. Otherwise numeric types
// become Number, and values FieldDateTime reads as valid become a date or date and time. The rest
// becomes text.
Cell Classify(const QVariant &value, FieldFormat format)
{
    Cell cell;
    if (value.isNull())
        return cell;
    switch (format) {
    case FieldFormat::Money: {
        bool ok = false;
        const double amount = value.toDouble(&ok);
        if (ok) {
            cell.kind = CellKind::Money;
            // Rounds half away from zero to cents: 3.14159 becomes 314.159 cents, rounds to 314,
            // giving 3.14.
            cell.number = std::round(amount * 100.0) / 100.0;
            return cell;
        }
        break;
    }
    case FieldFormat::YesNo:
    case FieldFormat::Percent:
        cell.kind = CellKind::Text;
        cell.text = FieldDisplayText(value, format);
        return cell;
    case FieldFormat::Plain:
        break;
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        cell.kind = CellKind::Number;
        cell.number = value.toDouble();
        return cell;
    default:
        break;
    }
    const QDateTime when = FieldDateTime(value);
    if (when.isValid()) {
        // A value whose time is exactly 00:00 is written as a date without time.
        cell.kind = when.time() == QTime(0, 0) ? CellKind::Date : CellKind::DateTime;
        cell.when = when;
        return cell;
    }
    cell.kind = CellKind::Text;
    cell.text = value.toString();
    return cell;
}

// ExportList calls header once, row for each record with cells in column order, and finish last.
// Destroying a writer without finish leaves the target as it was.
class Writer
{
public:
    virtual ~Writer() = default;
    virtual void header(const QList<Column> &columns) = 0;
    virtual void row(const QList<Cell> &cells) = 0;
    virtual void finish() = 0;
};

// Quotes a field only when it holds a comma, a quote or a line break, doubling inner quotes: say
// "hi" becomes "say ""hi""". Only commas are checked because lines are always joined with commas.
QString CsvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

class CsvWriter : public Writer
{
public:
    // The encoder is checked before the file opens, so an unusable encoding creates nothing. Any
    // encoding other than GB18030 writes UTF-8 starting with its byte-order mark.
    CsvWriter(const QString &path, TextEncoding encoding)
        : m_file(path)
        , m_encoder(encoding == TextEncoding::Gb18030 ? QStringEncoder("GB18030") : QStringEncoder(QStringEncoder::Utf8))
    {
        if (!m_encoder.isValid())
            throw TransferError(QStringLiteral("本机不能写 GB18030 编码。"));
        if (!m_file.open(QIODevice::WriteOnly))
            throw TransferError(QStringLiteral("无法写入文件“%1”：%2").arg(path, m_file.errorString()));
        if (encoding != TextEncoding::Gb18030)
            put("\xEF\xBB\xBF");
    }
    void header(const QList<Column> &columns) override
    {
        QStringList line;
        for (const Column &column : columns)
            line.append(CsvField(column.heading));
        write(line);
    }
    void row(const QList<Cell> &cells) override
    {
        QStringList line;
        for (const Cell &cell : cells) {
            switch (cell.kind) {
            case CellKind::Empty:
                line.append(QString());
                break;
            case CellKind::Money:
                // Money keeps two decimals: 3.1 is written 3.10.
                line.append(QString::number(cell.number, 'f', 2));
                break;
            case CellKind::Number:
                // The C locale gives a dot as decimal point and no grouping. Fifteen significant
                // digits hide binary noise: 0.1 + 0.2 is written 0.3.
                line.append(QLocale::c().toString(cell.number, 'g', 15));
                break;
            case CellKind::Date:
                line.append(cell.when.date().toString(QStringLiteral("yyyy-MM-dd")));
                break;
            case CellKind::DateTime:
                line.append(cell.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                break;
            case CellKind::Text:
                line.append(CsvField(cell.text));
                break;
            }
        }
        write(line);
    }
    void finish() override
    {
        // commit() puts the written file in the target's place; until then the target is
        // unchanged, and without it the written data is discarded.
        if (!m_file.commit())
            throw TransferError(QStringLiteral("文件“%1”没能写完：%2").arg(m_file.fileName(), m_file.errorString()));
    }

private:
    void write(const QStringList &line)
    {
        // Every line, heading included, ends with CRLF; an encoding error on any line stops the
        // export.
        const QByteArray bytes = m_encoder.encode(line.join(u',') + QStringLiteral("\r\n"));
        if (m_encoder.hasError())
            throw TransferError(QStringLiteral("有文字无法用所选的编码保存，请改用 UTF-8。"));
        put(bytes);
    }
    void put(const QByteArray &bytes)
    {
        // Anything less than the whole buffer written stops the export.
        if (m_file.write(bytes) != bytes.size())
            throw TransferError(QStringLiteral("写入文件“%1”失败：%2").arg(m_file.fileName(), m_file.errorString()));
    }

    QSaveFile m_file;
    QStringEncoder m_encoder;
};

// A workbook of one sheet, streamed: the sheet's XML goes into the zip entry
// row by row (strings inline, so nothing is gathered), the other parts are
// a few fixed lines. Excel, WPS and LibreOffice open it.
class XlsxWriter : public Writer
{
public:
    // The archive is built in a file beside the target, named after it plus eight random hex
    // digits and ".part", so the target is replaced only by a complete workbook.
    explicit XlsxWriter(const QString &path)
        : m_path(path)
        , m_partPath(QStringLiteral("%1.%2.part").arg(path).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')))
        , m_zip(m_partPath)
    {
        if (!m_zip.open(QuaZip::mdCreate))
            throw TransferError(QStringLiteral("无法写入文件“%1”（%2）。").arg(path).arg(m_zip.getZipError()));
        // The fixed parts go first; each is a complete entry, closed before the next one opens.
        putPart("[Content_Types].xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                "</Types>");
        putPart("_rels/.rels",
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                "</Relationships>");
        putPart("xl/workbook.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
        putPart("xl/_rels/workbook.xml.rels",
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                "</Relationships>");
        // Styles: 0 plain, 1 heading (bold), 2 amount, 3 date, 4 date and time.
        putPart("xl/styles.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
                "<numFmt numFmtId=\"165\" formatCode=\"yyyy\\-mm\\-dd\\ hh:mm:ss\"/></numFmts>"
                "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"宋体\"/></font><font><b/><sz val=\"11\"/><name val=\"宋体\"/></font></fonts>"
                "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
                "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
                "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
                "</styleSheet>");
        // The sheet entry then stays open for the writer's life: rows are appended to it as XML
        // until finish closes the root elements.
        m_sheet = std::make_unique<QuaZipFile>(&m_zip);
        if (!m_sheet->open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/worksheets/sheet1.xml"))))
            failed();
        m_xml.setDevice(m_sheet.get());
        m_xml.writeStartDocument(QStringLiteral("1.0"), true);
        m_xml.writeStartElement(QStringLiteral("worksheet"));
        m_xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        m_xml.writeStartElement(QStringLiteral("sheetData"));
    }
    // The sheet entry has to be closed before the archive. m_done keeps this from running after
    // finish has already closed both.
    ~XlsxWriter() override
    {
        if (!m_done) {
            // Not finished: the part file is closed and taken away.
            m_sheet.reset();
            m_zip.close();
            QFile::remove(m_partPath);
        }
    }
    // The heading is row 1, in style 1 (bold).
    void header(const QList<Column> &columns) override
    {
        startRow();
        for (int c = 0; c < columns.size(); ++c)
            text(c, columns.at(c).heading, 1);
        endRow();
    }
    // Empty cells write no element at all. Each written cell carries its own reference, so later
    // cells still land in the right column.
    void row(const QList<Cell> &cells) override
    {
        startRow();
        for (int c = 0; c < cells.size(); ++c) {
            const Cell &cell = cells.at(c);
            switch (cell.kind) {
            case CellKind::Empty:
                break;
            case CellKind::Money:
                // Money goes in style 2 with two decimals; Number gets 15 significant digits, as
                // in CSV.
                number(c, QString::number(cell.number, 'f', 2), 2);
                break;
            case CellKind::Number:
                number(c, QString::number(cell.number, 'g', 15), 0);
                break;
            // Dates from 1900-03-01 on become serial numbers in style 3 (date) or 4 (date and
            // time); earlier ones become their display text.
            case CellKind::Date:
            case CellKind::DateTime:
                if (cell.when.date() < QDate(1900, 3, 1)) // before Excel's count runs true
                    text(c, FieldDisplayText(cell.when), 0);
                else
                    number(c, QString::number(SerialOf(cell.when), 'g', 15), cell.kind == CellKind::Date ? 3 : 4);
                break;
            case CellKind::Text:
                text(c, cell.text, 0);
                break;
            }
        }
        endRow();
    }
    // Closes the XML, the sheet entry and the archive, checking for errors after each, then
    // renames the part file onto the target.
    void finish() override
    {
        m_xml.writeEndElement(); // sheetData
        m_xml.writeEndElement(); // worksheet
        m_xml.writeEndDocument();
        if (m_xml.hasError())
            failed();
        m_sheet->close();
        if (m_sheet->getZipError() != 0)
            failed();
        m_sheet.reset();
        m_zip.close();
        if (m_zip.getZipError() != 0)
            failed();
        // Set before the rename: the archive is already closed, so the destructor must not close
        // or remove anything. If the rename fails, the part file is removed right here.
        m_done = true;
        if (std::rename(QFile::encodeName(m_partPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(m_partPath);
            throw TransferError(QStringLiteral("文件“%1”没能保存：%2").arg(m_path, reason));
        }
    }

private:
    // Days since 1899-12-30 plus the fraction of the day: 1900-03-01 gives 61, and noon adds 0.5.
    static double SerialOf(const QDateTime &when)
    {
        const qint64 days = QDate(1899, 12, 30).daysTo(when.date());
        return double(days) + when.time().msecsSinceStartOfDay() / 86400000.0;
    }
    // Each zip or XML failure ends in this one error naming the target.
    [[noreturn]] void failed()
    {
        throw TransferError(QStringLiteral("文件“%1”没能写完（磁盘已满或无法写入？）。").arg(m_path));
    }
    // Writes one whole fixed entry; a short write or an error on close stops the export.
    void putPart(const char *name, const char *text)
    {
        QuaZipFile part(&m_zip);
        const QByteArray bytes(text);
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name))) || part.write(bytes) != bytes.size())
            failed();
        part.close();
        if (part.getZipError() != 0)
            failed();
    }
    QString place(int column) const
    {
        return SheetColumnName(column) + QString::number(m_row);
    }
    // m_row counts from 1: the heading is row 1 and the first record row 2.
    void startRow()
    {
        ++m_row;
        m_xml.writeStartElement(QStringLiteral("row"));
        m_xml.writeAttribute(QStringLiteral("r"), QString::number(m_row));
    }
    // Errors are checked after every row, so a failing write stops the export within a row.
    void endRow()
    {
        m_xml.writeEndElement();
        if (m_xml.hasError() || m_sheet->getZipError() != 0)
            failed();
    }
    // Style 0 is the default and so is left out.
    void number(int column, const QString &value, int style)
    {
        m_xml.writeStartElement(QStringLiteral("c"));
        m_xml.writeAttribute(QStringLiteral("r"), place(column));
        if (style != 0)
            m_xml.writeAttribute(QStringLiteral("s"), QString::number(style));
        m_xml.writeTextElement(QStringLiteral("v"), value);
        m_xml.writeEndElement();
    }
    // Text longer than 32767 UTF-16 units is refused, naming the row and column, before anything
    // of the cell is written.
    void text(int column, const QString &value, int style)
    {
        if (value.size() > 32767)
            throw TransferError(QStringLiteral("第%1行第%2列有%3个字，超过 .xlsx 单元格的上限（32767个字），请导出为 CSV。")
                                    .arg(m_row)
                                    .arg(SheetColumnName(column))
                                    .arg(value.size()));
        m_xml.writeStartElement(QStringLiteral("c"));
        m_xml.writeAttribute(QStringLiteral("r"), place(column));
        m_xml.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        if (style != 0)
            m_xml.writeAttribute(QStringLiteral("s"), QString::number(style));
        m_xml.writeStartElement(QStringLiteral("is"));
        m_xml.writeStartElement(QStringLiteral("t"));
        // Text with leading or trailing whitespace is marked xml:space="preserve" so the spaces
        // are kept, as in " a".
        if (value != value.trimmed())
            m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        m_xml.writeCharacters(value);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // m_partPath is declared before m_zip, which is constructed from it; keep that order.
    QString m_path;
    QString m_partPath;
    QuaZip m_zip;
    // The open sheet entry; it is reset before m_zip closes.
    std::unique_ptr<QuaZipFile> m_sheet;
    QXmlStreamWriter m_xml;
    int m_row = 0;
    bool m_done = false;
};

} // namespace

// A suffix of csv or txt, in any letter case, means CSV; any other suffix, or none, means .xlsx.
ExportFormat ExportFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") ? ExportFormat::Csv : ExportFormat::Xlsx;
}

// Writes every row of the list's opened statement, not only the rows loaded in the grid. Returns
// true with the rows written when the progress callback stops it, false with the total when the
// file is saved; a stop skips finish, so no file is saved.
ExportResult ExportList(const TDataSet &list, const QString &path, const ExportOptions &options,
                        const ExportProgress &progress)
{
    if (!list.active())
        throw TransferError(QStringLiteral("列表没有打开，没有可导出的记录。"));
    // A DbError raised while reading becomes a TransferError carrying the server's text.
    try {
        // A window of its own: the grid's pages stay as they are, and the
        // rows are those of the list as it was opened.
        RowWindow rows(list.dm());
        const TDataSet::Statement statement = list.openedStatement();
        rows.open(statement.sql, statement.params, list.keyFields(), list.sortKeys());
        const QSqlRecord record = rows.record();
        QList<Column> columns;
        // Columns follow the list's field order, leaving out hidden fields and fields the
        // statement does not return. The heading is the label, or the name when there is no label.
        for (const QString &name : list.fieldOrder()) {
            const TField &field = list.fields().at(list.fieldIndex(name));
            if (field.visible && record.indexOf(field.name) >= 0)
                columns.append({int(record.indexOf(field.name)), field.label.isEmpty() ? field.name : field.label, field.format});
        }
        if (columns.isEmpty())
            throw TransferError(QStringLiteral("列表没有显示的列，没有可导出的内容。"));
        const qint64 total = rows.count(); // every row, not the first page shown before the count
        // total + 1 counts the heading row: 1048575 records fit, and one more is refused.
        if (options.format == ExportFormat::Xlsx && total + 1 > XlsxMaxRows)
            throw TransferError(QStringLiteral("列表有%1条记录，超过 .xlsx 表格的行数上限（%2行），请导出为 CSV。")
                                    .arg(total)
                                    .arg(XlsxMaxRows - 1));
        // The writer is made after every check, so a refused export creates no file.
        std::unique_ptr<Writer> writer;
        if (options.format == ExportFormat::Csv)
            writer = std::make_unique<CsvWriter>(path, options.csvEncoding);
        else
            writer = std::make_unique<XlsxWriter>(path);
        writer->header(columns);
        // Positions of the key fields in the record, used to tell a row that could not be read.
        QList<int> keyColumns;
        for (const QString &key : list.keyFields())
            keyColumns.append(int(record.indexOf(key)));
        // One cell list is reused for every row; each cell is overwritten before the row is
        // written.
        QList<Cell> cells(columns.size());
        for (qint64 r = 0; r < total; ++r) {
            // A row whose key values are all null is taken as one the window could not read. The
            // export stops before finish, so no file is saved.
            if (!keyColumns.isEmpty() && std::all_of(keyColumns.cbegin(), keyColumns.cend(), [&](int c) {
                    return rows.valueAt(int(r), c).isNull();
                }))
                throw TransferError(QStringLiteral("导出过程中第%1条起的记录没能读出（已被删除或连接中断），文件没有保存；请刷新后重新导出。").arg(r + 1));
            for (int c = 0; c < columns.size(); ++c)
                cells[c] = Classify(rows.valueAt(int(r), columns.at(c).index), columns.at(c).format);
            writer->row(cells);
            // Called after every 500th row and once at the end: 1200 rows give calls at 500, 1000
            // and 1200. Returning false cancels before finish.
            if (progress && (r + 1) % ProgressEvery == 0 && !progress(r + 1, total))
                return {true, r + 1};
        }
        if (progress && !progress(total, total))
            return {true, total};
        writer->finish();
        return {false, total};
    } catch (const DbError &error) {
        throw TransferError(QStringLiteral("读取列表失败：%1").arg(error.serverText()));
    }
}

} // namespace orvo
