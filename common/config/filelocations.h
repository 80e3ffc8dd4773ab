#pragma once

#include <QString>
#include <QStringList>

namespace orvo {

// Where the programs keep the user's files and find the shipped ones.
//
// A program folder the user can write (a build, a copied folder) keeps
// everything where it always was: INI files and the embedded database beside
// the programs, bar layouts and report templates in the current folder.
// An installed copy keeps the user's files in his own folders and reads the
// shipped files (build scripts, report templates, help page, demo data) from
// the package's data folder, ../share/orvo/ seen from the programs.
struct FileLocations
{
    bool installed = false;
    QString configDir;  // INI files, ending with a separator
    QString dataDir;    // the embedded database ORVO.db, ending with a separator
    QString shippedDir; // the delivered files, ending with a separator
    // Bar layouts (wjqset.ini, sysset.ini); empty: the current folder.
    QString layoutDir;
    // Where report templates are looked for, in order; empty: the current folder.
    QStringList reportDirs;
};

struct ProgramFolder
{
    QString path;          // ending with a separator
    bool writable = true;  // the user may create files in it
    bool hasShippedFolder = false; // path/../share/orvo/ holds the delivered files
};

// The decision itself, for any folder and home (testable without installing).
// `configHome` and `dataHome` are the user's base folders (~/.config, ~/.local/share).
FileLocations DecideFileLocations(const ProgramFolder &program, const QString &configHome, const QString &dataHome);

// The running program's locations, decided once. The user's folders of an
// installed copy are created when first asked for.
const FileLocations &Locations();

// The file of that name in the INI folder.
QString ConfigFilePath(const QString &name);
// A report template: the first folder of `reportDirs` that has it; the bare
// name (the current folder) when none has.
QString ReportTemplatePath(const QString &name);

} // namespace orvo
