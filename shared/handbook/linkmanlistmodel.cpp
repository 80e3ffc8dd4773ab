/*
 * Draws a plain person figure, a round head over a rounded body, into transparent pixmaps, and
 * builds two icons from it, each at 32 and 16 pixels in its own colour. The proxy passes every
 * role and column of the data set's model through unchanged, except the name column's decoration,
 * which it picks from the same row's sex column.
 */
#include "shared/handbook/linkmanlistmodel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvo::handbook {

namespace {

QPixmap drawPerson(int size, const QColor &colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline widens with the picture: 1.0 at 16 pixels and 2.0 at 32, and never thinner than
    // 1.
    painter.setPen(QPen(colour.darker(150), qMax(1.0, size / 16.0)));
    painter.setBrush(colour);
    const qreal s = size;
    painter.drawEllipse(QRectF(s * 0.32, s * 0.06, s * 0.36, s * 0.36));
    QPainterPath body;
    body.moveTo(s * 0.12, s * 0.96);
    // Both control points sit at half height, so the shoulders peak at about 0.62 of the height
    // (at 32 pixels, near y 19.7) before the path closes along the bottom.
    body.cubicTo(s * 0.12, s * 0.5, s * 0.88, s * 0.5, s * 0.88, s * 0.96);
    body.closeSubpath();
    painter.drawPath(body);
    return pixmap;
}

} // namespace

QIcon LinkmanListModel::personIcon(int image)
{
    const QColor colour = image == 0 ? QColor(0x3a, 0x6e, 0xc8) : QColor(0xd0, 0x50, 0x80);
    QIcon icon;
    // Holding both sizes lets the icon give each view the pixmap nearer its icon size.
    icon.addPixmap(drawPerson(32, colour));
    icon.addPixmap(drawPerson(16, colour));
    return icon;
}

LinkmanListModel::LinkmanListModel(QObject *parent)
    : QIdentityProxyModel(parent)
    , m_icons{personIcon(0), personIcon(1)}
{}

QVariant LinkmanListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole && index.column() == NameColumn) {
        // Any text but exactly "男", an empty cell included, takes icon 1.
        const QString sex = QIdentityProxyModel::data(index.siblingAtColumn(SexColumn), Qt::DisplayRole).toString();
        return m_icons[sex == QStringLiteral("男") ? 0 : 1];
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace orvo::handbook
