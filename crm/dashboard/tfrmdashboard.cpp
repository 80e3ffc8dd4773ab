/*
 * The dashboard screen: a filter bar (period, two dates, five choice lists) above a two-column
 * grid with one chart panel per dashboard chart. The constructor only builds widgets. Nothing is
 * read until FormCreate fills the lists and sets m_created; after that, each filter change calls
 * btnrefreshClick, which reads every chart the permissions allow with filter() and draws at most
 * MaxBars categories and MaxSeries series of each. m_filling is raised while code sets the
 * widgets, so their change signals do not read the charts midway. The figures kept in m_figures
 * serve the click-through to rows, printing, PDF and CSV export.
 */
#include "crm/dashboard/tfrmdashboard.h"

#include "common/charts/chartpanel.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/frame/navigator.h"
#include "common/ui/filechooser.h"
#include "common/ui/messageseam.h"
#include "crm/dashboard/dashboardreport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <numeric>

namespace orvo::crm {

namespace {

// At most this many categories are drawn per chart; readChart adds the full count to the title
// when some are left out.
constexpr int MaxBars = 12;
// At most this many series are drawn; the ones with the largest drawn totals are kept.
constexpr int MaxSeries = 8;

// The same bar list, with a separator after refresh, is given for each of the layout's three
// entries.
ScreenCommands::Layout commandLayout()
{
    const QStringList bars{"refresh", "|", "print", "pdf", "export"};
    return {bars, bars, bars};
}

QComboBox *choiceBox(QWidget *parent, const QString &name, int width)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(width);
    return box;
}

} // namespace

// Panels are built here for every chart; setcontrol later regrids only the allowed ones. Nothing
// is read yet: m_created is false, so a btnrefreshClick from any signal returns at once.
TfrmDashboard::TfrmDashboard(const ScreenContext &context, QWidget *parent)
    : ListScreen(context, QStringLiteral("经营分析"), parent)
{
    setObjectName(QStringLiteral("TfrmDashboard"));
    setWindowTitle(QStringLiteral("经营分析"));
    auto *bar = new QWidget(this);
    buildFilterBar(bar);
    auto *charts = new QWidget;
    m_grid = new QGridLayout(charts);
    auto *scroll = new QScrollArea(this);
    // With widgetResizable the chart grid is resized with the scroll area instead of keeping its
    // own size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(charts);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
    buildCharts();
    setCommands(new ScreenCommands(this,
                                   {
                                       {"refresh", "刷新...", &TfrmDashboard::btnrefreshClick},
                                       {"print", "打印", &TfrmDashboard::btnprintClick},
                                       {"pdf", "保存为PDF", &TfrmDashboard::btnpdfClick},
                                       {"export", "导出图表数据...", &TfrmDashboard::btnexportClick},
                                   }),
                commandLayout());
}

