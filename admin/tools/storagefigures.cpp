/*
 * Gathers the three storage figures for the chart from the connected database, with SQL chosen per
 * engine, and turns byte counts into display text; ReadStorageFigures only reads, and
 * ReadableBytes only formats.
 */
#include "admin/tools/storagefigures.h"

#include "common/data/dmmain.h"

#include <QFileInfo>
#include <QLocale>

namespace orvo::admin {

StorageFigures ReadStorageFigures(TdmMain &dm)
{
    StorageFigures figures;
    // An empty fileinfo gives a NULL sum, which toLongLong turns into 0.
    figures.files = dm.selectValue(QStringLiteral("SELECT SUM(filesize) FROM fileinfo")).toLongLong();
    if (dm.engine() == Engine::PostgreSQL) {
        figures.database = dm.selectValue(QStringLiteral("SELECT pg_database_size(current_database())")).toLongLong();
        const QVariant wal = dm.selectValue(QStringLiteral("SELECT orvo_wal_size()"));
        // A NULL from orvo_wal_size marks the log as unknown, while log itself then stays 0.
        figures.logKnown = !wal.isNull();
        figures.log = wal.toLongLong();
    } else {
        figures.database = dm.selectValue(QStringLiteral("PRAGMA page_count")).toLongLong()
                           * dm.selectValue(QStringLiteral("PRAGMA page_size")).toLongLong();
        // No -wal file is an empty log.
        figures.log = QFileInfo(dm.params().sqliteFile + QStringLiteral("-wal")).size();
    }
    return figures;
}

QString ReadableBytes(qint64 bytes)
{
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    double value = double(bytes) / 1024;
    int unit = 0;
    // Divides by 1024 until the value is under 1024 or the unit reaches TB: 1536 gives 1.5 at unit
    // 0, so "1.5 KB". The C locale keeps the decimal point as "." whatever the user's locale.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QLocale::c().toString(value, 'f', 1), QLatin1String(units[unit]));
}

} // namespace orvo::admin
