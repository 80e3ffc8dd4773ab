#pragma once

#include <QWidget>

namespace orvo::builder {

// Shown while the database is being built: the text beside a turning wheel.
class TfrmBusy : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmBusy(QWidget *parent = nullptr);

    void showAndPaint();

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    int m_step = 0;
};

} // namespace orvo::builder
