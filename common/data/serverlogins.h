#pragma once

#include <QString>

namespace orvo {

class TdmMain;

// The operators' server logins, on either engine:
// - PostgreSQL: login roles in the group orvo_users, created, dropped and
//   re-passworded through the database's own routines, which check that the
//   caller may manage logins. Passwords travel only as SCRAM verifiers made here.
// - SQLite: the login table of the file, with Argon2id hashes.
// Login names are values, never spliced into a statement.
class ServerLogins
{
public:
    explicit ServerLogins(TdmMain &dm);

    bool Exists(const QString &login);
    // A new login with the rights the suite needs, nothing more.
    void Add(const QString &login, const QString &password);
    // Removes the login; a login that does not exist is passed over.
    void Drop(const QString &login);
    void SetPassword(const QString &login, const QString &password);
    // Gives a login the right to manage the other logins ("sa").
    void MakeAdministrator(const QString &login);
    // Whether `password` is the login's password, without touching cnnMain.
    bool CheckPassword(const QString &login, const QString &password);
    // Whether the connected login may manage the other logins: an
    // administrator ("sa"), a login granted 2001003, or the account that owns
    // the database file.
    bool MayManageLogins();

    // What the login layer accepts as a name.
    static bool IsValidLoginName(const QString &login);

private:
    void requireValidName(const QString &login) const;
    void requireManager();
    QString scramVerifier(const QString &login, const QString &password);

    TdmMain &m_dm;
};

} // namespace orvo
