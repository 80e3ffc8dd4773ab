/*
 * Moves picture bytes between image files, a bytes column of one row, and pixmaps. StoreImageFile
 * refuses the database's own file. It then checks the size limit on the file and again on what was
 * read, and decodes the bytes fully in memory before a single-row UPDATE through ChangeOneRow.
 * RemoveImage sets the column to NULL and ReadImage selects it back. In all three statements the
 * table and column names from ImageColumn are pasted into the text, while the key and the bytes
 * are bound. ImageFileFilters builds a file dialog's filter string from the formats QImageReader
 * supports.
 */
#include "common/widgets/imagefield.h"

#include "common/data/databasefiles.h"
#include "common/data/dmmain.h"
#include "common/records/saving.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSqlQuery>
#include <QStringList>

namespace orvo {

namespace {

// Reads the whole image rather than only its header, so data whose format is recognised but whose
// content fails to decode gives false.
bool decodes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return !reader.read().isNull();
}

} // namespace

QString ImageTooLargeText()
{
    // Integer division of the byte limit: 4 * 1024 * 1024 bytes shows as 4.
    return QStringLiteral("图片文件超过 %1 MB，不能保存，请先缩小图片！").arg(MaxImageBytes / (1024 * 1024));
}

ImageStored StoreImageFile(TdmMain &dm, const ImageColumn &where, const QVariant &key, const QString &path)
{
    // Opening the database's own file would drop the connection's locks.
    if (IsHeldDatabaseFile(path))
        return ImageStored::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImageStored::Unreadable;
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > MaxImageBytes)
        return ImageStored::TooLarge;
    // Read no more than the limit, should the file grow meanwhile.
    const QByteArray bytes = file.read(MaxImageBytes + 1);
    // Asking for one byte over the limit shows growth: with a 4194304-byte limit, getting 4194305
    // bytes back means the file is too large.
    if (bytes.size() > MaxImageBytes)
        return ImageStored::TooLarge;
    if (!decodes(bytes))
        return ImageStored::NotAnImage;
    // Any outcome other than Done is reported as RowGone, and the column keeps its old value.
    const RowOutcome outcome
        = ChangeOneRow(dm, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(where.table, where.column, where.keyColumn),
                       {bytes, key});
    return outcome == RowOutcome::Done ? ImageStored::Stored : ImageStored::RowGone;
}

bool RemoveImage(TdmMain &dm, const ImageColumn &where, const QVariant &key)
{
    // True only when the one keyed row was changed.
    return ChangeOneRow(dm,
                        QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?").arg(where.table, where.column, where.keyColumn),
                        {key})
           == RowOutcome::Done;
}

QByteArray ReadImage(TdmMain &dm, const ImageColumn &where, const QVariant &key)
{
    // A NULL column converts to an empty byte array.
    return dm.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(where.column, where.table, where.keyColumn),
                          {key})
        .toByteArray();
}

QPixmap PixmapFromBytes(const QByteArray &bytes)
{
    QPixmap picture;
    // Empty bytes skip decoding; both they and undecodable bytes leave a null pixmap.
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    return picture;
}

QString ImageFileFilters(const QString &classic)
{
    QStringList patterns;
    // Lowercasing can make two formats give the same pattern, which removeDuplicates then drops.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    patterns.removeDuplicates();
    QStringList filters{QStringLiteral("图片文件(%1)").arg(patterns.join(QLatin1Char(' ')))};
    if (!classic.isEmpty())
        filters << classic;
    // ";;" separates filters in a file dialog's filter string, e.g. "图片文件(*.bmp *.png);;" followed
    // by `classic`.
    return filters.join(QStringLiteral(";;"));
}

} // namespace orvo
