#include "common/login/passwordchange.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/serverlogins.h"
#include "common/login/tchangepassword.h"
#include "common/login/tfrmpassword.h"
#include "common/ui/messageseam.h"

#include <QLineEdit>

namespace orvo {

namespace {

template<class Dialog>
bool runDialog(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent)
{
    Dialog dialog(dm, messages, login, parent);
    return messages.ExecDialog(dialog) == QDialog::Accepted;
}

} // namespace

PasswordChange::PasswordChange(TdmMain &dm, MessageSeam &messages, const QString &login)
    : m_dm(dm)
    , m_messages(messages)
    , m_login(login)
{}

QString PasswordChange::caption() const
{
    return QStringLiteral("修改%1的口令").arg(m_login);
}

void PasswordChange::Ok(QDialog &dialog, const Fields &fields)
{
    if (fields.password1->text() != fields.password2->text()) {
        m_messages.ShowInfo(QStringLiteral("口令不一致！"));
        fields.password1->setFocus();
        return;
    }
    if (!ChangeLoginPassword(m_dm, m_login, fields.oldPassword->text(), fields.password1->text())) {
        m_messages.ShowInfo(QStringLiteral("修改口令失败！"));
        return;
    }
    dialog.accept();
}

bool ChangeLoginPassword(TdmMain &dm, const QString &login, const QString &oldPassword, const QString &newPassword)
{
    if (newPassword.isEmpty())
        return false;
    try {
        ServerLogins logins(dm);
        // The server routines do not ask for the old password, so it is checked here.
        const bool entitled
            = oldPassword.isEmpty() ? logins.MayManageLogins() : logins.CheckPassword(login, oldPassword);
        if (!entitled)
            return false;
        logins.SetPassword(login, newPassword);
        return true;
    } catch (const DbError &error) {
        TraceRefusal("password not changed", error);
        return false;
    }
}

bool ChangeOwnPassword(TdmMain &dm, MessageSeam &messages, bool crmVariant, QWidget *parent)
{
    return ChangeUserPassword(dm, messages, dm.session.LoginOperator, crmVariant, parent);
}

bool ChangeUserPassword(TdmMain &dm, MessageSeam &messages, const QString &login, bool crmVariant, QWidget *parent)
{
    return crmVariant ? runDialog<TChangePassWord>(dm, messages, login, parent)
                      : runDialog<TfrmPassword>(dm, messages, login, parent);
}

} // namespace orvo
