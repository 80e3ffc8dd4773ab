#pragma once

#include "common/kit/recorddialog.h"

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
class TServiceFrm : public RecordDialog
{
    Q_OBJECT
public:
    TServiceFrm(const ScreenContext &context, Mode mode, QWidget *parent = nullptr);

public slots:
    void EdtMyPButtonClick();
    void CkFTagClick();

protected:
    void showRecord(const QSqlRecord &service) override;
    bool checked() override;
    bool store() override;

private:
    void buildFields();
    void fillLists();
    ServiceValues typedValues() const;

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
