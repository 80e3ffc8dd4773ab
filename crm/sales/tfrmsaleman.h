#pragma once

#include "common/kit/masterdetailscreen.h"
#include "common/kit/recordhistory.h"
#include "crm/sales/salestore.h"

class QLabel;

namespace orvo::crm {

// The sales screen "销售管理信息": sales documents, and under each, read when
// it is expanded, its lines; footers sum the documents' totals and each
// document's line totals.
class Tfrmsaleman : public MasterDetailScreen
{
    Q_OBJECT
public:
    explicit Tfrmsaleman(const ScreenContext &context, QWidget *parent = nullptr);

    // Opens the list, reads the organisation's name, applies the rights.
    void FormCreate();

    QLabel *footer() const { return m_footer; }

public slots:
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
    void btnsuccessClick(); // "成交销售": marks the document successful
    void btnprtlistClick();
    void btnprtdetailClick();
    void btnqryClick();
    void btncustomClick();
    void btnrefreshClick();
    void btnsucessClick();    // "成交销售单": lists the successful documents (the documented spelling)
    void btnnotsucessClick(); // "没有成交销售单": lists the others
    void btnallClick();
    void btntocustermClick();
    void btntocontractClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCommands();
    void listDocuments(SaleFilter filter);
    void rereadKeeping(const QVariant &idnum = {});
    // "修改历史" of the current document and its lines.
    std::optional<RecordHistoryRequest> documentHistory();
    void headersOpened();
    void fitColumnsSoon();
    QString currentNumber();

    QLabel *m_footer;
    QString m_organisation;
    bool m_columnsFitted = false;
};

} // namespace orvo::crm
