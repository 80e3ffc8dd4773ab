#pragma once

#include "common/data/dataset.h"
#include "common/skin/tfrm_bassdialogs.h"

#include <QSqlRecord>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {
class DateTimePair;
class EllipsisLineEdit;
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

struct ActivityValues;

// The activity dialog "客户活动". Add mode stores a new activity of the given
// customer; modify mode is filled from an activity row.
//
// Object names: cbsubject, cbtype, cbperson, edtemployee, edtaddr, dtbegin,
// dtend, memcontent, edtbz.
class TCactiveFrm : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    enum Mode { Add, Modify };

    TCactiveFrm(TdmMain &dm, MessageSeam &messages, Mode mode, const QString &customerNo, QWidget *parent = nullptr);

    // Modify mode: the activity row; saving checks nobody changed it meanwhile.
    void fillFrom(const QSqlRecord &activity);

    // The activity number stored, after OK.
    QString savedNumber() const { return m_idnum; }

public slots:
    void OKBtnClick();
    void btnemployeeClick();

private:
    void buildFields();
    void fillLists();
    bool checked();
    ActivityValues typedValues() const;

    TdmMain &m_dm;
    MessageSeam &m_messages;
    Mode m_mode;
    QString m_customerNo;
    QString m_idnum;
    QSqlRecord m_asRead;
    TDataSet m_dsttemp{m_dm};

    QComboBox *cbsubject;
    QComboBox *cbtype;
    QComboBox *cbperson;
    EllipsisLineEdit *edtemployee;
    QLineEdit *edtaddr;
    DateTimePair *dtbegin;
    DateTimePair *dtend;
    QPlainTextEdit *memcontent;
    QLineEdit *edtbz;
};

} // namespace orvo::crm
