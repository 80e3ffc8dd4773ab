/*
 * Draws and shows the start picture: a gray one-pixel frame around a gradient with the application
 * logo, and the label in white to its right, sized by SplashLabelFont. showAndPaint puts the
 * window on screen at once. fadeOut lowers the window's opacity through SplashFadeLevels, waiting
 * 50 ms per step in a local event loop.
 */
#include "common/startup/tfrmsplash.h"

#include "common/frame/commandicons.h"

#include <QApplication>
#include <QEventLoop>
#include <QLinearGradient>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace orvo {

namespace {

// The picture's size; the window adds FrameWidth on every side, giving 382 × 242.
constexpr int PictureWidth = 380;
constexpr int PictureHeight = 240;
constexpr int FrameWidth = 1;
constexpr int FadeStepMs = 50;

void paintPicture(QPainter &painter, const QRect &area)
{
    QLinearGradient sky(area.topLeft(), area.bottomRight());
    sky.setColorAt(0.0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1.0, QColor(0x0b, 0x2a, 0x4a));
    painter.fillRect(area, sky);

    // The program's logo, left of the label.
    constexpr int LogoSize = 124;
    painter.drawImage(QPoint(area.left() + 28, area.top() + 68), ApplicationLogo(LogoSize));
}

} // namespace

TfrmSplash::TfrmSplash(const QString &label, QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_label(label)
{
    setFixedSize(PictureWidth + 2 * FrameWidth, PictureHeight + 2 * FrameWidth);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x60, 0x60, 0x60));
    const QRect picture = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    paintPicture(painter, picture);

    // The text starts 150 pixels in, right of the logo, and stops 10 before the right edge.
    const QRect text = picture.adjusted(150, 0, -10, 0);
    painter.setFont(SplashLabelFont(painter.font(), m_label, text.width()));
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, m_label);
}

QFont SplashLabelFont(const QFont &base, const QString &label, int width)
{
    QFont font = base;
    font.setBold(true);
    // Tries 22 down to 14 pixels and keeps the first size that fits. If none fits, the font stays
    // at 14 and drawText wraps the label.
    for (int pixels = 22; pixels >= 14; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(label) <= width)
            break;
    }
    return font;
}

void TfrmSplash::showAndPaint()
{
    show();
    repaint();
    // processEvents lets the paint reach the screen before returning.
    QApplication::processEvents();
}

QList<int> SplashFadeLevels()
{
    QList<int> levels;
    // The levels run 240, 225, … 15, 0: 17 steps, about 850 ms at 50 ms each, and the last leaves
    // the window fully transparent.
    for (int alpha = 255; alpha > 5;) {
        alpha -= 15;
        levels << alpha;
    }
    return levels;
}

void TfrmSplash::fadeOut()
{
    showAndPaint();
    for (const int alpha : SplashFadeLevels()) {
        setWindowOpacity(alpha / 255.0);
        WaitMs(FadeStepMs);
    }
}

void WaitMs(int milliseconds)
{
    // A local event loop, not a sleep, so paint and timer events are handled during the wait.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace orvo
