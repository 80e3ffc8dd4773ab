#pragma once

#include "common/data/logintarget.h"

#include <QByteArray>
#include <QString>

namespace orvo::builder {

// orvobuild.INI in the program folder:
//   [SysFile] sqlFile          the script, used as written (any engine)
//             sqlFile.sqlite   the script for an embedded database (preferred there)
//             sqlFile.postgres the script for a PostgreSQL server (preferred there)
//             cipherKey        key B of the script cipher (default: the delivered key)
//   [Access]  CodeHash         Argon2id hash of the access code (default: the delivered code)
QString BuilderIniPath();

struct ScriptLocation
{
    bool found = false;
    QString path;
    QString message; // the documented text when not found
};
ScriptLocation LocateScript(const QString &iniPath, Engine engine);

QByteArray ScriptKeyB(const QString &iniPath);
bool CheckAccessCode(const QString &iniPath, const QString &typed);

// Reads and deciphers a script; on failure `message` holds the documented text.
bool ReadScript(const QString &path, const QByteArray &keyB, QString &text, QString &message);

} // namespace orvo::builder
