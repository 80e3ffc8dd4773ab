#include "common/report/reporttemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringDecoder>

namespace orvo {

ReportError::ReportError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{}

ReportFormatKind ReportFormatKindOf(const QString &format)
{
    if (format.isEmpty())
        return ReportFormatKind::None;
    if (format.startsWith(QLatin1String("bool:"))) {
        const int bar = format.indexOf(QLatin1Char('/'));
        return bar > 0 && format.indexOf(QLatin1Char('/'), bar + 1) < 0 ? ReportFormatKind::Bool
                                                                        : ReportFormatKind::Invalid;
    }
    static const QRegularExpression number(QStringLiteral("^[#0,]*[#0](\\.0*#*)?$"));
    if (number.match(format).hasMatch())
        return ReportFormatKind::Number;
    static const QRegularExpression dateLetters(QStringLiteral("[yMdhHmsz]"));
    if (dateLetters.match(format).hasMatch())
        return ReportFormatKind::DateTime;
    return ReportFormatKind::Invalid;
}

namespace {

enum class Section { None, Page, Title, Header, Card, Columns, Summary, Footer };

Section sectionNamed(const QString &name)
{
    static const QList<std::pair<QString, Section>> names = {
        {QStringLiteral("page"), Section::Page},       {QStringLiteral("title"), Section::Title},
        {QStringLiteral("header"), Section::Header},   {QStringLiteral("card"), Section::Card},
        {QStringLiteral("columns"), Section::Columns}, {QStringLiteral("summary"), Section::Summary},
        {QStringLiteral("footer"), Section::Footer},
    };
    for (const auto &[text, section] : names)
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return section;
    return Section::None;
}

class Parser
{
public:
    Parser(ReportTemplate &result, const QString &fileName)
        : m_result(result)
        , m_fileName(fileName.isEmpty() ? QStringLiteral("(未命名)") : fileName)
    {}

    void run(const QString &text);

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(QStringLiteral("报表模板 %1 第 %2 行：%3").arg(m_fileName, QString::number(m_lineNo), what));
    }

    void entry(const QString &key, const QString &value);
    void pageEntry(const QString &key, const QString &value);
    ReportLine parseLine(const QString &value, bool pageNumbersAllowed);
    ReportText parseText(const QString &text, bool pageNumbersAllowed);
    ReportColumn parseColumn(const QString &value);
    ReportCardItem parseRow(const QString &value);
    void checkFormat(const QString &format);
    double positiveNumber(const QString &text, const QString &what);

    ReportTemplate &m_result;
    QString m_fileName;
    Section m_section = Section::None;
    int m_lineNo = 0;
};

// Splits at bars that are not escaped; the escapes stay for the next step.
QStringList splitParts(const QString &value)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
        } else if (c == QLatin1Char('|')) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current.trimmed();
    return parts;
}

QString unescaped(const QString &text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

bool isPageNumber(const QString &name)
{
    return name.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("pages"), Qt::CaseInsensitive) == 0;
}

