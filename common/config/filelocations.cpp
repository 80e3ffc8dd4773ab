#include "common/config/filelocations.h"

#include "common/util/helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvo {

namespace {

const QString Suite = QStringLiteral("orvo");
// A file every package ships; its presence tells the data folder of a package.
const QString ShippedMarker = QStringLiteral("orvobuild.INI");

QString withSeparator(QString dir)
{
    dir = QDir::cleanPath(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString shippedFolderOf(const QString &programDir)
{
    return withSeparator(programDir + QStringLiteral("../share/") + Suite);
}

ProgramFolder runningProgramFolder()
{
    ProgramFolder program;
    program.path = ProgramDir();
    program.writable = QFileInfo(program.path).isWritable();
    program.hasShippedFolder = QFileInfo::exists(shippedFolderOf(program.path) + ShippedMarker);
    return program;
}

} // namespace

FileLocations DecideFileLocations(const ProgramFolder &program, const QString &configHome, const QString &dataHome)
{
    FileLocations locations;
    // Root may write /usr/bin, but an installed copy still keeps nothing there.
    locations.installed = !program.writable || program.hasShippedFolder;
    if (!locations.installed) {
        locations.configDir = program.path;
        locations.dataDir = program.path;
        locations.shippedDir = program.path;
        return locations;
    }
    locations.configDir = withSeparator(configHome + QLatin1Char('/') + Suite);
    locations.dataDir = withSeparator(dataHome + QLatin1Char('/') + Suite);
    locations.shippedDir = program.hasShippedFolder ? shippedFolderOf(program.path) : program.path;
    locations.layoutDir = locations.configDir;
    locations.reportDirs = {QString(), locations.dataDir + QStringLiteral("reports/"),
                            locations.shippedDir + QStringLiteral("reports/")};
    return locations;
}

const FileLocations &Locations()
{
    static const FileLocations locations = [] {
        FileLocations decided = DecideFileLocations(
            runningProgramFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        if (decided.installed) {
            // A failure shows later, where a file cannot be written or the database made.
            QDir().mkpath(decided.configDir);
            QDir().mkpath(decided.dataDir);
        }
        return decided;
    }();
    return locations;
}

QString ConfigFilePath(const QString &name)
{
    return Locations().configDir + name;
}

QString ReportTemplatePath(const QString &name)
{
    for (const QString &dir : Locations().reportDirs) {
        const QString path = dir.isEmpty() ? name : dir + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return name;
}

} // namespace orvo
