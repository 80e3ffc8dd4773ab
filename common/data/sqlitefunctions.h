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

// Runs several statements at once (the driver runs one per query).
void ExecSqliteScript(const QSqlDatabase &db, const QString &text);

} // namespace orvo
