#pragma once

#include "common/data/dataset.h"
#include "common/kit/recorddialog.h"
#include "crm/customers/customerstore.h"

#include <QSqlRecord>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// The customer dialog "客户信息". Add mode shows the next customer number;
// modify mode is filled from a customer row and keeps its number. "确  定"
// checks the fields and stores the customer; the dialog closes only when the
// customer was stored.
//
// The fields carry their column names as object names, with the prefix "edt"
// for edits, "cb" for drop-downs and "memo" for the remarks: edtcusterm,
// edtemail, edtidnum, edtkeyword, edtweb, cbcountry, edtgjqh, edtyinput,
// edtworkers, cbprovice, edtqh, cbvocation, cbcity, edtpostcode, cbctype,
// edtaddress, cbcsrc, edttel, edtfax, cbcstate, edtofficetel, edtsmsgate,
// memobz and the hidden edtsq.
class TCusterInfoFrm : public RecordDialog
{
    Q_OBJECT
public:
    TCusterInfoFrm(TdmMain &dm, MessageSeam &messages, Mode mode, QWidget *parent = nullptr);

protected:
    // Modify mode: every column of the customer row into its field. Only the
    // texts change; the province and city lists stay as they are.
    void showRecord(const QSqlRecord &customer) override;
    bool checked() override;
    bool store() override;

private:
    void buildFields();
    void fillChoices();
    void cbcountryChange();
    void cbproviceChange();
    void cbcityChange();
    // The fields as stored: typed texts trimmed, choices and codes as shown.
    // False, with the message shown, when income or staff is not a number.
    bool readValues(CustomerValues &values);

    TDataSet m_dsttemp;

    QLineEdit *edtcusterm;
    QLineEdit *edtemail;
    QLineEdit *edtidnum;
    QLineEdit *edtkeyword;
    QLineEdit *edtweb;
    QComboBox *cbcountry;
    QLineEdit *edtgjqh;
    QLineEdit *edtyinput;
    QLineEdit *edtworkers;
    QComboBox *cbprovice;
    QLineEdit *edtqh;
    QComboBox *cbvocation;
    QComboBox *cbcity;
    QLineEdit *edtpostcode;
    QComboBox *cbctype;
    QLineEdit *edtaddress;
    QComboBox *cbcsrc;
    QLineEdit *edttel;
    QLineEdit *edtfax;
    QComboBox *cbcstate;
    QLineEdit *edtofficetel;
    QLineEdit *edtsmsgate;
    QPlainTextEdit *memobz;
    QLineEdit *edtsq;
};

} // namespace orvo::crm
