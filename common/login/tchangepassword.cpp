#include "common/login/tchangepassword.h"

#include "common/widgets/dialogchrome.h"

#include <QLineEdit>

namespace orvo {

TChangePassWord::TChangePassWord(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent)
    : PasswordDialog(dm, messages, login, Qt::Dialog | Qt::FramelessWindowHint, false, parent)
{
    setObjectName(QStringLiteral("ChangePassWord"));
    setFixedSize(315, 199);
    setWindowOpacity(240.0 / 255.0);
    LayOutBorderlessDialog(*this, QStringLiteral("修改密码"),
                           {{QStringLiteral("原密码"), edtOldPassword()},
                            {QStringLiteral("新密码"), edtPassword1()},
                            {QStringLiteral("确定密码"), edtPassword2()}},
                           [this] { btnOkClick(); });
    edtOldPassword()->setFocus();
}

void TChangePassWord::paintEvent(QPaintEvent *)
{
    PaintBorderlessPanel(*this);
}

} // namespace orvo
