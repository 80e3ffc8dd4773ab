#pragma once

#include "common/kit/flatlistscreen.h"
#include "crm/dashboard/dashboardstore.h"

class QLabel;

namespace orvo::crm {

// "经营分析明细": the rows behind a figure whose own screen lists something
// else (sales documents and lines, activities), with their count and sum.
class TfrmDashboardRows : public FlatListScreen
{
    Q_OBJECT
public:
    explicit TfrmDashboardRows(const ScreenContext &context, QWidget *parent = nullptr);

    void showRows(const DrillDown &drill);
    QLabel *total() const { return m_total; }

private:
    void showTotal();

    DrillDown m_drill;
    QLabel *m_total;
};

} // namespace orvo::crm
