#include "common/report/reportrenderer.h"

#include "common/data/dataset.h"
#include "common/data/dmmain.h"
#include "common/data/fieldformat.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLength>
#include <QTextTable>
#include <QTextTableCell>

#include <climits>
#include <cmath>
#include <optional>

namespace orvo {

namespace {

// Reports are laid out in points; a device of this resolution gives the
// layout its metrics without being painted on.
constexpr int LayoutDpi = 72;
constexpr double GapPt = 8; // between the page header or footer and the body

class PointDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 595;
        case PdmHeight:
            return 842;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return LayoutDpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};


const QLocale &chineseLocale()
{
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

// Escaped text that keeps its line breaks and runs of blanks.
QString htmlText(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    html.replace(QLatin1Char('\t'), QLatin1Char(' '));
    html.replace(QLatin1String("  "), QLatin1String(" &nbsp;"));
    if (html.startsWith(QLatin1Char(' ')))
        html.replace(0, 1, QLatin1String("&nbsp;"));
    return html;
}

QDateTime asDateTime(const QVariant &value)
{
    if (const QDateTime dt = FieldDateTime(value); dt.isValid())
        return dt;
    if (value.typeId() == QMetaType::QString)
        if (const QDate date = QDate::fromString(value.toString().trimmed(), Qt::ISODate); date.isValid())
            return date.startOfDay();
    return {};
}

// A value without a format reads as in the grid; pictures are not dumped.
QString plainText(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QString() : FieldDisplayText(value);
}

QString numberText(double number, const QString &format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString decimals = point < 0 ? QString() : format.mid(point + 1);
    const int least = int(decimals.count(QLatin1Char('0')));
    const int most = int(decimals.size());
    QLocale locale = chineseLocale();
    locale.setNumberOptions(format.contains(QLatin1Char(',')) ? QLocale::DefaultNumberOptions
                                                              : QLocale::OmitGroupSeparator);
    const double scale = std::pow(10.0, most);
    if (std::round(number * scale) == 0)
        number = 0; // no "-0.00"
    QString text = locale.toString(number, 'f', most);
    if (most > least) {
        const qsizetype dot = text.indexOf(locale.decimalPoint());
        qsizetype keep = text.size();
        while (keep > dot + 1 + least && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        if (keep == dot + 1)
            keep = dot;
        text.truncate(keep);
    }
    return text;
}

bool truthy(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok)
        return number != 0;
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("t") || text == QLatin1String("yes");
}

// A table of the body and the column widths it must keep.
struct TableWidths
{
    QList<QTextLength> columns;
    int headerRows = 0;
    bool rowRules = false; // rules between the rows only, no column lines
};

QString lineStyle(const ReportLine &line)
{
    QString style = QStringLiteral("margin-top:0; margin-bottom:2pt;");
    if (line.pointSize > 0)
        style += QStringLiteral(" font-size:%1pt;").arg(line.pointSize);
    if (line.bold)
        style += QStringLiteral(" font-weight:bold;");
    if (line.italic)
        style += QStringLiteral(" font-style:italic;");
    return style;
}

QString alignName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// One line of a title, header, summary, footer or card; its parts are HTML already.
QString lineHtml(const ReportLine &line, const QStringList &parts, QList<TableWidths> *tables)
{
    QString html;
    const QString style = lineStyle(line);
    if (parts.size() <= 1) {
        const QString text = parts.isEmpty() || parts.first().isEmpty() ? QStringLiteral("&nbsp;") : parts.first();
        html = QStringLiteral("<p align=\"%1\" style=\"%2\">%3</p>").arg(alignName(line.alignment), style, text);
    } else {
        static const QStringList aligns2 = {QStringLiteral("left"), QStringLiteral("right")};
        static const QStringList aligns3 = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
        const QStringList &aligns = parts.size() == 2 ? aligns2 : aligns3;
        TableWidths widths;
        html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\"><tr>");
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const double share = 100.0 / double(parts.size());
            widths.columns << QTextLength(QTextLength::PercentageLength, share);
            html += QStringLiteral("<td width=\"%1%\" align=\"%2\"><p style=\"%3\">%4</p></td>")
                        .arg(share, 0, 'f', 2)
                        .arg(aligns.at(i), style, parts.at(i));
        }
        html += QStringLiteral("</tr></table>");
        if (tables)
            *tables << widths;
    }
    if (line.rule)
        html += QStringLiteral("<hr/>");
    return html;
}

