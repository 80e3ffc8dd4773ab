#pragma once

#include <QString>
#include <QtGlobal>

namespace orvo {
class TdmMain;
}

namespace orvo::admin {

// The three bars of the storage chart, in bytes.
struct StorageFigures
{
    qint64 files = 0;     // "压缩文件总量": the sizes recorded in fileinfo
    qint64 database = 0;  // "数据库长度"
    qint64 log = 0;       // "日志长度": the write-ahead log
    bool logKnown = true; // false when the server keeps its log folder to itself
};

// Reads the figures of the database cnnMain is connected to. PostgreSQL: the
// database's size and the server's write-ahead log (through orvo_wal_size);
// SQLite: pages times page size and the size of the "-wal" file. Throws DbError.
StorageFigures ReadStorageFigures(TdmMain &dm);

// 1536 -> "1.5 KB": bytes as a person reads them.
QString ReadableBytes(qint64 bytes);

} // namespace orvo::admin
