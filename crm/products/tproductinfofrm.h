#pragma once

#include "common/frame/screencontext.h"
#include "common/skin/tfrm_bassdialogs.h"

#include <QSqlRecord>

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
class TProductinfoFrm : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    enum Mode { Add, Modify };

    TProductinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent = nullptr);

    void fillFrom(const QSqlRecord &product);
    QString savedNumber() const { return m_idnum; }

public slots:
    void OKBtnClick();

private:
    void buildFields();
    void fillLists();
    bool checked();
    ProductValues typedValues() const;

    ScreenContext m_context;
    Mode m_mode;
    QString m_idnum;
    QSqlRecord m_asRead;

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
