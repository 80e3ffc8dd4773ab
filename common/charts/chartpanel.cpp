#include "common/charts/chartpanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLinearGradient>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvo {

class ChartPanel::Impl
{
public:
    QChart *chart = new QChart;
    QChartView *view = nullptr;
};

ChartPanel::ChartPanel(QWidget *parent)
    : QWidget(parent)
    , m_impl(new Impl)
{
    m_impl->view = new QChartView(m_impl->chart, this);
    m_impl->view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_impl->view);
}

// The chart belongs to its view, a child widget.
ChartPanel::~ChartPanel()
{
    delete m_impl;
}

namespace {

void clearChart(QChart *chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// A chosen colour is drawn lighter to darker across the bar.
QBrush shaded(const QColor &colour)
{
    QLinearGradient fill(0, 0, 1, 0);
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(1, colour.darker(120));
    return fill;
}

double largestValue(const ChartData &data)
{
    double largest = 0;
    if (data.kind == ChartData::Kind::StackedBars) {
        for (int c = 0; c < data.categories.size(); ++c) {
            double sum = 0;
            for (const ChartSeries &s : data.series)
                sum += c < s.values.size() ? std::max(0.0, s.values.at(c)) : 0.0;
            largest = std::max(largest, sum);
        }
        return largest;
    }
    for (const ChartSeries &s : data.series)
        for (double v : s.values)
            largest = std::max(largest, v);
    return largest;
}

} // namespace

void ChartPanel::draw(const ChartData &data)
{
    m_data = data;
    QChart *chart = m_impl->chart;
    clearChart(chart);
    chart->setTitle(data.title);
    chart->legend()->setVisible(data.legend);
    chart->legend()->setAlignment(Qt::AlignBottom);

    if (data.kind == ChartData::Kind::Pie) {
        auto *pie = new QPieSeries;
        const QList<double> values = data.series.isEmpty() ? QList<double>{} : data.series.first().values;
        for (int c = 0; c < data.categories.size() && c < values.size(); ++c) {
            QPieSlice *slice = pie->append(data.categories.at(c), values.at(c));
            connect(slice, &QPieSlice::clicked, this, [this, c] { emit clicked(0, c); });
        }
        pie->setLabelsVisible(true);
        chart->addSeries(pie);
        return;
    }

    QAbstractBarSeries *bars = data.kind == ChartData::Kind::StackedBars
                                   ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                   : static_cast<QAbstractBarSeries *>(new QBarSeries);
    for (const ChartSeries &s : data.series) {
        auto *set = new QBarSet(s.name);
        for (int c = 0; c < data.categories.size(); ++c)
            *set << (c < s.values.size() ? s.values.at(c) : 0.0);
        if (s.colour.isValid()) {
            set->setBrush(shaded(s.colour));
            set->setPen(QPen(s.colour.darker(140)));
        }
        bars->append(set);
    }
    connect(bars, &QAbstractBarSeries::clicked, this, [this, bars](int index, QBarSet *set) {
        emit clicked(int(bars->barSets().indexOf(set)), index);
    });
    chart->addSeries(bars);

    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(data.categories);
    chart->addAxis(categoryAxis, Qt::AlignBottom);
    bars->attachAxis(categoryAxis);
    auto *valueAxis = new QValueAxis;
    valueAxis->setTitleText(data.valueTitle);
    valueAxis->setLabelFormat(data.labelFormat);
    valueAxis->setMin(0);
    valueAxis->setMax(std::max(1.0, std::ceil(largestValue(data) * 1.1)));
    valueAxis->applyNiceNumbers(); // round ticks (50000, 100000 …), not fifths of the largest bar
    chart->addAxis(valueAxis, Qt::AlignLeft);
    bars->attachAxis(valueAxis);
}

} // namespace orvo
