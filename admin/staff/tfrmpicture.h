#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

namespace orvo::admin {

// An employee's photo in a borderless window. It takes the photo's size
// (shrunk to fit the display when larger) and only then is placed, at the
// lower right of `anchor` (global coordinates) and wholly inside the
// display. A click, Enter or leaving the window closes it.
class TfrmPicture : public QDialog
{
    Q_OBJECT
public:
    TfrmPicture(const QPixmap &photo, const QRect &anchor, QWidget *parent = nullptr);

    QLabel *image() const { return m_image; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void sizeAndPlace(const QPixmap &photo, const QRect &anchor);

    QLabel *m_image;
};

} // namespace orvo::admin
