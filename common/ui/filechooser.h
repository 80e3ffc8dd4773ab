#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace orvo {

class MessageSeam;

// What a file dialog asks for.
struct FileChoice
{
    enum class Kind { OpenFile, SaveFile, Folder };
    Kind kind = Kind::OpenFile;
    QString caption;
    QString folder;        // where it starts; empty for the current folder
    QString fileName;      // a name proposed (saving)
    QString filters;       // name filters, ";;" between them
    QString defaultSuffix; // added to a typed name without one
};

// Every file dialog of the suite. The dialog is Qt's own (a platform dialog
// runs in this process too and reads files to learn their types), it shows
// icons and types from names only, never reading a file, and it refuses the
// files of a database this program holds open. Shown through `messages`;
// returns the chosen path, or an empty text when cancelled.
QString ChooseFile(MessageSeam &messages, QWidget *parent, const FileChoice &choice);

// The dialog's set-up, for a test that inspects a dialog it was handed.
bool IsSafeFileDialog(const QFileDialog &dialog);

} // namespace orvo
