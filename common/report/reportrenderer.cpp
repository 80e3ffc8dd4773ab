#include "common/report/reportrenderer.h"

#include "common/data/dataset.h"
#include "common/data/dmmain.h"
#include "common/data/dberror.h"
#include "common/data/fieldformat.h"
#include "common/data/money.h"
#include "common/data/sqlitefunctions.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextLayout>

#include <climits>
#include <cmath>
#include <optional>
#include <vector>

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

// Text as a text layout shows it: line breaks kept, tabs as blanks.
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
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
    // Amounts are stored to four decimals; rounded from there, half away
    // from zero as the screens do, so that 1.005 prints 1.01 like it shows.
    if (const std::optional<Money> amount = Money::fromField(number); amount && most < 4) {
        const qint64 step = qint64(std::llround(std::pow(10.0, 4 - most)));
        const qint64 units = amount->units();
        const qint64 rounded = (units + (units < 0 ? -step / 2 : step / 2)) / step;
        number = double(rounded) / scale;
    }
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

} // namespace

QStringList PrintFontFamilies()
{
    // Latin letters and digits first from a TrueType font: Qt's PDF writer
    // names the glyphs of the CJK fonts so that digits and letters set in them
    // read back as nothing, while the page still looks right. Chinese from a
    // TrueType font too: the CFF glyphs of Noto Sans CJK read back as the
    // Kangxi radicals that share them (户 as ⼾).
    return {QStringLiteral("DejaVu Sans"),        QStringLiteral("Droid Sans Fallback"),
            QStringLiteral("Noto Sans CJK SC"),    QStringLiteral("Source Han Sans SC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"),
            QStringLiteral("SimSun")};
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

namespace {

constexpr double LineGap = 2;      // under a text line
constexpr int MeasureStep = 50;    // blocks measured at a time while the first page is sought
constexpr int UnknownTotal = -1;   // the page count while it is being measured
constexpr int MaxKnownCells = 512; // band cells remembered for each column
constexpr double CardPadding = 4;  // inside a cell of a card
constexpr double BandPadding = 3;  // inside a cell of the band
const QColor RuleStrong(0x60, 0x60, 0x60);
const QColor RuleLight(0xb0, 0xb0, 0xb0);
const QColor CardGrid(0xa0, 0xa0, 0xa0);
const QColor CardLabel(0xee, 0xee, 0xee);
const QColor HeadingFill(0xe4, 0xe4, 0xe4);
const QColor StripeFill(0xf6, 0xf6, 0xf6);

// A piece of the body laid out for drawing: its texts, fills and rules, placed
// relative to its top.
struct Block
{
    struct Text
    {
        QPointF at;
        std::shared_ptr<const QTextLayout> layout;
    };
    struct Rule
    {
        QLineF line;
        double width;
        QColor color;
    };

    double height = 0;
    std::vector<std::pair<QRectF, QColor>> fills;
    std::vector<Text> texts;
    std::vector<Rule> rules;

    void draw(QPainter &painter, double top) const
    {
        painter.save();
        painter.translate(0, top);
        for (const auto &[rect, color] : fills)
            painter.fillRect(rect, color);
        painter.setPen(Qt::black);
        for (const Text &text : texts)
            text.layout->draw(&painter, text.at);
        for (const Rule &rule : rules) {
            painter.setPen(QPen(rule.color, rule.width));
            painter.drawLine(rule.line);
        }
        painter.restore();
    }};

// A cell of the band: its height, and its text laid out (none when empty).
struct BandCell
{
    double height = 0;
    std::shared_ptr<const QTextLayout> layout;
};

// Text wrapped into a box `width` wide; `height` receives the height of its lines.
std::unique_ptr<QTextLayout> layOut(const QString &text, const QFont &font, const QPaintDevice &device, double width,
                                    Qt::Alignment alignment, double &height)
{
    auto layout = std::make_unique<QTextLayout>(displayText(text), font, &device);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->beginLayout();
    height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(qMax(1.0, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    return layout;
}

bool isTotal(const QString &name)
{
    return name == QLatin1String("count") || name.startsWith(QLatin1String("sum:"));
}

// A piece of a page header or footer: fixed text, or the page number or count.
struct MarginPiece
{
    QString text;
    enum Kind { Text, Page, Pages } kind = Text;
    QString format;
};

struct MarginLine
{
    ReportLine style;
    QList<QList<MarginPiece>> parts;
};

// Where a page begins: the first item of the title and card, the first row
// of the band, or the first line of the summary.
struct PageStart
{
    enum Phase { Lead, Band, Summary } phase = Lead;
    int index = 0;
};

// The rows of the band, read forward from any row.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // The next row read is `row` (counted from 0).
    virtual void seek(int row) = 0;
    virtual bool next() = 0;
    // The value of the i-th of the fields the source was made for.
    virtual QVariant value(int i) const = 0;
};

class DataSetRows : public RowSource
{
public:
    DataSetRows(TDataSet &data, const QStringList &fields)
        : m_data(data)
        , m_fields(fields)
    {}
    void seek(int row) override { m_row = row - 1; }

    // The data set reads its rows a page at a time, as the grid does.
    bool next() override { return ++m_row < m_data.recordCount(); }
    QVariant value(int i) const override { return m_data.valueAt(m_row, m_fields.at(i)); }

private:
    TDataSet &m_data;
    QStringList m_fields;
    int m_row = -1;
};

// The data set's statement run again forward-only: the driver keeps no rows
// (on PostgreSQL they arrive one at a time), so a long list costs no memory.
// Nothing else may run on the connection while it is read: the PostgreSQL
// driver would drop the rest of the result.
class StatementRows : public RowSource
{
public:
    StatementRows(TDataSet &data, const QStringList &fields)
        : m_data(data)
        , m_fields(fields)
    {}

    void seek(int row) override
    {
        TdmMain &dm = m_data.dm();
        const TDataSet::Statement statement = m_data.listingStatement();
        const QString sql = dm.engine() == Engine::SQLite ? AdaptStatementForSqlite(statement.sql) : statement.sql;
        m_query = QSqlQuery(dm.cnnMain());
        m_query.setForwardOnly(true);
        bool ok = false;
        if (statement.params.isEmpty()) {
            ok = m_query.exec(sql);
        } else if (m_query.prepare(sql)) {
            for (const QVariant &value : statement.params)
                m_query.addBindValue(value);
            ok = m_query.exec();
        }
        if (!ok)
            throw DbError(m_query.lastError());
        const QSqlRecord record = m_query.record();
        m_columns.clear();
        for (const QString &field : m_fields) {
            const int column = record.indexOf(field);
            if (column < 0)
                throw DbError(QStringLiteral("字段不存在：%1").arg(field));
            m_columns << column;
        }
        for (int skipped = 0; skipped < row && m_query.next(); ++skipped) {
        }
    }

    bool next() override
    {
        if (m_query.next())
            return true;
        if (m_query.lastError().isValid())
            throw DbError(m_query.lastError());
        m_query.finish();
        return false;
    }

    QVariant value(int i) const override { return m_query.value(m_columns.at(i)); }

private:
    TDataSet &m_data;
    QStringList m_fields;
    QSqlQuery m_query;
    QList<int> m_columns;
};

// The row count and the sums of the band, the same on every page.
struct Totals
{
    bool ready = false;
    int count = 0;
    // In the database's units of 1/10 000, so that a long column of amounts
    // adds up exactly; by the order of ReportDocument::Private::sumFields.
    QList<qint64> sums;

    void reset(qsizetype sumCount)
    {
        count = 0;
        sums.fill(0, sumCount);
    }

    void add(const RowSource &rows, int firstSum)
    {
        ++count;
        for (qsizetype i = 0; i < sums.size(); ++i)
            if (const std::optional<Money> value = Money::fromField(rows.value(firstSum + int(i))))
                sums[i] += value->units();
    }
};

// Receives the body as it is walked through: blocks to draw, page breaks.
class PageSink
{
public:
    virtual ~PageSink() = default;
    virtual void draw(const Block &block, double top) = 0;
    // The page ends before `next`; false stops the walk there.
    virtual bool pageBreak(const PageStart &next) = 0;
};

// Finds where the pages begin; draws nothing.
class MeasureSink : public PageSink
{
public:
    explicit MeasureSink(std::vector<PageStart> &pages)
        : m_pages(pages)
    {}
    void draw(const Block &, double) override {}
    bool pageBreak(const PageStart &next) override
    {
        m_pages.push_back(next);
        return true;
    }

private:
    std::vector<PageStart> &m_pages;
};

} // namespace

struct ReportDocument::Private
{
    PointDevice device;
    ReportTemplate reportTemplate;
    QMap<QString, QVariant> variables; // by lower-case name
    TDataSet *records = nullptr;
    TDataSet *bandData = nullptr; // null without [columns]
    QPageLayout layout;
    QFont font;
    QString title;
    QSizeF page; // the printable part of the page, points
    double headerHeight = 0;
    double footerHeight = 0;

    QStringList sumFields; // lower case, in the order of Totals::sums
    Totals totals;
    TDataSet *listed = nullptr; // what the band lists, or the records without a band
    QStringList rowFields;      // the band's columns, then the sum fields
    bool streamed = false;      // rows read again forward-only, not through the data set
    std::optional<QString> organisation;

    std::vector<Block> lead; // title and card
    Block heading;
    Block bandEnd;
    std::vector<Block> summary; // made once the totals are known
    QList<MarginLine> header;
    QList<MarginLine> footer;
    QList<double> columnX; // left edges of the band's columns, and the right edge
    QList<Qt::Alignment> columnAlign;
    mutable QList<QHash<QString, BandCell>> cells; // by column, by text
    std::vector<PageStart> pages; // where each page begins, as far as measured
    class Walker;
    std::unique_ptr<MeasureSink> measureSink;
    std::unique_ptr<Walker> measurer; // while the page count is not known

    std::unique_ptr<RowSource> makeRows() const
    {
        if (streamed)
            return std::make_unique<StatementRows>(*listed, rowFields);
        return std::make_unique<DataSetRows>(*listed, rowFields);
    }

    [[noreturn]] void fail(int lineNo, const QString &what) const
    {
        const QString file
            = reportTemplate.fileName.isEmpty() ? QStringLiteral("(未命名)") : reportTemplate.fileName;
        throw ReportError(QStringLiteral("报表模板 %1 第 %2 行：%3").arg(file, QString::number(lineNo), what));
    }

    int bandLineNo() const
    {
        return reportTemplate.columns.isEmpty() ? 0 : reportTemplate.columns.first().lineNo;
    }

    double bodyHeight() const
    {
        return page.height() - headerHeight - footerHeight - (headerHeight > 0 ? GapPt : 0)
               - (footerHeight > 0 ? GapPt : 0);
    }

    double bodyTop() const { return headerHeight > 0 ? headerHeight + GapPt : 0; }

    QFont lineFont(const ReportLine &line) const
    {
        QFont result = font;
        if (line.pointSize > 0)
            result.setPointSizeF(line.pointSize);
        result.setBold(line.bold);
        result.setItalic(line.italic);
        return result;
    }

    // --- filling -----------------------------------------------------------

    QString reference(const ReportPiece &piece, int lineNo)
    {
        const QString name = piece.text.toLower();
        if (const auto it = variables.constFind(name); it != variables.constEnd())
            return FormatReportValue(it.value(), piece.format);
        if (name == QLatin1String("count")) {
            Q_ASSERT(totals.ready);
            return FormatReportValue(totals.count, piece.format);
        }
        if (name.startsWith(QLatin1String("sum:"))) {
            Q_ASSERT(totals.ready);
            return sumText(piece.text.mid(4), piece.format);
        }
        if (name == QLatin1String("date"))
            return FormatReportValue(QDate::currentDate(),
                                     piece.format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : piece.format);
        if (name == QLatin1String("time"))
            return FormatReportValue(QDateTime::currentDateTime(),
                                     piece.format.isEmpty() ? QStringLiteral("hh:mm") : piece.format);
        if (name == QLatin1String("organisation"))
            return organisationName();
        if (records->hasField(piece.text))
            return FormatReportValue(records->value(piece.text), piece.format);
        fail(lineNo, QStringLiteral("不知道 [%1] 是什么：它不是程序给出的变量、数据的字段或内置名称").arg(piece.text));
    }

    QString text(const ReportText &pieces, int lineNo)
    {
        QString result;
        for (const ReportPiece &piece : pieces)
            result += piece.reference ? reference(piece, lineNo) : piece.text;
        return result;
    }

    QStringList parts(const ReportLine &line)
    {
        QStringList result;
        for (const ReportText &part : line.parts)
            result << text(part, line.lineNo);
        return result;
    }

    QString sumText(const QString &field, const QString &format) const
    {
        const double total = double(totals.sums.value(sumFields.indexOf(field.toLower()))) / Money::UnitsPerYuan;
        QString shown = format;
        if (shown.isEmpty()) {
            for (const ReportColumn &column : reportTemplate.columns)
                if (column.field.compare(field, Qt::CaseInsensitive) == 0
                    && ReportFormatKindOf(column.format) == ReportFormatKind::Number)
                    shown = column.format;
        }
        return FormatReportValue(total, shown.isEmpty() ? QStringLiteral("0.##") : shown);
    }

    QString organisationName()
    {
        if (!organisation) {
            const QVariant name = records->dm().selectValue(QStringLiteral("SELECT dwmc FROM xtsydw LIMIT 1"));
            organisation = name.isNull() ? QString() : name.toString();
        }
        return *organisation;
    }

    bool isVariable(const QString &name) const { return variables.contains(name); }

    QList<MarginLine> margin(const QList<ReportLine> &lines)
    {
        QList<MarginLine> result;
        for (const ReportLine &line : lines) {
            MarginLine filled{line, {}};
            for (const ReportText &part : line.parts) {
                QList<MarginPiece> pieces;
                for (const ReportPiece &piece : part) {
                    const QString name = piece.text.toLower();
                    if (piece.reference && !isVariable(name) && name == QLatin1String("page"))
                        pieces << MarginPiece{{}, MarginPiece::Page, piece.format};
                    else if (piece.reference && !isVariable(name) && name == QLatin1String("pages"))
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

    // --- laying out --------------------------------------------------------

    Block lineBlock(const ReportLine &line, const QStringList &texts) const
    {
        const QFont lineFont = this->lineFont(line);
        const double width = page.width();
        Block block;
        double textHeight = 0;
        if (texts.size() <= 1) {
            double height = 0;
            block.texts.push_back({{}, layOut(texts.value(0), lineFont, device, width,
                                              line.alignment & Qt::AlignHorizontal_Mask, height)});
            textHeight = height;
        } else {
            static const QList<Qt::Alignment> two = {Qt::AlignLeft, Qt::AlignRight};
            static const QList<Qt::Alignment> three = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
            const QList<Qt::Alignment> &aligns = texts.size() == 2 ? two : three;
            const double share = width / double(texts.size());
            for (qsizetype i = 0; i < texts.size(); ++i) {
                double height = 0;
                block.texts.push_back(
                    {QPointF(share * double(i), 0), layOut(texts.at(i), lineFont, device, share, aligns.at(i), height)});
                textHeight = qMax(textHeight, height);
            }
        }
        block.height = textHeight + LineGap;
        if (line.rule) {
            const double y = block.height + 1;
            block.rules.push_back({QLineF(0, y, width, y), 0.6, RuleStrong});
            block.height += 5;
        }
        return block;
    }

    Block marginBlock(const QList<MarginLine> &lines, int pageNo, int pageTotal) const
    {
        Block block;
        for (const MarginLine &line : lines) {
            QStringList texts;
            for (const QList<MarginPiece> &part : line.parts) {
                QString text;
                for (const MarginPiece &piece : part) {
                    if (piece.kind == MarginPiece::Text)
                        text += piece.text;
                    else if (piece.kind == MarginPiece::Pages && pageTotal == UnknownTotal)
                        text += QStringLiteral("…");
                    else
                        text += FormatReportValue(piece.kind == MarginPiece::Page ? pageNo : pageTotal, piece.format);
                }
                texts << text;
            }
            append(block, lineBlock(line.style, texts));
        }
        return block;
    }

    static void append(Block &to, Block &&block)
    {
        const double top = to.height;
        for (auto &[rect, color] : block.fills)
            to.fills.emplace_back(rect.translated(0, top), color);
        for (Block::Text &text : block.texts)
            to.texts.push_back({text.at + QPointF(0, top), std::move(text.layout)});
        for (const Block::Rule &rule : block.rules)
            to.rules.push_back({rule.line.translated(0, top), rule.width, rule.color});
        to.height += block.height;
    }

    // A row of the card: label and value pairs in a ruled grid of `columns` pairs.
    Block cardRow(const ReportCardItem &item, int columns)
    {
        const double width = page.width();
        const double labelWidth = width * qMin(14.0, 40.0 / columns) / 100.0;
        const double valueWidth = width / columns - labelWidth;
        Block block;
        QList<double> edges{0};
        QList<QRectF> labels;
        for (qsizetype i = 0; i < item.pairs.size(); ++i) {
            const ReportCardPair &pair = item.pairs.at(i);
            if (!records->hasField(pair.field))
                fail(item.lineNo, QStringLiteral("数据中没有字段“%1”").arg(pair.field));
            const double x = double(i) * (labelWidth + valueWidth);
            const double valueEnd = i + 1 == item.pairs.size() ? width : x + labelWidth + valueWidth;
            double labelHeight = 0;
            double valueHeight = 0;
            block.texts.push_back({QPointF(x + CardPadding, CardPadding),
                                   layOut(pair.label, font, device, labelWidth - 2 * CardPadding, Qt::AlignLeft,
                                          labelHeight)});
            block.texts.push_back(
                {QPointF(x + labelWidth + CardPadding, CardPadding),
                 layOut(FormatReportValue(records->value(pair.field), pair.format), font, device,
                        valueEnd - x - labelWidth - 2 * CardPadding, Qt::AlignLeft, valueHeight)});
            block.height = qMax(block.height, qMax(labelHeight, valueHeight) + 2 * CardPadding);
            labels << QRectF(x, 0, labelWidth, 0);
            edges << x + labelWidth << valueEnd;
        }
        for (QRectF &label : labels) {
            label.setHeight(block.height);
            block.fills.emplace_back(label, CardLabel);
        }
        block.rules.push_back({QLineF(0, 0, width, 0), 0.8, CardGrid});
        block.rules.push_back({QLineF(0, block.height, width, block.height), 0.8, CardGrid});
        for (const double x : edges)
            block.rules.push_back({QLineF(x, 0, x, block.height), 0.8, CardGrid});
        return block;
    }

    // The column headings, centred and bold.
    Block headingCells(const QStringList &texts) const
    {
        QFont bold = font;
        bold.setBold(true);
        Block block;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const double x = columnX.at(i);
            double height = 0;
            block.texts.push_back({QPointF(x + BandPadding, BandPadding),
                                   layOut(texts.at(i), bold, device, columnX.at(i + 1) - x - 2 * BandPadding,
                                          Qt::AlignHCenter, height)});
            block.height = qMax(block.height, height + 2 * BandPadding);
        }
        return block;
    }

    // A cell of the band laid out. Values repeat in a list (types, cities,
    // states), so cells are remembered by their text and shaped once.
    BandCell bandCell(qsizetype column, const QString &text) const
    {
        QHash<QString, BandCell> &known = cells[column];
        if (const auto it = known.constFind(text); it != known.constEnd())
            return it.value();
        if (known.size() >= MaxKnownCells)
            known.clear();
        BandCell cell;
        std::unique_ptr<QTextLayout> layout
            = layOut(text, font, device, columnX.at(column + 1) - columnX.at(column) - 2 * BandPadding,
                     columnAlign.at(column), cell.height);
        if (!text.isEmpty())
            cell.layout = std::move(layout);
        known.insert(text, cell);
        return cell;
    }

    QString cellText(const RowSource &rows, qsizetype column) const
    {
        return FormatReportValue(rows.value(int(column)), reportTemplate.columns.at(column).format);
    }

    // The height of a row of the band, without drawing it.
    double rowHeight(const RowSource &rows) const
    {
        double height = 0;
        for (qsizetype i = 0; i < reportTemplate.columns.size(); ++i)
            height = qMax(height, bandCell(i, cellText(rows, i)).height);
        return height + 2 * BandPadding;
    }

    Block rowBlock(const RowSource &rows, int row) const
    {
        Block block;
        for (qsizetype i = 0; i < reportTemplate.columns.size(); ++i) {
            const BandCell cell = bandCell(i, cellText(rows, i));
            if (cell.layout)
                block.texts.push_back({QPointF(columnX.at(i) + BandPadding, BandPadding), cell.layout});
            block.height = qMax(block.height, cell.height);
        }
        block.height += 2 * BandPadding;
        const double width = page.width();
        if (row % 2)
            block.fills.emplace_back(QRectF(0, 0, width, block.height), StripeFill);
        block.rules.push_back({QLineF(0, block.height, width, block.height), 0.4, RuleLight});
        return block;
    }

    void prepareBand()
    {
        const QList<ReportColumn> &columns = reportTemplate.columns;
        double total = 0;
        for (const ReportColumn &column : columns)
            total += column.width;
        double x = 0;
        QStringList headings;
        for (const ReportColumn &column : columns) {
            columnX << x;
            x += page.width() * column.width / total;
            Qt::Alignment alignment = column.alignment;
            if (!alignment)
                alignment
                    = ReportFormatKindOf(column.format) == ReportFormatKind::Number ? Qt::AlignRight : Qt::AlignLeft;
            columnAlign << alignment;
            headings << column.header;
        }
        columnX << page.width();
        cells.resize(columns.size());
        heading = headingCells(headings);
        const double width = page.width();
        heading.fills.insert(heading.fills.begin(), std::make_pair(QRectF(0, 0, width, heading.height), HeadingFill));
        heading.rules.push_back({QLineF(0, 0, width, 0), 0.8, RuleStrong});
        heading.rules.push_back({QLineF(0, heading.height, width, heading.height), 0.8, RuleStrong});
        bandEnd.rules.push_back({QLineF(0, 0, width, 0), 0.8, RuleStrong});
    }

    void prepareLead()
    {
        for (const ReportLine &line : reportTemplate.title)
            lead.push_back(lineBlock(line, parts(line)));
        int columns = 0;
        for (const ReportCardItem &item : reportTemplate.card)
            columns = qMax(columns, int(item.pairs.size()));
        for (const ReportCardItem &item : reportTemplate.card)
            lead.push_back(item.isLine ? lineBlock(item.line, parts(item.line)) : cardRow(item, columns));
    }

    void prepareSummary()
    {
        if (!summary.empty() || reportTemplate.summary.isEmpty())
            return;
        for (const ReportLine &line : reportTemplate.summary)
            summary.push_back(lineBlock(line, parts(line)));
    }

    // Reads the whole band for its count and sums, without laying anything out.
    void countRows()
    {
        const std::unique_ptr<RowSource> rows = makeRows();
        RowSource &source = *rows;
        source.seek(0);
        totals.reset(sumFields.size());
        while (source.next())
            totals.add(source, int(reportTemplate.columns.size()));
        totals.ready = true;
    }

    // --- walking through the pages -------------------------------------------

    // Lays the body out from a page start on, page by page, and can pause
    // between blocks. The band's heading is drawn above its first row and
    // again at the top of every page the band goes on to. A block taller than
    // a page gets a page of its own.
    class Walker
    {
    public:
        enum Result { Ended, Stopped, Paused };

        // Measuring walks draw no rows and add up the band's totals unless
        // they are known.
        enum Mode { Measure, Draw };

        Walker(Private &d, PageSink &sink, const PageStart &from, Mode mode)
            : m_d(d)
            , m_sink(sink)
            , m_at(from)
            , m_measuring(mode == Measure)
            , m_counting(m_measuring && !d.totals.ready)
        {}

        // Places up to `budget` blocks; Stopped when the sink ends the walk.
        Result run(int budget)
        {
            for (; budget > 0; --budget) {
                switch (m_at.phase) {
                case PageStart::Lead:
                    if (m_at.index >= int(m_d.lead.size())) {
                        m_at = {PageStart::Band, 0};
                    } else if (!place(m_d.lead[m_at.index], m_at)) {
                        return Stopped;
                    } else {
                        ++m_at.index;
                    }
                    break;
                case PageStart::Band:
                    if (!m_d.bandData)
                        m_at = {PageStart::Summary, 0};
                    else if (!bandRow())
                        return Stopped;
                    break;
                case PageStart::Summary:
                    // A page drawn while the rows are still counted ends
                    // here; it is drawn again once the totals are known.
                    if (!m_d.totals.ready)
                        return Ended;
                    m_d.prepareSummary();
                    if (m_at.index >= int(m_d.summary.size()))
                        return Ended;
                    if (!place(m_d.summary[m_at.index], m_at))
                        return Stopped;
                    ++m_at.index;
                    break;
                }
            }
            return Paused;
        }

    private:
        bool fits(double height) const { return m_y == 0 || m_y + height <= m_d.bodyHeight(); }

        bool place(const Block &block, const PageStart &here)
        {
            if (!fits(block.height)) {
                if (!m_sink.pageBreak(here))
                    return false;
                m_y = 0;
            }
            m_sink.draw(block, m_y);
            m_y += block.height;
            return true;
        }

        // The next row of the band, or the band's end; false when the sink
        // ends the walk.
        bool bandRow()
        {
            if (!m_rows) {
                m_rows = m_d.makeRows();
                m_rows->seek(m_at.index);
                if (m_counting)
                    m_d.totals.reset(m_d.sumFields.size());
            }
            const int row = m_at.index;
            if (!m_rows->next()) {
                m_rows.reset();
                if (m_counting)
                    m_d.totals.ready = true;
                m_at = {PageStart::Summary, 0};
                if (row == 0)
                    return place(m_d.heading, {PageStart::Band, 0});
                m_sink.draw(m_d.bandEnd, m_y);
                return true;
            }
            if (m_counting)
                m_d.totals.add(*m_rows, int(m_d.reportTemplate.columns.size()));
            std::optional<Block> block;
            if (!m_measuring)
                block = m_d.rowBlock(*m_rows, row);
            const double height = block ? block->height : m_d.rowHeight(*m_rows);
            bool withHeading = row == 0 || m_y == 0;
            if (!fits(height + (withHeading ? m_d.heading.height : 0))) {
                if (!m_sink.pageBreak(m_at))
                    return false;
                m_y = 0;
                withHeading = true;
            }
            if (withHeading) {
                m_sink.draw(m_d.heading, m_y);
                m_y += m_d.heading.height;
            }
            if (block)
                m_sink.draw(*block, m_y);
            m_y += height;
            ++m_at.index;
            return true;
        }

        Private &m_d;
        PageSink &m_sink;
        PageStart m_at;
        bool m_measuring;
        bool m_counting;
        double m_y = 0;
        std::unique_ptr<RowSource> m_rows;
    };

    void walk(const PageStart &from, PageSink &sink)
    {
        Walker walker(*this, sink, from, Walker::Draw);
        while (walker.run(INT_MAX) == Walker::Paused) {
        }
    }

    // Measures on for up to `budget` blocks; true once the page count is known.
    bool measure(int budget)
    {
        if (!measurer)
            return true;
        if (measurer->run(budget) == Walker::Paused)
            return false;
        measurer.reset();
        return true;
    }

    // Draws the body's blocks of one page, below the page header.
    class PainterSink : public PageSink
    {
    public:
        PainterSink(const Private &d, QPainter &painter)
            : m_d(d)
            , m_painter(painter)
        {}

        void draw(const Block &block, double top) override
        {
            const double bottom = m_d.bodyHeight();
            if (top + block.height <= bottom) {
                block.draw(m_painter, m_d.bodyTop() + top);
                return;
            }
            // Taller than the page: cut at the page footer.
            m_painter.save();
            m_painter.setClipRect(QRectF(0, m_d.bodyTop(), m_d.page.width(), bottom));
            block.draw(m_painter, m_d.bodyTop() + top);
            m_painter.restore();
        }

        bool pageBreak(const PageStart &) override { return false; }

    protected:
        const Private &m_d;
        QPainter &m_painter;
    };

    // Every page in turn on a printer or PDF writer.
    class DeviceSink : public PainterSink
    {
    public:
        DeviceSink(const Private &d, QPainter &painter, QPagedPaintDevice &device)
            : PainterSink(d, painter)
            , m_device(device)
        {}

        bool pageBreak(const PageStart &) override
        {
            m_d.drawMargins(m_painter, m_page);
            if (!m_device.newPage())
                throw ReportError(QStringLiteral("不能在打印设备上输出报表"));
            ++m_page;
            return true;
        }

        int page() const { return m_page; }

    private:
        QPagedPaintDevice &m_device;
        int m_page = 1;
    };

    void drawMargins(QPainter &painter, int pageNo) const
    {
        const int total = measurer ? UnknownTotal : int(pages.size());
        marginBlock(header, pageNo, total).draw(painter, 0);
        marginBlock(footer, pageNo, total).draw(painter, page.height() - footerHeight);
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

int ReportDocument::pageCount() const
{
    return int(d->pages.size());
}

bool ReportDocument::pageCountKnown() const
{
    return !d->measurer;
}

bool ReportDocument::countPages(int rows)
{
    return d->measure(rows);
}

QString ReportDocument::title() const
{
    return d->title;
}

void ReportDocument::paintPage(QPainter &painter, int page) const
{
    if (page < 1 || page > pageCount())
        return;
    d->drawMargins(painter, page);
    Private::PainterSink sink(*d, painter);
    d->walk(d->pages.at(page - 1), sink);
}

void ReportDocument::print(QPagedPaintDevice &device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("不能在打印设备上输出报表"));
    painter.scale(device.logicalDpiX() / double(LayoutDpi), device.logicalDpiY() / double(LayoutDpi));
    d->measure(INT_MAX); // the footers need the page count
    Private::DeviceSink sink(*d, painter, device);
    d->walk({}, sink);
    d->drawMargins(painter, sink.page());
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

bool refersToTotals(const QList<ReportLine> &lines, const QMap<QString, QVariant> &variables)
{
    for (const ReportLine &line : lines)
        for (const ReportText &part : line.parts)
            for (const ReportPiece &piece : part)
                if (piece.reference && !variables.contains(piece.text.toLower()) && isTotal(piece.text.toLower()))
                    return true;
    return false;
}

QList<ReportLine> cardLines(const ReportTemplate &reportTemplate)
{
    QList<ReportLine> lines;
    for (const ReportCardItem &item : reportTemplate.card)
        if (item.isLine)
            lines << item.line;
    return lines;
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

std::unique_ptr<ReportDocument> ReportRenderer::render(Rows rows, Measure measure)
{
    if (!m_records.active())
        throw ReportError(QStringLiteral("报表的数据集没有打开"));
    if (m_lines && !m_lines->active())
        throw ReportError(QStringLiteral("报表的明细数据集没有打开"));

    std::unique_ptr<ReportDocument> report(new ReportDocument);
    ReportDocument::Private &d = *report->d;
    d.reportTemplate = m_template;
    d.variables = m_variables;
    d.records = &m_records;
    d.layout = m_template.pageLayout();
    d.title = m_variables.value(QStringLiteral("title")).toString();
    d.font.setFamilies(m_template.page.fontFamilies + PrintFontFamilies());
    d.font.setPointSizeF(m_template.page.fontSize);
    d.page = d.layout.paintRect(QPageLayout::Point).size();

    // The data the band lists, or the records when there is no band.
    TDataSet *listed = &m_records;
    QStringList fields;
    if (!m_template.columns.isEmpty()) {
        if (m_template.bandData == ReportTemplate::BandData::Lines) {
            if (!m_lines)
                d.fail(d.bandLineNo(), QStringLiteral("模板要列出明细（data = lines），程序没有给出明细数据"));
            listed = m_lines;
        }
        d.bandData = listed;
        for (const ReportColumn &column : m_template.columns) {
            if (!listed->hasField(column.field))
                d.fail(column.lineNo, QStringLiteral("数据中没有字段“%1”").arg(column.field));
            fields << column.field;
        }
    }
    const QList<ReportLine> early = m_template.title + cardLines(m_template) + m_template.header + m_template.footer;
    for (const ReportLine &line : early + m_template.summary)
        for (const ReportText &part : line.parts)
            for (const ReportPiece &piece : part) {
                const QString name = piece.text.toLower();
                if (!piece.reference || m_variables.contains(name) || !name.startsWith(QLatin1String("sum:"))
                    || d.sumFields.contains(name.mid(4)))
                    continue;
                if (!listed->hasField(piece.text.mid(4)))
                    d.fail(line.lineNo, QStringLiteral("数据中没有字段“%1”").arg(piece.text.mid(4)));
                d.sumFields << name.mid(4);
            }
    d.listed = listed;
    d.rowFields = fields + d.sumFields;
    d.streamed = rows == Rows::Streamed;
    // Totals named above the band are needed before it is laid out; without
    // a band nothing else counts the rows.
    if (refersToTotals(early, m_variables) || (!d.bandData && refersToTotals(m_template.summary, m_variables)))
        d.countRows();
    else if (!d.bandData)
        d.totals.ready = true;

    d.prepareLead();
    if (d.bandData)
        d.prepareBand();
    d.header = d.margin(m_template.header);
    d.footer = d.margin(m_template.footer);
    // Tall enough for the widest page numbers the report will have.
    d.headerHeight = d.marginBlock(d.header, 99999, 99999).height;
    d.footerHeight = d.marginBlock(d.footer, 99999, 99999).height;
    if (d.bodyHeight() < d.page.height() / 4)
        throw ReportError(QStringLiteral("报表模板 %1：页眉和页脚占去了大半页").arg(m_template.fileName));

    d.pages.push_back({});
    d.measureSink = std::make_unique<MeasureSink>(d.pages);
    d.measurer = std::make_unique<ReportDocument::Private::Walker>(d, *d.measureSink, PageStart{},
                                                                  ReportDocument::Private::Walker::Measure);
    if (measure == Measure::Whole)
        d.measure(INT_MAX);
    else
        while (d.pages.size() < 2 && !d.measure(MeasureStep)) {
        }
    return report;
}

} // namespace orvo
