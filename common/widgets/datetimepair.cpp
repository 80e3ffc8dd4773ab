#include "common/widgets/datetimepair.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace orvo {

DateTimePair::DateTimePair(QWidget *parent)
    : QWidget(parent)
    , m_date(new QDateEdit(QDate::currentDate(), this))
    , m_time(new QTimeEdit(QTime(0, 0), this))
{
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    setFocusProxy(m_date);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_date, 3);
    layout->addWidget(m_time, 2);

    connect(m_date, &QDateEdit::dateChanged, this, [this] { emit valueChanged(value()); });
    connect(m_time, &QTimeEdit::timeChanged, this, [this] { emit valueChanged(value()); });
}

QDateTime DateTimePair::value() const
{
    return QDateTime(m_date->date(), m_time->time());
}

void DateTimePair::setValue(const QDateTime &value)
{
    if (!value.isValid())
        return;
    const QTime time = value.time();
    const QDateTime seconds(value.date(), QTime(time.hour(), time.minute(), time.second()));
    if (seconds == this->value())
        return;
    {
        const QSignalBlocker dateBlocker(m_date);
        const QSignalBlocker timeBlocker(m_time);
        m_date->setDate(seconds.date());
        m_time->setTime(seconds.time());
    }
    emit valueChanged(this->value());
}

} // namespace orvo
