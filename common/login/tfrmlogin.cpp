#include "common/login/tfrmlogin.h"

#include "common/widgets/dialogchrome.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

TfrmLogin::TfrmLogin(TdmMain &dm, MessageSeam &messages, const QString &server, const QString &login,
                     const QString &database, QWidget *parent)
    : LoginDialog(dm, messages, server, login, database, {Qt::Dialog, "edtPassword", true}, parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("系统登录"));
    for (QLineEdit *edit : {edtServer(), edtUserName(), edtPassword()})
        edit->setMinimumWidth(180);

    auto *fields = new QFormLayout;
    fields->setVerticalSpacing(8);
    fields->addRow(QStringLiteral("服务器名:"), edtServer());
    fields->addRow(QStringLiteral("用户名称:"), edtUserName());
    fields->addRow(QStringLiteral("用户口令:"), edtPassword());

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
    focusFirstEmptyField();
}

} // namespace orvo
