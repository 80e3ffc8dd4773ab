#pragma once

#include "common/login/passwordchange.h"

#include <QDialog>

class QLineEdit;

namespace orvo {

class MessageSeam;
class TdmMain;

// What both clients' password dialogs are: the old password and the new one
// twice, the change behind "确定", and Enter moving on. Each client's dialog
// lays the fields out in its own look.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *edtOldPassword() const { return m_edtOldPassword; }
    QLineEdit *edtPassword1() const { return m_edtPassword1; }
    QLineEdit *edtPassword2() const { return m_edtPassword2; }

public slots:
    void btnOkClick();

protected:
    PasswordDialog(TdmMain &dm, MessageSeam &messages, const QString &login, Qt::WindowFlags flags,
                   bool enterOnlyFromTextFields, QWidget *parent);

    void keyPressEvent(QKeyEvent *event) override;

private:
    PasswordChange m_change;
    QLineEdit *m_edtOldPassword;
    QLineEdit *m_edtPassword1;
    QLineEdit *m_edtPassword2;
    bool m_enterOnlyFromTextFields;
};

} // namespace orvo
