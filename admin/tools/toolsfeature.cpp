#include "admin/tools/toolsfeature.h"

#include "admin/tools/databasebackup.h"
#include "admin/tools/tfrmbackinfo.h"
#include "admin/tools/tfrmcontactus.h"
#include "admin/tools/tfrmdatainfo.h"
#include "admin/tools/tfrmoption.h"
#include "common/data/databasefiles.h"
#include "common/data/dmmain.h"
#include "common/frame/tmainframe.h"
#include "common/ui/messageseam.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace orvo::admin {

namespace {

const QString LogInFirst = QStringLiteral("请先登录！");

void backup(TMainFrame &main, QPointer<Tfrmbackinfo> &dialog)
{
    if (!main.permissions().loggedIn()) {
        main.messages().ShowMessage(LogInFirst);
        return;
    }
    // A cancelled dialog is kept and shown again with what was typed.
    if (!dialog)
        dialog = new Tfrmbackinfo(main.messages(), &main);
    if (main.messages().ExecDialog(*dialog) != QDialog::Accepted)
        return;
    const QString folder = dialog->folder();
    const QString name = dialog->fileName();
    delete dialog;
    RunBackup(main.dm(), main.messages(), folder, name);
}

void options(TMainFrame &main)
{
    TfrmOption dialog(ReadReminderOptions(QTime::currentTime()), &main);
    if (main.messages().ExecDialog(dialog) != QDialog::Accepted)
        return;
    const ReminderSettings settings = dialog.result();
    main.setReminders(settings);
    if (!SaveReminderOptions(settings))
        main.messages().ShowMessage(QStringLiteral("系统选项只在本次运行中有效，没有保存：不能写入“%1”！")
                                        .arg(QDir::toNativeSeparators(KeldorIniPath())));
}

} // namespace

bool RunBackup(TdmMain &dm, MessageSeam &messages, const QString &folder, const QString &name)
{
    if (!dm.isOpen()) {
        messages.ShowMessage(LogInFirst);
        return false;
    }
    const QString path = QDir(folder).filePath(name);
    bool replace = false;
    if (IsPlainFileName(name) && IsHeldDatabaseFile(path)) {
        messages.ShowMessage(HeldDatabaseFileText());
        return false;
    }
    if (IsPlainFileName(name) && QFileInfo::exists(path)) {
        if (!messages.AskConfirm(QStringLiteral("备份文件“%1”已经存在，要覆盖它吗？").arg(name)))
            return false;
        replace = true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        BackupDatabase(dm, folder, name, replace);
    } catch (const BackupError &error) {
        QApplication::restoreOverrideCursor();
        qWarning("backup not written: %s", error.what());
        messages.ShowMessage(error.userText());
        return false;
    }
    QApplication::restoreOverrideCursor();
    messages.ShowInfo(QStringLiteral("数据库已经备份到“%1”。").arg(path));
    return true;
}

void RegisterAdminTools(TMainFrame &main)
{
    auto backupDialog = std::make_shared<QPointer<Tfrmbackinfo>>();
    main.connectCommand(QStringLiteral("backup"), [&main, backupDialog] { backup(main, *backupDialog); });
    main.connectCommand(QStringLiteral("storage"), [&main] {
        Tfrmdatainfo dialog(main.dm(), main.messages(), &main);
        main.messages().ExecDialog(dialog);
    });
    main.connectCommand(QStringLiteral("options"), [&main] { options(main); });
    // What "系统选项设置" saved holds from the next start on as well.
    if (const std::optional<ReminderSettings> saved = SavedReminderOptions(QTime::currentTime()))
        main.setReminders(*saved);
    auto contact = std::make_shared<QPointer<TFrmContactUs>>();
    main.connectCommand(QStringLiteral("contactUs"), [&main, contact] {
        if (!*contact)
            *contact = new TFrmContactUs(&main);
        (*contact)->show();
        (*contact)->raise();
    });
}

} // namespace orvo::admin
