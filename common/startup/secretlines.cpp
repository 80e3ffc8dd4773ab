/*
 * Reads UTF-8 lines to the device's end and strips trailing CR and LF. The key is trimmed and the
 * value kept untouched; a repeated key keeps its last value.
 */
#include "common/startup/secretlines.h"

#include <QIODevice>

namespace orvo {

QHash<QString, QString> ReadSecretLines(QIODevice &device)
{
    QHash<QString, QString> secrets;
    while (!device.atEnd()) {
        QString line = QString::fromUtf8(device.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Because equals must be above 0, a line that starts with "=" is also skipped.
        if (equals > 0)
            secrets.insert(line.left(equals).trimmed(), line.mid(equals + 1));
    }
    return secrets;
}

} // namespace orvo
