#pragma once

#include "common/frame/screencontext.h"
#include "common/skin/tfrm_bassdialogs.h"

#include <QSqlRecord>

class QLineEdit;
class QPlainTextEdit;

namespace orvo {
class EllipsisLineEdit;
class KeyedCombo;
class MoneyEdit;
class OptionalDateEdit;
} // namespace orvo

namespace orvo::crm {

class CustomerContactCombos;
struct ContractValues;

// The contract dialog "合同信息". Add mode stores a new contract; modify mode
// is filled from a contract row and writes it back.
//
// Object names: edtsubject, edtjf, edtyf, cbcusterm, cblinker, dtsign,
// dtdeal, edtallm, edtemployee, edtleavem, memcontent, edtbz.
class TContractinfoFrm : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    enum Mode { Add, Modify };

    TContractinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent = nullptr);

    void fillFrom(const QSqlRecord &contract);
    // The contract number stored, after OK.
    QString savedNumber() const { return m_idnum; }

public slots:
    void OKBtnClick();
    void btnemployeeClick();

private:
    void buildFields();
    bool YanZheng();
    ContractValues typedValues() const;

    ScreenContext m_context;
    Mode m_mode;
    QString m_idnum;
    QSqlRecord m_asRead;

    QLineEdit *edtsubject;
    QLineEdit *edtjf;
    QLineEdit *edtyf;
    KeyedCombo *cbcusterm;
    KeyedCombo *cblinker;
    OptionalDateEdit *dtsign;
    OptionalDateEdit *dtdeal;
    MoneyEdit *edtallm;
    EllipsisLineEdit *edtemployee;
    MoneyEdit *edtleavem;
    QPlainTextEdit *memcontent;
    QLineEdit *edtbz;
    CustomerContactCombos *m_customers = nullptr;
};

} // namespace orvo::crm
