#pragma once

#include "common/data/dataset.h"
#include "common/skin/tfrm_bassdialogs.h"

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
class TCtmLinkerFrm : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    enum Mode { Add, Modify };

    TCtmLinkerFrm(TdmMain &dm, MessageSeam &messages, Mode mode, const QString &customerNo, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }

    // Modify mode: the contact row's number and fields. The row is kept:
    // saving checks that nobody changed it meanwhile.
    void fillFrom(const QSqlRecord &linker);

    // The contact number stored, after OK.
    QString savedNumber() const { return m_linkid; }

public slots:
    void OKBtnClick();

private:
    void buildFields();

    TdmMain &m_dm;
    MessageSeam &m_messages;
    Mode m_mode;
    QString m_customerNo;
    QString m_linkid;
    QSqlRecord m_asRead;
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
