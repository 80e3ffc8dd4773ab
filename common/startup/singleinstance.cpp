#include "common/startup/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

namespace orvo {

QString SingleInstanceLockPath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

QString SingleInstanceName(const QString &program, const QByteArray &x11Display, const QByteArray &waylandDisplay)
{
    const QByteArray display = !x11Display.isEmpty() ? x11Display : waylandDisplay;
    if (display.isEmpty())
        return program;
    // The display's name becomes part of a file name: keep letters and digits only.
    QString part;
    for (const QChar c : QString::fromLocal8Bit(display))
        part += c.isLetterOrNumber() ? c : QLatin1Char('_');
    return program + QLatin1Char('-') + part;
}

QString SingleInstanceName(const QString &program)
{
    return SingleInstanceName(program, qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
}

SingleInstance::SingleInstance(const QString &name)
    : m_lock(SingleInstanceLockPath(name))
    // A lock left by a crashed copy is stale and taken over.
    , m_acquired(m_lock.tryLock(0))
{}

} // namespace orvo
