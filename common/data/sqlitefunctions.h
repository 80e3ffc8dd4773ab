#pragma once

#include <QSqlDatabase>
#include <QString>

namespace orvo {

// LEN, LEFT, RIGHT and GETDATE on an open SQLite connection, so that one
// dialect of statements serves both engines; also the collation "zh"
// (Chinese reading order), which the PostgreSQL schema creates.
void RegisterSqliteFunctions(const QSqlDatabase &db);

// SQLite parses LEFT and RIGHT as join words; calls to them are quoted so
// that they reach the registered functions. Text in quotes is left alone.
QString AdaptStatementForSqlite(const QString &sql);

// How long an SQLite statement waits for the write lock another connection
// holds, and the wait itself. SQLite's own busy timeout sleeps longer the
// longer it has waited (up to 100 ms between tries), so under a steady stream
// of writers an early waiter keeps losing to the newcomers; here every waiter
// tries again after a short, slightly random pause, so the lock goes to each
// in turn and a save fails only when the database stays locked for `limitMs`.
struct SqliteBusyWait
{
    int limitMs = 10000;
    qint64 startedMs = 0; // of the wait under way
};
// `wait` must outlive the connection.
void InstallSqliteBusyWait(const QSqlDatabase &db, SqliteBusyWait &wait);

// Runs several statements at once (the driver runs one per query).
void ExecSqliteScript(const QSqlDatabase &db, const QString &text);

} // namespace orvo
