/*
 * Turns a benchmark's command line and standard input into connection parameters, and reports
 * problems as text in the result rather than by throwing. ReadBenchTarget uses OptionValue to find
 * --server and parses it against the data directory. Under --os-auth it stops there; otherwise it
 * reads key=value lines from standard input. Say writes one UTF-8 line to standard error.
 */
#include "bench/benchconnection.h"

#include "common/config/filelocations.h"

#include <QFile>

#include <cstdio>

namespace orvo::bench {

QString OptionValue(const QStringList &arguments, const QString &option, const QString &fallback)
{
    const qsizetype at = arguments.indexOf(option);
    // Only the first occurrence counts, and an option given last with no value after it yields the
    // fallback.
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

BenchTarget ReadBenchTarget(const QStringList &arguments)
{
    BenchTarget target;
    const QString server = OptionValue(arguments, QStringLiteral("--server"));
    if (server.isEmpty()) {
        target.error = QStringLiteral("--server TARGET is missing");
        return target;
    }
    target.params = ParseLoginTarget(server, Locations().dataDir);
    if (arguments.contains(QLatin1String("--os-auth"))) {
        target.params.osAuthentication = true;
        return target;
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        target.error = QStringLiteral("standard input cannot be read");
        return target;
    }
    while (!input.atEnd()) {
        QString line = QString::fromUtf8(input.readLine());
        // Strips both LF and CRLF endings, so "login=a\r\n" gives "a".
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines with no '=' or a leading '='. Only the key is trimmed, so the value keeps
        // spaces and any later '=', and a repeated key overwrites the earlier one.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (key == QLatin1String("login"))
            target.params.user = line.mid(equals + 1);
        else if (key == QLatin1String("password"))
            target.params.password = line.mid(equals + 1);
    }
    // A missing password is accepted; only an empty login is an error.
    if (target.params.user.isEmpty())
        target.error = QStringLiteral("no login: give --os-auth or a \"login=...\" line on standard input");
    return target;
}

void Say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace orvo::bench
