#pragma once

#include <QDialog>

class QCalendarWidget;

namespace orvo {

// The calendar pop-up: the current month without a window frame; a click on
// a day closes it.
class Tfrmcalend : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrmcalend(QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }

private:
    QCalendarWidget *m_calendar;
};

} // namespace orvo
