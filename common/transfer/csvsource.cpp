/*
 * Reads delimited text into rows of QVariant cells, a megabyte piece at a time. The constructor
 * opens the file, records its size and modification time, and decides the encoding from the first
 * piece; it also decides the delimiter unless one is given. next() asks parseRow() for a row. When
 * the buffered text ends before a row is complete, readMore() appends the next piece and parsing
 * restarts from the row's start. Each further piece, and reaching the end, first checks that the
 * file is unchanged.
 */
#include "common/transfer/csvsource.h"

#include <QFileInfo>

namespace orvo {

namespace {

// Size of each read; DecodesAsUtf8 treats a probe of exactly this size as possibly cut
// mid-character.
constexpr qint64 PieceBytes = 1 << 20;

bool DecodesAsUtf8(const QByteArray &bytes)
{
    // A UTF-8 character has at most four bytes, so one cut at the end of the piece leaves at most
    // three of them. Dropping three keeps a clean UTF-8 file from being taken for GB18030.
    QStringDecoder probe(QStringDecoder::Utf8);
    // A character cut at the end of the piece is no fault: leave the last three bytes out.
    const QByteArray whole = bytes.size() == PieceBytes ? bytes.left(bytes.size() - 3) : bytes;
    const QString decoded = probe.decode(whole); // decoding happens only when the text is taken
    return !probe.hasError();
}

// Counts commas, semicolons and tabs outside double quotes, up to the first line break outside
// quotes. Ties and all-zero counts go to the earlier candidate: "a;b,c;d" gives ';' (2 against 1),
// and a line with none gives ','.
QChar MostUsedDelimiter(const QString &text)
{
    int counts[3] = {0, 0, 0};
    const QChar candidates[3] = {u',', u';', u'\t'};
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted)
            for (int i = 0; i < 3; ++i)
                if (c == candidates[i])
                    ++counts[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

} // namespace

// Order matters: the file must be open before reading, and the size and time are kept for
// checkUnchanged. The first piece both picks the encoding and is the text the delimiter is guessed
// from. An empty file is refused here, so m_size is positive afterwards.
CsvSource::CsvSource(const QString &path, TextEncoding encoding, QChar delimiter)
    : m_file(path)
    , m_name(QFileInfo(path).fileName())
    , m_encoding(encoding)
    , m_delimiter(delimiter)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw TransferError(QStringLiteral("无法打开文件“%1”：%2").arg(m_name, m_file.errorString()));
    const QFileInfo info(path);
    m_size = info.size();
    m_modified = info.lastModified();
    if (m_size == 0)
        throw TransferError(QStringLiteral("文件“%1”是空的。").arg(m_name));
    QByteArray first = m_file.read(PieceBytes);
    decide(first);
    m_text = m_decoder.decode(first);
    if (m_delimiter.isNull())
        m_delimiter = MostUsedDelimiter(m_text);
    // A file no larger than one piece is wholly in m_text now, so parseRow never returns NeedMore
    // for it.
    m_atEnd = m_file.atEnd();
}

void CsvSource::decide(const QByteArray &first)
{
    // Any zero byte in the first piece makes the file count as not text, and it is refused.
    if (first.contains('\0'))
        throw TransferError(QStringLiteral("文件“%1”既不是 .xlsx 表格，也不是文本（CSV）文件。").arg(m_name));
    if (m_encoding == TextEncoding::Detect)
        m_encoding = first.startsWith("\xEF\xBB\xBF") || DecodesAsUtf8(first) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
    if (m_encoding == TextEncoding::Utf8) {
        m_decoder = QStringDecoder(QStringDecoder::Utf8); // drops the mark
    } else {
        // isValid() is false when this Qt build has no converter for that name.
        m_decoder = QStringDecoder("GB18030");
        if (!m_decoder.isValid())
            throw TransferError(QStringLiteral("本机不能解读 GB18030 编码。"));
    }
    if (m_decoder.hasError())
        throw TransferError(QStringLiteral("文件“%1”的编码无法识别。").arg(m_name));
}

// Compares against what the constructor saw. A file deleted, resized or re-saved since then stops
// the import, naming the current line.
void CsvSource::checkUnchanged() const
{
    const QFileInfo now(m_file.fileName());
    if (!now.exists() || now.size() != m_size || now.lastModified() != m_modified)
        throw TransferError(QStringLiteral("文件“%1”在读取过程中被改动了（第%2行附近），请在它保存完毕后重新导入。")
                                .arg(m_name)
                                .arg(m_line));
}

bool CsvSource::readMore()
{
    if (m_atEnd)
        return false;
    const QByteArray piece = m_file.read(PieceBytes);
    // An empty read before the end of the file is a read error; an empty read at the end is not.
    if (piece.isEmpty() && !m_file.atEnd())
        throw TransferError(QStringLiteral("读取文件“%1”失败：%2").arg(m_name, m_file.errorString()));
    checkUnchanged();
    // Text before m_pos belongs to rows already returned, so it is dropped to keep the buffer to
    // the unfinished row plus the new piece.
    m_text.remove(0, m_pos);
    m_pos = 0;
    // The decoder keeps its state between calls, so a character split across two pieces decodes
    // once its remaining bytes arrive.
    m_text += m_decoder.decode(piece);
    if (m_decoder.hasError())
        throw TransferError(QStringLiteral("第%1行附近：文件中混有不同的编码（前面按 %2 读取），请统一保存为 UTF-8 后再导入。")
                                .arg(m_line)
                                .arg(m_encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("GB18030")));
    m_atEnd = m_file.atEnd();
    return true;
}

// Works on copies of m_pos and m_line and stores them only when a whole row is found. On NeedMore
// the partial row is discarded, and the next call, after readMore, parses it again from the same
// start. Returns End only when the buffer is used up and the file is at its end.
CsvSource::Parse CsvSource::parseRow(QVariantList &row)
{
    row.clear();
    qsizetype pos = m_pos;
    int line = m_line;
    const qsizetype size = m_text.size();
    if (pos >= size)
        return m_atEnd ? Parse::End : Parse::NeedMore;
    QString field;
    bool wasQuoted = false;
    // An empty unquoted field becomes a null QVariant and an empty quoted one an empty string:
    // a,,"" gives "a", null and "".
    auto endField = [&] {
        row.append(field.isEmpty() && !wasQuoted ? QVariant() : QVariant(field));
        field.clear();
        wasQuoted = false;
    };
    while (true) {
        if (pos >= size) {
            if (!m_atEnd)
                return Parse::NeedMore;
            endField();
            break;
        }
        QChar c = m_text.at(pos);
        // A quote opens a quoted field only as the field's first character; elsewhere it is kept
        // as an ordinary character.
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            wasQuoted = true;
            ++pos;
            while (true) {
                if (pos >= size) {
                    if (!m_atEnd)
                        return Parse::NeedMore;
                    throw TransferError(QStringLiteral("%1：引号没有结束（从这里到文件末尾都在引号中）。")
                                            .arg(cellPlace(m_line, int(row.size()))));
                }
                const QChar q = m_text.at(pos);
                if (q == u'"') {
                    // A quote as the last buffered character may be the first of a doubled pair,
                    // so more text is needed to tell.
                    if (pos + 1 >= size && !m_atEnd)
                        return Parse::NeedMore;
                    if (pos + 1 < size && m_text.at(pos + 1) == u'"') {
                        field += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                // A CRLF inside quotes counts as one line, at its LF; a lone CR or LF also counts
                // as one.
                if (q == u'\n' || (q == u'\r' && !(pos + 1 < size && m_text.at(pos + 1) == u'\n')))
                    ++line;
                field += q;
                ++pos;
            }
            // After the closing quote only the delimiter, a line break or the end of the text may
            // follow: "ab"c is refused.
            if (pos < size && m_text.at(pos) != m_delimiter && m_text.at(pos) != u'\r' && m_text.at(pos) != u'\n')
                throw TransferError(QStringLiteral("%1：引号结束后还有其它字符，请检查这一格的引号。")
                                        .arg(cellPlace(m_line, int(row.size()))));
            continue;
        }
        if (c == m_delimiter) {
            endField();
            ++pos;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // A CR at the end of the buffer may be followed by an LF in the next piece; without
            // waiting, a CRLF would count as two line ends.
            if (c == u'\r' && pos + 1 >= size && !m_atEnd)
                return Parse::NeedMore;
            endField();
            pos += (c == u'\r' && pos + 1 < size && m_text.at(pos + 1) == u'\n') ? 2 : 1;
            ++line;
            break;
        }
        field += c;
        ++pos;
    }
    // The line where this row started, which is behind m_line when quoted fields span lines.
    m_rowNumber = m_line;
    m_pos = pos;
    m_line = line;
    return Parse::Row;
}

// Rows whose cells are all null or empty are skipped as blank lines, so a line of ",," yields no
// row.
bool CsvSource::next(QVariantList &row)
{
    while (true) {
        switch (parseRow(row)) {
        case Parse::End:
            checkUnchanged();
            return false;
        case Parse::NeedMore:
            readMore();
            continue;
        case Parse::Row:
            break;
        }
        for (const QVariant &cell : std::as_const(row))
            if (!cell.isNull() && !cell.toString().isEmpty())
                return true;
    }
}

QString CsvSource::cellPlace(int row, int column) const
{
    return QStringLiteral("第%1行第%2列").arg(row).arg(column + 1);
}

// Per mille of the file read so far, by file position: halfway through gives 500.
int CsvSource::progress() const
{
    return m_size > 0 ? int(m_file.pos() * 1000 / m_size) : 1000;
}

} // namespace orvo