// A piece of a page header or footer: fixed text, or the page number or count.
struct MarginPiece
{
    QString html;
    enum Kind { Text, Page, Pages } kind = Text;
    QString format;
};

struct MarginLine
{
    ReportLine style;
    QList<QList<MarginPiece>> parts;
};

QString marginHtml(const QList<MarginLine> &lines, int page, int pages)
{
    QString html;
    for (const MarginLine &line : lines) {
        QStringList parts;
        for (const QList<MarginPiece> &part : line.parts) {
            QString text;
            for (const MarginPiece &piece : part) {
                if (piece.kind == MarginPiece::Text)
                    text += piece.html;
                else
                    text += htmlText(FormatReportValue(piece.kind == MarginPiece::Page ? page : pages, piece.format));
            }
            parts << text;
        }
        html += lineHtml(line.style, parts, nullptr);
    }
    return html;
}

} // namespace

QStringList PrintFontFamilies()
{
    return {QStringLiteral("Droid Sans Fallback"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Source Han Sans SC"),  QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Microsoft YaHei"),     QStringLiteral("SimSun")};
}

QString FormatReportValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    switch (ReportFormatKindOf(format)) {
    case ReportFormatKind::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? numberText(number, format) : plainText(value);
    }
    case ReportFormatKind::DateTime: {
        const QDateTime dt = asDateTime(value);
        return dt.isValid() ? chineseLocale().toString(dt, format) : plainText(value);
    }
    case ReportFormatKind::Bool: {
        const QStringList words = format.mid(5).split(QLatin1Char('/'));
        return truthy(value) ? words.value(0) : words.value(1);
    }
    case ReportFormatKind::None:
    case ReportFormatKind::Invalid:
        break;
    }
    return plainText(value);
}

// ---------------------------------------------------------------------------

struct ReportDocument::Private
{
    PointDevice device; // before the documents that are laid out on it
    QPageLayout layout;
    QFont font;
    QTextDocument body;
    QList<MarginLine> header;
    QList<MarginLine> footer;
    QString title;
    QSizeF page; // the printable part of the page, points
    double headerHeight = 0;
    double footerHeight = 0;

    void prepare(QTextDocument &document) const
    {
        document.documentLayout()->setPaintDevice(const_cast<PointDevice *>(&device));
        document.setUseDesignMetrics(true);
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
    }

    double heightOf(const QString &html) const
    {
        if (html.isEmpty())
            return 0;
        QTextDocument document;
        prepare(document);
        document.setHtml(html);
        document.setTextWidth(page.width());
        return document.size().height();
    }

    double bodyHeight() const
    {
        return page.height() - headerHeight - footerHeight - (headerHeight > 0 ? GapPt : 0)
               - (footerHeight > 0 ? GapPt : 0);
    }

    void drawMargin(QPainter &painter, const QString &html, double top) const
    {
        if (html.isEmpty())
            return;
        QTextDocument document;
        prepare(document);
        document.setHtml(html);
        document.setTextWidth(page.width());
        painter.save();
        painter.translate(0, top);
        document.drawContents(&painter, QRectF(QPointF(0, 0), document.size()));
        painter.restore();
    }
};

ReportDocument::ReportDocument()
    : d(std::make_unique<Private>())
{}

ReportDocument::~ReportDocument() = default;

QPageLayout ReportDocument::pageLayout() const
{
    return d->layout;
}

QTextDocument &ReportDocument::body() const
{
    return d->body;
}

int ReportDocument::pageCount() const
{
    return d->body.pageCount();
}

QString ReportDocument::headerHtml(int page) const
{
    return marginHtml(d->header, page, pageCount());
}

QString ReportDocument::footerHtml(int page) const
{
    return marginHtml(d->footer, page, pageCount());
}

QString ReportDocument::title() const
{
    return d->title;
}

void ReportDocument::print(QPagedPaintDevice &device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("不能在打印设备上输出报表"));
    painter.scale(device.logicalDpiX() / double(LayoutDpi), device.logicalDpiY() / double(LayoutDpi));
    const double bodyTop = d->headerHeight > 0 ? d->headerHeight + GapPt : 0;
    const double bodyHeight = d->bodyHeight();
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        d->drawMargin(painter, headerHtml(page + 1), 0);
        painter.save();
        painter.translate(0, bodyTop - page * bodyHeight);
        d->body.drawContents(&painter, QRectF(0, page * bodyHeight, d->page.width(), bodyHeight));
        painter.restore();
        d->drawMargin(painter, footerHtml(page + 1), d->page.height() - d->footerHeight);
    }
    painter.end();
}

