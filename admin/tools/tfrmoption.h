#pragma once

#include "common/config/settings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTimeEdit;

namespace orvo::admin {

// "系统选项设置": the hourly flashing and the timed reminder.
class TfrmOption : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOption(const ReminderSettings &settings, QWidget *parent = nullptr);

    // The settings as the dialog shows them now.
    ReminderSettings result() const;

    QCheckBox *chkHour() const { return m_chkHour; }
    QCheckBox *chkTimed() const { return m_chkTimed; }
    QTimeEdit *edtTime() const { return m_edtTime; }
    QLineEdit *edtText() const { return m_edtText; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyTimed();

    QCheckBox *m_chkHour;
    QCheckBox *m_chkTimed;
    QTimeEdit *m_edtTime;
    QLineEdit *m_edtText;
    QList<QWidget *> m_timedControls;
};

// The reminder options as the program keeps them: read from KELDOR.INI, and
// saved to KELDOR.INI and to WJQSYS.INI, from which the main window takes
// them at its next start. False when a file could not be written.
ReminderSettings ReadReminderOptions(const QTime &now);
bool SaveReminderOptions(const ReminderSettings &settings);

} // namespace orvo::admin
