/*
 * Helpers for bench programs. They read the time since the process started from /proc and the peak
 * memory from getrusage, print messages to standard error while declining every question, and run
 * a callback once a watched widget's paint has been handled. watchPaints must be called before
 * exec for notify to match any paint.
 */
#include "bench/benchscreen.h"

#include "bench/benchconnection.h"

#include <QDialog>
#include <QFile>

#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace orvo::bench {

double msSinceExec()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Field 22, counted after the command name, which may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    // starttime is in clock ticks since boot, which is why it is compared against CLOCK_BOOTTIME.
    const double startSeconds = fields.at(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startSeconds) * 1000.0;
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so 204800 gives 200.0.
    return double(usage.ru_maxrss) / 1024.0;
}

void PrintingMessages::ShowInfo(const QString &text)
{
    Say(QStringLiteral("info: ") + text);
}

bool PrintingMessages::AskConfirm(const QString &text)
{
    Say(QStringLiteral("question (answered no): ") + text);
    return false;
}

void PrintingMessages::ShowMessage(const QString &text)
{
    Say(QStringLiteral("message: ") + text);
}

void PrintingMessages::ShowError(const QString &text)
{
    Say(QStringLiteral("error: ") + text);
    // Callers read this count after opening a screen to tell whether it failed.
    ++errors;
}

int PrintingMessages::ExecDialog(QDialog &dialog)
{
    Say(QStringLiteral("dialog (cancelled): ") + dialog.windowTitle());
    return QDialog::Rejected;
}

void BenchApplication::watchPaints(QWidget *widget, std::function<void()> afterPaint)
{
    m_watched = widget;
    m_afterPaint = std::move(afterPaint);
}

bool BenchApplication::notify(QObject *receiver, QEvent *event)
{
    const bool paint = event->type() == QEvent::Paint && receiver == m_watched;
    // The paint is checked before dispatch, but the callback runs only after the widget has
    // finished painting. A second watchPaints replaces the first.
    const bool result = QApplication::notify(receiver, event);
    if (paint && m_afterPaint)
        m_afterPaint();
    return result;
}

} // namespace orvo::bench
