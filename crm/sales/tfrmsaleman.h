#pragma once

#include "common/data/dataset.h"
#include "common/frame/childscreen.h"
#include "common/frame/permissions.h"
#include "common/frame/screencommands.h"
#include "common/frame/screencontext.h"
#include "crm/sales/salestore.h"

#include <QTreeView>

class QAction;
class QLabel;

namespace orvo {
class MasterDetailModel;
}

namespace orvo::crm {

// The sales screen "销售管理信息": sales documents, and under each, read when
// it is expanded, its lines; footers sum the documents' totals and each
// document's line totals.
class Tfrmsaleman : public TFrmchildtempxf
{
    Q_OBJECT
public:
    explicit Tfrmsaleman(const ScreenContext &context, QWidget *parent = nullptr);
    ~Tfrmsaleman() override;

    // Gates the commands; also after a new login.
    void setcontrol(const Permissions &permissions);
    // Opens the list, reads the organisation's name, applies the rights.
    void FormCreate();

    QAction *commandAction(const QString &id) const;
    QTreeView *grid() const { return m_grid; }
    MasterDetailModel *gridModel() const { return m_model; }
    TDataSet &dstgrid() { return m_dstgrid; }
    QLabel *footer() const { return m_footer; }

signals:
    void recordCountChanged(const QString &text);

public slots:
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
    void btnsuccessClick();
    void btnprtlistClick();
    void btnprtdetailClick();
    void btnqryClick();
    void btncustomClick();
    void btnrefreshClick();
    void btnsucessClick();
    void btnnotsucessClick();
    void btnallClick();
    void btntocustermClick();
    void btntocontractClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCommands();
    void listDocuments(SaleFilter filter);
    void rereadKeeping(const QVariant &idnum = {});
    void headersOpened();
    void fitColumnsSoon();
    QString currentNumber();

    ScreenContext m_context;
    ScreenCommands *m_commands = nullptr;
    TDataSet m_dstgrid{m_context.dm};
    MasterDetailModel *m_model = nullptr;
    QTreeView *m_grid = new QTreeView(this);
    QLabel *m_footer;
    QString m_organisation;
    bool m_columnsFitted = false;
};

} // namespace orvo::crm
