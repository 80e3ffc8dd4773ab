#include "common/data/sqlitelogins.h"

#include "common/data/dmmain.h"
#include "common/data/passwordhash.h"

#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace orvo {

bool CheckSqliteLogin(TdmMain &dm, const QString &login, const QString &password)
{
    const QVariant hash = dm.selectValue(QStringLiteral("SELECT hash FROM orvo_logins WHERE login = ?"), {login});
    return !hash.isNull() && VerifyPassword(hash.toString(), password);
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
