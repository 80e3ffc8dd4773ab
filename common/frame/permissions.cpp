/*
 * Builds an operator's permission set from the czyqx rows for that login. The administrator login
 * gets an empty set, since holds grants it every code anyway.
 */
#include "common/frame/permissions.h"

#include "common/data/dmmain.h"

#include <QSqlQuery>

namespace orvo {

const QString Permissions::AnyOperator = QStringLiteral("*");

Permissions Permissions::Read(TdmMain &dm, const QString &login)
{
    QSet<QString> codes;
    // The administrator skips the query because isAdministrator already makes holds true for every
    // code.
    if (!IsAdministratorLogin(login)) {
        QSqlQuery rows = dm.exec(QStringLiteral("SELECT qxbh FROM czyqx WHERE czy = ?"), {login});
        while (rows.next())
            codes.insert(rows.value(0).toString().trimmed());
    }
    return Granting(login, codes);
}

Permissions Permissions::Granting(const QString &login, const QSet<QString> &codes)
{
    Permissions permissions;
    permissions.m_login = login;
    permissions.m_codes = codes;
    return permissions;
}

bool Permissions::IsAdministratorLogin(const QString &login)
{
    // Written either way in the clients' login dialogs.
    return login == QLatin1String("sa") || login == QLatin1String("SA");
}

bool Permissions::holds(const QString &code) const
{
    // With nobody logged in even an empty code is refused; CommandRegistry::apply lets ungated
    // commands through without asking.
    if (!loggedIn())
        return false;
    return code.isEmpty() || code == AnyOperator || isAdministrator() || m_codes.contains(code);
}

} // namespace orvo
