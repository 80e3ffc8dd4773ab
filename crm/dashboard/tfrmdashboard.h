#pragma once

#include "common/kit/listscreen.h"
#include "crm/dashboard/dashboardstore.h"

#include <QHash>

#include <optional>

class QComboBox;
class QDateEdit;
class QGridLayout;

namespace orvo {
class ChartPanel;
}

namespace orvo::crm {

// "经营分析": the charts of sales, contracts, fees, service and activities
// over one period and one set of filters, each figure read by the server.
// A click on a bar or slice opens the rows behind it (Jumps::DashboardRows).
// Charts whose screen the operator may not open are not shown.
class TfrmDashboard : public ListScreen
{
    Q_OBJECT
public:
    explicit TfrmDashboard(const ScreenContext &context, QWidget *parent = nullptr);

    // Reads the filters' lists, then the charts the operator may see.
    void FormCreate();
    void setcontrol(const Permissions &permissions) override;

    DashboardFilter filter() const;
    // A chosen range and filters; the charts are read again (once made).
    void setFilter(const DashboardFilter &filter);
    // The charts shown, in order, with the figures they show now.
    QList<DashboardChartFigures> shownFigures() const;
    ChartPanel *panelOf(DashboardChart chart) const { return m_panels.value(int(chart)); }
    QComboBox *periodBox() const { return m_period; }

public slots:
    // Every chart read again; a refusal is shown once and the charts stay as they were.
    void btnrefreshClick();
    void btnprintClick();
    void btnpdfClick();
    void btnexportClick();
    // The rows behind one bar or slice.
    void openFigure(DashboardChart chart, int series, int category);

private:
    void buildFilterBar(QWidget *bar);
    void buildCharts();
    void fillFilterChoices();
    void periodChosen();
    void applyFilter(const DashboardFilter &filter);
    void readChart(DashboardChart chart);
    QList<DashboardChart> chartsShown() const;
    void exportChart(DashboardChart chart);
    bool writeReport(const QString &pdfPath);

    QComboBox *m_period = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_currency = nullptr;
    QComboBox *m_employee = nullptr;
    QComboBox *m_department = nullptr;
    QComboBox *m_customerType = nullptr;
    QComboBox *m_productType = nullptr;
    QGridLayout *m_grid = nullptr;
    QHash<int, ChartPanel *> m_panels;
    QHash<int, DashboardChartFigures> m_figures;
    QHash<int, int> m_firstShown; // the figures' category shown first
    bool m_filling = false;
    bool m_created = false; // FormCreate reached: the charts may be read
    std::optional<DashboardFilter> m_pending; // set before FormCreate filled the lists
};

} // namespace orvo::crm
