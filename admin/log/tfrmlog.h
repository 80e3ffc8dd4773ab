#pragma once

#include "admin/log/logstore.h"
#include "common/data/dataset.h"
#include "common/kit/listscreen.h"

#include <QDateTime>
#include <QTableView>

#include <functional>
#include <memory>

class QMenu;

namespace orvo::admin {

// "操作日志": every row of the operation log, by operator and time, read from
// the server as the grid scrolls. The popup refreshes, filters by time and
// computer, or shows one operator's rows; filters are bound conditions run by
// the server.
class TfrmLog : public ListScreen
{
    Q_OBJECT
public:
    explicit TfrmLog(const ScreenContext &context, QWidget *parent = nullptr);
    ~TfrmLog() override;

    // Opens the rows; a refusal is reported and the grid stays empty.
    void FormCreate();

    QTableView *grdLog() const { return m_grdLog; }
    TDataSet &qryLog() { return m_qryLog; }
    const LogFilter &filter() const { return m_filter; }
    // The popup as it is built when it opens: the fixed items, then a
    // separator and one item per operator in the log.
    std::unique_ptr<QMenu> buildPopup();
    // The time the filter dialog starts from; tests set their own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

public slots:
    void refreshData();   // "刷新数据"
    void filterData();    // "筛选数据"
    void cancelFilter();  // "取消筛选"
    void chooseOperator(const QString &name);

private:
    void openRows();
    void fitColumns();

    TDataSet m_qryLog;
    LogFilter m_filter;
    QTableView *m_grdLog;
    std::function<QDateTime()> m_clock;
};

} // namespace orvo::admin
