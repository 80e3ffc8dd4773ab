#include "common/skin/tfrm_bassdialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int ButtonBarHeight = 49;

} // namespace

TFrm_bassDialogs::TFrm_bassDialogs(QWidget *parent)
    : TjvkNeoForm(BorderStyle::Single, SystemMenu, parent)
    , m_contentArea(new QWidget(PanelBkGnd()))
    , m_Panel_button(new QWidget(PanelBkGnd()))
    , m_Bevel_button(new QFrame(m_Panel_button))
    , m_OKBtn(new QPushButton(QStringLiteral("确  定"), m_Panel_button))
    , m_CancelBtn(new QPushButton(QStringLiteral("取  消"), m_Panel_button))
{
    m_contentArea->setObjectName(QStringLiteral("contentArea"));
    m_Panel_button->setObjectName(QStringLiteral("Panel_button"));
    m_Panel_button->setFixedHeight(ButtonBarHeight);
    m_Bevel_button->setObjectName(QStringLiteral("Bevel_button"));
    m_Bevel_button->setFrameShape(QFrame::HLine);
    m_Bevel_button->setFrameShadow(QFrame::Sunken);
    m_OKBtn->setObjectName(QStringLiteral("OKBtn"));
    m_CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *button : {m_OKBtn, m_CancelBtn})
        button->setFixedSize(75, 25);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 12, 0);
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(m_OKBtn);
    buttons->addWidget(m_CancelBtn);
    auto *bar = new QVBoxLayout(m_Panel_button);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(m_Bevel_button);
    bar->addStretch();
    bar->addLayout(buttons);
    bar->addStretch();

    auto *panel = new QVBoxLayout(PanelBkGnd());
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(m_contentArea, 1);
    panel->addWidget(m_Panel_button);

    connect(m_CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_bassDialogs::showEvent(QShowEvent *event)
{
    // The buttons exist before the fields of the derived dialog and would take
    // the first focus; the first field takes it instead.
    if (!focusWidget()) {
        for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
            if (m_contentArea->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
                && w->isVisibleTo(this)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    TjvkNeoForm::showEvent(event);
}

void TFrm_bassDialogs::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on to the next field and never accepts the dialog by itself.
    // A focused push button takes Enter before it gets here and clicks itself,
    // so Enter on "确  定" still confirms.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TjvkNeoForm::keyPressEvent(event);
}

} // namespace orvo