void TfrmDashboard::buildFilterBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    m_period = choiceBox(bar, QStringLiteral("cmbPeriod"), 80);
    m_period->addItems({QStringLiteral("本月"), QStringLiteral("本季度"), QStringLiteral("本年"), QStringLiteral("自定义")});
    // The items are in DashboardPeriod order (Month, Quarter, Year, Range), so the index and the
    // enum are cast both ways. The screen opens on the current year.
    m_period->setCurrentIndex(int(DashboardPeriod::Year));
    m_from = new QDateEdit(bar);
    m_to = new QDateEdit(bar);
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_from->setObjectName(QStringLiteral("dtpFrom"));
    m_to->setObjectName(QStringLiteral("dtpTo"));
    m_currency = choiceBox(bar, QStringLiteral("cmbCurrency"), 90);
    m_employee = choiceBox(bar, QStringLiteral("cmbEmployee"), 90);
    m_department = choiceBox(bar, QStringLiteral("cmbDepartment"), 110);
    m_customerType = choiceBox(bar, QStringLiteral("cmbCustomerType"), 90);
    m_productType = choiceBox(bar, QStringLiteral("cmbProductType"), 90);
    const QList<std::pair<QString, QWidget *>> fields{
        {QStringLiteral("期间"), m_period},     {QStringLiteral("从"), m_from},
        {QStringLiteral("到"), m_to},           {QStringLiteral("币种"), m_currency},
        {QStringLiteral("员工"), m_employee},   {QStringLiteral("部门"), m_department},
        {QStringLiteral("客户类型"), m_customerType}, {QStringLiteral("产品类型"), m_productType}};
    for (const auto &[caption, field] : fields) {
        row->addWidget(new QLabel(caption, bar));
        row->addWidget(field);
    }
    row->addStretch();
    // The dates for the year are filled before any signal is connected, so this first fill reads
    // nothing.
    periodChosen();
    // Choosing a period always reads again. periodChosen writes the dates under m_filling, so only
    // this call reads. For Range the dates stay as they were.
    connect(m_period, &QComboBox::currentIndexChanged, this, [this] {
        periodChosen();
        btnrefreshClick();
    });
    for (QDateEdit *edit : {m_from, m_to})
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            // Typed dates read the charts only in Range; in the other periods the edits are
            // disabled and set by periodChosen.
            if (!m_filling && m_period->currentIndex() == int(DashboardPeriod::Range))
                btnrefreshClick();
        });
    for (QComboBox *box : {m_currency, m_employee, m_department, m_customerType, m_productType})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            // Each list re-reads on change, except while fillFilterChoices or applyFilter sets it.
            if (!m_filling)
                btnrefreshClick();
        });
}

// Range enables the date edits and leaves their dates alone. Any other period disables them and
// writes its days from DashboardPeriodDays for today.
void TfrmDashboard::periodChosen()
{
    const auto period = DashboardPeriod(m_period->currentIndex());
    const bool range = period == DashboardPeriod::Range;
    m_from->setEnabled(range);
    m_to->setEnabled(range);
    if (range)
        return;
    const auto [from, to] = DashboardPeriodDays(period, QDate::currentDate());
    // m_filling keeps the two dateChanged signals from reading the charts after `from` changes but
    // before `to` does.
    m_filling = true;
    m_from->setDate(from);
    m_to->setDate(to);
    m_filling = false;
}

// Two columns: place n goes to row n/2, column n%2, so the fifth chart (place 4) lands in row 2,
// column 0. Object names carry the enum value, for example "chart3" for SalesSuccess.
void TfrmDashboard::buildCharts()
{
    int place = 0;
    for (DashboardChart chart : AllDashboardCharts()) {
        auto *panel = new ChartPanel;
        panel->setObjectName(QStringLiteral("chart%1").arg(int(chart)));
        panel->setMinimumHeight(300);
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        // series and category are indexes into what the panel drew; openFigure maps them back to
        // the figures.
        connect(panel, &ChartPanel::clicked, this,
                [this, chart](int series, int category) { openFigure(chart, series, category); });
        connect(panel, &QWidget::customContextMenuRequested, this, [this, panel, chart](const QPoint &at) {
            QMenu menu;
            menu.addAction(QStringLiteral("导出此图表的数据..."), this, [this, chart] { exportChart(chart); });
            menu.exec(panel->mapToGlobal(at));
        });
        m_grid->addWidget(panel, place / 2, place % 2);
        // Keyed by enum value. Every chart has a panel here, shown or not.
        m_panels.insert(int(chart), panel);
        ++place;
    }
}

