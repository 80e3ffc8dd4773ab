#include "common/config/settings.h"

#include "common/config/filelocations.h"
#include "common/config/inifile.h"
#include "common/util/helpers.h"

#include <QDir>

namespace orvo {

namespace {

const QString Connection = QStringLiteral("Connection");
const QString TimeSet = QStringLiteral("TimeSet");
const QString Option = QStringLiteral("option");

} // namespace

QString KeldorIniPath()
{
    return ConfigFilePath(QStringLiteral("KELDOR.INI"));
}

QString WjqsysIniPath()
{
    return ConfigFilePath(QStringLiteral("WJQSYS.INI"));
}

QString ProgramIniPath()
{
    return ConfigFilePath(ProgramBaseName() + QStringLiteral(".INI"));
}

namespace {

QString layoutPath(const QString &name)
{
    const QString dir = Locations().layoutDir;
    return dir.isEmpty() ? QDir::current().filePath(name) : dir + name;
}

} // namespace

QString BarLayoutIniPath()
{
    return layoutPath(QStringLiteral("wjqset.ini"));
}

QString ChildBarLayoutIniPath()
{
    return layoutPath(QStringLiteral("sysset.ini"));
}

namespace {

QString userKey(LoginClient client)
{
    return client == LoginClient::Crm ? QStringLiteral("CrmDBUser") : QStringLiteral("DBUser");
}

} // namespace

ConnectionSettings ReadConnectionSettings(const QString &iniPath, LoginClient client)
{
    const TIniFile ini(iniPath);
    ConnectionSettings settings;
    if (client == LoginClient::Crm)
        settings.DBUser.clear();
    settings.DBServer = ini.ReadString(Connection, QStringLiteral("DBServer"), settings.DBServer);
    settings.DBUser = ini.ReadString(Connection, userKey(client), settings.DBUser);
    return settings;
}

bool WriteConnectionSettings(const QString &iniPath, const ConnectionSettings &settings, LoginClient client)
{
    TIniFile ini(iniPath);
    return ini.WriteString(Connection, QStringLiteral("DBServer"), settings.DBServer)
           && ini.WriteString(Connection, userKey(client), settings.DBUser);
}

ReminderSettings ReadReminderSettings(const QString &iniPath, const QTime &now)
{
    const TIniFile ini(iniPath);
    ReminderSettings settings;
    settings.HourAwoke = ini.ReadBool(TimeSet, QStringLiteral("HourAwoke"), settings.HourAwoke);
    settings.TimedAwoke = ini.ReadBool(TimeSet, QStringLiteral("TimedAwoke"), settings.TimedAwoke);
    settings.AwokeText = ini.ReadString(TimeSet, QStringLiteral("AwokeText"), settings.AwokeText);
    const QString raw = ini.ReadString(TimeSet, QStringLiteral("AwokeTime"), QString());
    if (raw.isEmpty()) {
        settings.AwokeTime = now;
        settings.AwokeTimeRead = true;
    } else if (const std::optional<QTime> time = ini.ReadTime(TimeSet, QStringLiteral("AwokeTime"))) {
        settings.AwokeTime = *time;
        settings.AwokeTimeRead = true;
    }
    return settings;
}

bool WriteReminderSettings(const QString &iniPath, const ReminderSettings &settings)
{
    TIniFile ini(iniPath);
    return ini.WriteBool(TimeSet, QStringLiteral("HourAwoke"), settings.HourAwoke)
           && ini.WriteBool(TimeSet, QStringLiteral("TimedAwoke"), settings.TimedAwoke)
           && ini.WriteTime(TimeSet, QStringLiteral("AwokeTime"), settings.AwokeTime)
           && ini.WriteString(TimeSet, QStringLiteral("AwokeText"), settings.AwokeText);
}

OptionSettings ReadOptionSettings(const QString &iniPath, const QString &defaultTitle)
{
    const TIniFile ini(iniPath);
    OptionSettings settings;
    settings.title = defaultTitle;
    settings.style = ini.ReadInteger(Option, QStringLiteral("style"), settings.style);
    settings.title = ini.ReadString(Option, QStringLiteral("title"), settings.title);
    settings.custem = ini.ReadBool(Option, QStringLiteral("custem"), settings.custem);
    settings.cadpath = ini.ReadString(Option, QStringLiteral("cadpath"), settings.cadpath);
    return settings;
}

bool WriteOptionSettings(const QString &iniPath, const OptionSettings &settings)
{
    TIniFile ini(iniPath);
    return ini.WriteInteger(Option, QStringLiteral("style"), settings.style)
           && ini.WriteString(Option, QStringLiteral("title"), settings.title)
           && ini.WriteBool(Option, QStringLiteral("custem"), settings.custem)
           && ini.WriteString(Option, QStringLiteral("cadpath"), settings.cadpath);
}

} // namespace orvo
