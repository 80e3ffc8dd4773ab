#include "builder/ui/tfrmsapassword.h"

#include "common/ui/messageseam.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo::builder {

TfrmSaPassword::TfrmSaPassword(MessageSeam &messages, QWidget *parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_password1(new QLineEdit(this))
    , m_password2(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("超级用户口令"));
    m_password1->setEchoMode(QLineEdit::Password);
    m_password2->setEchoMode(QLineEdit::Password);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户口令:"), m_password1);
    fields->addRow(QStringLiteral("确认口令:"), m_password2);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确  定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取  消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSaPassword::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请设置新数据库超级用户 sa 的口令："), this));
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

QString TfrmSaPassword::password() const
{
    return m_password1->text();
}

void TfrmSaPassword::btnOkClick()
{
    if (m_password1->text().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("口令不能为空！"));
        m_password1->setFocus();
        return;
    }
    if (m_password1->text() != m_password2->text()) {
        m_messages.ShowMessage(QStringLiteral("口令不一致！"));
        m_password1->clear();
        m_password2->clear();
        m_password1->setFocus();
        return;
    }
    accept();
}

} // namespace orvo::builder
