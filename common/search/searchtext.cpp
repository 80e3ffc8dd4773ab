/*
 * Cuts text into search cells and tokens for the search index, plans which tokens a query calls
 * for, and matches a query against a record's text, reading typed letters as pinyin syllables or
 * their initials. A table built on first use covers every BMP code point. It holds the point's
 * normal form (lowercase ASCII letters and digits, NFKC-folded non-ASCII letters and numbers, Han
 * in simplified form) and its toneless readings from the packaged dictionary, the surname list or,
 * failing both, ICU. SearchCells reads any text through that table. SearchTokens derives index
 * tokens from each field's cells, PlanSearch derives token alternatives from the query's cells,
 * and MatchSearch confirms a candidate by matching cells with backtracking. The table and both
 * syllable indexes are function-local statics, which PrepareSearchText builds ahead of time.
 */
#include "common/search/searchtext.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <opencc/opencc.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvo::search {

namespace {

// The packaged dictionary with every reading of a character; ICU's one
// reading covers characters it lacks.
const char *const ReadingsDictionary = "/usr/share/rime-data/pinyin_simp.dict.yaml";

// Surname readings that must be there whatever the dictionary holds.
const char *const SurnameReadings[][2] = {
    {"单", "shan"}, {"曾", "zeng"}, {"仇", "qiu"}, {"朴", "piao"}, {"解", "xie"}, {"区", "ou"},
    {"查", "zha"},  {"盖", "ge"},   {"覃", "qin"}, {"尉", "yu"},   {"迟", "chi"}, {"万", "mo"},
    {"俟", "qi"},
};

// Only the Basic Multilingual Plane is tabled, as 65536 entries; code points at or above this get
// an empty entry and so yield no cells.
constexpr char32_t BmpEnd = 0x10000;

bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

// ICU's reading, toneless; ü as v as typed on a keyboard.
class IcuReadings
{
public:
    // A failed createInstance leaves m_han empty, so reading() then returns an empty string for
    // every character instead of failing.
    IcuReadings()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_han.reset(icu::Transliterator::createInstance("Han-Latin; NFD", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            m_han.reset();
    }

    // NFD splits tone marks into combining marks above 0x7F, which the loop drops. A diaeresis
    // after u turns the u into v. Any other ASCII non-letter, such as a space between syllables,
    // empties the whole answer. Example: nǚ decomposes to n, u, U+0308, U+030C and comes out as
    // nv.
    QString reading(char32_t c) const
    {
        if (!m_han)
            return {};
        icu::UnicodeString text{UChar32(c)};
        m_han->transliterate(text);
        QString latin;
        for (int i = 0; i < text.length(); ++i) {
            const char16_t u = text.charAt(i);
            if (u == 0x0308 && !latin.isEmpty() && latin.back() == QLatin1Char('u'))
                latin.back() = QLatin1Char('v');
            else if (u < 0x80 && isAsciiLetter(u))
                latin += QChar(u).toLower();
            else if (u < 0x80)
                return {}; // not a reading (several syllables, or left as it was)
        }
        // A final ve becomes ue: lüè decomposes to l, u, U+0308, e, U+0300, gives lve and then
        // lue.
        if (latin.endsWith(QLatin1String("ve")))
            latin.replace(latin.size() - 2, 1, QLatin1Char('u'));
        return latin;
    }

private:
    std::unique_ptr<icu::Transliterator> m_han;
};

class ToSimplified
{
public:
    ToSimplified() : m_cc(opencc_open(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP)) {}
    ~ToSimplified()
    {
        if (valid())
            opencc_close(m_cc);
    }
    ToSimplified(const ToSimplified &) = delete;
    ToSimplified &operator=(const ToSimplified &) = delete;

    // opencc_open reports failure as (opencc_t)-1; then convert() returns its input unchanged and
    // the destructor closes nothing.
    bool valid() const { return m_cc != reinterpret_cast<opencc_t>(-1); }

