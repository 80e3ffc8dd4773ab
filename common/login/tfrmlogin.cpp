#include "common/login/tfrmlogin.h"

#include "common/login/loginwidgets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

TfrmLogin::TfrmLogin(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login,
                     const QString &database, QWidget *parent)
    : QDialog(parent)
    , m_attempts(dm, messages, server, login, database)
    , m_edtServer(new QLineEdit(server, this))
    , m_edtUserName(new QLineEdit(login, this))
    , m_edtPassword(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("系统登录"));
    m_edtServer->setObjectName(QStringLiteral("edtServer"));
    m_edtUserName->setObjectName(QStringLiteral("edtUserName"));
    m_edtPassword->setObjectName(QStringLiteral("edtPassword"));
    m_edtPassword->setEchoMode(QLineEdit::Password);
    for (QLineEdit *edit : {m_edtServer, m_edtUserName, m_edtPassword})
        edit->setMinimumWidth(180);

    auto *fields = new QFormLayout;
    fields->setVerticalSpacing(8);
    fields->addRow(QStringLiteral("服务器名:"), m_edtServer);
    fields->addRow(QStringLiteral("用户名称:"), m_edtUserName);
    fields->addRow(QStringLiteral("用户口令:"), m_edtPassword);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &TfrmLogin::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(14);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    CenterOnScreen(*this);
    (m_edtUserName->text().isEmpty() ? m_edtUserName : m_edtPassword)->setFocus();
}

void TfrmLogin::btnOkClick()
{
    m_attempts.Ok(*this, {m_edtServer, m_edtUserName, m_edtPassword});
}

void TfrmLogin::keyPressEvent(QKeyEvent *event)
{
    if (EnterMovesFocus(*this, event, true))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

} // namespace orvo
