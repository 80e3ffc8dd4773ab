#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace orvo {

// One series of bars (or the slices of a pie): a name and one value per category.
struct ChartSeries
{
    QString name;
    QList<double> values;
    QColor colour; // drawn shaded; invalid: the chart's theme chooses
};

// What a chart shows. Bars: categories along the bottom, one bar per series
// in each (stacked puts them on one another). Pie: the first series' values
// are the slices, named by the categories.
struct ChartData
{
    enum class Kind { Bars, StackedBars, Pie };
    Kind kind = Kind::Bars;
    QString title;
    QStringList categories;
    QList<ChartSeries> series;
    QString valueTitle;
    QString labelFormat = QStringLiteral("%.0f");
    bool legend = true;
};

// A chart in a widget, the thin layer over Qt Charts: nothing else in the
// suite includes its headers, so another drawing library replaces this pair
// only. A click on a bar or slice is told by its series and category.
class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPanel(QWidget *parent = nullptr);
    ~ChartPanel() override;

    void draw(const ChartData &data);
    const ChartData &data() const { return m_data; }

signals:
    void clicked(int series, int category);

private:
    class Impl;
    Impl *m_impl;
    ChartData m_data;
};

} // namespace orvo
