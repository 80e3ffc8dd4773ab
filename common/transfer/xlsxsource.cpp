#include "common/transfer/xlsxsource.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace orvo {

namespace {

const QString MainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

bool BuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool DateFormatCode(QString code)
{
    static const QRegularExpression quoted(QStringLiteral(R"("[^"]*"|\\.|\[[^\]]*\])"));
    code.remove(quoted);
    code = code.toLower();
    return code.contains(u'y') || code.contains(u'd') || code.contains(u'h') || code.contains(u's');
}

// "BC12" → column 54 (0-based), row 12.
void SplitCellName(const QString &name, int &column, int &row)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < name.size() && name.at(i).isLetter(); ++i)
        c = c * 26 + (name.at(i).toUpper().unicode() - 'A' + 1);
    column = c - 1;
    row = name.mid(i).toInt();
}

QString ResolvePart(const QString &base, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString dir = base.left(base.lastIndexOf(u'/') + 1);
    QStringList parts = (dir + target).split(u'/');
    QStringList resolved;
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            resolved.removeLast();
        else if (part != QLatin1String("."))
            resolved.append(part);
    }
    return resolved.join(u'/');
}

} // namespace

QVariant ExcelSerialDate(double serial, bool date1904)
{
    // Excel counts 1900-02-29, a day that never was: from serial 61 on the
    // count runs from 1899-12-30.
    const QDate base = date1904 ? QDate(1904, 1, 1) : (serial < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    const double days = std::floor(serial);
    const QDate date = base.addDays(qint64(days));
    const qint64 ms = std::llround((serial - days) * 86400000.0);
    if (ms == 0)
        return date;
    return QDateTime(date, QTime(0, 0).addMSecs(int(std::min<qint64>(ms, 86399999))));
}

XlsxSource::XlsxSource(const QString &path, const QString &sheet)
    : m_path(path)
    , m_name(QFileInfo(path).fileName())
    , m_zip(std::make_unique<QuaZip>(path))
{
    const QFileInfo info(path);
    m_size = info.size();
    m_modified = info.lastModified();
    if (!m_zip->open(QuaZip::mdUnzip))
        corrupt(QStringLiteral("不是完整的压缩包"));
    const QString workbook = workbookPath();
    const QString sheetPart = sheetPath(workbook, sheet);
    readSharedStrings(readPart(ResolvePart(workbook, QStringLiteral("sharedStrings.xml")), false));
    readStyles(readPart(ResolvePart(workbook, QStringLiteral("styles.xml")), false));
    if (!m_zip->setCurrentFile(sheetPart, QuaZip::csInsensitive))
        corrupt(QStringLiteral("缺少工作表 %1").arg(sheetPart));
    m_sheet = std::make_unique<QuaZipFile>(m_zip.get());
    if (!m_sheet->open(QIODevice::ReadOnly))
        corrupt(QStringLiteral("工作表无法解压"));
    m_sheetBytes = m_sheet->usize();
    m_xml.setDevice(m_sheet.get());
}

XlsxSource::~XlsxSource()
{
    if (m_sheet)
        m_sheet->close();
    m_zip->close();
}

void XlsxSource::corrupt(const QString &what) const
{
    throw TransferError(QStringLiteral("文件“%1”不是能读取的 .xlsx 表格（%2），可能已损坏。").arg(m_name, what));
}

void XlsxSource::checkUnchanged() const
{
    const QFileInfo now(m_path);
    if (!now.exists() || now.size() != m_size || now.lastModified() != m_modified)
        throw TransferError(QStringLiteral("文件“%1”在读取过程中被改动了（第%2行附近），请在它保存完毕后重新导入。")
                                .arg(m_name)
                                .arg(m_rowNumber));
}

QByteArray XlsxSource::readPart(const QString &name, bool required)
{
    if (!m_zip->setCurrentFile(name, QuaZip::csInsensitive)) {
        if (required)
            corrupt(QStringLiteral("缺少 %1").arg(name));
        return {};
    }
    QuaZipFile part(m_zip.get());
    if (!part.open(QIODevice::ReadOnly))
        corrupt(QStringLiteral("%1 无法解压").arg(name));
    QByteArray bytes = part.readAll();
    part.close();
    if (part.getZipError() != 0)
        corrupt(QStringLiteral("%1 校验失败").arg(name));
    return bytes;
}

QString XlsxSource::workbookPath()
{
    QXmlStreamReader rels(readPart(QStringLiteral("_rels/.rels"), false));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
            return ResolvePart(QString(), rels.attributes().value(QLatin1String("Target")).toString());
    }
    return QStringLiteral("xl/workbook.xml");
}

