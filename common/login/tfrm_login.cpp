#include "common/login/tfrm_login.h"

#include "common/widgets/dialogchrome.h"

#include <QLineEdit>

namespace orvo {

Tfrm_Login::Tfrm_Login(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login,
                       const QString &database, QWidget *parent)
    : LoginDialog(dm, messages, server, login, database, {Qt::Dialog | Qt::FramelessWindowHint, "edtPassWord", false},
                  parent)
{
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(QStringLiteral("用户登陆"));
    setFixedSize(315, 199);
    setWindowOpacity(240.0 / 255.0);
    LayOutBorderlessDialog(*this, QStringLiteral("用户登陆"),
                           {{QStringLiteral("服务器名"), edtServer()},
                            {QStringLiteral("用户名称"), edtUserName()},
                            {QStringLiteral("用户密码"), edtPassWord()}},
                           [this] { btnOkClick(); });
    focusFirstEmptyField();
}

void Tfrm_Login::paintEvent(QPaintEvent *)
{
    PaintBorderlessPanel(*this);
}

} // namespace orvo
