#pragma once

#include "common/login/passwordchange.h"

#include <QDialog>

class QLineEdit;

namespace orvo {

// The password dialog of orvoadmin: a plain dialog with the group "用户录入".
class TfrmPassword : public QDialog
{
    Q_OBJECT
public:
    TfrmPassword(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent = nullptr);

    QLineEdit *edtOldPassword() const { return m_edtOldPassword; }
    QLineEdit *edtPassword1() const { return m_edtPassword1; }
    QLineEdit *edtPassword2() const { return m_edtPassword2; }

public slots:
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    PasswordChange m_change;
    QLineEdit *m_edtOldPassword;
    QLineEdit *m_edtPassword1;
    QLineEdit *m_edtPassword2;
};

} // namespace orvo
