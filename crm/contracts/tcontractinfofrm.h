#pragma once

#include "common/kit/recorddialog.h"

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
class TContractinfoFrm : public RecordDialog
{
    Q_OBJECT
public:
    TContractinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent = nullptr);

public slots:
    void btnemployeeClick();

protected:
    void showRecord(const QSqlRecord &contract) override;
    bool checked() override { return YanZheng(); }
    bool store() override;

private:
    void buildFields();
    bool YanZheng();
    ContractValues typedValues() const;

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
