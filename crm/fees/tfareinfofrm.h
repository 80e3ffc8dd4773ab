#pragma once

#include "common/frame/screencontext.h"
#include "common/skin/tfrm_bassdialogs.h"

#include <QSqlRecord>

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
class TfareinfoFrm : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    enum Mode { Add, Modify };

    TfareinfoFrm(const ScreenContext &context, Mode mode, QWidget *parent = nullptr);

    void fillFrom(const QSqlRecord &fee);
    // The fee number stored, after OK.
    QString savedNumber() const { return m_idnum; }

public slots:
    void OKBtnClick();
    void EdtygButtonClick();

private:
    void buildFields();
    void fillLists();
    bool checked();
    QVariant chosenActivity() const;
    FeeValues typedValues() const;

    ScreenContext m_context;
    Mode m_mode;
    QString m_idnum;
    QSqlRecord m_asRead;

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