void Parser::run(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        ++m_lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                fail(QStringLiteral("段名应写成 [名称]"));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            m_section = sectionNamed(name);
            if (m_section == Section::None)
                fail(QStringLiteral("未知的段 [%1]").arg(name));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            fail(QStringLiteral("缺少“=”：%1").arg(line));
        if (m_section == Section::None)
            fail(QStringLiteral("这一行不在任何段中"));
        entry(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    if (m_result.columns.isEmpty() && m_result.card.isEmpty())
        throw ReportError(QStringLiteral("报表模板 %1：模板中没有 [columns] 段，也没有 [card] 段").arg(m_fileName));
}

void Parser::entry(const QString &key, const QString &value)
{
    const auto unknownKey = [&] {
        fail(QStringLiteral("这一段中没有“%1”这一项").arg(key));
    };
    switch (m_section) {
    case Section::Page:
        pageEntry(key, value);
        return;
    case Section::Title:
    case Section::Summary:
    case Section::Header:
    case Section::Footer: {
        if (key != QLatin1String("line"))
            unknownKey();
        const bool pageNumbers = m_section == Section::Header || m_section == Section::Footer;
        const ReportLine line = parseLine(value, pageNumbers);
        QList<ReportLine> &target = m_section == Section::Title     ? m_result.title
                                    : m_section == Section::Summary ? m_result.summary
                                    : m_section == Section::Header  ? m_result.header
                                                                    : m_result.footer;
        target << line;
        return;
    }
    case Section::Card:
        if (key == QLatin1String("line")) {
            ReportCardItem item;
            item.isLine = true;
            item.line = parseLine(value, false);
            item.lineNo = m_lineNo;
            m_result.card << item;
        } else if (key == QLatin1String("row")) {
            m_result.card << parseRow(value);
        } else {
            unknownKey();
        }
        return;
    case Section::Columns:
        if (key == QLatin1String("column")) {
            m_result.columns << parseColumn(value);
        } else if (key == QLatin1String("data")) {
            if (value.compare(QLatin1String("records"), Qt::CaseInsensitive) == 0)
                m_result.bandData = ReportTemplate::BandData::Records;
            else if (value.compare(QLatin1String("lines"), Qt::CaseInsensitive) == 0)
                m_result.bandData = ReportTemplate::BandData::Lines;
            else
                fail(QStringLiteral("data 只能是 records 或 lines"));
        } else {
            unknownKey();
        }
        return;
    case Section::None:
        break;
    }
}

void Parser::pageEntry(const QString &key, const QString &value)
{
    ReportPageSetup &page = m_result.page;
    if (key == QLatin1String("size")) {
        static const QList<std::pair<QString, QPageSize::PageSizeId>> sizes = {
            {QStringLiteral("A3"), QPageSize::A3},         {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("A5"), QPageSize::A5},         {QStringLiteral("B5"), QPageSize::B5},
            {QStringLiteral("Letter"), QPageSize::Letter}, {QStringLiteral("Legal"), QPageSize::Legal},
        };
        for (const auto &[name, id] : sizes) {
            if (value.compare(name, Qt::CaseInsensitive) == 0) {
                page.pageSize = QPageSize(id);
                return;
            }
        }
        static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*[xX×]\\s*(\\d+(?:\\.\\d+)?)$"));
        const QRegularExpressionMatch match = custom.match(value);
        if (!match.hasMatch())
            fail(QStringLiteral("未知的纸张“%1”（可用 A3、A4、A5、B5、Letter、Legal 或 宽x高 毫米）").arg(value));
        const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
        if (size.width() < 50 || size.height() < 50)
            fail(QStringLiteral("纸张太小：%1").arg(value));
        page.pageSize = QPageSize(size, QPageSize::Millimeter);
    } else if (key == QLatin1String("orientation")) {
        if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
            page.orientation = QPageLayout::Portrait;
        else if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
            page.orientation = QPageLayout::Landscape;
        else
            fail(QStringLiteral("orientation 只能是 portrait 或 landscape"));
    } else if (key == QLatin1String("margins")) {
        const QStringList words = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QList<double> mm;
        for (const QString &word : words) {
            bool ok = false;
            const double v = word.toDouble(&ok);
            if (!ok || v < 0 || v > 100)
                fail(QStringLiteral("页边距应为 0 到 100 的毫米数：%1").arg(value));
            mm << v;
        }
        if (mm.size() == 1)
            page.margins = QMarginsF(mm[0], mm[0], mm[0], mm[0]);
        else if (mm.size() == 4) // top right bottom left
            page.margins = QMarginsF(mm[3], mm[0], mm[1], mm[2]);
        else
            fail(QStringLiteral("页边距应为一个或四个数（上 右 下 左）"));
    } else if (key == QLatin1String("font")) {
        page.fontFamilies.clear();
        for (const QString &family : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!family.trimmed().isEmpty())
                page.fontFamilies << family.trimmed();
    } else if (key == QLatin1String("fontsize")) {
        page.fontSize = positiveNumber(value, QStringLiteral("字号"));
    } else {
        fail(QStringLiteral("这一段中没有“%1”这一项").arg(key));
    }
}

double Parser::positiveNumber(const QString &text, const QString &what)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v <= 0 || v > 1000)
        fail(QStringLiteral("%1应为正数：%2").arg(what, text));
    return v;
}

ReportLine Parser::parseLine(const QString &value, bool pageNumbersAllowed)
{
    ReportLine line;
    line.lineNo = m_lineNo;
    QStringList parts = splitParts(value);
    if (parts.size() > 1) {
        const QString style = parts.takeFirst();
        for (const QString &word : style.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString w = word.toLower();
            if (w == QLatin1String("left"))
                line.alignment = Qt::AlignLeft;
            else if (w == QLatin1String("center") || w == QLatin1String("centre"))
                line.alignment = Qt::AlignHCenter;
            else if (w == QLatin1String("right"))
                line.alignment = Qt::AlignRight;
            else if (w == QLatin1String("bold"))
                line.bold = true;
            else if (w == QLatin1String("italic"))
                line.italic = true;
            else if (w == QLatin1String("rule"))
                line.rule = true;
            else if (word.front().isDigit())
                line.pointSize = positiveNumber(word, QStringLiteral("字号"));
            else
                fail(QStringLiteral("未知的样式“%1”（可用 left center right bold italic rule 和字号）").arg(word));
        }
        if (parts.size() > 3)
            fail(QStringLiteral("一行最多分左、中、右三段"));
    }
    for (const QString &part : std::as_const(parts))
        line.parts << parseText(part, pageNumbersAllowed);
    return line;
}