    QString convert(const QString &text) const
    {
        if (!valid())
            return text;
        const QByteArray utf8 = text.toUtf8();
        char *converted = opencc_convert_utf8(m_cc, utf8.constData(), size_t(utf8.size()));
        if (!converted)
            return text;
        const QString result = QString::fromUtf8(converted);
        opencc_convert_utf8_free(converted);
        return result;
    }

private:
    opencc_t m_cc;
};

// Reads only lines after the YAML document end marker "...", each a character, a tab and a
// syllable, and ignores any further columns. Entries of several characters or several syllables
// are skipped, and a repeated reading of a character is kept once. A file that cannot be opened
// gives an empty map and leaves source empty.
QHash<char32_t, QStringList> readDictionary(QString &source)
{
    QHash<char32_t, QStringList> readings;
    QFile file(QString::fromLatin1(ReadingsDictionary));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return readings;
    source = file.fileName();
    QTextStream in(&file);
    bool body = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!body) {
            body = line == QLatin1String("...");
            continue;
        }
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 2)
            continue;
        const QList<uint> chars = parts[0].toUcs4();
        const QString syllable = parts[1].trimmed();
        if (chars.size() != 1 || syllable.isEmpty() || syllable.contains(QLatin1Char(' ')))
            continue;
        QStringList &list = readings[chars[0]];
        if (!list.contains(syllable))
            list += syllable;
    }
    return readings;
}

class Table
{
public:
    // Surname readings are appended after the dictionary's, so a character keeps its dictionary
    // readings first. Building walks all 65536 code points with one ICU transliterator and one
    // OpenCC converter, so it happens once, behind table().
    Table()
    {
        QHash<char32_t, QStringList> readings = readDictionary(m_source);
        for (const auto &pair : SurnameReadings) {
            const char32_t c = QString::fromUtf8(pair[0]).toUcs4().value(0);
            QStringList &list = readings[c];
            if (!list.contains(QLatin1String(pair[1])))
                list += QLatin1String(pair[1]);
        }
        if (m_source.isEmpty())
            m_source = QStringLiteral("ICU");
        const IcuReadings icu;
        const ToSimplified simplified;
        m_info.resize(BmpEnd);
        for (char32_t c = 0; c < BmpEnd; ++c)
            m_info[c] = build(c, readings, icu, simplified);
    }

