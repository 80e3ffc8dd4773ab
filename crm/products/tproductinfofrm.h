#pragma once

#include "common/kit/recorddialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace orvo {
class CodeTreeCombo;
class KeyedCombo;
class MoneyEdit;
} // namespace orvo

namespace orvo::crm {

struct ProductValues;

// The product dialog "产品信息". Add mode stores a new product; modify mode
// is filled from a row of the product list and writes it back (the picture
// aside).
class TProductinfoFrm : public RecordDialog
{
    Q_OBJECT
public:
    TProductinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent = nullptr);

protected:
    void showRecord(const QSqlRecord &product) override;
    bool checked() override;
    bool store() override;

private:
    void buildFields();
    void fillLists();
    ProductValues typedValues() const;

    QLineEdit *EdtName;
    QLineEdit *EdtPjj;
    CodeTreeCombo *CmbPType;
    QLineEdit *EdtYpm;
    QLineEdit *EdtDw;
    KeyedCombo *EdtScCj;
    MoneyEdit *EdtSP;
    MoneyEdit *EdtCp;
    MoneyEdit *EdtBp;
    KeyedCombo *EdtA1;
    KeyedCombo *EdtA2;
    KeyedCombo *EdtA3;
    QPlainTextEdit *EdtPXn;
    QLineEdit *EdtBz;
};

} // namespace orvo::crm
