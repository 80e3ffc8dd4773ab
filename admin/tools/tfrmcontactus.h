#pragma once

#include <QPixmap>
#include <QWidget>

namespace orvo::admin {

// "联系我们": a borderless picture with the project's contact text, on top of
// every window; a click anywhere on it closes it.
class TFrmContactUs : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmContactUs(QWidget *parent = nullptr);

    // The picture with its text, 400 × 280.
    static QPixmap picture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace orvo::admin
