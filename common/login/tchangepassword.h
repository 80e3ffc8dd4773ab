#pragma once

#include "common/login/passworddialog.h"

namespace orvo {

// The password dialog of orvocrm: borderless and slightly translucent, with a
// drawn title strip to drag it by.
class TChangePassWord : public PasswordDialog
{
    Q_OBJECT
public:
    TChangePassWord(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orvo
