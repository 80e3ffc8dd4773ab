#pragma once

#include "common/data/dataset.h"
#include "common/kit/masterdetailscreen.h"
#include "common/kit/recordhistory.h"

#include <QPointer>
#include <QSqlRecord>

#include <functional>
#include <optional>

class QAction;
class QComboBox;

namespace orvo::crm {

class CustomerTreeModel;
class Tfrmcustermprop;

// The customer screen: customers with their contact persons, and every
// command on them.
class Tfrmcusterman : public MasterDetailScreen
{
    Q_OBJECT
public:
    explicit Tfrmcusterman(const ScreenContext &context, QWidget *parent = nullptr);
    ~Tfrmcusterman() override;

    // Opens the lists and applies the operator's rights; called once its
    // signals are connected.
    void FormCreate();

    CustomerTreeModel *gridModel() const;
    QComboBox *btntype() const { return m_btntype; }
    QList<QAction *> popupActions() const;
    // Also shows "公开"/"未公开" only to operators who see every customer.
    void setcontrol(const Permissions &permissions) override;
    // Puts the cursor on a customer row (and, for a contact, its row under it).
    void selectCustomer(int row);
    void selectLinker(int customerRow, int linkerIndex);

    // Shows only the given customer (the jump from the activity screen).
    void showOnlyCustomer(const QString &idnum);

public slots:
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
    void btnacountClick();
    void btnrigthClick(); // "公开当前所有客户信息" (the documented spelling)
    void btnwgkClick();
    void btnnewlinkerClick();
    void btnmodlinkerClick();
    void btndellinkerClick();
    void btncustemClick(); // "自定义显示" (the documented spelling; the other screens' is btncustomClick)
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
    void readOrganisation();
    void fillTypeFilter();
    void openCustomers(const QString &statement, const QVariantList &params = {});
    // Reads the rows again keeping the user's place, or moving it to the saved row.
    void rereadCustomers(const std::function<void()> &reread, const QString &savedCustomer = {},
                         const QString &savedLinker = {});
    bool hasCustomer() const;
    bool requireCustomer(const QString &notOpenText, const QString &noRowText);
    std::optional<RecordHistoryRequest> customerHistory();
    QString currentCustomerNo() const;
    std::optional<QSqlRecord> currentLinker() const;
    void setRelease(const QString &state, const QString &question);

    QComboBox *m_btntype;
    QString m_organisation;
    QPointer<Tfrmcustermprop> m_card;
};

} // namespace orvo::crm
