#pragma once

#include "common/kit/recorddialog.h"

class QComboBox;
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
struct FeeValues;

// The fee dialog "费用信息". Add mode stores a new fee; modify mode is filled
// from a row of fareinfo_view and writes it back.
class TfareinfoFrm : public RecordDialog
{
    Q_OBJECT
public:
    TfareinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent = nullptr);

public slots:
    void EdtygButtonClick();

protected:
    void showRecord(const QSqlRecord &fee) override;
    bool checked() override;
    bool store() override;

private:
    void buildFields();
    void fillLists();
    QVariant chosenActivity() const;
    FeeValues typedValues() const;

    QLineEdit *EdtObject;
    OptionalDateEdit *EdtFdate;
    KeyedCombo *CmbCusterm;
    KeyedCombo *CmbLinker;
    EllipsisLineEdit *Edtyg;
    KeyedCombo *CmbActive;
    QComboBox *CmbType;
    MoneyEdit *EdtCurr;
    QPlainTextEdit *EdtXzSm;
    QLineEdit *EdtBz;
    CustomerContactCombos *m_customers = nullptr;
};

} // namespace orvo::crm
