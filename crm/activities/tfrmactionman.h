#pragma once

#include "common/data/dataset.h"
#include "common/frame/childscreen.h"
#include "common/frame/navigator.h"
#include "common/frame/permissions.h"
#include "common/frame/screencontext.h"
#include "common/frame/screencommands.h"

#include <QSqlRecord>
#include <QTreeView>

#include <optional>

class QAction;

namespace orvo {

class MasterDetailModel;
namespace crm {

// The activity screen: customers, and under each its activities.
class Tfrmactionman : public TFrmchildtempxf
{
    Q_OBJECT
public:
    ~Tfrmactionman() override;
    explicit Tfrmactionman(const ScreenContext &context, QWidget *parent = nullptr);

    // Gates the commands; also after a new login.
    void setcontrol(const Permissions &permissions);
    // Opens the lists and applies the operator's rights.
    void FormCreate();
    // Lists this customer alone (the customer screen's jump); refresh keeps it.
    void showOnlyCustomer(const QString &idnum);

    QAction *commandAction(const QString &id) const;
    QTreeView *grid() const { return m_grid; }
    MasterDetailModel *gridModel() const { return m_model; }
    TDataSet &dstgrid() { return m_dstgrid; }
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
    // After a save: the details read again, the saved activity (if any) current.
    void rereadActivities(const QString &customer, const QVariant &activity = {});

    ScreenContext m_context;
    ScreenCommands *m_commands = nullptr;
    TDataSet m_dstgrid{m_context.dm};
    TDataSet m_dstson{m_context.dm};
    MasterDetailModel *m_model = nullptr;
    QTreeView *m_grid = new QTreeView(this);
};

} // namespace crm
} // namespace orvo
