#pragma once

#include "common/config/settings.h"

#include <QDialog>

#include <optional>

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

// The reminder options of this program: read from and saved to KELDOR.INI
// only (WJQSYS.INI holds the CRM client's). Saving is false when the file
// could not be written. SavedReminderOptions is what the main window takes at
// its start, when the dialog has saved anything.
ReminderSettings ReadReminderOptions(const QTime &now);
bool SaveReminderOptions(const ReminderSettings &settings);
std::optional<ReminderSettings> SavedReminderOptions(const QTime &now);

} // namespace orvo::admin
