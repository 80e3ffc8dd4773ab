#pragma once

#include <QHash>
#include <QString>

class QIODevice;

namespace orvo {

// The secrets of the command-line modes (login, password, access code …),
// never taken from the command line: KEY=VALUE lines, read to the end of the
// device (standard input or a file only its owner reads). Lines without "="
// are left out; the value is kept as typed, spaces included.
QHash<QString, QString> ReadSecretLines(QIODevice &device);

} // namespace orvo
