/*
 * Borderless photo window: sizeAndPlace fits the photo to the display that holds the anchor's
 * centre, then puts the window against the anchor's lower right inside that display; clicks, Enter
 * and deactivation close it.
 */
#include "admin/staff/tfrmpicture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace orvo::admin {

TfrmPicture::TfrmPicture(const QPixmap &photo, const QRect &anchor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_image(new QLabel(this))
{
    setObjectName(QStringLiteral("TfrmPicture"));
    m_image->setObjectName(QStringLiteral("image"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_image);
    sizeAndPlace(photo, anchor);
}

void TfrmPicture::sizeAndPlace(const QPixmap &photo, const QRect &anchor)
{
    // The display is chosen by the anchor's centre; the primary screen is used when no display
    // holds that point.
    QScreen *display = QGuiApplication::screenAt(anchor.center());
    if (!display)
        display = QGuiApplication::primaryScreen();
    const QRect room = display->availableGeometry();
    // Sized first: the place depends on the size.
    const QPixmap shown = photo.width() > room.width() || photo.height() > room.height()
                              ? photo.scaled(room.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : photo;
    m_image->setPixmap(shown);
    m_image->setFixedSize(shown.size());
    setFixedSize(shown.size());
    // QRect's right and bottom are inclusive, hence the minus one: the window's last pixel lands
    // on the anchor's last pixel.
    QPoint corner = anchor.bottomRight() - QPoint(width() - 1, height() - 1);
    // Clamped so the window stays inside the area: when the anchor's right edge is near the
    // screen's left, x is raised to room.left().
    corner.setX(qBound(room.left(), corner.x(), room.right() - width() + 1));
    corner.setY(qBound(room.top(), corner.y(), room.bottom() - height() + 1));
    move(corner);
}

void TfrmPicture::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    close();
}

void TfrmPicture::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter close; other keys, Escape among them, keep QDialog's handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmPicture::event(QEvent *event)
{
    // Only a visible window is closed, so a deactivation event that arrives while it is not shown
    // does nothing.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QDialog::event(event);
}

} // namespace orvo::admin
