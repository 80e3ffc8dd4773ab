#pragma once

#include "common/frame/screencontext.h"
#include "common/skin/tfrm_bassdialogs.h"

#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {
class EllipsisLineEdit;
class KeyedCombo;
class OptionalDateEdit;
} // namespace orvo

namespace orvo::crm {

class CustomerContactCombos;
struct ServiceValues;

// The service dialog "服务信息". Add mode stores a new record; modify mode
// is filled from a record and writes it back. The end date and the result
// are open only while "处理结束标志" is ticked.
class TServiceFrm : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    enum Mode { Add, Modify };

    TServiceFrm(const ScreenContext &context, Mode mode, QWidget *parent = nullptr);

    void fillFrom(const QSqlRecord &service);
    // The record number stored, after OK.
    QString savedNumber() const { return m_idnum; }

public slots:
    void OKBtnClick();
    void EdtMyPButtonClick();
    void CkFTagClick();

private:
    void buildFields();
    void fillLists();
    bool checked();
    ServiceValues typedValues() const;

    ScreenContext m_context;
    Mode m_mode;
    QString m_idnum;
    QSqlRecord m_asRead;

    QLineEdit *EdtSubject;
    OptionalDateEdit *EdtFdate;
    KeyedCombo *CmbCusterm;
    KeyedCombo *CmbOp;
    EllipsisLineEdit *EdtMyP;
    QComboBox *CmbStype;
    KeyedCombo *CmbProd;
    QLineEdit *EdtBz;
    QPlainTextEdit *EdtContent;
    QCheckBox *CkFTag;
    OptionalDateEdit *CmbEDate;
    QPlainTextEdit *EdtEc;
    CustomerContactCombos *m_customers = nullptr;
};

} // namespace orvo::crm
