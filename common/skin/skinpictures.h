#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>

// The pictures of the skinned form's frame, drawn at run time.
namespace orvo::skin {

constexpr int TitleHeight = 50;
constexpr int ButtonWidth = 17;
constexpr int ButtonHeight = 19;
constexpr int MenuBandHeight = 17;
// Border pictures are drawn this long; larger forms stretch them.
constexpr int StretchWidth = 800;
constexpr int StretchHeight = 600;

// The colours of one activation state.
struct Tones
{
    QColor top;
    QColor bottom;
    QColor outline;
    QColor highlight;
    QColor accent;
};

Tones ActiveTones();
Tones InactiveTones();

// The title strip: a vertical gradient, a light line under the outline and an
// accent line just above the content panel.
QPixmap TitlePicture(int width, const Tones &tones, bool outlineLeft, bool outlineRight);

// A translucent band over the title strip; the caps keep their shape when the
// middle is stretched.
QPixmap MenuBandPicture(const Tones &tones, bool active);

// A piece of the side and bottom frame: dark lines on the window's outer
// edges, light lines along the content panel.
QPixmap BorderPicture(QSize size, const QList<QRect> &outline, const QList<QRect> &inner);

enum class Glyph { Minimize, Maximize, Restore, Close };

// A window button: a soft rounded key with a white glyph; the close key turns
// red under the mouse.
QPixmap ButtonPicture(Glyph glyph, bool hovered);

// The program's mark when the application has no icon of its own: the
// company between two contacts.
QPixmap DefaultIcon();

// The form's icon (the default one when null) in the top-left corner of a
// picture two pixels larger.
QPixmap IconPicture(const QPixmap &icon);

} // namespace orvo::skin
