#include "common/login/tfrm_login.h"

#include "common/login/loginwidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

Tfrm_Login::Tfrm_Login(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login,
                       const QString &database, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_attempts(dm, messages, server, login, database)
    , m_edtServer(new QLineEdit(server, this))
    , m_edtUserName(new QLineEdit(login, this))
    , m_edtPassWord(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(QStringLiteral("用户登陆"));
    setFixedSize(315, 199);
    setWindowOpacity(240.0 / 255.0);
    m_edtServer->setObjectName(QStringLiteral("edtServer"));
    m_edtUserName->setObjectName(QStringLiteral("edtUserName"));
    m_edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    m_edtPassWord->setEchoMode(QLineEdit::Password);

    LayOutBorderlessDialog(*this, QStringLiteral("用户登陆"),
                           {{QStringLiteral("服务器名"), m_edtServer},
                            {QStringLiteral("用户名称"), m_edtUserName},
                            {QStringLiteral("用户密码"), m_edtPassWord}},
                           [this] { btnOkClick(); });
    (m_edtUserName->text().isEmpty() ? m_edtUserName : m_edtPassWord)->setFocus();
}

void Tfrm_Login::btnOkClick()
{
    m_attempts.Ok(*this, {m_edtServer, m_edtUserName, m_edtPassWord});
}

void Tfrm_Login::keyPressEvent(QKeyEvent *event)
{
    if (EnterMovesFocus(*this, event, false))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

void Tfrm_Login::paintEvent(QPaintEvent *)
{
    PaintBorderlessPanel(*this);
}

} // namespace orvo
