#include "common/widgets/ellipsislineedit.h"

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

namespace orvo {

EllipsisLineEdit::EllipsisLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_button(new QToolButton(this))
{
    m_button->setText(QStringLiteral("…"));
    m_button->setCursor(Qt::ArrowCursor);
    // The edit keeps the focus: Tab order and Enter-moves-focus see one control.
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &EllipsisLineEdit::ellipsisClicked);
}

void EllipsisLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
        emit ellipsisClicked();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EllipsisLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int side = height() - 2 * frame;
    m_button->setGeometry(width() - frame - side, frame, side, side);
    setTextMargins(0, 0, side, 0);
}

} // namespace orvo