    const CharInfo &info(char32_t c) const { return c < BmpEnd ? m_info[c] : m_none; }
    const QString &source() const { return m_source; }

private:
    // ASCII keeps only letters and digits, lowercased, and lone surrogate code units get an empty
    // entry. Other code points are NFKC-folded and lowercased, keeping ASCII letters and digits
    // plus non-ASCII letters and numbers, with Han turned simplified. So a full-width Ａ normalises
    // to a, and a traditional character to its simplified form.
    static CharInfo build(char32_t c, const QHash<char32_t, QStringList> &readings, const IcuReadings &icu,
                          const ToSimplified &simplified)
    {
        CharInfo info;
        if (c < 0x80) {
            if (isAsciiDigit(c) || isAsciiLetter(c))
                info.norm = QChar(c).toLower();
            return info;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            return info;
        const QString folded = QString(QChar(c)).normalized(QString::NormalizationForm_KC).toLower();
        for (const QChar q : folded) {
            const char32_t u = q.unicode();
            if (u < 0x80) {
                if (isAsciiDigit(u) || isAsciiLetter(u))
                    info.norm += q;
            } else if (q.isLetterOrNumber()) {
                info.norm += isHan(u) ? simplified.convert(QString(q)) : QString(q);
            }
        }
        const QList<uint> normChars = info.norm.toUcs4();
        // Readings apply only when the normal form is one Han character. Those of the simplified
        // form come first, then any extra ones listed under the original code point. ICU is asked
        // only when both are empty.
        if (normChars.size() == 1 && isHan(normChars[0])) {
            info.syllables = readings.value(normChars[0]);
            for (const QString &s : readings.value(c))
                if (!info.syllables.contains(s))
                    info.syllables += s;
            if (info.syllables.isEmpty()) {
                const QString reading = icu.reading(normChars[0]);
                if (!reading.isEmpty())
                    info.syllables += reading;
            }
        }
        return info;
    }

    std::vector<CharInfo> m_info;
    CharInfo m_none;
    QString m_source;
};

const Table &table()
{
    static const Table instance;
    return instance;
}

// Every syllable, to cut typed letters into syllables and their beginnings.
const QSet<QString> &syllablePrefixes()
{
    // Every prefix length from one up, so zhang adds z, zh, zha, zhan and zhang; ASCII code points
    // are skipped because they carry no syllables.
    static const QSet<QString> prefixes = [] {
        QSet<QString> set;
        const Table &t = table();
        for (char32_t c = 0x80; c < BmpEnd; ++c)
            for (const QString &s : t.info(c).syllables)
                for (int n = 1; n <= s.size(); ++n)
                    set.insert(s.left(n));
        return set;
    }();
    return prefixes;
}

// Maps each beginning to the sorted full syllables that start with it; an unknown beginning, the
// empty string included, gets the shared empty list.
const QStringList &fullSyllablesStarting(const QString &prefix)
{
    static const QHash<QString, QStringList> byPrefix = [] {
        QSet<QString> all;
        const Table &t = table();
        for (char32_t c = 0x80; c < BmpEnd; ++c)
            for (const QString &s : t.info(c).syllables)
                all.insert(s);
        QHash<QString, QStringList> map;
        for (const QString &s : all)
            for (int n = 1; n <= s.size(); ++n)
                map[s.left(n)] += s;
        for (QStringList &list : map)
            list.sort();
        return map;
    }();
    static const QStringList none;
    const auto it = byPrefix.constFind(prefix);
    return it == byPrefix.constEnd() ? none : *it;
}

// Only ASCII digits are Digit, other ASCII is Letter, and every non-ASCII code point, Han or not,
// is Ideograph. Cells hold only normalised characters, so Letter means a to z.
CellClass classOf(char32_t c)
{
    if (isAsciiDigit(c))
        return CellClass::Digit;
    if (c < 0x80)
        return CellClass::Letter;
    return CellClass::Ideograph;
}

// Distinct first letters of a cell's readings, in reading order: readings zhang and chang give zc.
QString initialsOf(const QStringList &syllables)
{
    QString initials;
    for (const QString &s : syllables)
        if (!initials.contains(s.front()))
            initials += s.front();
    return initials;
}

QString textOf(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Adds one field's tokens, each kind marked by its first character: non-ASCII unigrams and
// bigrams, d plus three digits, m plus two letters, l plus three letters, s plus each reading, and
// p plus the initials of two or three consecutive characters with readings. Example: 张三 read zhang
// and san gives 张, 张三, 三, szhang, ssan and pzs.
void addFieldTokens(const QString &field, QSet<QString> &tokens)
{
    const QList<Cell> cells = SearchCells(field);
    const int n = int(cells.size());
    QList<QString> initials(n);
    for (int i = 0; i < n; ++i)
        initials[i] = initialsOf(*cells[i].syllables);
    for (int i = 0; i < n; ++i) {
        const Cell &c = cells[i];
        // Neighbours count only within one class. Dropped spaces and punctuation leave no cell, so
        // "a b" and "ab" give the same m token.
        const bool next = i + 1 < n && cells[i + 1].cls == c.cls;
        const bool third = next && i + 2 < n && cells[i + 2].cls == c.cls;
        switch (c.cls) {
        case CellClass::Ideograph:
            tokens.insert(textOf(c.ch));
            if (next)
                tokens.insert(textOf(c.ch) + textOf(cells[i + 1].ch));
            break;
        case CellClass::Digit:
            if (third)
                tokens.insert(QLatin1Char('d') + textOf(c.ch) + textOf(cells[i + 1].ch) + textOf(cells[i + 2].ch));
            break;
        case CellClass::Letter:
            if (next)
                tokens.insert(QLatin1Char('m') + textOf(c.ch) + textOf(cells[i + 1].ch));
            if (third)
                tokens.insert(QLatin1Char('l') + textOf(c.ch) + textOf(cells[i + 1].ch) + textOf(cells[i + 2].ch));
            break;
        }
        for (const QString &s : *c.syllables)
            tokens.insert(QLatin1Char('s') + s);
        // Initials tokens need this cell and the next to have readings. Every combination of their
        // initials is added, so characters with several readings multiply the tokens.
        if (initials[i].isEmpty() || i + 1 >= n || initials[i + 1].isEmpty())
            continue;
        const bool pinyinThird = i + 2 < n && !initials[i + 2].isEmpty();
        for (const QChar a : initials[i])
            for (const QChar b : initials[i + 1]) {
                tokens.insert(QLatin1Char('p') + QString(a) + b);
                if (pinyinThird)
                    for (const QChar d : initials[i + 2])
                        tokens.insert(QLatin1Char('p') + QString(a) + b + d);
            }
    }
}

// Ways to cut letters into syllables or their beginnings, the longest
// pieces first, at most `limit`.
void cutIntoSyllables(const QString &letters, int at, QStringList &pieces, QList<QStringList> &cuts, int limit)
{
    // Stops once limit cuts are found. Longer pieces are tried first, so zhangsan yields zhang|san
    // before zhang|sa|n, and the cuts kept favour long early pieces.
    if (cuts.size() >= limit)
        return;
    if (at == letters.size()) {
        cuts += pieces;
        return;
    }
    for (int n = int(letters.size()) - at; n >= 1; --n) {
        const QString piece = letters.mid(at, n);
        if (!syllablePrefixes().contains(piece))
            continue;
        pieces += piece;
        cutIntoSyllables(letters, at + n, pieces, cuts, limit);
        pieces.removeLast();
    }
}

// Every distinct window of width cells inside [from, to), each prefixed unless prefix is null; a
// run shorter than width gives none.
QStringList gramsOf(const QList<Cell> &cells, int from, int to, QChar prefix, int width)
{
    QStringList grams;
    for (int i = from; i + width <= to; ++i) {
        QString gram = prefix.isNull() ? QString() : QString(prefix);
        for (int k = 0; k < width; ++k)
            gram += textOf(cells[i + k].ch);
        if (!grams.contains(gram))
            grams += gram;
    }
    return grams;
}

// The stretches [from, to) of cells of one class.
QList<std::pair<int, int>> runsOf(const QList<Cell> &cells, CellClass cls)
{
    QList<std::pair<int, int>> runs;
    int i = 0;
    const int n = int(cells.size());
    while (i < n) {
        if (cells[i].cls != cls) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && cells[j].cls == cls)
            ++j;
        runs += {i, j};
        i = j;
    }
    return runs;
}

// Plans a single alternative: each non-ASCII run as its bigrams, or as one unigram when the run is
// one character, plus the trigrams of each digit run. Letters in the query add nothing.
TokenAlternatives planIdeographs(const QList<Cell> &cells)
{
    QStringList tokens;
    for (const auto &[from, to] : runsOf(cells, CellClass::Ideograph))
        tokens += to - from >= 2 ? gramsOf(cells, from, to, QChar(), 2) : gramsOf(cells, from, to, QChar(), 1);
    for (const auto &[from, to] : runsOf(cells, CellClass::Digit))
        tokens += gramsOf(cells, from, to, QLatin1Char('d'), 3);
    tokens.removeDuplicates();
    return {tokens};
}

// Needs at least one letter cell, since max_element is dereferenced. The first alternative is the
// letters as typed: l trigrams, or one m bigram for two letters. Then each of up to 32 syllable
// cuts adds alternatives: a one-piece cut adds one per full syllable it begins, and a longer cut
// adds one list of p tokens from its initials.
TokenAlternatives planLetters(const QList<Cell> &cells)
{
    const QList<std::pair<int, int>> runs = runsOf(cells, CellClass::Letter);
    // The longest run of letters says the most.
    const auto longest = *std::max_element(runs.begin(), runs.end(), [](const auto &a, const auto &b) {
        return a.second - a.first < b.second - b.first;
    });
    const int length = longest.second - longest.first;
    // A lone letter plans no alternatives at all.
    if (length < 2)
        return {};
    TokenAlternatives alternatives;
    alternatives += length >= 3 ? gramsOf(cells, longest.first, longest.second, QLatin1Char('l'), 3)
                                : gramsOf(cells, longest.first, longest.second, QLatin1Char('m'), 2);
    QString letters;
    for (int i = longest.first; i < longest.second; ++i)
        letters += textOf(cells[i].ch);
    QList<QStringList> cuts;
    QStringList pieces;
    cutIntoSyllables(letters, 0, pieces, cuts, 32);
    for (const QStringList &cut : cuts) {
        QStringList tokens;
        if (cut.size() == 1) {
            for (const QString &s : fullSyllablesStarting(cut[0]))
                alternatives += QStringList{QLatin1Char('s') + s};
            continue;
        }
        QString initials;
        for (const QString &piece : cut)
            initials += piece.front();
        // Two initials give one p bigram; three or more give only p trigrams. Example: the cut
        // zhang|san gives pzs, and zh|s|w gives pzsw.
        if (initials.size() == 2)
            tokens += QLatin1Char('p') + initials;
        for (int i = 0; i + 3 <= initials.size(); ++i)
            tokens += QLatin1Char('p') + initials.mid(i, 3);
        tokens.removeDuplicates();
        alternatives += tokens;
    }
    TokenAlternatives distinct;
    for (const QStringList &a : alternatives)
        if (!distinct.contains(a))
            distinct += a;
    return distinct;
}

// Backtracking match of query cells against text cells, where a letter cell may stand for a whole
// reading of a text cell or for its beginning. Failed (q, t) states are remembered, so none is
// explored twice.
struct Matcher
{
    const QList<Cell> &text;
    const QList<Cell> &query;
    QSet<quint64> failed;

