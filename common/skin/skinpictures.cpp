#include "common/skin/skinpictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace orvo::skin {

namespace {

// The side and bottom borders look the same in both states.
const QColor BorderFill(0x55, 0x67, 0x7b);
const QColor BorderOutline(0x2a, 0x36, 0x44);
const QColor BorderInner(0x7a, 0x8b, 0x9d);

QPixmap blank(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

Tones ActiveTones()
{
    return {QColor(0x3b, 0x7d, 0xc2), QColor(0x1f, 0x52, 0x8a), QColor(0x16, 0x36, 0x5c), QColor(0x86, 0xb6, 0xe6),
            QColor(0xf2, 0xb6, 0x3c)};
}

Tones InactiveTones()
{
    return {QColor(0xa9, 0xb2, 0xbc), QColor(0x86, 0x91, 0x9d), QColor(0x5f, 0x69, 0x74), QColor(0xcf, 0xd5, 0xdb),
            QColor(0xb9, 0xbf, 0xc6)};
}

QPixmap TitlePicture(int width, const Tones &tones, bool outlineLeft, bool outlineRight)
{
    QPixmap pixmap = blank(width, TitleHeight);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, TitleHeight);
    gradient.setColorAt(0.0, tones.top);
    gradient.setColorAt(1.0, tones.bottom);
    painter.fillRect(pixmap.rect(), gradient);
    painter.fillRect(0, 1, width, 1, tones.highlight);
    painter.fillRect(0, TitleHeight - 2, width, 2, tones.accent);
    painter.fillRect(0, 0, width, 1, tones.outline);
    if (outlineLeft) {
        painter.fillRect(0, 0, 1, TitleHeight, tones.outline);
        painter.fillRect(1, 1, 1, TitleHeight - 3, tones.highlight);
    }
    if (outlineRight)
        painter.fillRect(width - 1, 0, 1, TitleHeight, tones.outline);
    return pixmap;
}

QPixmap MenuBandPicture(const Tones &tones, bool active)
{
    QPixmap pixmap = blank(StretchWidth, MenuBandHeight);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = active ? QColor(255, 255, 255, 34) : QColor(255, 255, 255, 46);
    QColor edge = tones.highlight;
    edge.setAlpha(active ? 120 : 150);
    painter.setPen(edge);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, StretchWidth - 1, MenuBandHeight - 1), 3, 3);
    return pixmap;
}

QPixmap BorderPicture(QSize size, const QList<QRect> &outline, const QList<QRect> &inner)
{
    QPixmap pixmap = blank(size.width(), size.height());
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect(), BorderFill);
    for (const QRect &line : inner)
        painter.fillRect(line, BorderInner);
    for (const QRect &line : outline)
        painter.fillRect(line, BorderOutline);
    return pixmap;
}

QPixmap ButtonPicture(Glyph glyph, bool hovered)
{
    QPixmap pixmap = blank(ButtonWidth, ButtonHeight);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill(255, 255, 255, hovered ? 80 : 36);
    QColor edge(255, 255, 255, hovered ? 150 : 96);
    if (glyph == Glyph::Close && hovered) {
        fill = QColor(0xd9, 0x4a, 0x3d);
        edge = QColor(0xf3, 0x9a, 0x90);
    }
    painter.setPen(edge);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, ButtonWidth - 1, ButtonHeight - 1), 3, 3);

    QPen pen(Qt::white, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Minimize:
        painter.drawLine(QPointF(5, 12.5), QPointF(12, 12.5));
        break;
    case Glyph::Maximize:
        painter.drawRect(QRectF(5, 5.5, 7, 7.5));
        painter.drawLine(QPointF(5, 6.5), QPointF(12, 6.5));
        break;
    case Glyph::Restore: {
        // Two windows, the back one showing only where the front one leaves it.
        painter.setPen(QPen(Qt::white, 1.2));
        painter.drawRect(QRectF(4.5, 7.5, 5.5, 5.5));
        const QPointF back[] = {{7, 7.5}, {7, 4.5}, {12.5, 4.5}, {12.5, 10}, {10, 10}};
        painter.drawPolyline(back, 5);
        break;
    }
    case Glyph::Close:
        painter.drawLine(QPointF(5.5, 6), QPointF(11.5, 13));
        painter.drawLine(QPointF(11.5, 6), QPointF(5.5, 13));
        break;
    }
    return pixmap;
}

QPixmap DefaultIcon()
{
    QPixmap pixmap = blank(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xf2, 0xb6, 0x3c), 1.4));
    painter.drawLine(QPointF(3.5, 11.5), QPointF(8, 6));
    painter.drawLine(QPointF(12.5, 11.5), QPointF(8, 6));
    painter.setPen(QPen(QColor(0x16, 0x36, 0x5c), 0.8));
    painter.setBrush(QColor(0xf2, 0xb6, 0x3c));
    painter.drawEllipse(QPointF(8, 5.5), 4, 4);
    painter.setBrush(QColor(0x8e, 0xd1, 0xfc));
    painter.drawEllipse(QPointF(3.5, 12), 3, 3);
    painter.drawEllipse(QPointF(12.5, 12), 3, 3);
    return pixmap;
}

QPixmap IconPicture(const QPixmap &icon)
{
    const QPixmap shown = icon.isNull() ? DefaultIcon() : icon;
    QPixmap framed = blank(shown.width() + 2, shown.height() + 2);
    QPainter(&framed).drawPixmap(0, 0, shown);
    return framed;
}

} // namespace orvo::skin
