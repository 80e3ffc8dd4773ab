#pragma once

#include <QString>

namespace orvo {
class MessageSeam;
class TMainFrame;
class TdmMain;
}

namespace orvo::admin {

// Answers the main window's "备份数据库", "数据库存储情况", "系统选项设置"
// and "联系我们...".
void RegisterAdminTools(TMainFrame &main);

// "备份数据库" after the dialog: backs up into folder/name, asking before an
// existing file is replaced. True when the backup was written; a failure is
// reported with its cause: the folder, a full disk, no login, a login that
// may not back up the server, a copy that did not hold every row.
bool RunBackup(TdmMain &dm, MessageSeam &messages, const QString &folder, const QString &name);

} // namespace orvo::admin
