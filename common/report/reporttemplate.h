#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace orvo {

// A report template that cannot be read, parsed or filled. The text names the
// file and the line; the caller decides how to show it.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Literal text, or a reference "[name format]" filled when the report is made.
struct ReportPiece
{
    bool reference = false;
    QString text; // the literal text, or the referenced name
    QString format;
};
using ReportText = QList<ReportPiece>;

// One line of text: one part placed by its alignment, two parts at the left
// and right edge, or three parts at the left, the centre and the right.
struct ReportLine
{
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bold = false;
    bool italic = false;
    bool rule = false;    // a thin rule under the line
    double pointSize = 0; // 0: the page's font size
    QList<ReportText> parts;
    int lineNo = 0;
};

// A label with the value of a field, on a card.
struct ReportCardPair
{
    QString label;
    QString field;
    QString format;
};

// An item of a card: a text line, or a row of label/value pairs.
struct ReportCardItem
{
    bool isLine = false;
    ReportLine line;
    QList<ReportCardPair> pairs;
    int lineNo = 0;
};

// A column of the detail band.
struct ReportColumn
{
    QString header;
    QString field;
    double width = 10;         // a share of the line; the columns together fill it
    Qt::Alignment alignment{}; // none given: numbers to the right, the rest to the left
    QString format;
    int lineNo = 0;
};

struct ReportPageSetup
{
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 15, 15, 15}; // millimetres
    QStringList fontFamilies;
    double fontSize = 10;
};

// A report template in the project's own text format (docs/report-templates.md).
class ReportTemplate
{
public:
    enum class BandData { Records, Lines };

    // Both throw ReportError naming the file and the line of the fault.
    static ReportTemplate parse(const QString &text, const QString &fileName = {});
    static ReportTemplate load(const QString &path);

    QPageLayout pageLayout() const;

    QString fileName;
    ReportPageSetup page;
    QList<ReportLine> title;
    QList<ReportLine> header;
    QList<ReportCardItem> card;
    QList<ReportColumn> columns;
    BandData bandData = BandData::Records;
    QList<ReportLine> summary;
    QList<ReportLine> footer;
};

// What a format of a column or a reference is.
enum class ReportFormatKind { None, Number, DateTime, Bool, Invalid };
ReportFormatKind ReportFormatKindOf(const QString &format);

} // namespace orvo
