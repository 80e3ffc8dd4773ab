#include "common/login/logindialog.h"

#include "common/widgets/dialogchrome.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace orvo {

LoginDialog::LoginDialog(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login,
                         const QString &database, const Look &look, QWidget *parent)
    : QDialog(parent, look.flags)
    , m_attempts(dm, messages, server, login, database)
    , m_edtServer(new QLineEdit(server, this))
    , m_edtUserName(new QLineEdit(login, this))
    , m_edtPassword(new QLineEdit(this))
    , m_enterOnlyFromTextFields(look.enterOnlyFromTextFields)
{
    m_edtServer->setObjectName(QStringLiteral("edtServer"));
    m_edtUserName->setObjectName(QStringLiteral("edtUserName"));
    m_edtPassword->setObjectName(QString::fromLatin1(look.passwordName));
    m_edtPassword->setEchoMode(QLineEdit::Password);
}

void LoginDialog::focusFirstEmptyField()
{
    (m_edtUserName->text().isEmpty() ? m_edtUserName : m_edtPassword)->setFocus();
}

void LoginDialog::btnOkClick()
{
    m_attempts.Ok(*this, {m_edtServer, m_edtUserName, m_edtPassword});
}

void LoginDialog::keyPressEvent(QKeyEvent *event)
{
    if (EnterMovesFocus(*this, event, m_enterOnlyFromTextFields))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

} // namespace orvo
