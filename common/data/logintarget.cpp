#include "common/data/logintarget.h"

#include <QDir>
#include <QFileInfo>

namespace orvo {

QString EmbeddedDatabasePath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("ORVO.db"));
}

namespace {

// "host" or "host:port"; a port that is no port stays in the name, so that
// the server's refusal names what was typed.
ServerAddress ParseServerAddress(const QString &text)
{
    ServerAddress address{text};
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = text.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            address.host = text.left(colon);
            address.port = port;
        }
    }
    return address;
}

} // namespace

ConnectionParams ParseLoginTarget(const QString &serverName, const QString &programDir)
{
    ConnectionParams params;
    const QString target = serverName.trimmed();
    if (target.isEmpty() || target.compare(QLatin1String("(Local)"), Qt::CaseInsensitive) == 0
        || target == QLatin1String(".")) {
        params.engine = Engine::SQLite;
        params.sqliteFile = EmbeddedDatabasePath(programDir);
        return params;
    }
    if (target.contains(QLatin1Char('/')) || target.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) {
        params.engine = Engine::SQLite;
        params.sqliteFile = QFileInfo(target).absoluteFilePath();
        return params;
    }
    params.engine = Engine::PostgreSQL;
    QList<ServerAddress> servers;
    for (const QString &part : target.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            servers << ParseServerAddress(part.trimmed());
    }
    if (servers.isEmpty())
        servers << ParseServerAddress(target);
    params.host = servers.first().host;
    params.port = servers.first().port;
    params.otherServers = servers.mid(1);
    return params;
}

QList<ServerAddress> ServerSet(const ConnectionParams &params)
{
    return QList<ServerAddress>{{params.host, params.port}} + params.otherServers;
}

} // namespace orvo
