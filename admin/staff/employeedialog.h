#pragma once

#include "admin/staff/employeestore.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orvo {
class CodeTreeCombo;
class MessageSeam;
class OptionalDateEdit;
class TdmMain;
} // namespace orvo

namespace orvo::admin {

// What the two employee dialogs share: the fields in their tab order, the
// department tree and the two lookups, the checks of "确定(&O)" and Enter
// moving to the next field. The dialogs differ in what OK does.
class EmployeeDialog : public QDialog
{
    Q_OBJECT
public:
    // Free text: the four lists also take typed text (the edit dialog).
    enum class Lists { ChoiceOnly, FreeText };

    EmployeeDialog(TdmMain &dm, MessageSeam &messages, const QString &caption, Lists lists,
                   QWidget *parent = nullptr);

    QLineEdit *edtName() const { return m_edtName; }
    QComboBox *cbSex() const { return m_cbSex; }
    QComboBox *list(const char *name) const;
    OptionalDateEdit *dtpBirthday() const { return m_dtpBirthday; }
    OptionalDateEdit *bysj() const { return m_bysj; }
    OptionalDateEdit *gzsj() const { return m_gzsj; }
    QLineEdit *edtPlace() const { return m_edtPlace; }
    QLineEdit *byyx() const { return m_byyx; }
    CodeTreeCombo *tcbDept() const { return m_tcbDept; }
    QComboBox *lcbType() const { return m_lcbType; }
    QComboBox *lcbTitle() const { return m_lcbTitle; }
    QLineEdit *bz() const { return m_bz; }

public slots:
    virtual void btnOKClick() = 0;

protected:
    TdmMain &dm() { return m_dm; }
    MessageSeam &messages() { return m_messages; }

    // The checks in their documented order; the first failure is shown and
    // focused.
    bool checked();
    EmployeeValues typedValues() const;
    void showValues(const EmployeeValues &values);
    // Name, sex, birth date, category and post back to their start.
    void resetPerson();

    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFields(Lists lists);
    void loadLists();

    TdmMain &m_dm;
    MessageSeam &m_messages;

    QLineEdit *m_edtName;
    QComboBox *m_cbSex;
    QComboBox *m_mz;
    OptionalDateEdit *m_dtpBirthday;
    QComboBox *m_zzmm;
    QComboBox *m_xl;
    QComboBox *m_zc;
    QLineEdit *m_byyx;
    OptionalDateEdit *m_bysj;
    OptionalDateEdit *m_gzsj;
    QLineEdit *m_edtPlace;
    CodeTreeCombo *m_tcbDept;
    QComboBox *m_lcbType;
    QComboBox *m_lcbTitle;
    QLineEdit *m_bz;
};

} // namespace orvo::admin
