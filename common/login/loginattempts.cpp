#include "common/login/loginattempts.h"

#include "common/config/filelocations.h"
#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/ui/messageseam.h"

#include <QDialog>
#include <QLineEdit>

namespace orvo {

LoginAttempts::LoginAttempts(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login,
                             const QString &database)
    : m_dm(dm)
    , m_messages(messages)
    , m_server(server)
    , m_login(login)
    , m_database(database)
{}

void LoginAttempts::Ok(QDialog &dialog, const Fields &fields)
{
    // Blanks alone name neither a server nor a login.
    if (fields.server->text().trimmed().isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("请输入服务器名！"));
        fields.server->setFocus();
        return;
    }
    if (fields.login->text().trimmed().isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("请输入用户名！"));
        fields.login->setFocus();
        return;
    }

    const QString server = fields.server->text();
    const QString login = fields.login->text();
    // The password leaves the field as soon as it has been tried.
    const bool connected = connect(server, login, fields.password->text());
    fields.password->clear();
    if (connected) {
        m_server = server;
        m_login = login;
        dialog.accept();
        return;
    }

    ++m_failures;
    if (m_failures < MaxAttempts) {
        m_messages.ShowInfo(QStringLiteral("登录错误，您还有%1次机会！").arg(MaxAttempts - m_failures));
        fields.password->setFocus();
        return;
    }
    m_messages.ShowInfo(QStringLiteral("对不起，您不能正确登录，请与系统管理员联系！"));
    dialog.reject();
}

bool LoginAttempts::connect(const QString &server, const QString &login, const QString &password)
{
    ConnectionParams params = ParseLoginTarget(server, Locations().dataDir);
    params.database = m_database;
    params.user = login;
    params.password = password; // empty: none
    params.osAuthentication = false;
    try {
        m_dm.close();
        m_dm.open(params);
        return true;
    } catch (const DbError &error) {
        // Wrong login, wrong password or no server: the attempt counts alike.
        TraceRefusal("login refused", error);
        return false;
    }
}

} // namespace orvo
