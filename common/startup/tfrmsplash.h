#pragma once

#include <QDialog>
#include <QFont>
#include <QList>

namespace orvo {

// The start picture: borderless, on top, centred, a 380 × 240 picture in a
// thin frame with the program's label. "关于本系统..." shows it as a dialog.
class TfrmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(const QString &label, QWidget *parent = nullptr);

    // Shows the window and paints it before returning.
    void showAndPaint();
    // Lowers the opacity step by step, 50 ms apart, until it is gone.
    void fadeOut();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

// The label's font: bold, at most 22 pixels, smaller until the label fits
// `width` on one line (not below 14 pixels; a longer label wraps).
QFont SplashLabelFont(const QFont &base, const QString &label, int width);

// The opacity levels of the fade: from 255, 15 lower each step while above 5.
QList<int> SplashFadeLevels();

// Waits while the program keeps painting.
void WaitMs(int milliseconds);

} // namespace orvo
