#pragma once

#include <QPoint>
#include <QWidget>

class QDialog;
class QKeyEvent;

namespace orvo {

// The drawn title strip of the borderless dialogs: a gradient with a caption.
// Pressing the left button on it and moving the mouse moves its window.
class TitleStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TitleStrip(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    bool m_dragging = false;
    QPoint m_grabOffset;
};

// Puts a top-level window in the middle of its screen.
void CenterOnScreen(QWidget &window);

// Paints the panel and frame of a borderless dialog.
void PaintBorderlessPanel(QWidget &dialog);

// Whether `event` is an Enter that moves to the next field; with
// onlyFromTextFields a focused button keeps Enter for itself.
bool EnterMovesFocus(const QDialog &dialog, const QKeyEvent *event, bool onlyFromTextFields);

} // namespace orvo
