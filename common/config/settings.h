#pragma once

#include <QString>
#include <QTime>

namespace orvo {

// The configuration files of the program folder (of the user's configuration
// folder for an installed copy, see filelocations.h) and the keys each holds.
// Missing files and keys give the defaults below; nothing is reported.

QString KeldorIniPath();  // KELDOR.INI: last login, reminder options of orvoadmin
QString WjqsysIniPath();  // WJQSYS.INI: reminders read at main-window creation
QString ProgramIniPath(); // <program name>.INI: interface options
// Bar layouts live in the current folder of the process, not the program folder
// (an installed copy keeps them with its INI files).
QString BarLayoutIniPath();      // wjqset.ini
QString ChildBarLayoutIniPath(); // sysset.ini

struct ConnectionSettings
{
    QString DBServer = QStringLiteral("(Local)");
    QString DBUser = QStringLiteral("sa");
};
// Both clients share the server, but each keeps its own last login: "sa" is
// right for the maintenance client (key DBUser) and refused by the CRM client
// (key CrmDBUser, empty at first).
enum class LoginClient { Crm, Admin };
ConnectionSettings ReadConnectionSettings(const QString &iniPath, LoginClient client = LoginClient::Admin);
bool WriteConnectionSettings(const QString &iniPath, const ConnectionSettings &settings,
                             LoginClient client = LoginClient::Admin);

struct ReminderSettings
{
    bool HourAwoke = true;
    bool TimedAwoke = false;
    QTime AwokeTime; // invalid when the stored time could not be read
    bool AwokeTimeRead = false;
    QString AwokeText;
};
// A missing AwokeTime defaults to `now`; an unreadable one stays invalid.
ReminderSettings ReadReminderSettings(const QString &iniPath, const QTime &now);
bool WriteReminderSettings(const QString &iniPath, const ReminderSettings &settings);

struct OptionSettings
{
    int style = 1;
    QString title = QStringLiteral("维护管理子系统");
    bool custem = true;
    QString cadpath = QStringLiteral("c:\\acad\\acad.exe");
};
// A missing title is the client's own name (`defaultTitle`).
OptionSettings ReadOptionSettings(const QString &iniPath, const QString &defaultTitle = OptionSettings().title);
bool WriteOptionSettings(const QString &iniPath, const OptionSettings &settings);

} // namespace orvo
