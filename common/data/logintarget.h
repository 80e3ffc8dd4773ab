#pragma once

#include <QString>

namespace orvo {

enum class Engine { SQLite, PostgreSQL };

// Where a connection goes and with which credentials.
struct ConnectionParams
{
    Engine engine = Engine::SQLite;
    QString sqliteFile;
    QString host;
    int port = 5432;
    QString database = QStringLiteral("orvo");
    QString user;
    QString password;
    // The operating-system account instead of login and password: the file's
    // owner on SQLite, peer authentication on PostgreSQL.
    bool osAuthentication = false;
    // Only the builder may bring a new SQLite file into existence.
    bool createSqliteFile = false;
};

// The "服务器名" field chooses the engine: "(Local)" or "." is the embedded
// ORVO.db in programDir, a path is that SQLite file, anything else a
// PostgreSQL host or host:port.
ConnectionParams ParseLoginTarget(const QString &serverName, const QString &programDir);

// The embedded database file of the program folder.
QString EmbeddedDatabasePath(const QString &programDir);

} // namespace orvo