// Each box gets an "all" entry at index 0, then one item per row: column 0 as its data, and column
// 1 as its text (column 0 again when the statement returns one column). filter() and applyFilter
// treat index 0 as no filter.
void TfrmDashboard::fillFilterChoices()
{
    m_filling = true;
    struct Source
    {
        QComboBox *box;
        const char *all;
        const char *sql;
    };
    // Each list: what the records name, so a choice matches them as stored.
    const QList<Source> sources{
        {m_currency, "全部币种", "SELECT coilname FROM coiltype WHERE coilname IS NOT NULL ORDER BY idnum"},
        {m_employee, "全部员工", "SELECT xm, xm FROM rsxx WHERE xm IS NOT NULL AND xm <> '' ORDER BY xm"},
        {m_department, "全部部门", "SELECT bmbh, bmmc FROM bmjl ORDER BY bmbh"},
        {m_customerType, "全部类型", "SELECT DISTINCT ctype, ctype FROM custerminfo WHERE ctype IS NOT NULL AND ctype <> ''"},
        {m_productType, "全部产品类型",
         "SELECT DISTINCT prodtype, prodtype FROM saleinfodetail WHERE prodtype IS NOT NULL AND prodtype <> ''"},
    };
    for (const Source &source : sources) {
        source.box->clear();
        source.box->addItem(QString::fromUtf8(source.all));
        try {
            QSqlQuery query = context().dm.exec(QString::fromUtf8(source.sql));
            while (query.next()) {
                const QString key = query.value(0).toString();
                // The currency statement returns one column, so its text and data are both the
                // name; filter() takes the currency from the text.
                const QString shown = query.record().count() > 1 ? query.value(1).toString() : key;
                source.box->addItem(shown, key);
            }
        } catch (const DbError &error) {
            // One refusal is shown and the loop stops: boxes already filled keep their items, and
            // the rest hold only their "all" entry.
            ReportRefusal(context().messages, error);
            break;
        }
    }
    m_filling = false;
}

// The order matters. The lists are filled first. Then a filter given earlier by setFilter is
// applied again, since its keys could not be found in empty boxes. Last, setcontrol arranges the
// panels and does the first read now that m_created is set.
void TfrmDashboard::FormCreate()
{
    m_created = true;
    fillFilterChoices();
    if (m_pending)
        applyFilter(*m_pending);
    setcontrol(context().permissions);
}

// Every panel is taken out of the grid and the allowed ones are put back in order. With charts 0
// and 2 hidden, chart 1 takes row 0, column 0 and chart 3 takes row 0, column 1. Then the shown
// charts are read.
void TfrmDashboard::setcontrol(const Permissions &permissions)
{
    ListScreen::setcontrol(permissions);
    // The charts shown fill the grid from its start.
    int place = 0;
    for (DashboardChart chart : AllDashboardCharts()) {
        ChartPanel *panel = m_panels.value(int(chart));
        const bool shown = MayShowDashboardChart(permissions, chart);
        m_grid->removeWidget(panel);
        panel->setVisible(shown);
        if (shown) {
            m_grid->addWidget(panel, place / 2, place % 2);
            ++place;
        }
    }
    btnrefreshClick();
}

// Index 0 or no selection (-1) means no filter. Currency matches by text. The other lists match by
// the item's data, the key the records store, such as the department code rather than its name.
DashboardFilter TfrmDashboard::filter() const
{
    DashboardFilter filter;
    filter.from = m_from->date();
    filter.to = m_to->date();
    filter.anyCurrency = m_currency->currentIndex() <= 0;
    filter.currency = filter.anyCurrency ? QString() : m_currency->currentText();
    const auto keyOf = [](QComboBox *box) { return box->currentIndex() <= 0 ? QString() : box->currentData().toString(); };
    filter.employee = keyOf(m_employee);
    filter.department = keyOf(m_department);
    filter.customerType = keyOf(m_customerType);
    filter.productType = keyOf(m_productType);
    // Whether all customers or only published ones are counted follows this permission, not the
    // bar.
    filter.allCustomers = m_context.permissions.holds(QStringLiteral("1903011"));
    return filter;
}

// Kept in m_pending so FormCreate can apply it again once the lists exist. Before that, the lists
// fall back to "all" and btnrefreshClick returns without reading.
void TfrmDashboard::setFilter(const DashboardFilter &filter)
{
    m_pending = filter;
    applyFilter(filter);
    btnrefreshClick();
}