QString XlsxSource::sheetPath(const QString &workbook, const QString &sheet)
{
    QHash<QString, QString> sheetIds; // sheet name → relationship id
    QXmlStreamReader book(readPart(workbook, true));
    while (!book.atEnd()) {
        if (book.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (book.name() == QLatin1String("workbookPr"))
            m_date1904 = book.attributes().value(QLatin1String("date1904")) == QLatin1String("1")
                         || book.attributes().value(QLatin1String("date1904")) == QLatin1String("true");
        if (book.name() == QLatin1String("sheet")) {
            const QString name = book.attributes().value(QLatin1String("name")).toString();
            QString id;
            for (const QXmlStreamAttribute &attribute : book.attributes())
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            m_sheetNames.append(name);
            sheetIds.insert(name, id);
        }
    }
    if (book.hasError() || m_sheetNames.isEmpty())
        corrupt(QStringLiteral("工作簿目录无法读取"));
    const QString chosen = sheet.isEmpty() ? m_sheetNames.first() : sheet;
    if (!sheetIds.contains(chosen))
        throw TransferError(QStringLiteral("文件“%1”中没有名为“%2”的工作表（有：%3）。")
                                .arg(m_name, chosen, m_sheetNames.join(QStringLiteral("、"))));
    const QString relsPath = ResolvePart(workbook, QStringLiteral("_rels/")) + workbook.mid(workbook.lastIndexOf(u'/') + 1)
                             + QStringLiteral(".rels");
    QXmlStreamReader rels(readPart(relsPath, true));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QLatin1String("Id")) == sheetIds.value(chosen))
            return ResolvePart(workbook, rels.attributes().value(QLatin1String("Target")).toString());
    }
    corrupt(QStringLiteral("找不到工作表“%1”的内容").arg(chosen));
}

void XlsxSource::readSharedStrings(const QByteArray &xml)
{
    if (xml.isEmpty())
        return;
    QXmlStreamReader reader(xml);
    QString current;
    int phonetic = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("si"))
                current.clear();
            else if (reader.name() == QLatin1String("rPh"))
                ++phonetic; // the reading aid above the text, not the text
            else if (reader.name() == QLatin1String("t") && phonetic == 0)
                current += reader.readElementText();
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String("si"))
                m_strings.append(current);
            else if (reader.name() == QLatin1String("rPh"))
                --phonetic;
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        corrupt(QStringLiteral("共享文字表无法读取"));
}

void XlsxSource::readStyles(const QByteArray &xml)
{
    if (xml.isEmpty())
        return;
    QXmlStreamReader reader(xml);
    QSet<int> dateFormats;
    bool inCellXfs = false;
    int xfIndex = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = reader.attributes();
        if (reader.name() == QLatin1String("numFmt")) {
            if (DateFormatCode(attributes.value(QLatin1String("formatCode")).toString()))
                dateFormats.insert(attributes.value(QLatin1String("numFmtId")).toInt());
        } else if (reader.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && reader.name() == QLatin1String("xf")) {
            const int format = attributes.value(QLatin1String("numFmtId")).toInt();
            if (BuiltInDateFormat(format) || dateFormats.contains(format))
                m_dateStyles.insert(xfIndex);
            ++xfIndex;
        }
    }
    if (reader.hasError())
        corrupt(QStringLiteral("格式表无法读取"));
}

