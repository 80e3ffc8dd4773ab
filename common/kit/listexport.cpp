/*
 * Exports an open list to a file. ExportListToFile checks that the list is open, asks for a path,
 * asks for the encoding only when the path is a CSV, and then writes through ExportList under a
 * cancellable progress dialog. Each run ends in exactly one message: cancelled, the count of rows
 * written, or the TransferError text. AddListExportItem puts the same command on a screen's popup.
 */
#include "common/kit/listexport.h"

#include "common/data/dataset.h"
#include "common/transfer/gridexport.h"
#include "common/ui/filechooser.h"
#include "common/ui/messageseam.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QMenu>
#include <QProgressDialog>

namespace orvo {

QDialog *NewCsvEncodingDialog(QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setWindowTitle(QStringLiteral("CSV 文件的编码"));
    auto *layout = new QFormLayout(dialog);
    auto *encoding = new QComboBox(dialog);
    // The object name is how ExportListToFile finds the choice; the item data holds the
    // TextEncoding as an int.
    encoding->setObjectName(QStringLiteral("cbencoding"));
    encoding->addItem(QStringLiteral("UTF-8（推荐）"), int(TextEncoding::Utf8));
    encoding->addItem(QStringLiteral("GB18030（旧版 Excel）"), int(TextEncoding::Gb18030));
    layout->addRow(QStringLiteral("编码："), encoding);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addRow(buttons);
    return dialog;
}

void ExportListToFile(QWidget *screen, TDataSet &list, MessageSeam &messages)
{
    if (!list.active()) {
        messages.ShowMessage(QStringLiteral("记录集没有打开，请打开记录集！"));
        return;
    }
    FileChoice choice;
    choice.kind = FileChoice::Kind::SaveFile;
    choice.caption = QStringLiteral("导出");
    // The default name comes from the window title, for example "合同" gives "合同.xlsx", or "导出.xlsx"
    // when the title is empty.
    choice.fileName = QStringLiteral("%1.xlsx").arg(screen->windowTitle().isEmpty() ? QStringLiteral("导出") : screen->windowTitle());
    choice.filters = QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文本 (*.csv)");
    choice.defaultSuffix = QStringLiteral("xlsx");
    const QString path = ChooseFile(messages, screen, choice);
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    ExportOptions options;
    options.format = ExportFormatOf(path);
    if (options.format == ExportFormat::Csv) {
        // The unique_ptr deletes the dialog on every path out of this block.
        std::unique_ptr<QDialog> question(NewCsvEncodingDialog(screen));
        if (messages.ExecDialog(*question) != QDialog::Accepted)
            return;
        const auto *encoding = question->findChild<QComboBox *>(QStringLiteral("cbencoding"));
        options.csvEncoding = TextEncoding(encoding->currentData().toInt());
    }
    // The range is per mille, so progress does not depend on the row count.
    QProgressDialog progress(QStringLiteral("正在导出……"), QStringLiteral("取消"), 0, 1000, screen);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        const ExportResult result = ExportList(list, path, options, [&progress](qint64 done, qint64 total) {
            // For example, 250 of 1000 rows done gives 250; a total of 0 shows as finished. The
            // callback returns false once Cancel has been pressed.
            progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
            return !progress.wasCanceled();
        });
        // The progress dialog is closed before any message box appears.
        progress.reset();
        if (result.cancelled)
            messages.ShowMessage(QStringLiteral("导出已取消，没有写文件。"));
        else
            messages.ShowInfo(QStringLiteral("已导出%1条记录到“%2”。").arg(result.rows).arg(QDir::toNativeSeparators(path)));
    } catch (const TransferError &error) {
        progress.reset();
        messages.ShowError(QStringLiteral("导出失败，没有写文件：%1").arg(error.text()));
    }
}

QAction *AddListExportItem(QMenu *popup, QWidget *screen, TDataSet &list, MessageSeam &messages)
{
    popup->addSeparator();
    QAction *item = popup->addAction(QStringLiteral("导出…"));
    item->setObjectName(QStringLiteral("listExport"));
    // The list and messages are captured by reference and must outlive the action. The connection
    // ends with the screen.
    QObject::connect(item, &QAction::triggered, screen, [screen, &list, &messages] { ExportListToFile(screen, list, messages); });
    return item;
}

} // namespace orvo
