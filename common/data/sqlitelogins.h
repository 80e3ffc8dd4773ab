#pragma once

#include <QString>

namespace orvo {

class TdmMain;

// The logins of an embedded database live in its own table orvo_logins,
// with Argon2id hashes of their passwords.
bool CheckSqliteLogin(TdmMain &dm, const QString &login, const QString &password);

// Whether the running process's account owns `file` (or may create it).
bool IsFileOwner(const QString &file);
QString CurrentOsUser();

} // namespace orvo
