#pragma once

#include <QString>

namespace orvo {

// Argon2id password hashes in the self-describing text form, for the logins
// kept in an embedded database file and for the builder's access code.
QString HashPassword(const QString &password);
bool VerifyPassword(const QString &hash, const QString &password);

} // namespace orvo
