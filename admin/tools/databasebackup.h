#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {
class TdmMain;
}

namespace orvo::admin {

// Why a backup did not come about: userText() is what the user reads (the
// cause in his words), what() the details for the error output.
class BackupError : public std::runtime_error
{
public:
    // A folder that cannot be written: the documented message.
    explicit BackupError(const std::string &detail);
    BackupError(const QString &userText, const std::string &detail);

    QString userText() const { return m_userText; }

private:
    QString m_userText;
};

// What the user is told when the folder is wrong or cannot be written.
QString BackupFolderText();

// A plain file name: not empty, no folder part, not "." or "..".
bool IsPlainFileName(const QString &name);

// Backs up the database cnnMain is connected to into the file `name` of
// `folder`, which must exist; a name that is not a plain file name is refused.
// PostgreSQL: only an administrator; pg_dump in its custom format, as the
// connected login taking the backup role, which reads every row (personal
// address books included); every table's rows in the dump are counted and
// must equal the server's own count in the same snapshot, or the backup
// fails. SQLite: the engine's online copy (VACUUM INTO) of one read
// transaction, safe while others write, checked with an integrity check.
// The copy is written beside `path` under a temporary name and
// takes its name only once checked; an existing file is replaced only with
// `replace`. On failure nothing is left behind. Throws BackupError.
void BackupDatabase(TdmMain &dm, const QString &folder, const QString &name, bool replace);

// Restoring is the engine's own work (README): the SQLite copy is the file
// itself; a dump goes back with pg_restore into a new, empty database.

} // namespace orvo::admin
