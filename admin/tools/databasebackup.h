#pragma once

#include <QString>

#include <stdexcept>

namespace orvo {
class TdmMain;
}

namespace orvo::admin {

// Why a backup did not come about; what() is for the error output, never for
// the user, who gets the one documented message.
class BackupError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A plain file name: not empty, no folder part, not "." or "..".
bool IsPlainFileName(const QString &name);

// Backs up the database cnnMain is connected to into the file `name` of
// `folder`, which must exist; a name that is not a plain file name is refused. PostgreSQL: pg_dump in its custom format, as the connected login (an
// administrator's, who sees every row), checked with pg_restore --list. SQLite:
// the engine's online copy (VACUUM INTO), safe while others write, checked
// with an integrity check. The copy is written beside `path` under a
// temporary name and takes its name only once checked; an existing file is
// replaced only with `replace`. On failure nothing is left behind. Throws
// BackupError.
void BackupDatabase(TdmMain &dm, const QString &folder, const QString &name, bool replace);

// Restoring is the engine's own work (README): the SQLite copy is the file
// itself; a dump goes back with pg_restore into a new, empty database.

} // namespace orvo::admin
