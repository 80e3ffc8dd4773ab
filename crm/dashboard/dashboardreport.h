#pragma once

#include "crm/dashboard/dashboardstore.h"

class QWidget;

namespace orvo {
class MessageSeam;
}

namespace orvo::crm {

// The dashboard printed through the report layer ("dashboard.frf"): one line
// per figure of the charts shown, amounts in their own currency.
bool ShowDashboardReport(TdmMain &dm, MessageSeam &messages, const QList<DashboardChartFigures> &charts,
                         const DashboardFilter &filter, QWidget *parent);
// The same written to a PDF file; a failure is shown and gives false.
bool ExportDashboardPdf(TdmMain &dm, MessageSeam &messages, const QList<DashboardChartFigures> &charts,
                        const DashboardFilter &filter, const QString &pdfPath);
// The period and filters as one line of text.
QString DashboardFilterText(const DashboardFilter &filter);

} // namespace orvo::crm
