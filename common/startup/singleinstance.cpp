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

SingleInstance::SingleInstance(const QString &name)
    : m_lock(SingleInstanceLockPath(name))
    // A lock left by a crashed copy is stale and taken over.
    , m_acquired(m_lock.tryLock(0))
{}

} // namespace orvo
