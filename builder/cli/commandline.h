#pragma once

#include <QStringList>

class QIODevice;

namespace orvo::builder {

// Scripted installs:
//   orvobuild --server SERVER [--os-auth] [--script FILE] [--demo FILE]
//             [--secrets FILE] [--database NAME]
//   orvobuild --hash-access-code
// Secrets are never taken from the command line: they are read as KEY=VALUE
// lines from standard input or the --secrets file:
//   access=...        the builder's access code
//   login=...         login name (not with --os-auth)
//   password=...      its password
//   sa-password=...   the password of the first login "sa"
//   demo-password=... with --demo: the password of the demo operator "demo"
// Messages go to standard error; the exit status is 0 only when the database
// was built.
int RunCommandLine(const QStringList &arguments, QIODevice &standardInput);
// The same on the process's standard input.
int RunCommandLine(const QStringList &arguments);

} // namespace orvo::builder
