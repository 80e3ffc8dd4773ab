#pragma once

#include "common/login/logindialog.h"

namespace orvo {

// The login dialog of orvoadmin: a plain dialog "系统登录".
class TfrmLogin : public LoginDialog
{
    Q_OBJECT
public:
    TfrmLogin(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login, const QString &database,
              QWidget *parent = nullptr);

    QLineEdit *edtPassword() const { return passwordEdit(); }
};

} // namespace orvo
