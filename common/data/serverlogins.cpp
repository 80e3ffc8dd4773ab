#include "common/data/serverlogins.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/passwordhash.h"
#include "common/data/sqlitelogins.h"

#include <QSqlDriver>

#include "common/data/libpq.h"

namespace orvo {

namespace {

constexpr int MaxLoginLength = 20;
const QString ManageLoginsCode = QStringLiteral("2001003");

} // namespace

ServerLogins::ServerLogins(TdmMain &dm)
    : m_dm(dm)
{}

bool ServerLogins::IsValidLoginName(const QString &login)
{
    if (login.trimmed().isEmpty() || login != login.trimmed() || login.size() > MaxLoginLength)
        return false;
    for (const QChar c : login)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

void ServerLogins::requireValidName(const QString &login) const
{
    if (!IsValidLoginName(login))
        throw DbError(
            QStringLiteral("登录名“%1”不合法：不能为空、首尾不能有空格、最多%2个字符").arg(login).arg(MaxLoginLength));
}

bool ServerLogins::MayManageLogins()
{
    if (m_dm.engine() == Engine::PostgreSQL)
        return m_dm.selectValue(QStringLiteral("SELECT orvo_may_manage_logins()")).toBool();
    if (m_dm.params().osAuthentication)
        return true;
    const QString caller = m_dm.params().user;
    return m_dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM orvo_logins WHERE login = ? AND isadmin = 1"),
                            {caller})
                   .toInt()
               > 0
           || m_dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM czyqx WHERE czy = ? AND qxbh = ?"),
                               {caller, ManageLoginsCode})
                      .toInt()
                  > 0;
}

void ServerLogins::requireManager()
{
    // PostgreSQL checks this itself inside its routines.
    if (m_dm.engine() == Engine::PostgreSQL)
        return;
    if (!MayManageLogins())
        throw DbError(QStringLiteral("没有管理操作员的权限"));
}

QString ServerLogins::scramVerifier(const QString &login, const QString &password)
{
    const QByteArray user = login.toUtf8();
    const QByteArray secret = password.toUtf8();
    PGconn *connection = m_dm.postgresHandle();
    char *verifier = Pq().encryptPasswordConn(connection, secret.constData(), user.constData(), "scram-sha-256");
    if (!verifier)
        throw DbError(QString::fromUtf8(Pq().errorMessage(connection)).trimmed());
    const QString text = QString::fromLatin1(verifier);
    Pq().freemem(verifier);
    return text;
}

bool ServerLogins::Exists(const QString &login)
{
    const QString sql = m_dm.engine() == Engine::PostgreSQL
                            ? QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ? AND rolcanlogin")
                            : QStringLiteral("SELECT COUNT(*) FROM orvo_logins WHERE login = ?");
    return m_dm.selectValue(sql, {login}).toInt() > 0;
}

void ServerLogins::Add(const QString &login, const QString &password)
{
    requireValidName(login);
    if (m_dm.engine() == Engine::PostgreSQL) {
        // The server keeps no empty passwords: such a login cannot log in until one is set.
        const QVariant verifier
            = password.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(scramVerifier(login, password));
        m_dm.exec(QStringLiteral("SELECT orvo_add_login(?, ?)"), {login, verifier});
        return;
    }
    requireManager();
    try {
        m_dm.exec(QStringLiteral("INSERT INTO orvo_logins (login, hash) VALUES (?, ?)"),
                  {login, HashPassword(password)});
    } catch (const DbError &error) {
        if (error.isUniqueViolation())
            throw DbError(QStringLiteral("登录名“%1”已存在").arg(login), error.nativeCode());
        throw;
    }
}

void ServerLogins::Drop(const QString &login)
{
    if (m_dm.engine() == Engine::PostgreSQL) {
        m_dm.exec(QStringLiteral("SELECT orvo_drop_login(?)"), {login});
        return;
    }
    requireManager();
    // As on the server: an administrator's login is not dropped with an operator.
    if (m_dm.selectValue(QStringLiteral("SELECT COUNT(*) FROM orvo_logins WHERE login = ? AND isadmin = 1"), {login})
            .toInt()
        > 0)
        throw DbError(QStringLiteral("登录名“%1”不是可删除的操作员").arg(login));
    m_dm.exec(QStringLiteral("DELETE FROM orvo_logins WHERE login = ?"), {login});
}

void ServerLogins::SetPassword(const QString &login, const QString &password)
{
    if (m_dm.engine() == Engine::PostgreSQL) {
        m_dm.exec(QStringLiteral("SELECT orvo_set_password(?, ?)"), {login, scramVerifier(login, password)});
        return;
    }
    if (login != m_dm.params().user)
        requireManager();
    const QSqlQuery query
        = m_dm.exec(QStringLiteral("UPDATE orvo_logins SET hash = ? WHERE login = ?"), {HashPassword(password), login});
    if (query.numRowsAffected() != 1)
        throw DbError(QStringLiteral("登录名“%1”不存在").arg(login));
}

void ServerLogins::MakeAdministrator(const QString &login)
{
    if (m_dm.engine() == Engine::PostgreSQL) {
        m_dm.exec(QStringLiteral("SELECT orvo_make_admin(?)"), {login});
        return;
    }
    requireManager();
    m_dm.exec(QStringLiteral("UPDATE orvo_logins SET isadmin = 1 WHERE login = ?"), {login});
}

bool ServerLogins::CheckPassword(const QString &login, const QString &password)
{
    if (m_dm.engine() == Engine::SQLite)
        return CheckSqliteLogin(m_dm, login, password);
    // The server checks a password only when it opens a connection.
    ConnectionParams params = m_dm.params();
    params.osAuthentication = false;
    params.user = login;
    params.password = password;
    TdmMain probe;
    try {
        probe.open(params);
        return true;
    } catch (const DbError &error) {
        // A wrong password and an unreachable server both mean "not confirmed".
        TraceRefusal("password not confirmed", error);
        return false;
    }
}

} // namespace orvo