    // Does the query from q on match the text from t on? Returns the cell
    // after the last one matched, or -1.
    int from(int q, int t)
    {
        if (q == query.size())
            return t;
        if (t == text.size())
            return -1;
        // q in the high 32 bits and t in the low 32 make one key per state.
        const quint64 state = (quint64(q) << 32) | quint32(t);
        if (failed.contains(state))
            return -1;
        const Cell &qc = query[q];
        const Cell &tc = text[t];
        int end = -1;
        if (qc.ch == tc.ch)
            end = from(q + 1, t + 1);
        // A run of query letters may consume one text cell, up to the length of a reading it
        // agrees with, trying the longest first. Example: query zs against 张三 (zhang, san): z
        // agrees with one letter of zhang, then s with san, and the match ends after 三.
        if (end < 0 && qc.cls == CellClass::Letter) {
            // The whole syllable first, then ever shorter beginnings of it.
            for (const QString &s : *tc.syllables) {
                int agree = 0;
                while (agree < s.size() && q + agree < query.size() && query[q + agree].ch == char32_t(s[agree].unicode()))
                    ++agree;
                for (int k = agree; k >= 1; --k) {
                    end = from(q + k, t + 1);
                    if (end >= 0)
                        return end;
                }
            }
        }
        if (end < 0)
            failed.insert(state);
        return end;
    }
};

} // namespace

