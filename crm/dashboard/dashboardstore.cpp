/*
 * Reads dashboard figures from per-topic views and shapes each chart into categories, series and
 * figures. Every figure carries a count, an amount and a DrillDown that reruns its conditions as a
 * row list. Where collects SQL conditions together with their bound values in matching order.
 * filterWhere and periodWhere build those conditions from a DashboardFilter and the Source
 * describing a view. ReadDashboardChart dispatches to one reader per chart, then sets chart, key
 * and title; the public helpers below cover value text, lookup, permissions, CSV and period
 * bounds.
 */
#include "crm/dashboard/dashboardstore.h"

#include "common/data/dmmain.h"
#include "common/frame/permissions.h"
#include "common/grid/listsum.h"
#include "common/records/saving.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace orvo::crm {

namespace {

// Conditions joined by AND, with their values in order.
struct Where
{
    // parts and params must stay in step: each part's "?" placeholders take the values added with
    // it, in the same order.
    QStringList parts;
    QVariantList params;

    void add(const QString &part, const QVariantList &values = {})
    {
        parts << part;
        params << values;
    }
    // Returns a copy with one more condition, so the shared base stays intact for the next
    // figure's drill.
    Where plus(const QString &part, const QVariantList &values) const
    {
        Where more = *this;
        more.add(part, values);
        return more;
    }
    // With no conditions this gives "1 = 1", so "WHERE %1" stays valid.
    QString text() const { return parts.isEmpty() ? QStringLiteral("1 = 1") : parts.join(QStringLiteral(" AND ")); }
};

// One dashboard view: its name, the column the period applies to, and which filters make sense for
// it.
struct Source
{
    QString view;
    QString dateColumn;
    bool currency;    // the view's amounts carry a currency the filter chooses
    bool productType; // sales documents or lines: the product-type filter applies
    // The view has one row per sale line, so prodtype can be compared directly.
    bool lines;
};

const Source Sales{QStringLiteral("orvo_dash_sales"), QStringLiteral("saildate"), true, true, false};
const Source SaleLines{QStringLiteral("orvo_dash_salelines"), QStringLiteral("saildate"), true, true, true};
const Source Contracts{QStringLiteral("orvo_dash_contracts"), QStringLiteral("signdate"), false, false, false};
const Source Fees{QStringLiteral("orvo_dash_fees"), QStringLiteral("fdate"), false, false, false};
const Source Services{QStringLiteral("orvo_dash_services"), QStringLiteral("fdate"), false, false, false};
const Source Activities{QStringLiteral("orvo_dash_activities"), QStringLiteral("begintime"), false, false, false};

// %1 appears twice, so the column is tested against both bounds.
QString rangeCondition(const QString &column)
{
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

QVariantList rangeValues(const TdmMain &dm, const QDate &from, const QDate &to)
{
    // The end bound is midnight after "to", so the range is half-open and still includes every
    // time on the last day. For example, a period ending on the 31st compares "< the 1st, 00:00".
    return {BindDateTime(dm, from.startOfDay()), BindDateTime(dm, to.addDays(1).startOfDay())};
}

// Everything but the period: currency, employee, department, customer type,
// product type and, without 1903011, published customers only.
Where filterWhere(const Source &source, const DashboardFilter &filter)
{
    Where where;
    // The currency filter applies only to views whose amounts carry a currency.
    if (source.currency && !filter.anyCurrency)
        where.add(QStringLiteral("currency = ?"), {filter.currency});
    if (!filter.employee.isEmpty())
        where.add(QStringLiteral("employee = ?"), {filter.employee});
    // Department is a prefix match: for example, "01" also selects "0102".
    if (!filter.department.isEmpty())
        where.add(QStringLiteral("bmbh LIKE ?"), {filter.department + QLatin1Char('%')});
    if (!filter.customerType.isEmpty())
        where.add(QStringLiteral("ctype = ?"), {filter.customerType});
    if (source.productType && !filter.productType.isEmpty()) {
        // Sale documents match when any of their lines has the type; a line view compares the type
        // directly.
        if (source.lines)
            where.add(QStringLiteral("prodtype = ?"), {filter.productType});
        else
            where.add(QStringLiteral("idnum IN (SELECT idnum FROM saleinfodetail WHERE prodtype = ?)"),
                      {filter.productType});
    }
    // published = 1 needs no bound value, so it adds no parameter.
    if (!filter.allCustomers)
        where.add(QStringLiteral("published = 1"));
    return where;
}

// The range condition goes first, so its two values lead params, ahead of the filter's values.
Where periodWhere(TdmMain &dm, const Source &source, const DashboardFilter &filter)
{
    Where where;
    where.add(rangeCondition(source.dateColumn), rangeValues(dm, filter.from, filter.to));
    const Where rest = filterWhere(source, filter);
    where.parts << rest.parts;
    where.params << rest.params;
    return where;
}

// Builds the drill statement by putting the view name and the conditions into the target's
// template. Every template but the sale-lines one lists base-table rows whose idnum appears in the
// filtered view; sale lines read the view itself. The params are the where's params in placeholder
// order, and sumColumn names the column the list totals.
DrillDown drillOf(DrillTarget target, const Source &source, const Where &where, const QString &title,
                  const QString &sumColumn)
{
    static const QHash<DrillTarget, QString> lists{
        {DrillTarget::Sales, QStringLiteral("SELECT * FROM saleinfo WHERE idnum IN (SELECT idnum FROM %1 WHERE %2)")},
        {DrillTarget::SaleLines,
         QStringLiteral("SELECT idnum, prodname, prodtype, price, num, zh, hs, currency FROM %1 WHERE %2")},
        {DrillTarget::Contracts,
         QStringLiteral("SELECT * FROM contractinfo WHERE idnum IN (SELECT idnum FROM %1 WHERE %2)")},
        {DrillTarget::Fees, QStringLiteral("SELECT * FROM fareinfo_view WHERE idnum IN (SELECT idnum FROM %1 WHERE %2)")},
        {DrillTarget::Services,
         QStringLiteral("SELECT * FROM serviceinfo WHERE idnum IN (SELECT idnum FROM %1 WHERE %2)")},
        {DrillTarget::Activities, QStringLiteral("SELECT * FROM cactive WHERE idnum IN (SELECT idnum FROM %1 WHERE %2)")},
    };
    return {target, title, lists.value(target).arg(source.view, where.text()), where.params, sumColumn};
}

// sql must still hold %1 where the conditions go. Callers that fill other arguments first pass
// "%1" through as an argument so this placeholder survives.
QSqlQuery run(TdmMain &dm, const QString &sql, const Where &where)
{
    return dm.exec(sql.arg(where.text()), where.params);
}

// A NULL or unreadable sum, such as SUM over no rows, becomes a default Money.
Money moneyOf(const QVariant &value)
{
    return Money::fromField(value).value_or(Money());
}

// Keeps first-seen order, so categories and series follow the query's ORDER BY.
void addCategory(QStringList &list, const QString &name)
{
    if (!list.contains(name))
        list << name;
}

QString currencyName(const QString &currency)
{
    // An empty currency is shown as 人民币.
    return currency.isEmpty() ? QStringLiteral("人民币") : currency;
}

// One query covers both the period and the same days a year earlier. Rows are told apart by their
// month, and last year's months are moved forward a year, so both series share the current months
// as categories.
DashboardChartFigures salesByMonth(TdmMain &dm, const DashboardFilter &filter)
{
    DashboardChartFigures out;
    // The period against the same days a year before; months as categories.
    const QDate lastFrom = filter.from.addYears(-1);
    const QDate lastTo = filter.to.addYears(-1);
    Where where;
    QVariantList ranges = rangeValues(dm, filter.from, filter.to);
    ranges << rangeValues(dm, lastFrom, lastTo);
    where.add(QStringLiteral("((%1) OR (%1))").arg(rangeCondition(QStringLiteral("saildate"))), ranges);
    const Where rest = filterWhere(Sales, filter);
    where.parts << rest.parts;
    where.params << rest.params;
    // Lists every month from from's month through to, including months with no sales. For example,
    // a period from mid-January to early March gives three months.
    for (QDate month(filter.from.year(), filter.from.month(), 1); month <= filter.to; month = month.addMonths(1))
        out.categories << month.toString(QStringLiteral("yyyy-MM"));
    QSqlQuery query = run(dm,
                          QStringLiteral("SELECT ym, currency, COUNT(*), SUM(allm) FROM orvo_dash_sales WHERE %1 "
                                         "GROUP BY ym, currency ORDER BY ym, currency"),
                          where);
    while (query.next()) {
        const QString ym = query.value(0).toString();
        const QString currency = query.value(1).toString();
        const QDate month = QDate::fromString(ym + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        // Months from the period's first month on count as the current period; earlier months
        // count as last year's.
        const bool current = month >= QDate(filter.from.year(), filter.from.month(), 1);
        DashboardFigure figure;
        figure.label = ym;
        // A last-year row is placed under the same month of the following year, so its bar sits
        // beside the current one.
        figure.category = current ? ym : month.addYears(1).toString(QStringLiteral("yyyy-MM"));
        figure.series = (current ? QStringLiteral("本期 ") : QStringLiteral("上年同期 ")) + currencyName(currency);
        figure.currency = currency;
        figure.count = query.value(2).toLongLong();
        figure.amount = moneyOf(query.value(3));
        // The drill narrows the whole where, which covers both years, to this row's month and
        // currency.
        figure.drill = drillOf(DrillTarget::Sales, Sales,
                               where.plus(QStringLiteral("ym = ? AND currency = ?"), {ym, currency}),
                               QStringLiteral("销售单据 %1 %2").arg(ym, currencyName(currency)), QStringLiteral("allm"));
        out.figures << figure;
    }
    for (const DashboardFigure &figure : std::as_const(out.figures))
        addCategory(out.series, figure.series);
    // All 本期 series come first, then the 上年同期 ones, each group in alphabetical order; in the pair,
    // false (本期) sorts before true.
    std::sort(out.series.begin(), out.series.end(), [](const QString &a, const QString &b) {
        return std::pair(!a.startsWith(QStringLiteral("本期")), a) < std::pair(!b.startsWith(QStringLiteral("本期")), b);
    });
    return out;
}

// Amounts grouped by one column of a view, one series per currency.
DashboardChartFigures amountsBy(TdmMain &dm, const DashboardFilter &filter, const Source &source,
                                const QString &column, const QString &amountColumn, DrillTarget target,
                                const QString &titleText)
{
    DashboardChartFigures out;
    const Where where = periodWhere(dm, source, filter);
    QSqlQuery query = run(dm,
                          QStringLiteral("SELECT %1, currency, COUNT(*), SUM(%2) FROM %3 WHERE %4 "
                                         "GROUP BY %1, currency ORDER BY SUM(%2) DESC, %1, currency")
                              .arg(column, amountColumn, source.view, QStringLiteral("%1")),
                          where);
    while (query.next()) {
        DashboardFigure figure;
        figure.category = query.value(0).toString();
        figure.label = figure.category;
        figure.currency = query.value(1).toString();
        figure.series = currencyName(figure.currency);
        figure.count = query.value(2).toLongLong();
        figure.amount = moneyOf(query.value(3));
        // Each figure's drill narrows the period conditions to its own category and currency, and
        // totals the same amount column.
        figure.drill = drillOf(target, source,
                               where.plus(QStringLiteral("%1 = ? AND currency = ?").arg(column),
                                          {figure.category, figure.currency}),
                               titleText.arg(figure.category, figure.series), amountColumn);
        out.figures << figure;
        addCategory(out.categories, figure.category);
        addCategory(out.series, figure.series);
    }
    return out;
}

// A pie of documents with sucess 1 against sucess 0. Both slices always appear, and a group with
// no rows counts 0. Rows with any other sucess value are read but not shown.
DashboardChartFigures salesSuccess(TdmMain &dm, const DashboardFilter &filter)
{
    DashboardChartFigures out;
    out.pie = true;
    out.categories = QStringList{QStringLiteral("成交"), QStringLiteral("未成交")};
    out.series = QStringList{QStringLiteral("销售单据")};
    const Where where = periodWhere(dm, Sales, filter);
    QSqlQuery query = run(dm, QStringLiteral("SELECT sucess, COUNT(*) FROM orvo_dash_sales WHERE %1 GROUP BY sucess"),
                          where);
    QHash<int, qint64> counts;
    while (query.next())
        counts.insert(query.value(0).toInt(), query.value(1).toLongLong());
    for (int success : {1, 0}) {
        DashboardFigure figure;
        figure.category = out.categories.at(success == 1 ? 0 : 1);
        figure.label = figure.category;
        figure.series = out.series.first();
        figure.isCount = true;
        figure.count = counts.value(success);
        // No sum column is given, so the drill only lists the documents.
        figure.drill = drillOf(DrillTarget::Sales, Sales, where.plus(QStringLiteral("sucess = ?"), {success}),
                               QStringLiteral("%1的销售单据").arg(figure.category), {});
        out.figures << figure;
    }
    return out;
}

// One aggregate row gives the count and two sums. Both figures share that count and the same drill
// conditions; they differ only in the summed column.
DashboardChartFigures contracts(TdmMain &dm, const DashboardFilter &filter)
{
    DashboardChartFigures out;
    out.categories = QStringList{QStringLiteral("合同总额"), QStringLiteral("剩余款项")};
    out.series = QStringList{QStringLiteral("合同")};
    const Where where = periodWhere(dm, Contracts, filter);
    QSqlQuery query = run(dm, QStringLiteral("SELECT COUNT(*), SUM(allm), SUM(leavem) FROM orvo_dash_contracts WHERE %1"),
                          where);
    query.next();
    const QStringList columns{QStringLiteral("allm"), QStringLiteral("leavem")};
    for (int i = 0; i < 2; ++i) {
        DashboardFigure figure;
        figure.category = out.categories.at(i);
        figure.label = figure.category;
        figure.series = out.series.first();
        figure.count = query.value(0).toLongLong();
        // i + 1 selects column 1 (allm) or column 2 (leavem).
        figure.amount = moneyOf(query.value(i + 1));
        figure.drill = drillOf(DrillTarget::Contracts, Contracts, where,
                               QStringLiteral("签订的合同（%1）").arg(figure.category), columns.at(i));
        out.figures << figure;
    }
    return out;
}

// Two grouped queries run as one UNION ALL, tagged 0 for contracts and 1 for fees. Customers
// without a name are grouped under the empty string, and the drill uses the same COALESCE, so it
// lists exactly those rows.
DashboardChartFigures feesAgainstContracts(TdmMain &dm, const DashboardFilter &filter)
{
    DashboardChartFigures out;
    out.series = QStringList{QStringLiteral("合同总额"), QStringLiteral("费用")};
    const Where contractWhere = periodWhere(dm, Contracts, filter);
    const Where feeWhere = periodWhere(dm, Fees, filter);
    Where both;
    both.parts = QStringList{contractWhere.text(), feeWhere.text()};
    // Contract params come before fee params, matching %1 before %2 in the statement.
    both.params = contractWhere.params + feeWhere.params;
    QSqlQuery query = dm.exec(
        QStringLiteral("SELECT COALESCE(custerm, ''), 0, COUNT(*), SUM(allm) FROM orvo_dash_contracts WHERE %1 "
                       "GROUP BY COALESCE(custerm, '') "
                       "UNION ALL SELECT COALESCE(custerm, ''), 1, COUNT(*), SUM(fare) FROM orvo_dash_fees WHERE %2 "
                       "GROUP BY COALESCE(custerm, '')")
            .arg(contractWhere.text(), feeWhere.text()),
        both.params);
    QHash<QString, Money> contractSums;
    while (query.next()) {
        const bool fee = query.value(1).toInt() == 1;
        DashboardFigure figure;
        figure.category = query.value(0).toString();
        figure.series = out.series.at(fee ? 1 : 0);
        figure.label = figure.category + QLatin1Char(' ') + figure.series;
        figure.count = query.value(2).toLongLong();
        figure.amount = moneyOf(query.value(3));
        const Where &where = fee ? feeWhere : contractWhere;
        figure.drill = drillOf(fee ? DrillTarget::Fees : DrillTarget::Contracts, fee ? Fees : Contracts,
                               where.plus(QStringLiteral("COALESCE(custerm, '') = ?"), {figure.category}),
                               QStringLiteral("%1的%2").arg(figure.category, fee ? QStringLiteral("费用")
                                                                                  : QStringLiteral("合同")),
                               fee ? QStringLiteral("fare") : QStringLiteral("allm"));
        // Only contract rows record a sum, so a customer with fees only has no entry here.
        if (!fee)
            contractSums[figure.category] = figure.amount;
        out.figures << figure;
    }
    // Customers by their contract amount, then by name; those with fees only after them.
    std::stable_sort(out.figures.begin(), out.figures.end(), [&](const DashboardFigure &a, const DashboardFigure &b) {
        const Money left = contractSums.value(a.category), right = contractSums.value(b.category);
        if (left != right)
            return left > right;
        if (a.category != b.category)
            return a.category < b.category;
        return out.series.indexOf(a.series) < out.series.indexOf(b.series);
    });
    // Categories are collected after sorting, so they follow the sorted order.
    for (const DashboardFigure &figure : std::as_const(out.figures))
        addCategory(out.categories, figure.category);
    return out;
}

// Maps agedays to buckets 0–3: 7 → 0, 8 and 30 → 1, 31 → 2, 91 → 3. The same expression both
// groups the rows and filters the drill, so bucket numbers equal the category indices.
const QString AgeBucket = QStringLiteral(
    "CASE WHEN agedays <= 7 THEN 0 WHEN agedays <= 30 THEN 1 WHEN agedays <= 90 THEN 2 ELSE 3 END");

DashboardChartFigures servicesByAge(TdmMain &dm, const DashboardFilter &filter)
{
    DashboardChartFigures out;
    out.categories = QStringList{QStringLiteral("7天以内"), QStringLiteral("8–30天"), QStringLiteral("31–90天"),
                                 QStringLiteral("90天以上")};
    out.series = QStringList{QStringLiteral("未完成的服务")};
    // Only services with endflag = 0 are counted.
    const Where where = periodWhere(dm, Services, filter).plus(QStringLiteral("endflag = 0"), {});
    QSqlQuery query = run(dm,
                          QStringLiteral("SELECT %1, COUNT(*) FROM orvo_dash_services WHERE %2 GROUP BY %1")
                              .arg(AgeBucket, QStringLiteral("%1")),
                          where);
    QHash<int, qint64> counts;
    while (query.next())
        counts.insert(query.value(0).toInt(), query.value(1).toLongLong());
    for (int bucket = 0; bucket < out.categories.size(); ++bucket) {
        DashboardFigure figure;
        figure.category = out.categories.at(bucket);
        figure.label = figure.category;
        figure.series = out.series.first();
        figure.isCount = true;
        // Buckets without rows show 0.
        figure.count = counts.value(bucket);
        figure.drill = drillOf(DrillTarget::Services, Services, where.plus(AgeBucket + QStringLiteral(" = ?"), {bucket}),
                               QStringLiteral("未完成的服务（%1）").arg(figure.category), {});
        out.figures << figure;
    }
    return out;
}

// Counts activities per week and employee. Weeks become categories and employees become series,
// both in first-seen order from the sorted query.
DashboardChartFigures activitiesByWeek(TdmMain &dm, const DashboardFilter &filter)
{
    DashboardChartFigures out;
    const Where where = periodWhere(dm, Activities, filter);
    QSqlQuery query = run(dm,
                          QStringLiteral("SELECT wk, employee, COUNT(*) FROM orvo_dash_activities WHERE %1 "
                                         "GROUP BY wk, employee ORDER BY wk, employee"),
                          where);
    while (query.next()) {
        DashboardFigure figure;
        figure.category = query.value(0).toString();
        figure.series = query.value(1).toString();
        figure.label = figure.category + QLatin1Char(' ') + figure.series;
        figure.isCount = true;
        figure.count = query.value(2).toLongLong();
        figure.drill = drillOf(DrillTarget::Activities, Activities,
                               where.plus(QStringLiteral("wk = ? AND employee = ?"), {figure.category, figure.series}),
                               QStringLiteral("%1 %2的活动").arg(figure.category, figure.series), {});
        out.figures << figure;
        addCategory(out.categories, figure.category);
        addCategory(out.series, figure.series);
    }
    return out;
}

} // namespace

// Count figures show the plain count. Amounts treat 100 units as one cent, round half away from
// zero, and format with two decimals.
QString DashboardFigure::valueText() const
{
    if (isCount)
        return QString::number(count);
    const qint64 units = amount.units();
    // For example, 12345 units gives (12345 + 50) / 100 = 123 cents, shown as "1.23"; −150 units
    // gives −200 / 100 = −2 cents, shown as "-0.02".
    const qint64 cents = (units >= 0 ? units + 50 : units - 50) / 100;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(std::abs(cents) / 100)
        .arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0'));
}

// Finds the first figure whose series and category names match those at the given indices, by a
// linear scan. Returns nullptr for an index out of range, or when no figure has that pair, such as
// a month without sales.
const DashboardFigure *DashboardChartFigures::figureAt(int seriesIndex, int categoryIndex) const
{
    if (seriesIndex < 0 || seriesIndex >= series.size() || categoryIndex < 0 || categoryIndex >= categories.size())
        return nullptr;
    for (const DashboardFigure &figure : figures)
        if (figure.series == series.at(seriesIndex) && figure.category == categories.at(categoryIndex))
            return &figure;
    return nullptr;
}

const QList<DashboardChart> &AllDashboardCharts()
{
    // The order in which the dashboard lists its charts.
    static const QList<DashboardChart> charts{DashboardChart::SalesMonth,    DashboardChart::SalesEmployee,
                                              DashboardChart::SalesProductType, DashboardChart::SalesSuccess,
                                              DashboardChart::Contracts,     DashboardChart::FeesContracts,
                                              DashboardChart::ServicesAge,   DashboardChart::ActivitiesWeek};
    return charts;
}

QString DashboardChartTitle(DashboardChart chart)
{
    switch (chart) {
    case DashboardChart::SalesMonth: return QStringLiteral("每月销售额（本期与上年同期）");
    case DashboardChart::SalesEmployee: return QStringLiteral("各员工销售额");
    case DashboardChart::SalesProductType: return QStringLiteral("各产品类型销售额");
    case DashboardChart::SalesSuccess: return QStringLiteral("成交的销售单据");
    case DashboardChart::Contracts: return QStringLiteral("签订的合同与剩余款项");
    case DashboardChart::FeesContracts: return QStringLiteral("各客户的费用与合同");
    case DashboardChart::ServicesAge: return QStringLiteral("未完成的服务（按时长）");
    case DashboardChart::ActivitiesWeek: return QStringLiteral("各员工每周的活动");
    }
    return {};
}

static QString chartKey(DashboardChart chart)
{
    switch (chart) {
    case DashboardChart::SalesMonth: return QStringLiteral("sales-month");
    case DashboardChart::SalesEmployee: return QStringLiteral("sales-employee");
    case DashboardChart::SalesProductType: return QStringLiteral("sales-product-type");
    case DashboardChart::SalesSuccess: return QStringLiteral("sales-success");
    case DashboardChart::Contracts: return QStringLiteral("contracts");
    case DashboardChart::FeesContracts: return QStringLiteral("fees-contracts");
    case DashboardChart::ServicesAge: return QStringLiteral("services-age");
    case DashboardChart::ActivitiesWeek: return QStringLiteral("activities-week");
    }
    return {};
}

// The permission codes each chart needs on top of DashboardCode; the fees chart needs both of its
// codes.
QStringList DashboardChartCodes(DashboardChart chart)
{
    switch (chart) {
    case DashboardChart::SalesMonth:
    case DashboardChart::SalesEmployee:
    case DashboardChart::SalesProductType:
    case DashboardChart::SalesSuccess: return {QStringLiteral("1901007")};
    case DashboardChart::Contracts: return {QStringLiteral("1901001")};
    case DashboardChart::FeesContracts: return {QStringLiteral("1901001"), QStringLiteral("1901004")};
    case DashboardChart::ServicesAge: return {QStringLiteral("1901005")};
    case DashboardChart::ActivitiesWeek: return {QStringLiteral("1901003")};
    }
    return {};
}

// Checks DashboardCode first, then every code of the chart. std::all_of is true for an empty list,
// so a chart returning no codes needs only DashboardCode.
bool MayShowDashboardChart(const Permissions &permissions, DashboardChart chart)
{
    if (!permissions.holds(DashboardCode))
        return false;
    const QStringList codes = DashboardChartCodes(chart);
    return std::all_of(codes.begin(), codes.end(), [&](const QString &code) { return permissions.holds(code); });
}

// Each reader builds the figures; chart, key and title are then set here for every chart.
DashboardChartFigures ReadDashboardChart(TdmMain &dm, DashboardChart chart, const DashboardFilter &filter)
{
    DashboardChartFigures out;
    switch (chart) {
    case DashboardChart::SalesMonth: out = salesByMonth(dm, filter); break;
    case DashboardChart::SalesEmployee:
        out = amountsBy(dm, filter, Sales, QStringLiteral("employee"), QStringLiteral("allm"), DrillTarget::Sales,
                        QStringLiteral("%1的销售单据 %2"));
        break;
    case DashboardChart::SalesProductType:
        out = amountsBy(dm, filter, SaleLines, QStringLiteral("prodtype"), QStringLiteral("hs"), DrillTarget::SaleLines,
                        QStringLiteral("产品类型%1的销售明细 %2"));
        break;
    case DashboardChart::SalesSuccess: out = salesSuccess(dm, filter); break;
    case DashboardChart::Contracts: out = contracts(dm, filter); break;
    case DashboardChart::FeesContracts: out = feesAgainstContracts(dm, filter); break;
    case DashboardChart::ServicesAge: out = servicesByAge(dm, filter); break;
    case DashboardChart::ActivitiesWeek: out = activitiesByWeek(dm, filter); break;
    }
    out.chart = chart;
    out.key = chartKey(chart);
    out.title = DashboardChartTitle(chart);
    return out;
}

namespace {

// Quotes a field only if it holds a comma, a quote, CR or LF, and doubles any inner quote: a"b
// becomes "a""b".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// One row per figure under a header, with CRLF line ends and a UTF-8 byte order mark in front.
// Count figures leave currency and amount blank.
QByteArray DashboardChartCsv(const DashboardChartFigures &figures)
{
    QString text = QStringLiteral("项目,系列,币种,数量,金额\r\n");
    for (const DashboardFigure &figure : figures.figures) {
        const QStringList fields{figure.category, figure.series, figure.isCount ? QString() : currencyName(figure.currency),
                                 QString::number(figure.count), figure.isCount ? QString() : figure.valueText()};
        QStringList quoted;
        for (const QString &field : fields)
            quoted << csvField(field);
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// Returns inclusive first and last days around today. Year and Range both give the calendar year.
std::pair<QDate, QDate> DashboardPeriodDays(DashboardPeriod period, const QDate &today)
{
    switch (period) {
    case DashboardPeriod::Month: {
        const QDate first(today.year(), today.month(), 1);
        // addMonths(1).addDays(−1) lands on the last day whatever the month's length, including
        // February in a leap year.
        return {first, first.addMonths(1).addDays(-1)};
    }
    case DashboardPeriod::Quarter: {
        // (m − 1) / 3 * 3 + 1 gives the quarter's first month: for August, 7 / 3 = 2, times 3 plus
        // 1 is 7, so the quarter runs from July to September.
        const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        return {first, first.addMonths(3).addDays(-1)};
    }
    case DashboardPeriod::Year:
    case DashboardPeriod::Range: break;
    }
    return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
}

} // namespace orvo::crm
