/*
 * Options dialog for the hourly window flashing and the timed reminder, plus helpers that load and
 * store those settings in the ini file at KeldorIniPath. The dialog is filled from a
 * ReminderSettings at construction, and result() builds a new one from the controls. The time and
 * text controls are enabled only while the timed box is ticked.
 */
#include "admin/tools/tfrmoption.h"

#include "common/config/inifile.h"
#include "common/widgets/dialogchrome.h"
#include "common/widgets/formdialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

namespace orvo::admin {

namespace {

constexpr int MaxReminderText = 40;

} // namespace

TfrmOption::TfrmOption(const ReminderSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_chkHour(new QCheckBox(QStringLiteral("整点闪烁窗口"), this))
    , m_chkTimed(new QCheckBox(QStringLiteral("定时提醒"), this))
    , m_edtTime(new QTimeEdit(this))
    , m_edtText(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TfrmOption"));
    setWindowTitle(QStringLiteral("系统选项设置"));
    m_chkHour->setObjectName(QStringLiteral("chkHour"));
    m_chkTimed->setObjectName(QStringLiteral("chkTimed"));
    m_edtTime->setObjectName(QStringLiteral("edtTime"));
    m_edtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_edtText->setObjectName(QStringLiteral("edtText"));
    // Reminder text is capped at 40 characters as it is typed.
    m_edtText->setMaxLength(MaxReminderText);
    m_edtText->setMinimumWidth(260);

    m_chkHour->setChecked(settings.HourAwoke);
    m_chkTimed->setChecked(settings.TimedAwoke);
    // An invalid saved time leaves the editor at its own default rather than setting an invalid
    // time.
    if (settings.AwokeTime.isValid())
        m_edtTime->setTime(settings.AwokeTime);
    m_edtText->setText(settings.AwokeText);

    auto *timeLabel = new QLabel(QStringLiteral("提醒时间:"), this);
    auto *textLabel = new QLabel(QStringLiteral("提醒内容:"), this);
    m_timedControls = {timeLabel, m_edtTime, textLabel, m_edtText};
    auto *form = new QFormLayout;
    form->addRow(m_chkHour);
    form->addRow(m_chkTimed);
    form->addRow(timeLabel, m_edtTime);
    form->addRow(textLabel, m_edtText);

    LayOutFormDialog(*this, form, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"), [this] { accept(); });

    connect(m_chkTimed, &QCheckBox::toggled, this, &TfrmOption::applyTimed);
    // The boxes were checked before this connect, so no toggled signal reached applyTimed; this
    // call sets the first enabled state of the controls.
    applyTimed();
}

void TfrmOption::applyTimed()
{
    for (QWidget *control : std::as_const(m_timedControls))
        control->setEnabled(m_chkTimed->isChecked());
}

ReminderSettings TfrmOption::result() const
{
    ReminderSettings settings;
    settings.HourAwoke = m_chkHour->isChecked();
    settings.TimedAwoke = m_chkTimed->isChecked();
    settings.AwokeTime = m_edtTime->time();
    // Set to true whatever the settings held when the dialog opened.
    settings.AwokeTimeRead = true;
    settings.AwokeText = m_edtText->text();
    return settings;
}

void TfrmOption::keyPressEvent(QKeyEvent *event)
{
    // The same Enter handling as the backup dialog, but with false as the helper's third argument.
    if (EnterMovesFocus(*this, event, false)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

ReminderSettings ReadReminderOptions(const QTime &now)
{
    return ReadReminderSettings(KeldorIniPath(), now);
}

bool SaveReminderOptions(const ReminderSettings &settings)
{
    return WriteReminderSettings(KeldorIniPath(), settings);
}

std::optional<ReminderSettings> SavedReminderOptions(const QTime &now)
{
    // Nothing saved yet: the main window keeps what it read from WJQSYS.INI.
    if (TIniFile(KeldorIniPath()).ReadString(QStringLiteral("TimeSet"), QStringLiteral("HourAwoke"), {}).isEmpty())
        return std::nullopt;
    return ReadReminderOptions(now);
}

} // namespace orvo::admin
