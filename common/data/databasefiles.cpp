#include "common/data/databasefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>

namespace orvo {

namespace {

const QStringList Companions{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

QMutex &heldMutex()
{
    static QMutex mutex;
    return mutex;
}

// A file may be held by several connections (a test's second workstation).
QStringList &heldFiles()
{
    static QStringList files;
    return files;
}

// The path with its folder resolved, so that a link to the folder or a
// relative name compares equal; the file itself need not exist.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first{};
    struct stat second{};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

void HoldDatabaseFile(const QString &file)
{
    const QMutexLocker lock(&heldMutex());
    heldFiles().append(resolved(file));
}

void ReleaseDatabaseFile(const QString &file)
{
    const QMutexLocker lock(&heldMutex());
    heldFiles().removeOne(resolved(file));
}

bool IsHeldDatabaseFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString candidate = resolved(path);
    const QString target = QFileInfo(path).canonicalFilePath();
    const QMutexLocker lock(&heldMutex());
    for (const QString &held : std::as_const(heldFiles())) {
        for (const QString &suffix : Companions) {
            const QString companion = held + suffix;
            if (candidate == companion || (!target.isEmpty() && target == companion) || sameFile(path, companion))
                return true;
        }
    }
    return false;
}

QString HeldDatabaseFileText()
{
    return QStringLiteral("所选文件是正在使用的数据库文件，不能在这里打开或写入，请另选一个文件！");
}

} // namespace orvo
