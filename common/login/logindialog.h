#pragma once

#include "common/login/loginattempts.h"

#include <QDialog>

class QLineEdit;

namespace orvo {

class MessageSeam;
class TdmMain;

// What both clients' login dialogs are: the server, login and password
// fields, the attempts behind "确定", and Enter moving on. Each client's
// dialog lays the fields out in its own look.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *edtServer() const { return m_edtServer; }
    QLineEdit *edtUserName() const { return m_edtUserName; }

    // What was used for the connection once OK succeeded; before, what was handed in.
    QString server() const { return m_attempts.server(); }
    QString login() const { return m_attempts.login(); }
    QString database() const { return m_attempts.database(); }

public slots:
    void btnOkClick();

protected:
    struct Look
    {
        Qt::WindowFlags flags;
        const char *passwordName; // the password field's object name
        bool enterOnlyFromTextFields;
    };
    LoginDialog(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login,
                const QString &database, const Look &look, QWidget *parent);

    QLineEdit *passwordEdit() const { return m_edtPassword; }
    // The login field when it is empty, else the password.
    void focusFirstEmptyField();
    void keyPressEvent(QKeyEvent *event) override;

private:
    LoginAttempts m_attempts;
    QLineEdit *m_edtServer;
    QLineEdit *m_edtUserName;
    QLineEdit *m_edtPassword;
    bool m_enterOnlyFromTextFields;
};

} // namespace orvo
