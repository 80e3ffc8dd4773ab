#include "common/skin/skinimage.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvo {

SkinImage::SkinImage(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SkinImage::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void SkinImage::setStretched(bool stretched)
{
    if (m_stretched != stretched) {
        m_stretched = stretched;
        update();
    }
}

void SkinImage::makeClickable(const QString &hint)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    setToolTip(hint);
}

void SkinImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap &pixmap = (m_hovered && !m_hoverPixmap.isNull()) ? m_hoverPixmap : m_pixmap;
    if (m_stretched && m_capWidth > 0) {
        const int cap = m_capWidth;
        const int w = width();
        const int pw = pixmap.width();
        const int h = height();
        painter.drawPixmap(QRect(0, 0, cap, h), pixmap, QRect(0, 0, cap, pixmap.height()));
        painter.drawPixmap(QRect(cap, 0, w - 2 * cap, h), pixmap, QRect(cap, 0, pw - 2 * cap, pixmap.height()));
        painter.drawPixmap(QRect(w - cap, 0, cap, h), pixmap, QRect(pw - cap, 0, cap, pixmap.height()));
    } else if (m_stretched) {
        painter.drawPixmap(rect(), pixmap);
    } else {
        painter.drawPixmap(0, 0, pixmap);
    }
}

void SkinImage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void SkinImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && onClick)
        onClick();
}

void SkinImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
}

void SkinImage::setHovered(bool hovered)
{
    m_hovered = hovered;
    if (!m_hoverPixmap.isNull())
        update();
}

} // namespace orvo
