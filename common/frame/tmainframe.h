#pragma once

#include "common/config/settings.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace orvo {

// What both clients' main windows share: the multi-document area, the status
// bar, and the settings read at creation and written at close.
class TMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainFrame(const QString &caption, QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    const OptionSettings &options() const { return m_options; }
    const ReminderSettings &reminders() const { return m_reminders; }
    void setRecordCountText(const QString &text);
    // Maximised; also fills the desktop where no window manager maximises.
    void showMaximizedOnDesktop();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    QLabel *welcomeLabel() const { return m_welcome; }

private:
    void buildStatusBar();
    void saveBarLayout();

    QMdiArea *m_mdiArea;
    QLabel *m_welcome = nullptr;
    QLabel *m_clock = nullptr;
    QLabel *m_recordCount = nullptr;
    OptionSettings m_options;
    ReminderSettings m_reminders;
};

} // namespace orvo
