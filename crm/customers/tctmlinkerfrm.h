#pragma once

#include "common/data/dataset.h"
#include "common/kit/recorddialog.h"

#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// The contact-person dialog "客户联系人". Add mode stores a new contact person
// of the given customer; modify mode is filled from a contact row. The
// birthday is picked from a calendar; with "生日" unticked there is none.
//
// Object names: edtpersonname, chkbirth, dtpbirth, edttel, edthandphone,
// edtlove, cbocupy, edtemail, edtweb, edtftel, edtbz.
class TCtmLinkerFrm : public RecordDialog
{
    Q_OBJECT
public:
    TCtmLinkerFrm(TdmMain &dm, MessageSeam &messages, Mode mode, const QString &customerNo, QWidget *parent = nullptr);

protected:
    // Modify mode: the contact row's customer and fields.
    void showRecord(const QSqlRecord &linker) override;
    bool checked() override;
    bool store() override;

private:
    void buildFields();

    QString m_customerNo;
    TDataSet m_dsttemp;

    QLineEdit *edtpersonname;
    QCheckBox *chkbirth;
    QDateEdit *dtpbirth;
    QLineEdit *edttel;
    QLineEdit *edthandphone;
    QLineEdit *edtlove;
    QComboBox *cbocupy;
    QLineEdit *edtemail;
    QLineEdit *edtweb;
    QLineEdit *edtftel;
    QLineEdit *edtbz;
};

} // namespace orvo::crm
