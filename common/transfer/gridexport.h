#pragma once

#include "common/transfer/tablesource.h"

#include <QString>

#include <functional>

namespace orvo {

class TDataSet;

enum class ExportFormat { Xlsx, Csv };

struct ExportOptions
{
    ExportFormat format = ExportFormat::Xlsx;
    TextEncoding csvEncoding = TextEncoding::Utf8; // UTF-8 with its mark; or GB18030
};

// Called every few hundred rows with the rows written and the rows to write;
// false cancels the export.
using ExportProgress = std::function<bool(qint64 done, qint64 total)>;

struct ExportResult
{
    bool cancelled = false;
    qint64 rows = 0;
};

// Writes every row of a list as it is open — its statement, filter and sort,
// all rows, not only those on screen — with the columns shown, in their order
// and under their headings, to `path`. The rows are read a page at a time by
// key, so memory stays bounded whatever the size. Amounts are numbers with
// two decimals, dates are dates. The file appears under its name only when
// every row is in it: a failure or a cancel leaves what was there before.
// Throws TransferError with the reason (a refused statement included).
ExportResult ExportList(const TDataSet &list, const QString &path, const ExportOptions &options,
                        const ExportProgress &progress = {});

// The file's format by its name: ".csv"/".txt" are text, anything else .xlsx.
ExportFormat ExportFormatOf(const QString &path);

} // namespace orvo
