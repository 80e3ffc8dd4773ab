#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QMenuBar;

namespace orvo {

class SkinImage;

// A form that draws its own frame: title strip, borders, window buttons and
// an optional menu band. Derived forms put their content on PanelBkGnd().
// It is a dialog because every form built on it is a modal edit dialog.
class TjvkNeoForm : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool resizable READ resizable WRITE setResizable)
public:
    // The frame the form is designed with; it decides the window buttons.
    enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
    Q_ENUM(BorderStyle)
    enum BorderIcon { SystemMenu = 0x1, Minimize = 0x2, Maximize = 0x4 };
    Q_DECLARE_FLAGS(BorderIcons, BorderIcon)
    Q_FLAG(BorderIcons)

    // Which part of the form is under the mouse, for resizing by the edges.
    enum class HitZone { Normal, TopLeft, TopRight, BottomRight, BottomLeft, Left, Top, Right, Bottom };
    Q_ENUM(HitZone)

    // The window buttons a border style and its icons give.
    struct WindowButtons
    {
        bool close = false;
        bool maximize = false;
        bool minimize = false;
        bool iconVisible = false;
        bool iconEnabled = false;
    };

    explicit TjvkNeoForm(BorderStyle style = BorderStyle::Sizeable,
                         BorderIcons icons = {SystemMenu, Minimize, Maximize}, QWidget *parent = nullptr);
    ~TjvkNeoForm() override;

    static WindowButtons DecideButtons(BorderStyle style, BorderIcons icons);
    // Edges only count on a resizable form that is neither maximised nor minimised.
    static HitZone HitTest(QPoint pos, QSize formSize, bool resizable, bool maximizedOrMinimized);

    BorderStyle borderStyle() const { return m_borderStyle; }
    bool resizable() const { return m_resizable; }
    void setResizable(bool resizable);
    bool hasCloseButton() const { return m_hasClose; }
    bool hasMaximizeButton() const { return m_hasMax; }
    bool hasMinimizeButton() const { return m_hasMin; }
    bool showsActivePictures() const { return m_activePictures; }

    // Sizes the form around a content panel of this size.
    void setPanelSize(const QSize &size);
    // Hands a menu to the menu band (the form takes ownership); nullptr hides the band.
    void setMainMenu(QMenuBar *menu);

    QWidget *PanelBkGnd() const { return m_PanelBkGnd; }
    QLabel *LabelCaption() const { return m_LabelCaption; }
    QWidget *CoolBar() const;
    QMenuBar *MenuBar() const;
    QWidget *ImageTop() const;
    QWidget *ImageIcon() const;
    QWidget *ImageMin() const;
    QWidget *ImageMax() const;
    QWidget *ImageNormal() const;
    QWidget *ImageClose() const;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The hidden pictures of both activation states.
    struct StatePictures
    {
        QPixmap ImageActiveTop, ImageActiveLeftTop, ImageActiveRightTop, ImageActiveMenubar;
        QPixmap ImageDeactiveTop, ImageDeactiveLeftTop, ImageDeactiveRightTop, ImageDeactiveMenubar;
    };

    void layoutFrame();
    void applyButtons();
    void updateIcon();
    void setActivePictures(bool active);
    void minimizeClick();
    void beginResize(HitZone zone, const QPointF &globalPos);
    void resizeTo(const QPointF &globalPos);
    HitZone zoneAt(QPoint pos) const;

    BorderStyle m_borderStyle;
    StatePictures m_pictures;
    QWidget *m_PanelBkGnd;
    QLabel *m_LabelCaption;
    SkinImage *m_CoolBar;
    QPointer<QMenuBar> m_MenuBar;
    SkinImage *m_ImageTop;
    SkinImage *m_ImageLeftTop;
    SkinImage *m_ImageRightTop;
    SkinImage *m_ImageLeft;
    SkinImage *m_ImageRight;
    SkinImage *m_ImageBottom;
    SkinImage *m_ImageLeftBottom;
    SkinImage *m_ImageRightBottom;
    SkinImage *m_ImageIcon;
    SkinImage *m_ImageMin;
    SkinImage *m_ImageMax;
    SkinImage *m_ImageNormal;
    SkinImage *m_ImageClose;

    bool m_hasClose = false;
    bool m_hasMax = false;
    bool m_hasMin = false;
    bool m_resizable = false;
    bool m_layoutSuspended = true;
    bool m_activePictures = true;
    bool m_centred = false;

    bool m_dragging = false;
    QPoint m_dragFormPos;
    QPointF m_dragMousePos;

    Qt::Edges m_resizeEdges;
    QRect m_resizeStartGeometry;
    QPointF m_resizeMousePos;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TjvkNeoForm::BorderIcons)

} // namespace orvo
