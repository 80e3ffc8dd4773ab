#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace orvo {

// The project's own command pictures: a rounded tile in a colour of its own
// with the caption's first character, so that every command is told apart.
QIcon CommandIcon(const QString &caption);

// The programs' own icon: the company between two customers.
QIcon ApplicationIcon();
// The same sign on a transparent square of `size` pixels; needs no display, so
// the build draws the desktop icons with it.
QImage ApplicationLogo(int size);

// The tile repeated over the empty work area.
QPixmap WorkAreaTile();

} // namespace orvo
