#include "common/data/sqlitefunctions.h"

#include "common/data/dberror.h"
#include "common/search/searchtext.h"
#include "common/util/helpers.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace orvo {

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("不是 SQLite 连接"));
    sqlite3 *raw = *static_cast<sqlite3 *const *>(handle.constData());
    if (!raw)
        throw DbError(QStringLiteral("SQLite 连接没有打开"));
    return raw;
}

QString textArg(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(value));
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Characters are counted as text characters (code points), trailing blanks ignored.
void lenFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    QString text = textArg(argv[0]);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    sqlite3_result_int64(context, text.toUcs4().size());
}

template<bool FromLeft>
void sideFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textArg(argv[0]);
    const int n = int(qMin<sqlite3_int64>(sqlite3_value_int64(argv[1]), text.size()));
    resultText(context, FromLeft ? LeftText(text, n) : RightText(text, n));
}

// Same text form that bound QDateTime values take, so both sort together.
void getdateFunction(sqlite3_context *context, int, sqlite3_value **)
{
    resultText(context, QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
}

void registerFunction(sqlite3 *db, const char *name, int argc,
                      void (*function)(sqlite3_context *, int, sqlite3_value **), bool deterministic)
{
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(db, name, argc, flags, nullptr, function, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The collation "zh": Chinese reading order (pinyin), as PostgreSQL's
// collation of the same name. A sort compares each name many times, so each
// connection keeps the collator's key of the names it has met: a comparison
// is then two look-ups and a byte comparison.
class ChineseCollation
{
public:
    ChineseCollation()
        : m_collator(QLocale(QLocale::Chinese, QLocale::China))
    {}

    int compare(const char *left, int leftLength, const char *right, int rightLength)
    {
        if (leftLength == rightLength && std::memcmp(left, right, size_t(leftLength)) == 0)
            return 0;
        const int order = keyOf(left, leftLength).compare(keyOf(right, rightLength));
        if (order != 0)
            return order;
        // Texts the collator calls equal still need one order for paging.
        const int common = std::memcmp(left, right, size_t(qMin(leftLength, rightLength)));
        return common != 0 ? common : (leftLength < rightLength ? -1 : 1);
    }

private:
    static constexpr qsizetype KeptKeys = 200000;

    QCollatorSortKey keyOf(const char *text, int length)
    {
        const auto found = m_keys.constFind(QByteArray::fromRawData(text, length));
        if (found != m_keys.cend())
            return found.value();
        if (m_keys.size() >= KeptKeys)
            m_keys.clear();
        const QByteArray owned(text, length);
        return m_keys.insert(owned, m_collator.sortKey(QString::fromUtf8(owned))).value();
    }

    QCollator m_collator;
    QHash<QByteArray, QCollatorSortKey> m_keys;
};

int chineseCompare(void *collation, int leftLength, const void *left, int rightLength, const void *right)
{
    return static_cast<ChineseCollation *>(collation)
        ->compare(static_cast<const char *>(left), leftLength, static_cast<const char *>(right), rightLength);
}

void deleteCollation(void *collation)
{
    delete static_cast<ChineseCollation *>(collation);
}

// orvo_search_tokens(kind, field, ...): the search index's tokens of a row,
// each led by the kind's letter, so that the triggers keep the index with the
// row in the same transaction.
void searchTokensFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_error(context, "orvo_search_tokens: no kind", -1);
        return;
    }
    const QString kind = textArg(argv[0]).toLower();
    QStringList fields;
    for (int i = 1; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL)
            fields += textArg(argv[i]);
    QStringList tokens = search::SearchTokens(fields);
    for (QString &token : tokens)
        token.prepend(kind);
    resultText(context, tokens.join(QLatin1Char(' ')));
}

void registerChineseCollation(sqlite3 *db)
{
    // On failure SQLite has already called deleteCollation.
    if (sqlite3_create_collation_v2(db, "zh", SQLITE_UTF8, new ChineseCollation, chineseCompare, deleteCollation)
        != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

int busyWait(void *argument, int tries)
{
    auto *wait = static_cast<SqliteBusyWait *>(argument);
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (tries == 0)
        wait->startedMs = now;
    if (now - wait->startedMs >= wait->limitMs)
        return 0;
    // 1 to 4 ms: short enough that a waiter is at the door when the lock is
    // given back, random so that the waiters do not knock in step.
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + QRandomGenerator::global()->bounded(3000)));
    return 1;
}

} // namespace

void InstallSqliteBusyWait(const QSqlDatabase &db, SqliteBusyWait &wait)
{
    sqlite3_busy_handler(handleOf(db), busyWait, &wait);
}

void RegisterSqliteFunctions(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    registerFunction(handle, "LEN", 1, lenFunction, true);
    registerFunction(handle, "LEFT", 2, sideFunction<true>, true);
    registerFunction(handle, "RIGHT", 2, sideFunction<false>, true);
    registerFunction(handle, "GETDATE", 0, getdateFunction, false);
    registerFunction(handle, "orvo_search_tokens", -1, searchTokensFunction, true);
    registerChineseCollation(handle);
}

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Length of a LEFT( or RIGHT( call word at pos, 0 when there is none.
qsizetype functionWordAt(const QString &sql, qsizetype pos)
{
    if (pos > 0 && isWordChar(sql.at(pos - 1)))
        return 0;
    for (const QLatin1String word : {QLatin1String("LEFT"), QLatin1String("RIGHT")}) {
        if (QStringView(sql).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype next = pos + word.size();
        while (next < sql.size() && sql.at(next).isSpace())
            ++next;
        if (next < sql.size() && sql.at(next) == QLatin1Char('('))
            return word.size();
    }
    return 0;
}

} // namespace

QString AdaptStatementForSqlite(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (const qsizetype length = functionWordAt(sql, i)) {
            out += QLatin1Char('"') + sql.mid(i, length).toUpper() + QLatin1Char('"');
            i += length - 1;
            continue;
        }
        out += c;
    }
    return out;
}

void ExecSqliteScript(const QSqlDatabase &db, const QString &text)
{
    sqlite3 *handle = handleOf(db);
    char *message = nullptr;
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_exec(handle, utf8.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString serverText = QString::fromUtf8(message ? message : sqlite3_errmsg(handle));
        const QString code = QString::number(sqlite3_extended_errcode(handle));
        sqlite3_free(message);
        throw DbError(serverText, code);
    }
}

} // namespace orvo
