#pragma once

#include <QList>
#include <QString>

namespace orvo {

enum class Engine { SQLite, PostgreSQL };

// One PostgreSQL server of a replicated set.
struct ServerAddress
{
    QString host;
    int port = 5432;
};

// Where a connection goes and with which credentials.
struct ConnectionParams
{
    Engine engine = Engine::SQLite;
    QString sqliteFile;
    // The server, or the first server of a replicated set.
    QString host;
    int port = 5432;
    // The other servers of the set, tried in order after the first: the
    // connection goes to whichever of them accepts writes, now and after a
    // failover.
    QList<ServerAddress> otherServers;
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
// PostgreSQL host or host:port, or a set of them separated by commas
// ("db1,db2", "db1:5432,db2:5433").
ConnectionParams ParseLoginTarget(const QString &serverName, const QString &programDir);

// The servers of a PostgreSQL target in order, the first one included.
QList<ServerAddress> ServerSet(const ConnectionParams &params);

// The embedded database file of the program folder.
QString EmbeddedDatabasePath(const QString &programDir);

} // namespace orvo