// Builds the character table and both syllable indexes now, so the first tokenising or search does
// not walk the whole BMP. The empty prefix only forces the prefix map to build.
void PrepareSearchText()
{
    table();
    syllablePrefixes();
    fullSyllablesStarting(QString());
}

QString ReadingsSource()
{
    return table().source();
}

const CharInfo &CharacterInfo(char32_t codePoint)
{
    return table().info(codePoint);
}

// One row per non-ASCII BMP code point with a non-empty normal form, in code point order.
QList<CharRow> CharacterTable()
{
    QList<CharRow> rows;
    const Table &t = table();
    for (char32_t c = 0x80; c < BmpEnd; ++c) {
        const CharInfo &info = t.info(c);
        if (!info.norm.isEmpty())
            rows += CharRow{c, info};
    }
    return rows;
}

// Characters with an empty normal form, such as spaces, punctuation and any code point beyond the
// BMP, give no cell. A normal form of several characters, as ﬁ gives fi, yields one cell each, all
// spanning the same source range and without readings, since code point 0 has none. from and to
// are QString code-unit offsets, so a surrogate pair spans two.
QList<Cell> SearchCells(const QString &text)
{
    QList<Cell> cells;
    const Table &t = table();
    int i = 0;
    const int size = int(text.size());
    while (i < size) {
        const int from = i;
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        ++i;
        const CharInfo &info = t.info(c);
        const QList<uint> norm = info.norm.toUcs4();
        for (const uint u : norm) {
            const bool own = norm.size() == 1;
            cells += Cell{u, classOf(u), own ? &info.syllables : &t.info(0).syllables, from, i};
        }
    }
    return cells;
}

