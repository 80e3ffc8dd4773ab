#pragma once

#include "common/login/passworddialog.h"

namespace orvo {

// The password dialog of orvoadmin: a plain dialog with the group "用户录入".
class TfrmPassword : public PasswordDialog
{
    Q_OBJECT
public:
    TfrmPassword(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent = nullptr);
};

} // namespace orvo
