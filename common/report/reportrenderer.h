#pragma once

#include "common/report/reporttemplate.h"

#include <QMap>
#include <QVariant>

#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace orvo {

class TDataSet;

// A filled report, kept as the positions where its pages begin rather than as
// laid-out pages: a page is laid out and drawn when it is painted, so memory
// stays bounded by a page whatever the number of rows. Everything is laid out
// in points, so the preview, the printer and the PDF break the pages alike.
class ReportDocument
{
public:
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    QPageLayout pageLayout() const;
    // The pages found so far; all of them once pageCountKnown().
    int pageCount() const;
    bool pageCountKnown() const;
    // Measures on through up to `rows` more rows (blocks of the body); true
    // once the page count is known. Until then the page count of the page
    // footers shows as "…". Throws DbError when the rows cannot be read.
    bool countPages(int rows);
    // The variable "title", if the program gave one.
    QString title() const;

    // Draws one page (counted from 1) in points, the origin at the top left
    // of the printable area. Throws DbError when the rows cannot be read.
    void paintPage(QPainter &painter, int page) const;
    // Draws every page on a printer or PDF writer that has pageLayout(),
    // reading the rows once (after counting the pages, if that is not done).
    // Throws ReportError when the device cannot be painted on, DbError when
    // the rows cannot be read.
    void print(QPagedPaintDevice &device) const;
    // Throws ReportError when the file cannot be written.
    void writePdf(const QString &path) const;

private:
    friend class ReportRenderer;
    struct Private;
    ReportDocument();
    std::unique_ptr<Private> d;
};

// Fills a template from a data set of a screen: every row in display order
// for the detail band, the current row for a card and for field references,
// plus the variables the screen supplies ("title" …). A card with lines (a
// customer's contact persons, a document's lines) takes them from `lines`.
// Every value is drawn as plain text, so data never becomes markup. The data
// sets must outlive the document.
class ReportRenderer
{
public:
    // Where the rows of the band are read. DataSet: through the data set, as
    // the grid shows them (random access, for the preview). Streamed: the
    // data set's listing statement (its order included) is run again
    // forward-only and read row by row, so no row is kept (for writing a
    // whole report once).
    enum class Rows { DataSet, Streamed };
    // How far render() measures: the whole report, or only until the first
    // page is known (the preview counts the rest with countPages()).
    enum class Measure { Whole, FirstPage };

    ReportRenderer(const ReportTemplate &reportTemplate, TDataSet &records, const QMap<QString, QVariant> &variables,
                   TDataSet *lines = nullptr);

    // Measures the report to find its pages. Throws ReportError for a
    // reference the data cannot fill, DbError from the data layer.
    std::unique_ptr<ReportDocument> render(Rows rows = Rows::DataSet, Measure measure = Measure::Whole);

private:
    const ReportTemplate &m_template;
    TDataSet &m_records;
    TDataSet *m_lines;
    QMap<QString, QVariant> m_variables; // by lower-case name
};

// The text of a value in a column or reference format (docs/report-templates.md).
QString FormatReportValue(const QVariant &value, const QString &format);

// The Chinese fonts every printed document falls back to, in order. Droid
// Sans Fallback comes before Noto CJK: Noto shares glyphs between the Kangxi
// radicals and the ideographs, and the PDF writer then maps such glyphs back
// to the radicals, so a copied or searched "户" would read "⼾".
QStringList PrintFontFamilies();

} // namespace orvo
