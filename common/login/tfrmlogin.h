#pragma once

#include "common/login/loginattempts.h"

#include <QDialog>

class QLineEdit;

namespace orvo {

class MessageSeam;
class TdmMain;

// The login dialog of orvoadmin: a plain dialog "系统登录".
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    TfrmLogin(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login, const QString &database,
              QWidget *parent = nullptr);

    QLineEdit *edtServer() const { return m_edtServer; }
    QLineEdit *edtUserName() const { return m_edtUserName; }
    QLineEdit *edtPassword() const { return m_edtPassword; }

    // What was used for the connection once OK succeeded; before, what was handed in.
    QString server() const { return m_attempts.server(); }
    QString login() const { return m_attempts.login(); }
    QString database() const { return m_attempts.database(); }

public slots:
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    LoginAttempts m_attempts;
    QLineEdit *m_edtServer;
    QLineEdit *m_edtUserName;
    QLineEdit *m_edtPassword;
};

} // namespace orvo
