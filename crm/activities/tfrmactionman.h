#pragma once

#include "common/data/dataset.h"
#include "common/kit/masterdetailscreen.h"
#include "common/kit/recordhistory.h"

#include <QSqlRecord>

#include <optional>

namespace orvo {
namespace crm {

// The activity screen: customers, and under each its activities.
class Tfrmactionman : public MasterDetailScreen
{
    Q_OBJECT
public:
    explicit Tfrmactionman(const ScreenContext &context, QWidget *parent = nullptr);

    // Opens the lists and applies the operator's rights.
    void FormCreate();
    // Lists this customer alone (the customer screen's jump); refresh keeps it.
    void showOnlyCustomer(const QString &idnum);

    TDataSet &dstson() { return m_dstson; }

public slots:
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
    void btnqryClick();
    void btnrefreshClick();
    void btncustomClick();
    void btntolinkerClick();

private:
    void buildCommands();
    void openCustomers(const QString &statement, const QVariantList &params = {});
    // The activity row the cursor is on; none on a customer row.
    std::optional<QSqlRecord> focusedActivity() const;
    // "修改历史" of the focused activity, or of the customer on a customer row.
    std::optional<RecordHistoryRequest> focusedHistory();
    // After a save: the details read again, the saved activity (if any) current.
    void rereadActivities(const QString &customer, const QVariant &activity = {});

    TDataSet m_dstson{m_context.dm};
};

} // namespace crm
} // namespace orvo
