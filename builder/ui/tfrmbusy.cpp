#include "builder/ui/tfrmbusy.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace orvo::builder {

namespace {

constexpr int Spokes = 12;
constexpr int StepMs = 80;

} // namespace

TfrmBusy::TfrmBusy(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setFixedSize(380, 90);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    startTimer(StepMs);
}

void TfrmBusy::showAndPaint()
{
    show();
    repaint();
    QApplication::processEvents();
}

void TfrmBusy::timerEvent(QTimerEvent *)
{
    m_step = (m_step + 1) % Spokes;
    update();
}

void TfrmBusy::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(45, height() / 2);
    for (int i = 0; i < Spokes; ++i) {
        QColor color(0x1d, 0x4e, 0x89);
        color.setAlpha(40 + 215 * ((i + Spokes - m_step) % Spokes) / Spokes);
        painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, 10), QPointF(0, 20));
        painter.rotate(360.0 / Spokes);
    }
    painter.restore();

    painter.setPen(palette().windowText().color());
    painter.drawText(rect().adjusted(85, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("系统正在构造数据库，请稍侯……"));
}

} // namespace orvo::builder