void ReportDocument::writePdf(const QString &path) const
{
    QPdfWriter writer(path);
    writer.setPageLayout(d->layout);
    writer.setResolution(300);
    writer.setTitle(d->title);
    writer.setCreator(QStringLiteral("Orvo"));
    try {
        print(writer);
    } catch (const ReportError &) {
        throw ReportError(QStringLiteral("不能写入文件 %1").arg(path));
    }
}

// ---------------------------------------------------------------------------

namespace {

// Fills references and fields for one rendering.
class Filler
{
public:
    Filler(const ReportTemplate &reportTemplate, TDataSet &records, TDataSet *lines,
           const QMap<QString, QVariant> &variables)
        : m_template(reportTemplate)
        , m_records(records)
        , m_lines(lines)
        , m_variables(variables)
    {}

    [[noreturn]] void fail(int lineNo, const QString &what) const
    {
        const QString file = m_template.fileName.isEmpty() ? QStringLiteral("(未命名)") : m_template.fileName;
        throw ReportError(QStringLiteral("报表模板 %1 第 %2 行：%3").arg(file, QString::number(lineNo), what));
    }

    TDataSet &band(int lineNo)
    {
        if (m_template.bandData == ReportTemplate::BandData::Records)
            return m_records;
        if (!m_lines)
            fail(lineNo, QStringLiteral("模板要列出明细（data = lines），程序没有给出明细数据"));
        return *m_lines;
    }

    int bandLineNo() const { return m_template.columns.isEmpty() ? 0 : m_template.columns.first().lineNo; }

    int bandCount()
    {
        if (m_template.columns.isEmpty())
            return m_records.recordCount();
        return band(bandLineNo()).recordCount();
    }

    void checkField(TDataSet &data, const QString &field, int lineNo) const
    {
        if (!data.hasField(field))
            fail(lineNo, QStringLiteral("数据中没有字段“%1”").arg(field));
    }

    // The value a reference stands for, formatted and escaped.
    QString reference(const ReportPiece &piece, int lineNo)
    {
        const QString name = piece.text.toLower();
        if (const auto it = m_variables.constFind(name); it != m_variables.constEnd())
            return htmlText(FormatReportValue(it.value(), piece.format));
        if (name == QLatin1String("count"))
            return htmlText(FormatReportValue(bandCount(), piece.format));
        if (name.startsWith(QLatin1String("sum:")))
            return htmlText(sum(piece.text.mid(4), piece.format, lineNo));
        if (name == QLatin1String("date"))
            return htmlText(FormatReportValue(QDate::currentDate(),
                                              piece.format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : piece.format));
        if (name == QLatin1String("time"))
            return htmlText(FormatReportValue(QDateTime::currentDateTime(),
                                              piece.format.isEmpty() ? QStringLiteral("hh:mm") : piece.format));
        if (name == QLatin1String("organisation"))
            return htmlText(organisation());
        if (m_records.hasField(piece.text))
            return htmlText(FormatReportValue(m_records.value(piece.text), piece.format));
        fail(lineNo, QStringLiteral("不知道 [%1] 是什么：它不是程序给出的变量、数据的字段或内置名称").arg(piece.text));
    }

    QString text(const ReportText &pieces, int lineNo)
    {
        QString html;
        for (const ReportPiece &piece : pieces)
            html += piece.reference ? reference(piece, lineNo) : htmlText(piece.text);
        return html;
    }

    QString line(const ReportLine &line, QList<TableWidths> *tables)
    {
        QStringList parts;
        for (const ReportText &part : line.parts)
            parts << text(part, line.lineNo);
        return lineHtml(line, parts, tables);
    }

    QList<MarginLine> margin(const QList<ReportLine> &lines)
    {
        QList<MarginLine> result;
        for (const ReportLine &line : lines) {
            MarginLine filled{line, {}};
            for (const ReportText &part : line.parts) {
                QList<MarginPiece> pieces;
                for (const ReportPiece &piece : part) {
                    const QString name = piece.text.toLower();
                    if (piece.reference && !m_variables.contains(name) && name == QLatin1String("page"))
                        pieces << MarginPiece{{}, MarginPiece::Page, piece.format};
                    else if (piece.reference && !m_variables.contains(name) && name == QLatin1String("pages"))
                        pieces << MarginPiece{{}, MarginPiece::Pages, piece.format};
                    else
                        pieces << MarginPiece{text({piece}, line.lineNo), MarginPiece::Text, {}};
                }
                filled.parts << pieces;
            }
            result << filled;
        }
        return result;
    }

