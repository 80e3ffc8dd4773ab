#pragma once

#include "common/transfer/tablesource.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

namespace orvo {

// Delimited text as Excel and WPS save it: comma, semicolon or tab (the one
// the first line uses most, unless given), fields in double quotes may hold
// the delimiter, quotes ("") and line breaks. The encoding is UTF-8 with or
// without its mark, else GB18030 (what Chinese Windows saves as "ANSI"),
// decided from the first megabyte unless given. The file is read a piece at
// a time; a piece that does not decode in the encoding decided, and a file
// that changes while it is read, stop the reading with the row named.
// Blank lines are no rows.
class CsvSource : public TableSource
{
public:
    CsvSource(const QString &path, TextEncoding encoding = TextEncoding::Detect, QChar delimiter = {});

    bool next(QVariantList &row) override;
    int rowNumber() const override { return m_rowNumber; }
    QString cellPlace(int row, int column) const override;
    int progress() const override;

    TextEncoding encoding() const { return m_encoding; }
    QChar delimiter() const { return m_delimiter; }

private:
    enum class Parse { Row, NeedMore, End };
    bool readMore();
    void decide(const QByteArray &first);
    Parse parseRow(QVariantList &row);
    void checkUnchanged() const;

    QFile m_file;
    QString m_name;
    qint64 m_size = 0;
    QDateTime m_modified;
    TextEncoding m_encoding;
    QChar m_delimiter;
    QStringDecoder m_decoder;
    QString m_text;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    int m_line = 1;      // line of m_text[m_pos]
    int m_rowNumber = 0; // line where the last row began
};

} // namespace orvo
