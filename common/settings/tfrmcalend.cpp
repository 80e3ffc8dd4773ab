#include "common/settings/tfrmcalend.h"

#include <QCalendarWidget>
#include <QDate>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace orvo {

Tfrmcalend::Tfrmcalend(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("frmcalend"));
    setModal(true);

    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setSelectedDate(QDate::currentDate());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Red throughout, the days of the neighbouring months paler. Weekends
    // lose their own colour so that they dim like the other days.
    QPalette palette = m_calendar->palette();
    palette.setColor(QPalette::Text, Qt::red);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xf0, 0xa0, 0xa0));
    m_calendar->setPalette(palette);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    m_calendar->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
    QTextCharFormat header = m_calendar->headerTextFormat();
    header.setForeground(Qt::red);
    m_calendar->setHeaderTextFormat(header);
    connect(m_calendar, &QCalendarWidget::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_calendar);
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace orvo