// Switches to Range so the given dates hold, then picks each list's item; a key not in a list
// falls back to index 0. All of it runs under m_filling, so nothing is read until the caller
// refreshes.
void TfrmDashboard::applyFilter(const DashboardFilter &filter)
{
    m_filling = true;
    m_period->setCurrentIndex(int(DashboardPeriod::Range));
    // Called directly because no signal fires when the period is already Range. The signal's own
    // refresh returns early under m_filling.
    periodChosen();
    m_from->setDate(filter.from);
    m_to->setDate(filter.to);
    m_currency->setCurrentIndex(filter.anyCurrency ? 0 : std::max(0, m_currency->findText(filter.currency)));
    const auto choose = [](QComboBox *box, const QString &key) {
        box->setCurrentIndex(key.isEmpty() ? 0 : std::max(0, box->findData(key)));
    };
    choose(m_employee, filter.employee);
    choose(m_department, filter.department);
    choose(m_customerType, filter.customerType);
    choose(m_productType, filter.productType);
    m_filling = false;
}

// Asked of the permissions each time, in AllDashboardCharts order.
QList<DashboardChart> TfrmDashboard::chartsShown() const
{
    QList<DashboardChart> shown;
    for (DashboardChart chart : AllDashboardCharts())
        if (MayShowDashboardChart(m_context.permissions, chart))
            shown << chart;
    return shown;
}

// Charts not yet read, or refused on every read, are left out.
QList<DashboardChartFigures> TfrmDashboard::shownFigures() const
{
    QList<DashboardChartFigures> shown;
    for (DashboardChart chart : chartsShown())
        if (m_figures.contains(int(chart)))
            shown << m_figures.value(int(chart));
    return shown;
}

// Returns while widgets are being set or before FormCreate. Charts are read one by one and the
// loop stops at the first refusal: charts read before it show new figures, and the rest keep their
// last ones.
void TfrmDashboard::btnrefreshClick()
{
    if (m_filling || !m_created)
        return;
    for (DashboardChart chart : chartsShown()) {
        try {
            readChart(chart);
        } catch (const DbError &error) {
            ReportRefusal(context().messages, error);
            return;
        }
    }
}

// All figures are kept in m_figures, and only a window of at most MaxBars categories is drawn. The
// kind is pie when the figures say so, stacked bars for weekly activities, and bars otherwise.
void TfrmDashboard::readChart(DashboardChart chart)
{
    const DashboardChartFigures figures = ReadDashboardChart(context().dm, chart, filter());
    m_figures.insert(int(chart), figures);
    ChartData data;
    data.kind = figures.pie ? ChartData::Kind::Pie
                : chart == DashboardChart::ActivitiesWeek ? ChartData::Kind::StackedBars
                                                          : ChartData::Kind::Bars;
    data.title = figures.title;
    // The largest first (as the statements order them): a chart of hundreds of
    // bars shows none. Printing and export carry every figure.
    // Weeks run in time order: the latest are shown.
    const bool latest = chart == DashboardChart::ActivitiesWeek;
    // With 30 weeks, from = 30 − 12 = 18, so categories 18 to 29 are drawn. With 5 weeks, from =
    // max(0, −7) = 0. Other charts always start at 0.
    const int from = latest ? std::max(0, int(figures.categories.size()) - MaxBars) : 0;
    data.categories = figures.categories.mid(from, MaxBars);
    // Kept so openFigure can add it to a drawn category index to get the figures' index.
    m_firstShown.insert(int(chart), from);
    // For 40 categories of a non-weekly chart this appends "（前12项，共40项）".
    if (figures.categories.size() > MaxBars)
        data.title += QStringLiteral("（%1%2项，共%3项）")
                          .arg(latest ? QStringLiteral("最近") : QStringLiteral("前"))
                          .arg(MaxBars)
                          .arg(figures.categories.size());
    bool counts = false;
    for (int s = 0; s < figures.series.size(); ++s) {
        ChartSeries series{figures.series.at(s), {}, {}};
        for (int c = 0; c < data.categories.size(); ++c) {
            // A missing cell is drawn as 0. The axis counts if any drawn figure is a count.
            const DashboardFigure *figure = figures.figureAt(s, from + c);
            series.values << (figure ? figure->value() : 0.0);
            counts = counts || (figure && figure->isCount);
        }
        data.series << series;
    }
    // Too many series (employees of the activity chart): the largest only.
    if (data.series.size() > MaxSeries) {
        // Sorted by each series' total over the drawn categories only, largest first. stable_sort
        // keeps ties in their read order.
        std::stable_sort(data.series.begin(), data.series.end(), [](const ChartSeries &a, const ChartSeries &b) {
            return std::accumulate(a.values.begin(), a.values.end(), 0.0)
                   > std::accumulate(b.values.begin(), b.values.end(), 0.0);
        });
        data.series.resize(MaxSeries);
    }
    // Pie labels carry the value of series 0 after the category. For example, an amount of 1250000
    // units with 100 units per yuan shows as "A 12500".
    if (figures.pie)
        for (int c = 0; c < data.categories.size(); ++c)
            data.categories[c] = QStringLiteral("%1 %2").arg(figures.categories.at(c),
                                                              QString::number(data.series.value(0).values.value(c)));
    data.valueTitle = counts ? QStringLiteral("条") : QStringLiteral("金额");
    m_panels.value(int(chart))->draw(data);
}

