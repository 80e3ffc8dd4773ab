#pragma once

#include "common/login/loginattempts.h"

#include <QDialog>

class QLineEdit;

namespace orvo {

class MessageSeam;
class TdmMain;

// The login dialog of orvocrm: borderless and slightly translucent, with a
// drawn title strip to drag it by.
class Tfrm_Login : public QDialog
{
    Q_OBJECT
public:
    Tfrm_Login(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login, const QString &database,
               QWidget *parent = nullptr);

    QLineEdit *edtServer() const { return m_edtServer; }
    QLineEdit *edtUserName() const { return m_edtUserName; }
    QLineEdit *edtPassWord() const { return m_edtPassWord; }

    // What was used for the connection once OK succeeded; before, what was handed in.
    QString server() const { return m_attempts.server(); }
    QString login() const { return m_attempts.login(); }
    QString database() const { return m_attempts.database(); }

public slots:
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    LoginAttempts m_attempts;
    QLineEdit *m_edtServer;
    QLineEdit *m_edtUserName;
    QLineEdit *m_edtPassWord;
};

} // namespace orvo
