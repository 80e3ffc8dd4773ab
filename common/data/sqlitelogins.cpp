#include "common/data/sqlitelogins.h"

#include "common/data/dmmain.h"
#include "common/data/passwordhash.h"

#include <QFileInfo>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

namespace orvo {

namespace {

// An unknown login is checked against this, so that it takes as long to
// refuse as a wrong password and login names cannot be found by timing.
const QString &unknownLoginHash()
{
    static const QString hash = HashPassword(QUuid::createUuid().toString());
    return hash;
}

} // namespace

bool CheckSqliteLogin(TdmMain &dm, const QString &login, const QString &password)
{
    const QVariant hash = dm.selectValue(QStringLiteral("SELECT hash FROM orvo_logins WHERE login = ?"), {login});
    if (hash.isNull()) {
        VerifyPassword(unknownLoginHash(), password);
        return false;
    }
    return VerifyPassword(hash.toString(), password);
}

bool IsFileOwner(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isWritable();
    return geteuid() == 0 || info.ownerId() == geteuid();
}

QString CurrentOsUser()
{
    const passwd *entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}

} // namespace orvo
