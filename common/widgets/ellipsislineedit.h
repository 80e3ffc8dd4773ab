#pragma once

#include <QLineEdit>

class QToolButton;

namespace orvo {

// A line edit with a "…" button inside its right edge, for a field whose value
// is usually picked from another window. The button and F4 (the key that opens
// a drop-down) emit ellipsisClicked(); the text stays editable unless made
// read-only, and the button works on a read-only edit too.
class EllipsisLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit EllipsisLineEdit(QWidget *parent = nullptr);

    QToolButton *ellipsisButton() const { return m_button; }

signals:
    void ellipsisClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_button;
};

} // namespace orvo
