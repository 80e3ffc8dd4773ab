#include "common/data/dberror.h"

namespace orvo {

namespace {

QString textOf(const QSqlError &error)
{
    const QString server = error.databaseText().trimmed();
    return server.isEmpty() ? error.driverText().trimmed() : server;
}

} // namespace

DbError::DbError(const QString &serverText, const QString &nativeCode)
    : std::runtime_error(serverText.toStdString())
    , m_serverText(serverText)
    , m_nativeCode(nativeCode)
{}

DbError::DbError(const QSqlError &error)
    : DbError(textOf(error), error.nativeErrorCode())
{}

DbError DbError::connectionLost(bool reconnected)
{
    // SQLSTATE 08006: connection_failure.
    DbError error(reconnected ? QStringLiteral("与服务器的连接已断开，已重新连接，请重试！")
                              : QStringLiteral("与服务器的连接已断开，请稍后重试！"),
                  QStringLiteral("08006"));
    error.m_connectionLost = true;
    return error;
}

bool DbError::isUniqueViolation() const
{
    // PostgreSQL reports SQLSTATE 23505; SQLite reports a constraint failure
    // whose text names the kind of constraint.
    // SQLite's extended codes 1555 and 2067 are the primary-key and unique cases.
    if (m_nativeCode == QLatin1String("23505") || m_nativeCode == QLatin1String("1555")
        || m_nativeCode == QLatin1String("2067"))
        return true;
    return m_serverText.contains(QLatin1String("UNIQUE constraint failed"))
           || m_serverText.contains(QLatin1String("PRIMARY KEY constraint failed"));
}

bool DbError::isDuplicate() const
{
    // 42710: PostgreSQL's duplicate_object, raised for a login that exists.
    return isUniqueViolation() || m_nativeCode == QLatin1String("42710");
}

QString RefusalText(const DbError &error, const QString &documentedText)
{
    return error.isConnectionLost() ? error.serverText() : documentedText;
}

void TraceRefusal(const char *context, const DbError &error)
{
    qWarning("%s: %s", context, error.what());
}

} // namespace orvo
