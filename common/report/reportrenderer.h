#pragma once

#include "common/report/reporttemplate.h"

#include <QMap>
#include <QVariant>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace orvo {

class TDataSet;

// A filled report: the body (title, card, detail band, summary) as one HTML
// document broken into pages, and the page header and footer drawn on every
// page. Laid out once, in points, so the preview, the printer and the PDF
// break the pages alike.
class ReportDocument
{
public:
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    QPageLayout pageLayout() const;
    QTextDocument &body() const;
    int pageCount() const;
    // Pages count from 1.
    QString headerHtml(int page) const;
    QString footerHtml(int page) const;
    // The variable "title", if the program gave one.
    QString title() const;

    // Draws every page on a printer or PDF writer that has pageLayout().
    // Throws ReportError when the device cannot be painted on.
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
// Every value is HTML-escaped, so data never becomes markup.
class ReportRenderer
{
public:
    ReportRenderer(const ReportTemplate &reportTemplate, TDataSet &records, const QMap<QString, QVariant> &variables,
                   TDataSet *lines = nullptr);

    // Throws ReportError for a reference the data cannot fill, DbError from
    // the data layer.
    std::unique_ptr<ReportDocument> render();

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
