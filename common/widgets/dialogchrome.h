#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

#include <functional>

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

// Lays out a borderless dialog of the CRM client: the drawn title strip, the
// labelled fields, and "确定"/"关闭" (Enter belongs to the fields: it never
// presses a button). "确定" runs `ok`, "关闭" rejects.
struct LabelledField
{
    QString label;
    QWidget *field;
};
void LayOutBorderlessDialog(QDialog &dialog, const QString &title, const QList<LabelledField> &fields,
                            const std::function<void()> &ok);

// Puts a top-level window in the middle of its screen.
void CenterOnScreen(QWidget &window);

// Paints the panel and frame of a borderless dialog.
void PaintBorderlessPanel(QWidget &dialog);

// A borderless window that paints its own panel and frame and is centred on
// its screen when first shown.
void MakeBorderlessPanel(QWidget &window);

// Whether `event` is an Enter that moves to the next field; with
// onlyFromTextFields a focused button keeps Enter for itself.
bool EnterMovesFocus(const QDialog &dialog, const QKeyEvent *event, bool onlyFromTextFields);

} // namespace orvo
