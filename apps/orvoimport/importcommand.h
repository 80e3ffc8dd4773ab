#pragma once

#include <QStringList>

class QIODevice;
class QTextStream;

namespace orvo {

// Imports without a window, for administrators and scripts:
//   orvoimport --server SERVER --kind customers --match number|name|phone|email
//              [--dry-run] [--sheet NAME] [--encoding utf-8|gb18030]
//              [--database NAME] [--os-auth] FILE
// The login and password are read as "login=…" and "password=…" lines from
// standard input (not with --os-auth), never from the command line. Prints one
// line per file row with its outcome, then "new N, updated N, unchanged N,
// refused N". The exit status is 0 when no row was refused, 1 when one was or
// the import failed (one line on standard error says why), 2 for a wrong
// command line.
int RunImportCommand(const QStringList &arguments, QIODevice &standardInput, QTextStream &out,
                     const QString &programDir);

} // namespace orvo
