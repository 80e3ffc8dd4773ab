#pragma once

#include "common/data/dataset.h"
#include "common/frame/childscreen.h"
#include "common/frame/navigator.h"
#include "common/frame/permissions.h"
#include "common/kit/recordhistory.h"
#include "common/frame/screencommands.h"

#include <QPointer>
#include <QSqlRecord>

#include <functional>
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
    // Jumps go through the navigator; without one (or without the target
    // screen) the jump commands stay disabled.
    Tfrmcusterman(TdmMain &dm, MessageSeam &messages, const Permissions &permissions,
                  const Navigator *navigator = nullptr, QWidget *parent = nullptr);
    ~Tfrmcusterman() override;

    // Opens the lists and applies the operator's rights; called once its
    // signals are connected.
    void FormCreate();

    TDataSet &dstgrid() { return m_dstgrid; }
    QTreeView *grid() const { return m_grid; }
    CustomerTreeModel *gridModel() const { return m_model; }
    QComboBox *btntype() const { return m_btntype; }
    // The command with this id (toolbar, menu and popup share it).
    QAction *commandAction(const QString &id) const;
    QList<QAction *> popupActions() const;
    // Gates the commands; also after a new login.
    void setcontrol(const Permissions &permissions);
    // Puts the cursor on a customer row (and, for a contact, its row under it).
    void selectCustomer(int row);
    void selectLinker(int customerRow, int linkerIndex);

    // Shows only the given customer (the jump from the activity screen).
    void showOnlyCustomer(const QString &idnum);

signals:
    // "共有：{n}条记录" for the main window's status bar.
    void recordCountChanged(const QString &text);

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
    // "导入…" (1903001) and "撤销导入" (1903003).
    void btnimportClick();
    void btnundoimportClick();
    void btntypeChange(const QString &type);
    void gridDblClick();

private:
    void buildCommands();
    void buildLayout();
    void readOrganisation();
    void fillTypeFilter();
    void openCustomers(const QString &statement, const QVariantList &params = {});
    // Reads the rows again keeping the user's place, or moving it to the saved row.
    void rereadCustomers(const std::function<void()> &reread, const QString &savedCustomer = {},
                         const QString &savedLinker = {});
    void dstgridAfterOpen();
    bool hasCustomer() const;
    bool requireCustomer(const QString &notOpenText, const QString &noRowText);
    std::optional<RecordHistoryRequest> customerHistory();
    QString currentCustomerNo() const;
    std::optional<QSqlRecord> currentLinker() const;
    void setRelease(const QString &state, const QString &question);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    Permissions m_permissions;
    const Navigator *m_navigator;
    ScreenCommands *m_commands;
    TDataSet m_dstgrid;
    TDataSet m_dsttemp;
    CustomerTreeModel *m_model;
    QTreeView *m_grid;
    QComboBox *m_btntype;
    QString m_organisation;
    QPointer<Tfrmcustermprop> m_card;
};

} // namespace orvo::crm
