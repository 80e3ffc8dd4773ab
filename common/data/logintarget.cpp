#include "common/data/logintarget.h"

#include <QDir>
#include <QFileInfo>

namespace orvo {

QString EmbeddedDatabasePath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("ORVO.db"));
}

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
    params.host = target;
    const qsizetype colon = target.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = target.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            params.host = target.left(colon);
            params.port = port;
        }
    }
    return params;
}

} // namespace orvo
