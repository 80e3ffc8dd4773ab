#pragma once

#include <QStringList>

class QIODevice;

namespace orvo::admin {

// The nightly backup, without a window:
//   orvoadmin --backup FILE --server SERVER [--database NAME] [--replace]
// SERVER is what the login dialog's "服务器名" takes; NAME is a PostgreSQL
// database built under another name than "orvo". The login and its
// password are read as "login=…" and "password=…" lines from standard input,
// never from the command line. The exit status is 0 only for a complete,
// checked copy in FILE; otherwise one line on standard error says why (1), or
// the command line was wrong (2).
int RunBackupCommand(const QStringList &arguments, QIODevice &standardInput, const QString &programDir);

} // namespace orvo::admin
