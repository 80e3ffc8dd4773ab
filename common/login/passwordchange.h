#pragma once

#include <QString>

class QDialog;
class QLineEdit;
class QWidget;

namespace orvo {

class MessageSeam;
class TdmMain;

// The OK of both password dialogs. The change runs on the dialog's connection
// through ServerLogins:
// - an empty old password is enough only for a login that may manage the
//   other logins;
// - otherwise the old password must be right;
// - an empty new password is refused: the PostgreSQL server never accepts one,
//   so it would lock the login out.
class PasswordChange
{
public:
    struct Fields
    {
        QLineEdit *oldPassword;
        QLineEdit *password1;
        QLineEdit *password2;
    };

    PasswordChange(TdmMain &dm, MessageSeam &messages, const QString &login);

    // Accepts `dialog` once the password is changed; otherwise says why and leaves it open.
    void Ok(QDialog &dialog, const Fields &fields);

    QString login() const { return m_login; }
    // "修改{login}的口令"
    QString caption() const;

private:
    TdmMain &m_dm;
    MessageSeam &m_messages;
    QString m_login;
};

// Changes the password of `login` on the connection of `dm` under the rules
// above; false when it is refused. Throws nothing.
bool ChangeLoginPassword(TdmMain &dm, const QString &login, const QString &oldPassword, const QString &newPassword);

// The password dialog of the client (crmVariant: orvocrm's, else orvoadmin's)
// for the logged-in operator, or for `login`; true when it closed with OK.
bool ChangeOwnPassword(TdmMain &dm, MessageSeam &messages, bool crmVariant, QWidget *parent);
bool ChangeUserPassword(TdmMain &dm, MessageSeam &messages, const QString &login, bool crmVariant, QWidget *parent);

} // namespace orvo