    QString sum(const QString &field, const QString &format, int lineNo)
    {
        TDataSet &data = m_template.columns.isEmpty() ? m_records : band(lineNo);
        checkField(data, field, lineNo);
        double total = 0;
        const int rows = data.recordCount();
        for (int row = 0; row < rows; ++row) {
            bool ok = false;
            const double value = data.valueAt(row, field).toDouble(&ok);
            if (ok)
                total += value;
        }
        QString shown = format;
        if (shown.isEmpty()) {
            for (const ReportColumn &column : m_template.columns)
                if (column.field.compare(field, Qt::CaseInsensitive) == 0
                    && ReportFormatKindOf(column.format) == ReportFormatKind::Number)
                    shown = column.format;
        }
        return FormatReportValue(total, shown.isEmpty() ? QStringLiteral("0.##") : shown);
    }

    QString organisation()
    {
        if (!m_organisation) {
            const QVariant name = m_records.dm().selectValue(QStringLiteral("SELECT dwmc FROM xtsydw LIMIT 1"));
            m_organisation = name.isNull() ? QString() : name.toString();
        }
        return *m_organisation;
    }

    QString card(QList<TableWidths> &tables)
    {
        int columns = 0;
        for (const ReportCardItem &item : m_template.card)
            columns = qMax(columns, int(item.pairs.size()));
        const double labelShare = columns > 0 ? qMin(14.0, 40.0 / columns) : 0;
        const double valueShare = columns > 0 ? (100.0 - labelShare * columns) / columns : 0;

        QString html;
        bool inTable = false;
        const auto closeTable = [&] {
            if (inTable)
                html += QStringLiteral("</table>");
            inTable = false;
        };
        for (const ReportCardItem &item : m_template.card) {
            if (item.isLine) {
                closeTable();
                html += line(item.line, &tables);
                continue;
            }
            if (!inTable) {
                html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
                                       "style=\"border-collapse:collapse; border-color:#a0a0a0;\">");
                TableWidths widths;
                for (int i = 0; i < columns; ++i)
                    widths.columns << QTextLength(QTextLength::PercentageLength, labelShare)
                                   << QTextLength(QTextLength::PercentageLength, valueShare);
                tables << widths;
                inTable = true;
            }
            html += QStringLiteral("<tr>");
            for (qsizetype i = 0; i < item.pairs.size(); ++i) {
                const ReportCardPair &pair = item.pairs.at(i);
                checkField(m_records, pair.field, item.lineNo);
                const int span = i + 1 == item.pairs.size() ? 1 + 2 * (columns - int(item.pairs.size())) : 1;
                html += QStringLiteral("<td bgcolor=\"#eeeeee\">%1</td><td colspan=\"%2\">%3</td>")
                            .arg(htmlText(pair.label), QString::number(span),
                                 htmlText(FormatReportValue(m_records.value(pair.field), pair.format)));
            }
            html += QStringLiteral("</tr>");
        }
        closeTable();
        return html;
    }

    QString columns(QList<TableWidths> &tables)
    {
        const QList<ReportColumn> &columns = m_template.columns;
        TDataSet &data = band(bandLineNo());
        for (const ReportColumn &column : columns)
            checkField(data, column.field, column.lineNo);
        double total = 0;
        for (const ReportColumn &column : columns)
            total += column.width;

        TableWidths widths;
        widths.headerRows = 1;
        widths.rowRules = true;
        QString html = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                      "style=\"border-collapse:collapse; border-color:#808080;\"><thead><tr>");
        QStringList aligns;
        for (const ReportColumn &column : columns) {
            const double share = 100.0 * column.width / total;
            widths.columns << QTextLength(QTextLength::PercentageLength, share);
            Qt::Alignment alignment = column.alignment;
            if (!alignment)
                alignment
                    = ReportFormatKindOf(column.format) == ReportFormatKind::Number ? Qt::AlignRight : Qt::AlignLeft;
            aligns << alignName(alignment);
            html += QStringLiteral("<th width=\"%1%\" align=\"center\" bgcolor=\"#e4e4e4\">%2</th>")
                        .arg(share, 0, 'f', 2)
                        .arg(htmlText(column.header));
        }
        html += QStringLiteral("</tr></thead>");
        tables << widths;

        const int rows = data.recordCount();
        for (int row = 0; row < rows; ++row) {
            html += row % 2 ? QStringLiteral("<tr bgcolor=\"#f6f6f6\">") : QStringLiteral("<tr>");
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const ReportColumn &column = columns.at(i);
                html += QStringLiteral("<td align=\"%1\">%2</td>")
                            .arg(aligns.at(i),
                                 htmlText(FormatReportValue(data.valueAt(row, column.field), column.format)));
            }
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        return html;
    }

