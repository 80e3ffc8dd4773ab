#include "common/frame/commandicons.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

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

// A command's tile is drawn when it is first shown, at the size shown, and
// kept: the program declares every command of every screen at start, while a
// window shows a few of them.
class TileEngine : public QIconEngine
{
public:
    explicit TileEngine(QString caption)
        : m_caption(std::move(caption))
    {}

    QIconEngine *clone() const override { return new TileEngine(*this); }
    QString key() const override { return QStringLiteral("orvo-tile"); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{16, 16}, {24, 24}, {32, 32}}; }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = qMin(rect.width(), rect.height());
        const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        painter->drawPixmap(square, pixmap(square.size(), mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = qMax(1, qMin(size.width(), size.height()));
        const int key = side * 4 + int(mode);
        if (const auto found = m_drawn.constFind(key); found != m_drawn.cend())
            return *found;
        QPixmap drawn = tile(m_caption, side);
        if (mode == QIcon::Disabled && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        m_drawn.insert(key, drawn);
        return drawn;
    }

private:
    QString m_caption;
    QHash<int, QPixmap> m_drawn;
};

} // namespace

QIcon CommandIcon(const QString &caption)
{
    return QIcon(new TileEngine(caption));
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
