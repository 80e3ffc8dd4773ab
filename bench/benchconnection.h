#pragma once

#include "common/data/logintarget.h"

#include <QStringList>

namespace orvo::bench {

// Where a benchmark program connects: --server TARGET (as in the login
// dialog's "服务器名") and either --os-auth or the login and password read as
// "login=..." and "password=..." lines from standard input, never from the
// command line.
struct BenchTarget
{
    ConnectionParams params;
    QString error; // empty when the options were understood
};

// Reads --server and --os-auth from the arguments (other options are left to
// the caller) and, without --os-auth, the secrets from standard input.
BenchTarget ReadBenchTarget(const QStringList &arguments);

// A line on standard error: what a bench program says besides its figures.
void Say(const QString &text);

// The value following `option` in the arguments, or `fallback`.
QString OptionValue(const QStringList &arguments, const QString &option, const QString &fallback = {});

} // namespace orvo::bench