QVariant XlsxSource::cellValue(const QString &type, int style, const QString &value, const QString &place) const
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= m_strings.size())
            throw TransferError(QStringLiteral("%1：文字引用了不存在的共享文字，文件可能已损坏。").arg(place));
        return m_strings.at(index).isEmpty() ? QVariant() : QVariant(m_strings.at(index));
    }
    if (value.isEmpty())
        return {};
    if (type == QLatin1String("str") || type == QLatin1String("inlineStr"))
        return value;
    if (type == QLatin1String("b"))
        return value == QLatin1String("1");
    if (type == QLatin1String("e"))
        throw TransferError(QStringLiteral("%1：公式的结果是错误值 %2，请先在表格中改正。").arg(place, value));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw TransferError(QStringLiteral("%1：数字“%2”无法读取，文件可能已损坏。").arg(place, value.left(40)));
    if (m_dateStyles.contains(style))
        return ExcelSerialDate(number, m_date1904);
    return number;
}

bool XlsxSource::next(QVariantList &row)
{
    while (!m_xml.atEnd()) {
        if (m_xml.readNext() != QXmlStreamReader::StartElement || m_xml.name() != QLatin1String("row"))
            continue;
        const auto rowAttribute = m_xml.attributes().value(QLatin1String("r"));
        m_rowNumber = rowAttribute.isEmpty() ? m_rowNumber + 1 : rowAttribute.toInt();
        if (++m_rowsRead % 4096 == 0)
            checkUnchanged();
        row.clear();
        bool anyValue = false;
        int nextColumn = 0;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("c")) {
                m_xml.skipCurrentElement();
                continue;
            }
            const auto attributes = m_xml.attributes();
            int column = nextColumn;
            int ignored = 0;
            if (attributes.hasAttribute(QLatin1String("r")))
                SplitCellName(attributes.value(QLatin1String("r")).toString(), column, ignored);
            const QString type = attributes.value(QLatin1String("t")).toString();
            const int style = attributes.value(QLatin1String("s")).toInt();
            QString value;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("v"))
                    value = m_xml.readElementText();
                else if (m_xml.name() == QLatin1String("is")) {
                    while (m_xml.readNextStartElement()) {
                        if (m_xml.name() == QLatin1String("t"))
                            value += m_xml.readElementText();
                        else if (m_xml.name() == QLatin1String("r")) {
                            while (m_xml.readNextStartElement())
                                m_xml.name() == QLatin1String("t") ? void(value += m_xml.readElementText())
                                                                   : m_xml.skipCurrentElement();
                        } else
                            m_xml.skipCurrentElement();
                    }
                } else
                    m_xml.skipCurrentElement();
            }
            if (column < 0 || column > 16383)
                corrupt(QStringLiteral("第%1行有位置不对的单元格").arg(m_rowNumber));
            const QVariant cell = cellValue(type, style, value, cellPlace(m_rowNumber, column));
            while (row.size() <= column)
                row.append(QVariant());
            row[column] = cell;
            anyValue = anyValue || !(cell.isNull() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty()));
            nextColumn = column + 1;
        }
        if (m_xml.hasError())
            break;
        if (anyValue)
            return true;
    }
    if (m_xml.hasError())
        corrupt(QStringLiteral("第%1行附近：%2").arg(m_rowNumber).arg(m_xml.errorString()));
    if (m_sheet->getZipError() != 0)
        corrupt(QStringLiteral("工作表校验失败"));
    checkUnchanged();
    return false;
}

QString XlsxSource::cellPlace(int row, int column) const
{
    return QStringLiteral("第%1行第%2列").arg(row).arg(SheetColumnName(column));
}

int XlsxSource::progress() const
{
    return m_sheetBytes > 0 ? int(std::min<qint64>(1000, m_sheet->pos() * 1000 / m_sheetBytes)) : 1000;
}

} // namespace orvo