QString NormaliseForSearch(const QString &text)
{
    QString result;
    for (const Cell &c : SearchCells(text))
        result += textOf(c.ch);
    return result;
}

QStringList SearchTokens(const QStringList &fields)
{
    QSet<QString> tokens;
    for (const QString &field : fields)
        addFieldTokens(field, tokens);
    QStringList sorted(tokens.begin(), tokens.end());
    sorted.sort();
    return sorted;
}

QString SearchTokenText(const QStringList &fields)
{
    return SearchTokens(fields).join(QLatin1Char(' '));
}

// Any non-ASCII character makes only those runs and digit trigrams count. A digits-only query
// needs three digits or plans nothing. Letters mixed with digits use the first run of three or
// more digits alone; otherwise the letters are planned.
TokenAlternatives PlanSearch(const QString &query)
{
    const QList<Cell> cells = SearchCells(query);
    if (cells.isEmpty())
        return {};
    const auto has = [&](CellClass cls) {
        return std::any_of(cells.begin(), cells.end(), [cls](const Cell &c) { return c.cls == cls; });
    };
    if (has(CellClass::Ideograph))
        return planIdeographs(cells);
    if (!has(CellClass::Letter)) {
        const TokenAlternatives digits = planIdeographs(cells);
        return digits.front().isEmpty() ? TokenAlternatives{} : digits;
    }
    // Digits only ever match digits: a run of three says more than letters.
    for (const auto &[from, to] : runsOf(cells, CellClass::Digit))
        if (to - from >= 3)
            return {gramsOf(cells, from, to, QLatin1Char('d'), 3)};
    return planLetters(cells);
}

// Tries text start positions left to right and returns the first match as source offset and length
// in code units. An empty normalised query or no match gives an empty TextMatch. One Matcher
// serves every start, since a failed (q, t) state fails from any start. A match consumes at least
// one cell, so end > 0 means found.
TextMatch MatchSearch(const QString &text, const QString &query)
{
    const QList<Cell> q = SearchCells(query);
    if (q.isEmpty())
        return {};
    const QList<Cell> t = SearchCells(text);
    Matcher matcher{t, q, {}};
    for (int start = 0; start < t.size(); ++start) {
        const int end = matcher.from(0, start);
        if (end > 0)
            return {t[start].from, t[end - 1].to - t[start].from};
    }
    return {};
}

} // namespace orvo::search
