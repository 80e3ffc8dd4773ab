#include "common/login/tfrmpassword.h"

#include "common/widgets/dialogchrome.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int MaxPasswordLength = 20;

} // namespace

TfrmPassword::TfrmPassword(TdmMain &dm, MessageSeam &messages, const QString &login, QWidget *parent)
    : PasswordDialog(dm, messages, login, Qt::Dialog, true, parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    for (QLineEdit *edit : {edtOldPassword(), edtPassword1(), edtPassword2()}) {
        edit->setMaxLength(MaxPasswordLength);
        edit->setMinimumWidth(170);
    }

    auto *group = new QGroupBox(QStringLiteral("用户录入"), this);
    auto *fields = new QFormLayout(group);
    fields->setVerticalSpacing(8);
    fields->addRow(QStringLiteral("旧口令:"), edtOldPassword());
    fields->addRow(QStringLiteral("新口令:"), edtPassword1());
    fields->addRow(QStringLiteral("新口令:"), edtPassword2());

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
    edtOldPassword()->setFocus();
}

} // namespace orvo
