/*
 * Borderless, always-on-top, application-modal window that shows one picture. picture() paints the
 * gradient, hills, frame and text once into a 400 × 280 pixmap at construction, and paintEvent
 * only copies that pixmap. Any mouse press closes the window, which then deletes itself.
 */
#include "admin/tools/tfrmcontactus.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace orvo::admin {

namespace {

constexpr int PictureWidth = 400;
constexpr int PictureHeight = 280;

} // namespace

TFrmContactUs::TFrmContactUs(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(picture())
{
    setObjectName(QStringLiteral("TFrmContactUs"));
    setWindowTitle(QStringLiteral("联系我们"));
    // With this flag, the close() in mousePressEvent also destroys the widget, so a caller can
    // create it with new and show it without keeping a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(PictureWidth, PictureHeight);
    // Centres the window on the primary screen's available area, which leaves out task bars.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QPixmap TFrmContactUs::picture()
{
    // The pixmap starts uninitialised; the gradient fill below covers every pixel before anything
    // else is drawn.
    QPixmap pixmap(PictureWidth, PictureHeight);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, PictureHeight);
    sky.setColorAt(0, QColor(0x1e, 0x3c, 0x72));
    sky.setColorAt(1, QColor(0x2a, 0x52, 0x98).lighter(130));
    painter.fillRect(pixmap.rect(), sky);
    // A few soft hills, the suite's own drawing.
    painter.setPen(Qt::NoPen);
    const QColor hills[] = {QColor(255, 255, 255, 30), QColor(255, 255, 255, 45)};
    for (int i = 0; i < 2; ++i) {
        QPainterPath hill;
        hill.moveTo(0, PictureHeight);
        // Each hill rises from the bottom left to the right edge, ending at y 190 for the first
        // and 215 for the second, and is closed along the bottom.
        hill.cubicTo(120, 170 + 30 * i, 260, 250 - 20 * i, PictureWidth, 190 + 25 * i);
        hill.lineTo(PictureWidth, PictureHeight);
        painter.setBrush(hills[i]);
        painter.drawPath(hill);
    }
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so that the right and bottom lines of the one-pixel frame fall inside
    // the 400 × 280 picture.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));

    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPixelSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 28, PictureWidth, 40), Qt::AlignHCenter, QStringLiteral("Orvo 客户关系管理系统"));
    QFont body = painter.font();
    body.setPixelSize(15);
    body.setBold(false);
    painter.setFont(body);
    painter.drawText(QRect(30, 88, PictureWidth - 60, 140), Qt::AlignHCenter | Qt::TextWordWrap,
                     QStringLiteral("Orvo 是一个开源的客户关系管理套件。\n"
                                    "问题、建议和改进，欢迎提交到项目的问题跟踪，\n"
                                    "也欢迎参与开发。"));
    body.setPixelSize(12);
    painter.setFont(body);
    painter.setPen(QColor(255, 255, 255, 190));
    painter.drawText(QRect(0, PictureHeight - 34, PictureWidth, 20), Qt::AlignHCenter,
                     QStringLiteral("单击图片关闭此窗口"));
    return pixmap;
}

void TFrmContactUs::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void TFrmContactUs::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

} // namespace orvo::admin
