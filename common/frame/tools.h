#pragma once

#include <QString>

namespace orvo {

// The outside programs of the "常用工具" commands, named in the [tools]
// section of the program INI as a program and its arguments. They are
// started with an argument list, never through a shell. A program that
// cannot be started is passed over.
struct ToolSettings
{
    QString calculator = QStringLiteral("gnome-calculator");
    QString notepad = QStringLiteral("gedit");
    QString browser = QStringLiteral("x-www-browser");
    QString mediaplayer; // none unless named
};
ToolSettings ReadToolSettings(const QString &iniPath);

bool StartTool(const QString &commandLine);

// The help file of the program folder.
QString HelpFilePath();

} // namespace orvo
