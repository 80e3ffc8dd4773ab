#pragma once

#include <QSet>
#include <QString>

namespace orvo {

class TdmMain;

// The permission codes of the logged-in operator, read once at login and
// handed to the main window and its screens. "sa" holds everything.
class Permissions
{
public:
    // Nobody logged in: holds nothing.
    Permissions() = default;

    // One query. Throws DbError.
    static Permissions Read(TdmMain &dm, const QString &login);
    // For tests and for "sa".
    static Permissions Granting(const QString &login, const QSet<QString> &codes);

    static bool IsAdministratorLogin(const QString &login);

    const QString &login() const { return m_login; }
    bool loggedIn() const { return !m_login.isEmpty(); }
    bool isAdministrator() const { return IsAdministratorLogin(m_login); }
    // The code of commands that need a login but no permission of their own.
    static const QString AnyOperator; // "*"
    // An empty code, and AnyOperator, are held by everybody logged in.
    bool holds(const QString &code) const;

private:
    QString m_login;
    QSet<QString> m_codes;
};

} // namespace orvo
