#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QVariant>

namespace orvo {

class TdmMain;

// Where a picture is stored: one bytes column of one row. Names are the
// program's own.
struct ImageColumn
{
    QString table;
    QString keyColumn;
    QString column;
};

enum class ImageStored { Stored, NotAnImage, Unreadable, RowGone, TooLarge };

// The largest picture file stored: every screen that shows the row reads
// the whole picture again.
constexpr qint64 MaxImageBytes = 4 * 1024 * 1024;
// What the user is told of a larger file.
QString ImageTooLargeText();

// Stores the bytes of an image file into the row with `key`, bound, after
// checking its size (before reading it) and that the bytes decode as an
// image; otherwise the row keeps its picture. Throws DbError on a refusal.
ImageStored StoreImageFile(TdmMain &dm, const ImageColumn &where, const QVariant &key, const QString &path);

// Removes the picture of the row; false when the row is gone. Throws DbError.
bool RemoveImage(TdmMain &dm, const ImageColumn &where, const QVariant &key);

// The picture of the row: null when it has none or the row is gone. Throws DbError.
QByteArray ReadImage(TdmMain &dm, const ImageColumn &where, const QVariant &key);

// The bytes as a picture, decoded in memory; null when they are no image.
QPixmap PixmapFromBytes(const QByteArray &bytes);

// A file dialog's filters for every picture type this program decodes,
// followed by `classic` (a single type some screens name first) when given.
QString ImageFileFilters(const QString &classic = {});

} // namespace orvo
