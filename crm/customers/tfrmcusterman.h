#pragma once

#include "common/data/dataset.h"
#include "common/frame/childscreen.h"

#include <QPointer>
#include <QSqlRecord>

#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QTreeView;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

class CustomerTreeModel;
class Tfrmcustermprop;

// The customer screen: customers with their contact persons, and every
// command on them.
class Tfrmcusterman : public TFrmchildtempxf
{
    Q_OBJECT
public:
    Tfrmcusterman(TdmMain &dm, MessageSeam &messages, QWidget *parent = nullptr);
    ~Tfrmcusterman() override;

    // Opens the lists and applies the operator's rights; called once its
    // signals are connected.
    void FormCreate();

    TDataSet &dstgrid() { return m_dstgrid; }
    QTreeView *grid() const { return m_grid; }
    CustomerTreeModel *gridModel() const { return m_model; }
    QComboBox *btntype() const { return m_btntype; }
    // The command with this caption (toolbar, menu and popup share it).
    QAction *commandAction(const QString &caption) const;
    // Puts the cursor on a customer row (and, for a contact, its row under it).
    void selectCustomer(int row);
    void selectLinker(int customerRow, int linkerIndex);

    // Shows only the given customer (the jump from the activity screen).
    void showOnlyCustomer(const QString &idnum);

signals:
    // "共有：{n}条记录" for the main window's status bar.
    void recordCountChanged(const QString &text);
    // The operator's rights for the side-bar items "客户列表" and "客户详细报表".
    void printRightsRead(bool list, bool card);
    void openContractsRequested();
    void openActivitiesRequested(const QString &customerNo);

public slots:
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
    void btnacountClick();
    void btnrigthClick();
    void btnwgkClick();
    void btnnewlinkerClick();
    void btnmodlinkerClick();
    void btndellinkerClick();
    void btncustemClick();
    void btntocontractClick();
    void btntoactionClick();
    void btnrefreshClick();
    void btnqryClick();
    void btnprtbrowClick();
    void btnprtdetailClick();
    void btntypeChange(const QString &type);
    void gridDblClick();

private:
    void buildCommands();
    void buildLayout();
    void setcontrol();
    void readOrganisation();
    void fillTypeFilter();
    void openCustomers(const QString &statement, const QVariantList &params = {});
    TDataSet::Statement publicRestriction(const TDataSet::Statement &statement);
    void dstgridAfterOpen();
    bool holds(const QString &code);
    bool customersOpen() const;
    bool hasCustomer() const;
    QString currentCustomerNo() const;
    std::optional<QSqlRecord> currentLinker() const;
    void setRelease(const QString &state, const QString &question);
    void onCurrentChanged(const QModelIndex &current);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    TDataSet m_dstgrid;
    TDataSet m_dsttemp;
    CustomerTreeModel *m_model;
    QTreeView *m_grid;
    QComboBox *m_btntype;
    QMenu *m_popup;
    QHash<QString, QAction *> m_actions;
    QString m_organisation;
    QPointer<Tfrmcustermprop> m_card;
};

} // namespace orvo::crm