// Maps a click back to a figure. The series is found by name, since readChart may have reordered
// or dropped series. The category is found by adding the window start. Clicks out of range, cells
// without a figure, and a missing navigator do nothing. Otherwise the figure's DrillDown goes to
// Jumps::DashboardRows.
void TfrmDashboard::openFigure(DashboardChart chart, int series, int category)
{
    const DashboardChartFigures figures = m_figures.value(int(chart));
    const ChartData &shown = m_panels.value(int(chart))->data();
    if (series < 0 || series >= shown.series.size() || category < 0 || category >= shown.categories.size())
        return;
    const DashboardFigure *figure = figures.figureAt(int(figures.series.indexOf(shown.series.at(series).name)),
                                                     m_firstShown.value(int(chart)) + category);
    if (!figure || !context().navigator)
        return;
    context().navigator->jump(Jumps::DashboardRows, QVariant::fromValue(figure->drill));
}

// Writes the last-read figures of one chart, every category and not only the drawn ones. QSaveFile
// replaces the target only on commit, so a failed write leaves any existing file unchanged.
void TfrmDashboard::exportChart(DashboardChart chart)
{
    if (!m_figures.contains(int(chart)))
        return;
    const DashboardChartFigures &figures = m_figures[int(chart)];
    FileChoice choice;
    choice.kind = FileChoice::Kind::SaveFile;
    choice.caption = QStringLiteral("导出图表数据");
    choice.fileName = figures.title + QStringLiteral(".csv");
    choice.filters = QStringLiteral("CSV 文件 (*.csv)");
    choice.defaultSuffix = QStringLiteral("csv");
    const QString path = ChooseFile(context().messages, this, choice);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(DashboardChartCsv(figures)) < 0 || !file.commit()) {
        context().messages.ShowError(QStringLiteral("不能写入文件 %1：%2").arg(path, file.errorString()));
        return;
    }
    context().messages.ShowInfo(QStringLiteral("已导出 %1 行到 %2").arg(figures.figures.size()).arg(path));
}

// A menu of the shown charts opens at the cursor; exportChart ignores a chart not yet read.
void TfrmDashboard::btnexportClick()
{
    const QList<DashboardChart> shown = chartsShown();
    if (shown.isEmpty())
        return;
    QMenu menu;
    for (DashboardChart chart : shown)
        menu.addAction(DashboardChartTitle(chart), this, [this, chart] { exportChart(chart); });
    menu.exec(QCursor::pos());
}

// Printing and PDF both use shownFigures with the current bar filter, so they carry every figure,
// not just the drawn window.
void TfrmDashboard::btnprintClick()
{
    ShowDashboardReport(context().dm, context().messages, shownFigures(), filter(), this);
}

void TfrmDashboard::btnpdfClick()
{
    FileChoice choice;
    choice.kind = FileChoice::Kind::SaveFile;
    choice.caption = QStringLiteral("保存为PDF");
    choice.fileName = QStringLiteral("经营分析.pdf");
    choice.filters = QStringLiteral("PDF 文件 (*.pdf)");
    choice.defaultSuffix = QStringLiteral("pdf");
    const QString path = ChooseFile(context().messages, this, choice);
    if (!path.isEmpty())
        ExportDashboardPdf(context().dm, context().messages, shownFigures(), filter(), path);
}

} // namespace orvo::crm
