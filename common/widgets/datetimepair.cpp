#include "common/widgets/datetimepair.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimer>

namespace orvo {

namespace {

// A click in the time selects the part under the mouse (hours, minutes or
// seconds), so that digits typed replace it: typed into a full part at a
// bare cursor they would be refused, and the time could only be spun.
class SelectPartOnClick : public QObject
{
public:
    explicit SelectPartOnClick(QTimeEdit *edit)
        : QObject(edit)
        , m_edit(edit)
    {
        if (auto *text = edit->findChild<QLineEdit *>())
            text->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->setSelectedSection(edit->currentSection()); });
        return QObject::eventFilter(watched, event);
    }

private:
    QTimeEdit *m_edit;
};

} // namespace

DateTimePair::DateTimePair(QWidget *parent)
    : QWidget(parent)
    , m_date(new QDateEdit(QDate::currentDate(), this))
    , m_time(new QTimeEdit(QTime(0, 0), this))
{
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    new SelectPartOnClick(m_time);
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
