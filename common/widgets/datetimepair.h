#pragma once

#include <QDateTime>
#include <QWidget>

class QDateEdit;
class QTimeEdit;

namespace orvo {

// A date editor and a time editor side by side for one moment, to the second.
class DateTimePair : public QWidget
{
    Q_OBJECT
public:
    explicit DateTimePair(QWidget *parent = nullptr);

    QDateTime value() const;
    // Milliseconds are dropped; an invalid value is ignored.
    void setValue(const QDateTime &value);

    QDateEdit *dateEdit() const { return m_date; }
    QTimeEdit *timeEdit() const { return m_time; }

signals:
    void valueChanged(const QDateTime &value);

private:
    QDateEdit *m_date;
    QTimeEdit *m_time;
};

} // namespace orvo