private:
    const ReportTemplate &m_template;
    TDataSet &m_records;
    TDataSet *m_lines;
    const QMap<QString, QVariant> &m_variables;
    std::optional<QString> m_organisation;
};

// A band that breaks across pages stretches its last row on the page down to
// the page's foot; without column lines that stretch stays blank.
void ruleRows(QTextTable *table, int headerRows)
{
    const QBrush strong(QColor(0x60, 0x60, 0x60));
    const QBrush light(QColor(0xb0, 0xb0, 0xb0));
    for (int row = 0; row < table->rows(); ++row) {
        const bool heading = row < headerRows;
        const bool last = row + 1 == table->rows();
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.setLeftBorder(0);
            format.setRightBorder(0);
            format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_None);
            format.setRightBorderStyle(QTextFrameFormat::BorderStyle_None);
            format.setTopBorder(heading ? 0.8 : 0);
            format.setTopBorderBrush(strong);
            format.setBottomBorder(heading || last ? 0.8 : 0.4);
            format.setBottomBorderBrush(heading || last ? strong : light);
            cell.setFormat(format);
        }
    }
}

// HTML import leaves the width of a column that only spanned cells cover to
// the content; the card must keep its label and value columns.
void applyTableWidths(QTextDocument &document, const QList<TableWidths> &tables)
{
    qsizetype next = 0;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table || next >= tables.size())
            continue;
        const TableWidths &widths = tables.at(next++);
        QTextTableFormat format = table->format();
        if (widths.columns.size() == table->columns())
            format.setColumnWidthConstraints(widths.columns);
        format.setHeaderRowCount(widths.headerRows);
        table->setFormat(format);
        if (widths.rowRules)
            ruleRows(table, widths.headerRows);
    }
    Q_ASSERT(next == tables.size());
}

} // namespace

ReportRenderer::ReportRenderer(const ReportTemplate &reportTemplate, TDataSet &records,
                               const QMap<QString, QVariant> &variables, TDataSet *lines)
    : m_template(reportTemplate)
    , m_records(records)
    , m_lines(lines)
{
    for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
        m_variables.insert(it.key().toLower(), it.value());
}

std::unique_ptr<ReportDocument> ReportRenderer::render()
{
    if (!m_records.active())
        throw ReportError(QStringLiteral("报表的数据集没有打开"));
    if (m_lines && !m_lines->active())
        throw ReportError(QStringLiteral("报表的明细数据集没有打开"));

    std::unique_ptr<ReportDocument> report(new ReportDocument);
    ReportDocument::Private &d = *report->d;
    d.layout = m_template.pageLayout();
    d.title = m_variables.value(QStringLiteral("title")).toString();
    d.font.setFamilies(m_template.page.fontFamilies + PrintFontFamilies());
    d.font.setPointSizeF(m_template.page.fontSize);
    d.page = d.layout.paintRect(QPageLayout::Point).size();

    Filler filler(m_template, m_records, m_lines, m_variables);
    QList<TableWidths> tables;
    QString html = QStringLiteral("<html><body>");
    for (const ReportLine &line : m_template.title)
        html += filler.line(line, &tables);
    if (!m_template.card.isEmpty())
        html += filler.card(tables);
    if (!m_template.columns.isEmpty())
        html += filler.columns(tables);
    for (const ReportLine &line : m_template.summary)
        html += filler.line(line, &tables);
    html += QStringLiteral("</body></html>");

    d.header = filler.margin(m_template.header);
    d.footer = filler.margin(m_template.footer);
    // Tall enough for the widest page numbers the report will have.
    d.headerHeight = d.heightOf(marginHtml(d.header, 99999, 99999));
    d.footerHeight = d.heightOf(marginHtml(d.footer, 99999, 99999));
    if (d.bodyHeight() < d.page.height() / 4)
        throw ReportError(QStringLiteral("报表模板 %1：页眉和页脚占去了大半页").arg(m_template.fileName));

    // Imported and adjusted without a layout, then laid out once, on the
    // page, when it moves into the body.
    QTextDocument source;
    source.setHtml(html);
    applyTableWidths(source, tables);
    d.prepare(d.body);
    d.body.setPageSize(QSizeF(d.page.width(), d.bodyHeight()));
    QTextCursor(&d.body).insertFragment(QTextDocumentFragment(&source));
    return report;
}

} // namespace orvo
