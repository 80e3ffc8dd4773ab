#pragma once

// The text side of the search: what a character counts as, its readings, the
// tokens kept in the index and the check of a hit against the row's own text.
// Both engines index the same tokens: SQLite calls SearchTokenText through a
// registered function, PostgreSQL runs the same rules over orvo_search_chars,
// a table filled from CharacterInfo.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::search {

enum class CellClass : char { Ideograph = 'H', Letter = 'L', Digit = 'D' };

// What one code point becomes: the characters it is searched as (simplified,
// half-width, lower case; empty when it is not searched: spaces, dashes,
// punctuation) and, for one ideograph, its pinyin syllables (no tones, ü as v).
struct CharInfo
{
    QString norm;
    QStringList syllables;
};

// One searched character of a text, with the stretch of the original it
// came from.
struct Cell
{
    char32_t ch = 0;
    CellClass cls = CellClass::Ideograph;
    const QStringList *syllables = nullptr; // never null; kept by the table
    int from = 0;
    int to = 0;
};

// Builds the character table and the syllable lists (about a second on a
// busy machine); anything else that needs them waits for it. Safe from any
// thread: a client calls it in the background at start.
void PrepareSearchText();

// The readings source in use (the packaged dictionary, or none found).
QString ReadingsSource();

const CharInfo &CharacterInfo(char32_t codePoint);

// Every code point PostgreSQL must know, with what it becomes: those whose
// CharacterInfo is not the plain ASCII rule (non-ASCII, BMP only).
struct CharRow
{
    char32_t codePoint;
    CharInfo info;
};
QList<CharRow> CharacterTable();

QList<Cell> SearchCells(const QString &text);

// The compact searched form: cells only, e.g. "臺灣 ＡＢＣ-12" -> "台湾abc12".
QString NormaliseForSearch(const QString &text);

// The distinct tokens of some fields, sorted; no token spans two fields.
QStringList SearchTokens(const QStringList &fields);
QString SearchTokenText(const QStringList &fields);

// What to look up for a query: a row is a candidate when it holds every
// token of one of the alternatives. Empty when the query is too short to
// search (one Latin letter, one or two digits, nothing searchable).
using TokenAlternatives = QList<QStringList>;
TokenAlternatives PlanSearch(const QString &query);

// Where the query matches the text (a stretch of the original text), or
// from = -1. Ideographs, letters and digits match themselves; letters of the
// query also match an ideograph by one of its syllables or a syllable's
// beginning ("lml", "liml", "li明朗" all match 李明朗).
struct TextMatch
{
    int from = -1;
    int length = 0;
    bool found() const { return from >= 0; }
};
TextMatch MatchSearch(const QString &text, const QString &query);

} // namespace orvo::search
