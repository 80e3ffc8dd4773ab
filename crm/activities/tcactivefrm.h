#pragma once

#include "common/data/dataset.h"
#include "common/kit/recorddialog.h"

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
class TCactiveFrm : public RecordDialog
{
    Q_OBJECT
public:
    TCactiveFrm(TdmMain &dm, MessageSeam &messages, Mode mode, const QString &customerNo, QWidget *parent = nullptr);

public slots:
    void btnemployeeClick();

protected:
    void showRecord(const QSqlRecord &activity) override;
    bool checked() override;
    bool store() override;

private:
    void buildFields();
    void fillLists();
    ActivityValues typedValues() const;

    QString m_customerNo;
    TDataSet m_dsttemp{m_context.dm};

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
