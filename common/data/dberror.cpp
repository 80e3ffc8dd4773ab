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

bool DbError::isUniqueViolation() const
{
    // PostgreSQL reports SQLSTATE 23505; SQLite reports a constraint failure
    // whose text names the kind of constraint.
    if (m_nativeCode == QLatin1String("23505"))
        return true;
    return m_serverText.contains(QLatin1String("UNIQUE constraint failed"))
           || m_serverText.contains(QLatin1String("PRIMARY KEY constraint failed"));
}

} // namespace orvo
