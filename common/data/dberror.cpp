#include "common/data/dberror.h"

#include <QStringList>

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
    // PostgreSQL: 42710 duplicate_object (a login), 42P04 duplicate_database,
    // 42P07 duplicate_table, 42723 duplicate_function. SQLite says "already
    // exists" of a table, index, view or trigger.
    static const QStringList codes{QStringLiteral("42710"), QStringLiteral("42P04"), QStringLiteral("42P07"),
                                   QStringLiteral("42723")};
    return isUniqueViolation() || codes.contains(m_nativeCode)
           || m_serverText.contains(QLatin1String("already exists"));
}

bool DbError::isTooLong() const
{
    // PostgreSQL: 22001 string_data_right_truncation from a varchar(n).
    // SQLite keeps any length, so its columns carry CHECK (length(x) <= n);
    // other CHECK failures (a bit that is not 0/1) are not about length.
    return m_nativeCode == QLatin1String("22001")
           || m_serverText.contains(QLatin1String("CHECK constraint failed: length("));
}

bool DbError::isStillReferenced() const
{
    // PostgreSQL: 23503 foreign_key_violation; SQLite: extended code 787.
    return m_nativeCode == QLatin1String("23503") || m_nativeCode == QLatin1String("787")
           || m_serverText.contains(QLatin1String("FOREIGN KEY constraint failed"));
}

bool DbError::isLockedElsewhere() const
{
    // PostgreSQL: 55P03 lock_not_available (lock_timeout); SQLite: SQLITE_BUSY
    // once the busy timeout is over.
    return m_nativeCode == QLatin1String("55P03") || m_nativeCode == QLatin1String("5")
           || m_serverText.contains(QLatin1String("database is locked"));
}

bool DbError::isTimedOut() const
{
    // PostgreSQL: 57014 query_canceled; the clients cancel nothing themselves,
    // so it is the statement timeout.
    return m_nativeCode == QLatin1String("57014");
}

bool DbError::isControlCharacter() const
{
    // 22021 character_not_in_repertoire: what PostgreSQL says of a NUL.
    return m_nativeCode == QLatin1String("22021");
}

bool HasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return true;
    }
    return false;
}

QString LockedText()
{
    return QStringLiteral("数据正被其他用户锁定，请稍后重试！");
}

QString TimedOutText()
{
    return QStringLiteral("数据库操作超时，请稍后重试！");
}

QString ControlCharacterText()
{
    return QStringLiteral("输入的内容含有不能保存的控制字符，请删除后重试！");
}

QString InUseText()
{
    return QStringLiteral("不能删除当前的纪录，因为当前的纪录正在被其它数据引用！");
}

QString DuplicateKeyText()
{
    return QStringLiteral("该编号已经存在，请换一个！");
}

QString TooLongText()
{
    return QStringLiteral("输入的内容超过了允许的长度！");
}

QString RefusalText(const DbError &error, const QString &documentedText, const QString &duplicateText)
{
    if (error.isConnectionLost())
        return error.serverText();
    if (error.isTooLong())
        return TooLongText();
    if (error.isUniqueViolation())
        return duplicateText;
    if (error.isLockedElsewhere())
        return LockedText();
    if (error.isTimedOut())
        return TimedOutText();
    if (error.isControlCharacter())
        return ControlCharacterText();
    if (!documentedText.isEmpty())
        return documentedText;
    return error.isStillReferenced() ? InUseText() : error.serverText();
}

void TraceRefusal(const char *context, const DbError &error)
{
    qWarning("%s: %s", context, error.what());
}

} // namespace orvo
