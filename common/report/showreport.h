#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class QWidget;

namespace orvo {

class MessageSeam;
class TDataSet;

// What the screens call to print. A bare file name ("custermbrow.frf") is
// looked up in the current folder of the program, and for an installed copy
// then in the user's and the shipped templates (ReportTemplatePath). A template that does not exist is passed over silently: false,
// and nothing is shown. A template that cannot be used shows its fault in the
// error box and gives false. Otherwise the preview is shown (modal) and the
// result is true. `lines` feeds the list of a card (contact persons, the
// lines of a document).
bool ShowReport(const QString &templateFile, TDataSet &data, const QMap<QString, QVariant> &variables,
                MessageSeam &messages, QWidget *parent);
bool ShowReport(const QString &templateFile, TDataSet &data, TDataSet &lines, const QMap<QString, QVariant> &variables,
                MessageSeam &messages, QWidget *parent);

// The same report written to a PDF file without a window. False when the
// template does not exist; throws ReportError for a template that cannot be
// used or a file that cannot be written, DbError from the data layer.
bool ExportReportPdf(const QString &templateFile, TDataSet &data, const QMap<QString, QVariant> &variables,
                     const QString &pdfPath);
bool ExportReportPdf(const QString &templateFile, TDataSet &data, TDataSet &lines,
                     const QMap<QString, QVariant> &variables, const QString &pdfPath);

} // namespace orvo
