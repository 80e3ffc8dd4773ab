#include "common/frame/tools.h"

#include "common/config/filelocations.h"
#include "common/config/inifile.h"

#include <QProcess>

namespace orvo {

ToolSettings ReadToolSettings(const QString &iniPath)
{
    const TIniFile ini(iniPath);
    const QString section = QStringLiteral("tools");
    ToolSettings tools;
    tools.calculator = ini.ReadString(section, QStringLiteral("calculator"), tools.calculator);
    tools.notepad = ini.ReadString(section, QStringLiteral("notepad"), tools.notepad);
    tools.browser = ini.ReadString(section, QStringLiteral("browser"), tools.browser);
    tools.mediaplayer = ini.ReadString(section, QStringLiteral("mediaplayer"), tools.mediaplayer);
    return tools;
}

bool StartTool(const QString &commandLine)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

QString HelpFilePath()
{
    return Locations().shippedDir + QStringLiteral("bxk.html");
}

} // namespace orvo
