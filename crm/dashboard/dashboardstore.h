#pragma once

#include "common/data/money.h"

#include <QDate>
#include <QMetaType>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace orvo {
class Permissions;
class TdmMain;
}

namespace orvo::crm {

// The period and filters of the dashboard "经营分析". Days are whole: `to`
// is included up to its last instant. Empty texts filter nothing.
struct DashboardFilter
{
    QDate from;
    QDate to;
    QString currency;     // one currency ("" is the one without a name)
    bool anyCurrency = true;
    QString employee;
    QString department;   // a department code: it and everything under it
    QString customerType;
    QString productType;
    bool allCustomers = false; // 1903011; else published customers only
};

enum class DashboardChart { SalesMonth, SalesEmployee, SalesProductType, SalesSuccess, Contracts, FeesContracts,
                            ServicesAge, ActivitiesWeek };

// Where a figure's rows are listed.
enum class DrillTarget { Sales, SaleLines, Contracts, Fees, Services, Activities };

// The rows behind a figure: a statement over the screen's own table (or a
// view with its columns), bound, and the column its amount sums.
struct DrillDown
{
    DrillTarget target = DrillTarget::Sales;
    QString title;
    QString statement;
    QVariantList params;
    QString sumColumn; // empty: the figure is a count of rows
};

// One bar or slice: its category and series, its currency ("" for amounts
// without one), a count or an amount, and the rows behind it.
struct DashboardFigure
{
    QString label; // what the figure is of, in words: "2026-03", "甲公司 费用"
    QString category;
    QString series;
    QString currency;
    bool isCount = false;
    qint64 count = 0;
    Money amount;
    DrillDown drill;

    double value() const { return isCount ? double(count) : double(amount.units()) / Money::UnitsPerYuan; }
    QString valueText() const;
};

struct DashboardChartFigures
{
    DashboardChart chart;
    QString key;   // "sales-month" …: the name the benchmark prints
    QString title;
    QStringList categories;
    QStringList series;
    QList<DashboardFigure> figures;
    bool pie = false;

    const DashboardFigure *figureAt(int series, int category) const;
};

const QList<DashboardChart> &AllDashboardCharts();
QString DashboardChartTitle(DashboardChart chart);
// The code of the screen whose rows the chart sums (both, for fees against
// contracts); a chart is shown only with every one of them.
QStringList DashboardChartCodes(DashboardChart chart);
bool MayShowDashboardChart(const Permissions &permissions, DashboardChart chart);
inline const QString DashboardCode = QStringLiteral("1901010");

// One grouped statement on the server (throws DbError).
DashboardChartFigures ReadDashboardChart(TdmMain &dm, DashboardChart chart, const DashboardFilter &filter);

// The chart's table as CSV: UTF-8 with a byte-order mark, so spreadsheet
// programs read the Chinese texts; one line per figure.
QByteArray DashboardChartCsv(const DashboardChartFigures &figures);

// The periods of the filter bar.
enum class DashboardPeriod { Month, Quarter, Year, Range };
std::pair<QDate, QDate> DashboardPeriodDays(DashboardPeriod period, const QDate &today);

} // namespace orvo::crm

Q_DECLARE_METATYPE(orvo::crm::DrillDown)
