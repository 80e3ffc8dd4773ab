#pragma once

#include "common/ui/messageseam.h"

#include <QApplication>

#include <functional>

namespace orvo::bench {

// Milliseconds since the kernel started this process (10 ms resolution), so
// that loading the program and its libraries is counted as well; -1 when
// /proc cannot tell.
double msSinceExec();

// The process's peak resident memory so far.
double peakRssMb();

// Messages are printed instead of shown: a modal box would stop the run.
class PrintingMessages : public MessageSeam
{
public:
    void ShowInfo(const QString &text) override;
    bool AskConfirm(const QString &text) override; // answered no
    void ShowMessage(const QString &text) override;
    void ShowError(const QString &text) override;
    int ExecDialog(QDialog &dialog) override; // cancelled

    int errors = 0;
};

// Calls a check after every paint of one widget has been processed. An event
// filter would see the paint before it happens; notify() returns after it.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    void watchPaints(QWidget *widget, std::function<void()> afterPaint);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    QObject *m_watched = nullptr;
    std::function<void()> m_afterPaint;
};

} // namespace orvo::bench
