#include "common/report/showreport.h"

#include "common/config/filelocations.h"
#include "common/data/dberror.h"
#include "common/report/reportpreview.h"
#include "common/report/reportrenderer.h"
#include "common/ui/messageseam.h"

#include <QFileInfo>

namespace orvo {

namespace {

bool templateExists(const QString &templateFile)
{
    const QFileInfo file(ReportTemplatePath(templateFile));
    return file.exists() && file.isFile();
}

std::unique_ptr<ReportDocument> fill(const QString &templateFile, TDataSet &data, TDataSet *lines,
                                     const QMap<QString, QVariant> &variables, ReportRenderer::Rows rows,
                                     ReportRenderer::Measure measure)
{
    const ReportTemplate reportTemplate = ReportTemplate::load(ReportTemplatePath(templateFile));
    return ReportRenderer(reportTemplate, data, variables, lines).render(rows, measure);
}

bool show(const QString &templateFile, TDataSet &data, TDataSet *lines, const QMap<QString, QVariant> &variables,
          MessageSeam &messages, QWidget *parent)
{
    if (!templateExists(templateFile))
        return false;
    std::unique_ptr<ReportDocument> report;
    try {
        report = fill(templateFile, data, lines, variables, ReportRenderer::Rows::DataSet,
                      ReportRenderer::Measure::FirstPage);
    } catch (const ReportError &error) {
        messages.ShowError(error.message());
        return false;
    } catch (const DbError &error) {
        messages.ShowError(error.serverText());
        return false;
    }
    TfrmReportPreview preview(std::move(report), messages, parent);
    messages.ExecDialog(preview);
    return true;
}

bool exportPdf(const QString &templateFile, TDataSet &data, TDataSet *lines, const QMap<QString, QVariant> &variables,
               const QString &pdfPath)
{
    if (!templateExists(templateFile))
        return false;
    fill(templateFile, data, lines, variables, ReportRenderer::Rows::Streamed, ReportRenderer::Measure::Whole)
        ->writePdf(pdfPath);
    return true;
}

} // namespace

bool ShowReport(const QString &templateFile, TDataSet &data, const QMap<QString, QVariant> &variables,
                MessageSeam &messages, QWidget *parent)
{
    return show(templateFile, data, nullptr, variables, messages, parent);
}

bool ShowReport(const QString &templateFile, TDataSet &data, TDataSet &lines, const QMap<QString, QVariant> &variables,
                MessageSeam &messages, QWidget *parent)
{
    return show(templateFile, data, &lines, variables, messages, parent);
}

bool ExportReportPdf(const QString &templateFile, TDataSet &data, const QMap<QString, QVariant> &variables,
                     const QString &pdfPath)
{
    return exportPdf(templateFile, data, nullptr, variables, pdfPath);
}

bool ExportReportPdf(const QString &templateFile, TDataSet &data, TDataSet &lines,
                     const QMap<QString, QVariant> &variables, const QString &pdfPath)
{
    return exportPdf(templateFile, data, &lines, variables, pdfPath);
}

} // namespace orvo
