#pragma once

#include <QString>

namespace orvo {

// The SQLite files this program's connections hold open. SQLite keeps its
// locks as POSIX record locks, and closing any descriptor of a file drops
// every such lock the process holds on it; so no code but the connection may
// open the database file, its -wal, -shm or -journal. The connection
// registers its file here, and whatever opens a file a user named asks first.
void HoldDatabaseFile(const QString &file);
void ReleaseDatabaseFile(const QString &file);

// True for a held database file or one of its companion files, by name
// (through symbolic links) or by identity (a hard link under another name).
bool IsHeldDatabaseFile(const QString &path);

// What the user reads when a chosen file is one of them.
QString HeldDatabaseFileText();

} // namespace orvo
