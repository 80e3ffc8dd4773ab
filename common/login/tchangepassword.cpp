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

    auto *fields = new QFormLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(7);
    fields->addRow(QStringLiteral("原密码"), m_edtOldPassword);
    fields->addRow(QStringLiteral("新密码"), m_edtPassword1);
    fields->addRow(QStringLiteral("确定密码"), m_edtPassword2);

    // Enter belongs to the fields here: it never presses a button.
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    ok->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TChangePassWord::btnOkClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(28, 10, 28, 12);
    body->setSpacing(8);
    body->addLayout(fields);
    body->addStretch();
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(new TitleStrip(QStringLiteral("修改密码"), this));
    layout->addLayout(body);

    CenterOnScreen(*this);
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
