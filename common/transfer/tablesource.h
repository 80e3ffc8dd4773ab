#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>

namespace orvo {

// Why a file cannot be read, in words for the user: the row and column when
// the fault is in one cell ("第3行第B列：…"), the file when it is the whole.
class TransferError : public std::runtime_error
{
public:
    explicit TransferError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The cell name a message gives: letters for a sheet ("B"), a number for a
// text file ("2").
QString SheetColumnName(int column);

// The rows of a file read one after the other, as the import sees them:
// every cell a QVariant (text as QString, numbers as double, dates as QDate,
// date-times as QDateTime, an empty cell null). Rows come in file order;
// rowNumber() names the file row of the last one (1 = the first line or
// sheet row), so a message can point at it. Readers throw TransferError.
class TableSource
{
public:
    virtual ~TableSource() = default;
    // The next row; false at the end of the file.
    virtual bool next(QVariantList &row) = 0;
    virtual int rowNumber() const = 0;
    // The cell's place as the user looks for it: "第3行第B列".
    virtual QString cellPlace(int row, int column) const = 0;
    // How far the reading has come, 0..1000, for a progress bar.
    virtual int progress() const = 0;
};

enum class TextEncoding { Detect, Utf8, Gb18030 };

struct SourceOptions
{
    TextEncoding encoding = TextEncoding::Detect; // text files only
    QChar delimiter;                              // text files; null: detected
    QString sheet;                                // xlsx; empty: the first sheet
};

// Opens a file by what it holds, not by its name: a zip package is read as
// .xlsx, a compound document (an encrypted .xlsx or an old .xls) is refused
// with its reason, anything else is read as delimited text.
std::unique_ptr<TableSource> OpenTableSource(const QString &path, const SourceOptions &options = {});

} // namespace orvo
