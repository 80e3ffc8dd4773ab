#include "common/login/passworddialog.h"

#include "common/widgets/dialogchrome.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace orvo {

PasswordDialog::PasswordDialog(TdmMain &dm, MessageSeam &messages, const QString &login, Qt::WindowFlags flags,
                               bool enterOnlyFromTextFields, QWidget *parent)
    : QDialog(parent, flags)
    , m_change(dm, messages, login)
    , m_edtOldPassword(new QLineEdit(this))
    , m_edtPassword1(new QLineEdit(this))
    , m_edtPassword2(new QLineEdit(this))
    , m_enterOnlyFromTextFields(enterOnlyFromTextFields)
{
    setWindowTitle(m_change.caption());
    m_edtOldPassword->setObjectName(QStringLiteral("edtOldPassword"));
    m_edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
    m_edtPassword2->setObjectName(QStringLiteral("edtPassword2"));
    for (QLineEdit *edit : {m_edtOldPassword, m_edtPassword1, m_edtPassword2})
        edit->setEchoMode(QLineEdit::Password);
}

void PasswordDialog::btnOkClick()
{
    m_change.Ok(*this, {m_edtOldPassword, m_edtPassword1, m_edtPassword2});
}

void PasswordDialog::keyPressEvent(QKeyEvent *event)
{
    if (EnterMovesFocus(*this, event, m_enterOnlyFromTextFields))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

} // namespace orvo
