#include "common/frame/commandicons.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvo {

namespace {

QPixmap tile(const QString &caption, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue = int(qHash(caption) % 360);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, QColor::fromHsv(hue, 120, 235));
    fill.setColorAt(1, QColor::fromHsv(hue, 200, 170));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    painter.fillPath(shape, fill);
    painter.setPen(QColor::fromHsv(hue, 220, 120));
    painter.drawPath(shape);

    QFont font;
    font.setPixelSize(size * 11 / 20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString glyph = caption.isEmpty() ? QString() : caption.left(1);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return pixmap;
}

} // namespace

QIcon CommandIcon(const QString &caption)
{
    QIcon icon;
    for (const int size : {16, 24, 32})
        icon.addPixmap(tile(caption, size));
    return icon;
}

QImage ApplicationLogo(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(QPen(QColor(0xf2, 0xb6, 0x3c), 5));
    painter.drawLine(QPointF(14, 46), QPointF(32, 24));
    painter.drawLine(QPointF(50, 46), QPointF(32, 24));
    painter.setPen(QPen(QColor(0x1d, 0x4e, 0x89), 3));
    painter.setBrush(QColor(0xf2, 0xb6, 0x3c));
    painter.drawEllipse(QPointF(32, 22), 14, 14);
    painter.setBrush(QColor(0x8e, 0xd1, 0xfc));
    painter.drawEllipse(QPointF(14, 48), 10, 10);
    painter.drawEllipse(QPointF(50, 48), 10, 10);
    return image;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 64})
        icon.addPixmap(QPixmap::fromImage(ApplicationLogo(size)));
    return icon;
}

QPixmap WorkAreaTile()
{
    QPixmap pixmap(96, 96);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect(), QColor(0x3b, 0x5e, 0x86));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x4a, 0x70, 0x9a), 1.5));
    // Faint linked circles, the same sign as on the start picture.
    for (const QPointF centre : {QPointF(24, 24), QPointF(72, 72)}) {
        painter.drawEllipse(centre, 9, 9);
        painter.drawEllipse(centre + QPointF(-14, 12), 5, 5);
        painter.drawEllipse(centre + QPointF(14, 12), 5, 5);
    }
    return pixmap;
}

} // namespace orvo
