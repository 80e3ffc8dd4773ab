#include "common/skin/tjvkneoform.h"

#include "common/skin/skinimage.h"
#include "common/skin/skinpictures.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace orvo {

using namespace skin;

namespace {

constexpr int CornerWidth = 97;
constexpr int LeftWidth = 12;
constexpr int RightWidth = 13;
constexpr int RightInset = 10; // the right border and corner start this far from the right edge
constexpr int BottomHeight = 12;
constexpr int PanelInset = 10;
constexpr int ButtonTop = 6;
constexpr int IconWidth = 18;
constexpr int IconHeight = 20;
constexpr int CaptionTop = 8;
constexpr int MenuBandLeft = 10;
constexpr int MenuBandTop = 29;
constexpr int MenuBandCap = 4;
constexpr int MinimumWidth = 300;
constexpr int MinimumHeight = 200;
constexpr int EdgeGrip = 5;

Qt::Edges edgesOf(TjvkNeoForm::HitZone zone)
{
    using Z = TjvkNeoForm::HitZone;
    switch (zone) {
    case Z::TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case Z::TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case Z::BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case Z::BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case Z::Left:
        return Qt::LeftEdge;
    case Z::Top:
        return Qt::TopEdge;
    case Z::Right:
        return Qt::RightEdge;
    case Z::Bottom:
        return Qt::BottomEdge;
    case Z::Normal:
        break;
    }
    return {};
}

Qt::CursorShape cursorOf(TjvkNeoForm::HitZone zone)
{
    using Z = TjvkNeoForm::HitZone;
    switch (zone) {
    case Z::TopLeft:
    case Z::BottomRight:
        return Qt::SizeFDiagCursor;
    case Z::TopRight:
    case Z::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Z::Left:
    case Z::Right:
        return Qt::SizeHorCursor;
    case Z::Top:
    case Z::Bottom:
        return Qt::SizeVerCursor;
    case Z::Normal:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

TjvkNeoForm::TjvkNeoForm(BorderStyle style, BorderIcons icons, QWidget *parent)
    : QDialog(parent)
    , m_borderStyle(style)
{
    QFont formFont(QStringLiteral("宋体"));
    formFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")});
    formFont.setPixelSize(12);
    setFont(formFont);

    const Tones active = ActiveTones();
    const Tones inactive = InactiveTones();
    m_pictures.ImageActiveTop = TitlePicture(StretchWidth, active, false, false);
    m_pictures.ImageActiveLeftTop = TitlePicture(CornerWidth, active, true, false);
    m_pictures.ImageActiveRightTop = TitlePicture(CornerWidth, active, false, true);
    m_pictures.ImageActiveMenubar = MenuBandPicture(active, true);
    m_pictures.ImageDeactiveTop = TitlePicture(StretchWidth, inactive, false, false);
    m_pictures.ImageDeactiveLeftTop = TitlePicture(CornerWidth, inactive, true, false);
    m_pictures.ImageDeactiveRightTop = TitlePicture(CornerWidth, inactive, false, true);
    m_pictures.ImageDeactiveMenubar = MenuBandPicture(inactive, false);

    // Creation order is the stacking order: borders, corners, panel, then what
    // lies on the title strip.
    auto picture = [this](const char *name, const QPixmap &pixmap) {
        auto *image = new SkinImage(QLatin1String(name), this);
        image->setPixmap(pixmap);
        image->resize(pixmap.size());
        return image;
    };
    m_ImageTop = picture("ImageTop", m_pictures.ImageActiveTop);
    // The panel leaves 10 pixels of frame on three sides; the light lines
    // touch it.
    const int innerColumn = PanelInset - 1;
    const int innerRow = BottomHeight - PanelInset;
    m_ImageLeft = picture("ImageLeft", BorderPicture({LeftWidth, StretchHeight}, {{0, 0, 1, StretchHeight}},
                                                     {{innerColumn, 0, 1, StretchHeight}}));
    m_ImageRight
        = picture("ImageRight", BorderPicture({RightWidth, StretchHeight}, {{RightInset - 1, 0, 1, StretchHeight}},
                                              {{0, 0, 1, StretchHeight}}));
    m_ImageBottom
        = picture("ImageBottom", BorderPicture({StretchWidth, BottomHeight}, {{0, BottomHeight - 1, StretchWidth, 1}},
                                               {{0, innerRow, StretchWidth, 1}}));
    m_ImageLeftTop = picture("ImageLeftTop", m_pictures.ImageActiveLeftTop);
    m_ImageRightTop = picture("ImageRightTop", m_pictures.ImageActiveRightTop);
    m_ImageLeftBottom = picture(
        "ImageLeftBottom",
        BorderPicture({LeftWidth, BottomHeight}, {{0, 0, 1, BottomHeight}, {0, BottomHeight - 1, LeftWidth, 1}},
                      {{innerColumn, 0, 1, innerRow + 1}, {innerColumn, innerRow, LeftWidth, 1}}));
    m_ImageRightBottom = picture(
        "ImageRightBottom", BorderPicture({RightWidth, BottomHeight},
                                          {{RightInset - 1, 0, 1, BottomHeight}, {0, BottomHeight - 1, RightWidth, 1}},
                                          {{0, 0, 1, innerRow + 1}}));

    m_PanelBkGnd = new QWidget(this);
    m_PanelBkGnd->setObjectName(QStringLiteral("PanelBkGnd"));
    m_PanelBkGnd->setAutoFillBackground(true);
    QPalette panelPalette = m_PanelBkGnd->palette();
    panelPalette.setColor(QPalette::Window, QColor(207, 207, 207));
    m_PanelBkGnd->setPalette(panelPalette);
    // Without a cursor of its own the panel would inherit a resize cursor left on the form.
    m_PanelBkGnd->setCursor(Qt::ArrowCursor);

    m_CoolBar = picture("CoolBar", m_pictures.ImageActiveMenubar);
    m_CoolBar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_CoolBar->setStretched(true);
    m_CoolBar->setCapWidth(MenuBandCap);
    m_CoolBar->hide();

    m_LabelCaption = new QLabel(this);
    m_LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
    m_LabelCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_LabelCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette captionPalette = m_LabelCaption->palette();
    captionPalette.setColor(QPalette::WindowText, Qt::white);
    m_LabelCaption->setPalette(captionPalette);

    m_ImageIcon = picture("ImageIcon", QPixmap());
    m_ImageIcon->resize(IconWidth, IconHeight);
    m_ImageIcon->makeClickable(QStringLiteral("双击关闭"));
    m_ImageIcon->onDoubleClick = [this] {
        close();
    };

    auto button = [&](const char *name, Glyph glyph, const QString &hint, std::function<void()> action) {
        SkinImage *image = picture(name, ButtonPicture(glyph, false));
        image->setHoverPixmap(ButtonPicture(glyph, true));
        image->makeClickable(hint);
        image->onClick = std::move(action);
        return image;
    };
    m_ImageMin = button("ImageMin", Glyph::Minimize, QStringLiteral("最小化"), [this] { minimizeClick(); });
    m_ImageMax = button("ImageMax", Glyph::Maximize, QStringLiteral("最大化"), [this] { showMaximized(); });
    m_ImageNormal = button("ImageNormal", Glyph::Restore, QStringLiteral("还原"), [this] { showNormal(); });
    m_ImageClose = button("ImageClose", Glyph::Close, QStringLiteral("关闭"), [this] { close(); });

    updateIcon();
    const WindowButtons buttons = DecideButtons(style, icons);
    m_hasClose = buttons.close;
    m_hasMax = buttons.maximize;
    m_hasMin = buttons.minimize;
    m_ImageIcon->setVisible(buttons.iconVisible);
    m_ImageIcon->setEnabled(buttons.iconEnabled);
    applyButtons();
    m_resizable = style == BorderStyle::Sizeable || style == BorderStyle::SizeToolWin;

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setMinimumSize(MinimumWidth, MinimumHeight);
    m_layoutSuspended = false;
    setPanelSize(QSize(400, 250));
}

TjvkNeoForm::~TjvkNeoForm() = default;

QWidget *TjvkNeoForm::CoolBar() const
{
    return m_CoolBar;
}

QMenuBar *TjvkNeoForm::MenuBar() const
{
    return m_MenuBar;
}

QWidget *TjvkNeoForm::ImageTop() const
{
    return m_ImageTop;
}

QWidget *TjvkNeoForm::ImageIcon() const
{
    return m_ImageIcon;
}

QWidget *TjvkNeoForm::ImageMin() const
{
    return m_ImageMin;
}

QWidget *TjvkNeoForm::ImageMax() const
{
    return m_ImageMax;
}

QWidget *TjvkNeoForm::ImageNormal() const
{
    return m_ImageNormal;
}

QWidget *TjvkNeoForm::ImageClose() const
{
    return m_ImageClose;
}

TjvkNeoForm::WindowButtons TjvkNeoForm::DecideButtons(BorderStyle style, BorderIcons icons)
{
    WindowButtons buttons;
    switch (style) {
    case BorderStyle::None:
        return buttons;
    case BorderStyle::Single:
    case BorderStyle::Sizeable:
        buttons.close = buttons.maximize = buttons.minimize = true;
        buttons.iconVisible = buttons.iconEnabled = true;
        break;
    case BorderStyle::Dialog:
    case BorderStyle::ToolWindow:
    case BorderStyle::SizeToolWin:
        buttons.close = true;
        buttons.iconEnabled = true;
        break;
    }
    if (!icons.testFlag(SystemMenu))
        return {};
    if (!icons.testFlag(Minimize))
        buttons.minimize = false;
    if (!icons.testFlag(Maximize))
        buttons.maximize = false;
    return buttons;
}

TjvkNeoForm::HitZone TjvkNeoForm::HitTest(QPoint pos, QSize formSize, bool resizable, bool maximizedOrMinimized)
{
    if (!resizable || maximizedOrMinimized)
        return HitZone::Normal;
    const int x = pos.x();
    const int y = pos.y();
    const int right = formSize.width() - EdgeGrip;
    const int bottom = formSize.height() - EdgeGrip;
    if (x < EdgeGrip && y < EdgeGrip)
        return HitZone::TopLeft;
    if (x > right && y < EdgeGrip)
        return HitZone::TopRight;
    if (x > right && y > bottom)
        return HitZone::BottomRight;
    if (x < EdgeGrip && y > bottom)
        return HitZone::BottomLeft;
    if (x < EdgeGrip)
        return HitZone::Left;
    if (y < EdgeGrip)
        return HitZone::Top;
    if (x > right)
        return HitZone::Right;
    if (y > bottom)
        return HitZone::Bottom;
    return HitZone::Normal;
}

void TjvkNeoForm::setResizable(bool resizable)
{
    m_resizable = resizable;
    if (!resizable)
        unsetCursor();
}

void TjvkNeoForm::setPanelSize(const QSize &size)
{
    m_layoutSuspended = true;
    resize(size.width() + 2 * PanelInset, size.height() + TitleHeight + PanelInset);
    m_layoutSuspended = false;
    layoutFrame();
}

void TjvkNeoForm::setMainMenu(QMenuBar *menu)
{
    if (m_MenuBar && m_MenuBar != menu)
        delete m_MenuBar.data();
    m_MenuBar = menu;
    if (menu) {
        menu->setParent(m_CoolBar);
        menu->setObjectName(QStringLiteral("MenuBar"));
        menu->setNativeMenuBar(false);
        menu->setFont(font());
        menu->setFixedHeight(MenuBandHeight);
        // The band is painted behind a transparent menu bar. A line of CJK text
        // at 12 px is 18 px high; the negative margin keeps the items inside
        // the 17 px band instead of pushing them into the overflow.
        menu->setStyleSheet(
            QStringLiteral("QMenuBar { background: transparent; color: white; }"
                           "QMenuBar::item { background: transparent; padding: 0px 7px; margin-top: -1px; }"
                           "QMenuBar::item:selected { background: rgba(255, 255, 255, 70); border-radius: 2px; }"));
        menu->show();
    }
    m_CoolBar->setVisible(menu != nullptr);
    layoutFrame();
}

void TjvkNeoForm::layoutFrame()
{
    if (m_layoutSuspended)
        return;
    const int w = width();
    const int h = height();
    const int fw = frameGeometry().width();

    m_LabelCaption->setGeometry(0, CaptionTop, fw, m_LabelCaption->sizeHint().height());
    m_ImageTop->setGeometry(0, 0, w, TitleHeight);
    m_ImageLeftTop->move(0, 0);
    m_ImageRightTop->move(w - CornerWidth, 0);

    m_ImageLeft->setGeometry(0, 0, LeftWidth, h);
    m_ImageRight->setGeometry(w - RightInset, 0, RightWidth, h);

    m_ImageBottom->setGeometry(m_ImageLeftBottom->width() - 2, h - BottomHeight, w, BottomHeight);
    m_ImageLeftBottom->move(0, h - BottomHeight);
    m_ImageRightBottom->move(w - RightInset, h - BottomHeight);

    m_ImageTop->setStretched(w >= StretchWidth);
    m_ImageBottom->setStretched(w >= StretchWidth);
    m_ImageLeft->setStretched(h >= StretchHeight);
    m_ImageRight->setStretched(h >= StretchHeight);

    m_PanelBkGnd->setGeometry(PanelInset, TitleHeight, w - 2 * PanelInset, h - TitleHeight - PanelInset);

    int k = 1;
    if (m_hasClose) {
        m_ImageClose->move(fw - 22, ButtonTop);
        k = 2;
    }
    if (m_hasMax) {
        m_ImageMax->move(fw - ButtonWidth * k - 5, ButtonTop);
        m_ImageNormal->move(fw - ButtonWidth * k - 5, ButtonTop);
        ++k;
    }
    if (m_hasMin)
        m_ImageMin->move(fw - ButtonWidth * k - 5, ButtonTop);
    m_ImageIcon->move(PanelInset, ButtonTop - 1);

    m_CoolBar->setGeometry(MenuBandLeft, MenuBandTop, m_ImageRightTop->x() - MenuBandLeft, MenuBandHeight);
    if (m_MenuBar)
        m_MenuBar->setGeometry(0, 0, m_ImageRightTop->x() - m_CoolBar->x(), MenuBandHeight);

    if (m_hasMax) {
        const bool maximized = isMaximized();
        m_ImageNormal->setVisible(maximized);
        m_ImageNormal->setEnabled(maximized);
        m_ImageMax->setVisible(!maximized);
        m_ImageMax->setEnabled(!maximized);
    }
}

void TjvkNeoForm::applyButtons()
{
    m_ImageClose->setVisible(m_hasClose);
    m_ImageClose->setEnabled(m_hasClose);
    m_ImageMax->setVisible(m_hasMax);
    m_ImageMax->setEnabled(m_hasMax);
    m_ImageNormal->setVisible(m_hasMax);
    m_ImageNormal->setEnabled(m_hasMax);
    m_ImageMin->setVisible(m_hasMin);
    m_ImageMin->setEnabled(m_hasMin);
}

void TjvkNeoForm::updateIcon()
{
    m_ImageIcon->setPixmap(IconPicture(windowIcon().pixmap(16, 16)));
}

void TjvkNeoForm::setActivePictures(bool active)
{
    m_activePictures = active;
    m_ImageTop->setPixmap(active ? m_pictures.ImageActiveTop : m_pictures.ImageDeactiveTop);
    m_ImageLeftTop->setPixmap(active ? m_pictures.ImageActiveLeftTop : m_pictures.ImageDeactiveLeftTop);
    m_ImageRightTop->setPixmap(active ? m_pictures.ImageActiveRightTop : m_pictures.ImageDeactiveRightTop);
    m_CoolBar->setPixmap(active ? m_pictures.ImageActiveMenubar : m_pictures.ImageDeactiveMenubar);
}

void TjvkNeoForm::minimizeClick()
{
    // A form without a parent stands for the whole application.
    if (parentWidget()) {
        showMinimized();
        return;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            window->showMinimized();
    }
}

bool TjvkNeoForm::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        setActivePictures(true);
    else if (event->type() == QEvent::WindowDeactivate)
        setActivePictures(false);
    return handled;
}

void TjvkNeoForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    switch (event->type()) {
    case QEvent::ActivationChange:
        setActivePictures(isActiveWindow());
        break;
    case QEvent::WindowStateChange:
        layoutFrame();
        break;
    case QEvent::WindowTitleChange:
        m_LabelCaption->setText(windowTitle());
        break;
    case QEvent::WindowIconChange:
        updateIcon();
        break;
    default:
        break;
    }
}

void TjvkNeoForm::showEvent(QShowEvent *event)
{
    m_LabelCaption->setText(windowTitle());
    if (!m_centred && !testAttribute(Qt::WA_Moved)) {
        m_centred = true;
        if (const QScreen *where = screen())
            move(where->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TjvkNeoForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutFrame();
}

TjvkNeoForm::HitZone TjvkNeoForm::zoneAt(QPoint pos) const
{
    return HitTest(pos, size(), m_resizable, isMaximized() || isMinimized());
}

void TjvkNeoForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const HitZone zone = zoneAt(at);
    if (zone != HitZone::Normal) {
        beginResize(zone, event->globalPosition());
        return;
    }
    if (m_ImageTop->geometry().contains(at)) {
        // Wayland does not let a window place itself; the compositor moves it.
        if (windowHandle() && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
            && windowHandle()->startSystemMove())
            return;
        m_dragging = true;
        m_dragFormPos = pos();
        m_dragMousePos = event->globalPosition();
    }
}

void TjvkNeoForm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        move(m_dragFormPos + (event->globalPosition() - m_dragMousePos).toPoint());
        return;
    }
    if (m_resizeEdges) {
        resizeTo(event->globalPosition());
        return;
    }
    const HitZone zone = zoneAt(event->position().toPoint());
    if (zone == HitZone::Normal)
        unsetCursor();
    else
        setCursor(cursorOf(zone));
}

void TjvkNeoForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_resizeEdges = {};
    }
    QDialog::mouseReleaseEvent(event);
}

void TjvkNeoForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_LabelCaption->geometry().contains(event->position().toPoint()))
        return;
    if (!m_ImageMax->isHidden())
        showMaximized();
    else if (!m_ImageNormal->isHidden())
        showNormal();
}

void TjvkNeoForm::leaveEvent(QEvent *event)
{
    if (!m_resizeEdges)
        unsetCursor();
    QDialog::leaveEvent(event);
}

void TjvkNeoForm::beginResize(HitZone zone, const QPointF &globalPos)
{
    const Qt::Edges edges = edgesOf(zone);
    // The window system resizes more smoothly where it offers to; otherwise the form does.
    if (windowHandle() && windowHandle()->startSystemResize(edges))
        return;
    m_resizeEdges = edges;
    m_resizeStartGeometry = geometry();
    m_resizeMousePos = globalPos;
}

void TjvkNeoForm::resizeTo(const QPointF &globalPos)
{
    const QPoint delta = (globalPos - m_resizeMousePos).toPoint();
    const QSize least = minimumSize();
    QRect g = m_resizeStartGeometry;
    if (m_resizeEdges & Qt::LeftEdge)
        g.setLeft(qMin(g.left() + delta.x(), g.right() + 1 - least.width()));
    if (m_resizeEdges & Qt::RightEdge)
        g.setRight(qMax(g.right() + delta.x(), g.left() + least.width() - 1));
    if (m_resizeEdges & Qt::TopEdge)
        g.setTop(qMin(g.top() + delta.y(), g.bottom() + 1 - least.height()));
    if (m_resizeEdges & Qt::BottomEdge)
        g.setBottom(qMax(g.bottom() + delta.y(), g.top() + least.height() - 1));
    setGeometry(g);
}

} // namespace orvo

