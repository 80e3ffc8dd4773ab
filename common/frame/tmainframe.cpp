#include "common/frame/tmainframe.h"

#include "common/config/inifile.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>

namespace orvo {

TMainFrame::TMainFrame(const QString &caption, QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
    , m_options(ReadOptionSettings(ProgramIniPath()))
    , m_reminders(ReadReminderSettings(WjqsysIniPath(), QTime::currentTime()))
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("Tfrmmain"));
    setCentralWidget(m_mdiArea);
    buildStatusBar();
}

void TMainFrame::buildStatusBar()
{
    m_welcome = new QLabel(this);
    m_welcome->setFixedWidth(280);
    m_welcome->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_clock = new QLabel(this);
    m_clock->setFixedWidth(180);
    m_clock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_recordCount = new QLabel(this);
    m_recordCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addWidget(m_welcome);
    statusBar()->addWidget(m_clock);
    statusBar()->addWidget(m_recordCount, 1);
}

void TMainFrame::setRecordCountText(const QString &text)
{
    m_recordCount->setText(text);
}

void TMainFrame::showMaximizedOnDesktop()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void TMainFrame::showEvent(QShowEvent *event)
{
    if (!m_options.title.isEmpty())
        setWindowTitle(m_options.title);
    QMainWindow::showEvent(event);
}

void TMainFrame::saveBarLayout()
{
    TIniFile ini(BarLayoutIniPath());
    ini.WriteString(QStringLiteral("Tfrmmain"), QStringLiteral("State"), QString::fromLatin1(saveState().toBase64()));
}

void TMainFrame::closeEvent(QCloseEvent *event)
{
    saveBarLayout();
    WriteOptionSettings(ProgramIniPath(), m_options);
    QMainWindow::closeEvent(event);
}

} // namespace orvo
