#include "builder/core/builderconfig.h"

#include "builder/core/cipher.h"
#include "common/config/filelocations.h"
#include "common/config/inifile.h"
#include "common/data/passwordhash.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace orvo::builder {

namespace {

const QString SysFile = QStringLiteral("SysFile");
const QString DefaultAccessCode = QStringLiteral("mobvalt");

QString engineKey(Engine engine)
{
    return engine == Engine::SQLite ? QStringLiteral("sqlFile.sqlite") : QStringLiteral("sqlFile.postgres");
}

} // namespace

QString BuilderIniPath()
{
    return Locations().shippedDir + QStringLiteral("orvobuild.INI");
}

ScriptLocation LocateScript(const QString &iniPath, Engine engine)
{
    ScriptLocation location;
    if (!QFileInfo::exists(iniPath)) {
        location.message = QStringLiteral("系统配置文件（orvobuild.INI）不存在！");
        return location;
    }
    const TIniFile ini(iniPath);
    location.path = ini.ReadString(SysFile, engineKey(engine), ini.ReadString(SysFile, QStringLiteral("sqlFile"), {}));
    // A bare or relative name is beside the INI file, so the program folder can move.
    if (!location.path.isEmpty() && QFileInfo(location.path).isRelative())
        location.path = QFileInfo(iniPath).absoluteDir().filePath(location.path);
    location.found = !location.path.isEmpty() && QFileInfo(location.path).isFile();
    if (!location.found)
        location.message = QStringLiteral("您的系统配置文件错误，无法正确定位SQL脚本文件！");
    return location;
}

QByteArray ScriptKeyB(const QString &iniPath)
{
    const QString key = TIniFile(iniPath).ReadString(SysFile, QStringLiteral("cipherKey"), {});
    return key.isEmpty() ? DefaultScriptKeyB() : key.toUtf8();
}

bool CheckAccessCode(const QString &iniPath, const QString &typed)
{
    const QString hash = TIniFile(iniPath).ReadString(QStringLiteral("Access"), QStringLiteral("CodeHash"), {});
    return hash.isEmpty() ? typed == DefaultAccessCode : VerifyPassword(hash, typed);
}

bool ReadScript(const QString &path, const QByteArray &keyB, QString &text, QString &message)
{
    if (!QFileInfo::exists(path)) {
        message = QStringLiteral("您选择的源文件不存在！");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("打开源文件错误，请检查文件是否正确！");
        return false;
    }
    const QByteArray cipher = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        message = QStringLiteral("解密失败，请检查您是否具有保存文件的权限！");
        return false;
    }
    // The plain script is UTF-8, so Chinese text survives the round trip.
    text = QString::fromUtf8(Decipher(cipher, ScriptKeyA(), keyB));
    return true;
}

} // namespace orvo::builder
