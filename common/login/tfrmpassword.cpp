#include "common/login/tfrmpassword.h"

#include "common/login/loginwidgets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int MaxPasswordLength = 20;

} // namespace

TfrmPassword::TfrmPassword(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent)
    : QDialog(parent)
    , m_change(dm, messages, login)
    , m_edtOldPassword(new QLineEdit(this))
    , m_edtPassword1(new QLineEdit(this))
    , m_edtPassword2(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(m_change.caption());
    m_edtOldPassword->setObjectName(QStringLiteral("edtOldPassword"));
    m_edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
    m_edtPassword2->setObjectName(QStringLiteral("edtPassword2"));
    for (QLineEdit *edit : {m_edtOldPassword, m_edtPassword1, m_edtPassword2}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(MaxPasswordLength);
        edit->setMinimumWidth(170);
    }

    auto *group = new QGroupBox(QStringLiteral("用户录入"), this);
    auto *fields = new QFormLayout(group);
    fields->setVerticalSpacing(8);
    fields->addRow(QStringLiteral("旧口令:"), m_edtOldPassword);
    fields->addRow(QStringLiteral("新口令:"), m_edtPassword1);
    fields->addRow(QStringLiteral("新口令:"), m_edtPassword2);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmPassword::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    CenterOnScreen(*this);
    m_edtOldPassword->setFocus();
}

void TfrmPassword::btnOkClick()
{
    m_change.Ok(*this, {m_edtOldPassword, m_edtPassword1, m_edtPassword2});
}

void TfrmPassword::keyPressEvent(QKeyEvent *event)
{
    if (EnterMovesFocus(*this, event, true))
        focusNextChild();
    else
        QDialog::keyPressEvent(event);
}

} // namespace orvo
