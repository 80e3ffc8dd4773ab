#pragma once

#include "common/login/logindialog.h"

namespace orvo {

// The login dialog of orvocrm: borderless and slightly translucent, with a
// drawn title strip to drag it by.
class Tfrm_Login : public LoginDialog
{
    Q_OBJECT
public:
    Tfrm_Login(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login, const QString &database,
               QWidget *parent = nullptr);

    QLineEdit *edtPassWord() const { return passwordEdit(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orvo
