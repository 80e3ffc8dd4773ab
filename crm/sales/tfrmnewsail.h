#pragma once

#include "common/kit/recorddialog.h"

#include <QDate>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace orvo {
class KeyedCombo;
class MoneyEdit;
} // namespace orvo

namespace orvo::crm {

class CustomerContactCombos;
class SaleLinesModel;
struct SaleHeader;

// The sale dialog "销售单据信息": a document's header and its lines, saved
// together. The document total follows the lines' sum until the user types
// an amount of his own.
//
// Object names: edtsubject, edtcusterm, edtlink, edtcoiltype,
// edtinvoicetype, edtall, edtfirst, edtemployee, edtinvoice, edtbz,
// lblsaildate, lblidnum, dbgrid, lblsum.
class Tfrmnewsail : public RecordDialog
{
    Q_OBJECT
public:
    using Clock = std::function<QDate()>;

    // A new document shows the number it is expected to get.
    Tfrmnewsail(const ScreenContext &context, Mode mode, QWidget *parent = nullptr, Clock today = QDate::currentDate);

    SaleLinesModel *lines() const { return m_lines; }

    // Chooses a product for the line in `row` with the picker; true when one
    // was chosen (the cursor then moves to the quantity).
    bool pickProduct(int row);

protected:
    // An existing document: its header as listed; its lines are read.
    void showRecord(const QSqlRecord &header) override;
    bool checked() override;
    bool store() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    QWidget *buildTitle();
    void buildLineGrid();
    void fillLists();
    void linesChanged();
    void cellLeft(const QModelIndex &current, const QModelIndex &previous);
    void moveToNextCell();
    void deleteCurrentLine();
    bool checkFields();
    SaleHeader typedHeader() const;

    Clock m_today;
    bool m_totalTyped = false;

    QLabel *lblsaildate;
    QLabel *lblidnum;
    QLineEdit *edtsubject;
    KeyedCombo *edtcusterm;
    KeyedCombo *edtlink;
    QComboBox *edtcoiltype;
    QComboBox *edtinvoicetype;
    MoneyEdit *edtall;
    MoneyEdit *edtfirst;
    QLineEdit *edtemployee;
    MoneyEdit *edtinvoice;
    QLineEdit *edtbz;
    QTableView *dbgrid;
    QLabel *lblsum;
    SaleLinesModel *m_lines;
    CustomerContactCombos *m_customers = nullptr;
};

} // namespace orvo::crm
