/*
 * Turns dashboard figures into a data set and hands it, with title and period variables, to the
 * "dashboard.frf" report template, either for display or for PDF export. fillFigureRows writes one
 * SELECT of bound values per figure and joins them with UNION ALL, so the template reads them as
 * ordinary rows. variables adds the organisation name and the filter text. Both entry points
 * report a DbError through MessageSeam and return false.
 */
#include "crm/dashboard/dashboardreport.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/organisation.h"
#include "common/grid/listsum.h"
#include "common/report/reporttemplate.h"
#include "common/report/showreport.h"
#include "common/ui/messageseam.h"

namespace orvo::crm {

namespace {

const QString Template = QStringLiteral("dashboard.frf");

// The figures as rows of a data set: a statement of bound values only, so the
// report layer lists them like any other rows.
void fillFigureRows(TDataSet &rows, const QList<DashboardChartFigures> &charts)
{
    // Every column is cast to a fixed type and width, so all UNION ALL branches match. All five
    // values are bound as parameters rather than written into the SQL.
    const QString row = QStringLiteral("SELECT CAST(? AS VARCHAR(200)) AS chart, CAST(? AS VARCHAR(200)) AS label, "
                                       "CAST(? AS VARCHAR(200)) AS series, CAST(? AS VARCHAR(20)) AS count, "
                                       "CAST(? AS VARCHAR(60)) AS amount");
    QStringList parts;
    QVariantList params;
    for (const DashboardChartFigures &chart : charts)
        for (const DashboardFigure &figure : chart.figures) {
            parts << row;
            // Count figures leave the amount empty; other amounts are formatted with their
            // currency. For example, charts of 3 and 4 figures give 7 branches and 35 parameters.
            params << chart.title << figure.category << figure.series << QString::number(figure.count)
                   << (figure.isCount ? QString() : CurrencyAmountText(figure.currency, figure.amount));
        }
    // With no figures, one branch filtered by 1 = 0 still defines the five columns. The report
    // then opens on an empty set rather than on an empty statement.
    if (parts.isEmpty()) {
        parts << row + QStringLiteral(" WHERE 1 = 0");
        // The five placeholders still need five bound values, even though no row is returned.
        params = {QString(), QString(), QString(), QString(), QString()};
    }
    rows.setCommandText(parts.join(QStringLiteral(" UNION ALL ")), params);
    rows.open();
}

QMap<QString, QVariant> variables(TdmMain &dm, const DashboardFilter &filter)
{
    const Organisation organisation = ReadOrganisation(dm);
    // Without an organisation record, the title is just "经营分析".
    return {{QStringLiteral("title"), (organisation.exists ? organisation.dwmc : QString()) + QStringLiteral("经营分析")},
            {QStringLiteral("period"), DashboardFilterText(filter)}};
}

} // namespace

// Always starts with the period as "from 至 to" in yyyy-MM-dd. Then come the currency (only when a
// single currency is chosen), each named filter that is not empty, and the published-only note.
// The parts are joined with a full-width semicolon.
QString DashboardFilterText(const DashboardFilter &filter)
{
    QStringList parts{QStringLiteral("%1 至 %2").arg(filter.from.toString(QStringLiteral("yyyy-MM-dd")),
                                                     filter.to.toString(QStringLiteral("yyyy-MM-dd")))};
    if (!filter.anyCurrency)
        parts << QStringLiteral("币种：%1").arg(filter.currency);
    const QList<std::pair<QString, QString>> named{{QStringLiteral("员工"), filter.employee},
                                                   {QStringLiteral("部门"), filter.department},
                                                   {QStringLiteral("客户类型"), filter.customerType},
                                                   {QStringLiteral("产品类型"), filter.productType}};
    for (const auto &[name, value] : named)
        if (!value.isEmpty())
            parts << QStringLiteral("%1：%2").arg(name, value);
    if (!filter.allCustomers)
        parts << QStringLiteral("仅公开的客户");
    return parts.join(QStringLiteral("；"));
}

bool ShowDashboardReport(TdmMain &dm, MessageSeam &messages, const QList<DashboardChartFigures> &charts,
                         const DashboardFilter &filter, QWidget *parent)
{
    TDataSet rows(dm);
    try {
        fillFigureRows(rows, charts);
        // Filling the rows and building the variables both sit inside the try, so a DbError from
        // either is reported the same way.
        return ShowReport(Template, rows, variables(dm, filter), messages, parent);
    } catch (const DbError &error) {
        ReportRefusal(messages, error);
        return false;
    }
}

bool ExportDashboardPdf(TdmMain &dm, MessageSeam &messages, const QList<DashboardChartFigures> &charts,
                        const DashboardFilter &filter, const QString &pdfPath)
{
    TDataSet rows(dm);
    try {
        fillFigureRows(rows, charts);
        // A false result is shown as a missing template. A ReportError carries its own message,
        // which is shown as is.
        if (ExportReportPdf(Template, rows, variables(dm, filter), pdfPath))
            return true;
        messages.ShowError(QStringLiteral("找不到报表模板 %1").arg(Template));
    } catch (const DbError &error) {
        ReportRefusal(messages, error);
    } catch (const ReportError &error) {
        messages.ShowError(error.message());
    }
    return false;
}

} // namespace orvo::crm
