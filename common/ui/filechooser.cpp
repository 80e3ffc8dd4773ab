#include "common/ui/filechooser.h"

#include "common/data/databasefiles.h"
#include "common/ui/messageseam.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace orvo {

namespace {

const char SafeProviderProperty[] = "orvoNameOnlyIcons";

// Icons and type names from the name alone. Qt's own provider asks the MIME
// database, which opens a file whose name says nothing (ORVO.db-shm) to read
// its first bytes; that close would drop the connection's SQLite locks.
// Called on the dialog's file-information thread, so the icons are made here.
class NameOnlyIconProvider : public QAbstractFileIconProvider
{
public:
    NameOnlyIconProvider()
        : m_file(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
        , m_folder(QApplication::style()->standardIcon(QStyle::SP_DirIcon))
        , m_drive(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon))
    {}

    QIcon icon(IconType type) const override
    {
        switch (type) {
        case Folder:
            return m_folder;
        case Computer:
        case Drive:
            return m_drive;
        default:
            return m_file;
        }
    }

    QIcon icon(const QFileInfo &info) const override { return info.isDir() ? m_folder : m_file; }

    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("文件夹");
        const QMimeType byName = m_mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return byName.isDefault() || byName.comment().isEmpty() ? QStringLiteral("文件") : byName.comment();
    }

private:
    QIcon m_file;
    QIcon m_folder;
    QIcon m_drive;
    QMimeDatabase m_mimes;
};

void setUp(QFileDialog &dialog, const FileChoice &choice)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (choice.kind) {
    case FileChoice::Kind::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileChoice::Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileChoice::Kind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!choice.filters.isEmpty())
        dialog.setNameFilter(choice.filters);
    if (!choice.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(choice.defaultSuffix);
    if (!choice.folder.isEmpty())
        dialog.setDirectory(choice.folder);
    if (!choice.fileName.isEmpty())
        dialog.selectFile(choice.fileName);
}

} // namespace

QString ChooseFile(MessageSeam &messages, QWidget *parent, const FileChoice &choice)
{
    // Declared first, so that it outlives the dialog's model.
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent, choice.caption);
    dialog.setIconProvider(&icons);
    dialog.setProperty(SafeProviderProperty, true);
    setUp(dialog, choice);
    for (;;) {
        if (messages.ExecDialog(dialog) != QDialog::Accepted)
            return {};
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty())
            return {};
        if (!IsHeldDatabaseFile(chosen))
            return chosen;
        messages.ShowMessage(HeldDatabaseFileText());
    }
}

bool IsSafeFileDialog(const QFileDialog &dialog)
{
    return dialog.testOption(QFileDialog::DontUseNativeDialog) && dialog.property(SafeProviderProperty).toBool()
           && dynamic_cast<const NameOnlyIconProvider *>(dialog.iconProvider()) != nullptr;
}

} // namespace orvo