ReportText Parser::parseText(const QString &text, bool pageNumbersAllowed)
{
    ReportText pieces;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            pieces << ReportPiece{false, literal, {}};
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            literal += text.at(++i);
        } else if (c == QLatin1Char(']')) {
            fail(QStringLiteral("多余的“]”（文字中的方括号写成 \\[ 和 \\]）"));
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                fail(QStringLiteral("引用缺少结束的“]”"));
            const QString inner = text.mid(i + 1, close - i - 1).trimmed();
            if (inner.isEmpty())
                fail(QStringLiteral("空的引用 []"));
            if (inner.contains(QLatin1Char('[')))
                fail(QStringLiteral("引用缺少结束的“]”"));
            const qsizetype space = inner.indexOf(QLatin1Char(' '));
            ReportPiece ref{true, space < 0 ? inner : inner.left(space),
                            space < 0 ? QString() : inner.mid(space + 1).trimmed()};
            if (ref.text.compare(QLatin1String("sum:"), Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("[sum:字段] 缺少字段名"));
            if (!pageNumbersAllowed && isPageNumber(ref.text))
                fail(QStringLiteral("[%1] 只能用在 [header] 和 [footer] 段").arg(ref.text));
            checkFormat(ref.format);
            flush();
            pieces << ref;
            i = close;
        } else {
            literal += c;
        }
    }
    flush();
    return pieces;
}

void Parser::checkFormat(const QString &format)
{
    if (ReportFormatKindOf(format) == ReportFormatKind::Invalid)
        fail(QStringLiteral("未知的格式“%1”").arg(format));
}

ReportColumn Parser::parseColumn(const QString &value)
{
    const QStringList parts = splitParts(value);
    if (parts.size() < 2 || parts.size() > 5)
        fail(QStringLiteral("列应写为：表头 | 字段 | 宽度 | 对齐 | 格式（后三项可省略）"));
    ReportColumn column;
    column.lineNo = m_lineNo;
    column.header = unescaped(parts.at(0));
    column.field = unescaped(parts.at(1));
    if (column.field.isEmpty())
        fail(QStringLiteral("列缺少字段名"));
    if (parts.size() > 2 && !parts.at(2).isEmpty())
        column.width = positiveNumber(parts.at(2), QStringLiteral("列宽"));
    if (parts.size() > 3 && !parts.at(3).isEmpty()) {
        const QString align = parts.at(3).toLower();
        if (align == QLatin1String("left"))
            column.alignment = Qt::AlignLeft;
        else if (align == QLatin1String("center") || align == QLatin1String("centre"))
            column.alignment = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            column.alignment = Qt::AlignRight;
        else
            fail(QStringLiteral("未知的对齐方式“%1”（可用 left center right）").arg(parts.at(3)));
    }
    if (parts.size() > 4) {
        column.format = unescaped(parts.at(4));
        checkFormat(column.format);
    }
    return column;
}

ReportCardItem Parser::parseRow(const QString &value)
{
    const QStringList parts = splitParts(value);
    if (parts.size() % 2 != 0)
        fail(QStringLiteral("row 应写为成对的：标签 | 字段 [格式]"));
    ReportCardItem item;
    item.lineNo = m_lineNo;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString value = unescaped(parts.at(i + 1));
        const qsizetype space = value.indexOf(QLatin1Char(' '));
        ReportCardPair pair{unescaped(parts.at(i)), space < 0 ? value : value.left(space),
                            space < 0 ? QString() : value.mid(space + 1).trimmed()};
        if (pair.field.isEmpty())
            fail(QStringLiteral("“%1”缺少字段名").arg(pair.label));
        checkFormat(pair.format);
        item.pairs << pair;
    }
    return item;
}

} // namespace

ReportTemplate ReportTemplate::parse(const QString &text, const QString &fileName)
{
    ReportTemplate result;
    result.fileName = fileName;
    Parser(result, fileName).run(text);
    return result;
}

ReportTemplate ReportTemplate::load(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("不能读取报表模板 %1：%2").arg(name, file.errorString()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        throw ReportError(QStringLiteral("报表模板 %1 不是 UTF-8 文本").arg(name));
    return parse(text, name);
}

QPageLayout ReportTemplate::pageLayout() const
{
    return QPageLayout(page.pageSize, page.orientation, page.margins, QPageLayout::Millimeter);
}

} // namespace orvo
