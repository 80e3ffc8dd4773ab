#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace orvo {

// One picture of the frame. Plain border pictures let the mouse through to the
// form, which moves and resizes it; the icon and the window buttons take clicks.
class SkinImage : public QWidget
{
public:
    SkinImage(const QString &name, QWidget *parent);

    void setPixmap(const QPixmap &pixmap);
    void setHoverPixmap(const QPixmap &pixmap) { m_hoverPixmap = pixmap; }
    void setStretched(bool stretched);
    // Stretched pictures keep this many pixels at each end unstretched.
    void setCapWidth(int width) { m_capWidth = width; }

    void makeClickable(const QString &hint);

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { setHovered(true); }
    void leaveEvent(QEvent *) override { setHovered(false); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    QPixmap m_pixmap;
    QPixmap m_hoverPixmap;
    bool m_stretched = false;
    int m_capWidth = 0;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace orvo
