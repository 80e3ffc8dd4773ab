#include "builder/ui/tfrmpass.h"

#include "common/ui/messageseam.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo::builder {

Tfrmpass::Tfrmpass(MessageSeam &messages, AccessCheck check, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , m_messages(messages)
    , m_check(std::move(check))
    , m_edt1(new QLineEdit(this))
    , m_edt2(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmpass"));
    setWindowOpacity(220.0 / 255.0);
    setFixedSize(360, 200);

    auto *notice
        = new QLabel(QStringLiteral("     本软件将重新构造系统数据库，只有恒岳科技公司使用\n其它人员不得使用。"), this);
    notice->setWordWrap(true);
    m_edt1->setEchoMode(QLineEdit::Password);
    m_edt2->setEchoMode(QLineEdit::Password);
    // A new administrator has only the README to go by: say where the code is written.
    m_edt1->setPlaceholderText(QStringLiteral("见 README.md “Building a database”"));
    m_edt1->setToolTip(QStringLiteral("构造密码及其更换方法见 README.md 的“Building a database”一节"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("构造密码："), m_edt1);
    fields->addRow(QStringLiteral("重复密码："), m_edt2);

    auto *ok = new QPushButton(QStringLiteral("确  定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取  消"), this);
    connect(ok, &QPushButton::clicked, this, &Tfrmpass::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->addWidget(notice);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    m_edt1->setFocus();
}

void Tfrmpass::btnOkClick()
{
    if (m_edt1->text() != m_edt2->text()) {
        m_messages.ShowMessage(QStringLiteral("系统密码不一致，请重新输入！"));
        m_edt1->clear();
        m_edt2->clear();
        m_edt1->setFocus();
        return;
    }
    const bool granted = m_check(m_edt1->text());
    m_edt1->clear();
    m_edt2->clear();
    granted ? accept() : reject();
}

void Tfrmpass::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on from a field, as in every form of the suite; a focused
    // button takes Enter before it gets here and presses itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrmpass::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x87, 0xce, 0xeb));
    painter.setPen(QColor(0x3a, 0x7c, 0xa5));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace orvo::builder
