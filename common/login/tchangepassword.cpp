#include "common/login/tchangepassword.h"

#include "common/login/loginwidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

TChangePassWord::TChangePassWord(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_change(dm, messages, login)
    , m_edtOldPassword(new QLineEdit(this))
    , m_edtPassword1(new QLineEdit(this))
    , m_edtPassword2(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ChangePassWord"));
    setWindowTitle(m_change.caption());
    setFixedSize(315, 199);
    setWindowOpacity(240.0 / 255.0);
    m_edtOldPassword->setObjectName(QStringLiteral("edtOldPassword"));
    m_edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
    m_edtPassword2->setObjectName(QStringLiteral("edtPassword2"));
    for (QLineEdit *edit : {m_edtOldPassword, m_edtPassword1, m_edtPassword2})
        edit->setEchoMode(QLineEdit::Password);

    LayOutBorderlessDialog(*this, QStringLiteral("修改密码"),
                           {{QStringLiteral("原密码"), m_edtOldPassword},
                            {QStringLiteral("新密码"), m_edtPassword1},
                            {QStringLiteral("确定密码"), m_edtPassword2}},
                           [this] { btnOkClick(); });
    m_edtOldPassword->setFocus();
}

void TChangePassWord::btnOkClick()
{
    m_change.Ok(*this, {m_edtOldPassword, m_edtPassword1, m_edtPassword2});
}

void TChangePassWord::keyPressEvent(QKeyEvent *event)
{
    if (EnterMovesFocus(*this, event, false))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

void TChangePassWord::paintEvent(QPaintEvent *)
{
    PaintBorderlessPanel(*this);
}

} // namespace orvo
