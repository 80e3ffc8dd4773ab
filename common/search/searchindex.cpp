#include "common/search/searchindex.h"

#include "common/data/dberror.h"
#include "common/data/dmmain.h"
#include "common/data/transaction.h"
#include "common/frame/permissions.h"

#include <QSqlQuery>
#include <QVariant>

namespace orvo::search {

namespace {

const QString SeeAllCustomersCode = QStringLiteral("1903011");
const QString SharedBookCode = QStringLiteral("2001007");
const QString Published = QStringLiteral("公开");

// Candidates read at a time, and at most in all for one kind.
constexpr int CandidateBatch = 200;
constexpr int CandidateLimit = 4000;

QString kindLetter(Kind kind)
{
    return QString(QLatin1Char(char(kind)));
}

bool integerKey(Kind kind)
{
    return kind == Kind::BookEntry;
}

// The customer a row belongs to, and whether that customer is unpublished
// (PostgreSQL keeps both with the row for its policy).
QString customerKeyExpression(Kind kind)
{
    switch (kind) {
    case Kind::Customer:
    case Kind::Contact:
        return QStringLiteral("t.idnum");
    default:
        return QStringLiteral("NULL");
    }
}

QString ownerExpression(Kind kind)
{
    return kind == Kind::BookEntry ? QStringLiteral("(SELECT z.syrbh FROM lxrlb b JOIN lxrz z ON z.lxrzbh = b.lxrzbh "
                                                    "WHERE b.lxrlbbh = t.lxrlbbh)")
                                   : QStringLiteral("NULL");
}

QString hiddenExpression(Kind kind)
{
    switch (kind) {
    case Kind::Customer:
        return QStringLiteral("CASE WHEN t.sq = '公开' THEN 0 ELSE 1 END");
    case Kind::Contact:
        return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM custerminfo p WHERE p.idnum = t.idnum AND p.sq = '公开') "
                              "THEN 0 ELSE 1 END");
    default:
        return QStringLiteral("0");
    }
}

QString fieldList(const KindInfo &k, const QString &alias)
{
    QStringList parts;
    for (const QString &f : k.fields)
        parts += alias + f;
    return parts.join(QStringLiteral(", "));
}

// --- SQLite -------------------------------------------------------------

void installSqlite(TdmMain &dm)
{
    dm.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS orvo_search_doc (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, "
                           "reckey TEXT NOT NULL, tokens TEXT NOT NULL, UNIQUE (kind, reckey))"));
    // The tokens are ours, separated by spaces: the ascii tokenizer keeps
    // every ideograph inside its token; no positions are needed.
    dm.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS orvo_search_fts USING fts5(tokens, "
                           "content='orvo_search_doc', content_rowid='id', tokenize='ascii', detail='none')"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS orvo_search_doc_ai AFTER INSERT ON orvo_search_doc BEGIN "
                           "INSERT INTO orvo_search_fts (rowid, tokens) VALUES (new.id, new.tokens); END"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS orvo_search_doc_ad AFTER DELETE ON orvo_search_doc BEGIN "
                           "INSERT INTO orvo_search_fts (orvo_search_fts, rowid, tokens) "
                           "VALUES ('delete', old.id, old.tokens); END"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS orvo_search_doc_au AFTER UPDATE ON orvo_search_doc BEGIN "
                           "INSERT INTO orvo_search_fts (orvo_search_fts, rowid, tokens) "
                           "VALUES ('delete', old.id, old.tokens); "
                           "INSERT INTO orvo_search_fts (rowid, tokens) VALUES (new.id, new.tokens); END"));
    for (const KindInfo &k : SearchKinds()) {
        const QString name = QStringLiteral("orvo_search_") + k.table;
        const QString letter = kindLetter(k.kind);
        const QString upsert = QStringLiteral("INSERT INTO orvo_search_doc (kind, reckey, tokens) "
                                              "VALUES ('%1', NEW.%2, orvo_search_tokens('%1', %3)) "
                                              "ON CONFLICT (kind, reckey) DO UPDATE SET tokens = excluded.tokens;")
                                   .arg(letter, k.key, fieldList(k, QStringLiteral("NEW.")));
        for (const QString &event : {QStringLiteral("ai"), QStringLiteral("au"), QStringLiteral("ad")})
            dm.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1_%2").arg(name, event));
        dm.exec(QStringLiteral("CREATE TRIGGER %1_ai AFTER INSERT ON %2 BEGIN %3 END").arg(name, k.table, upsert));
        // A save that writes the searched columns unchanged (a dialog writes
        // them all) leaves the index alone.
        QStringList changed{QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(k.key)};
        for (const QString &f : k.fields)
            changed += QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(f);
        dm.exec(QStringLiteral("CREATE TRIGGER %1_au AFTER UPDATE OF %2, %3 ON %4 WHEN %7 BEGIN "
                               "DELETE FROM orvo_search_doc WHERE kind = '%5' AND reckey = OLD.%2 AND OLD.%2 IS NOT NEW.%2; "
                               "%6 END")
                    .arg(name, k.key, k.fields.join(QStringLiteral(", ")), k.table, letter, upsert,
                         changed.join(QStringLiteral(" OR "))));
        dm.exec(QStringLiteral("CREATE TRIGGER %1_ad AFTER DELETE ON %2 BEGIN "
                               "DELETE FROM orvo_search_doc WHERE kind = '%3' AND reckey = OLD.%4; END")
                    .arg(name, k.table, letter, k.key));
    }
}

qint64 rebuildSqlite(TdmMain &dm)
{
    installSqlite(dm);
    dm.exec(QStringLiteral("DELETE FROM orvo_search_doc"));
    dm.exec(QStringLiteral("INSERT INTO orvo_search_fts (orvo_search_fts) VALUES ('delete-all')"));
    // The whole index at once: the row triggers would write it row by row.
    dm.exec(QStringLiteral("DROP TRIGGER orvo_search_doc_ai"));
    for (const KindInfo &k : SearchKinds()) {
        const QString letter = kindLetter(k.kind);
        dm.exec(QStringLiteral("INSERT INTO orvo_search_doc (kind, reckey, tokens) "
                               "SELECT '%1', t.%2, orvo_search_tokens('%1', %3) FROM %4 t")
                    .arg(letter, k.key, fieldList(k, QStringLiteral("t.")), k.table));
    }
    dm.exec(QStringLiteral("INSERT INTO orvo_search_fts (orvo_search_fts) VALUES ('rebuild')"));
    dm.exec(QStringLiteral("CREATE TRIGGER orvo_search_doc_ai AFTER INSERT ON orvo_search_doc BEGIN "
                           "INSERT INTO orvo_search_fts (rowid, tokens) VALUES (new.id, new.tokens); END"));
    return dm.selectValue(QStringLiteral("SELECT count(*) FROM orvo_search_doc")).toLongLong();
}

// --- PostgreSQL ---------------------------------------------------------

// The same rules as SearchTokens (searchtext.cpp), over orvo_search_chars.
const char *const PgTokensFunction = R"SQL(
CREATE OR REPLACE FUNCTION orvo_search_tokens(p_kind text, VARIADIC p_fields text[]) RETURNS text[]
    LANGUAGE plpgsql STABLE SET search_path = public, pg_temp
AS $body$
DECLARE
    f text; c text; n text; a text; b text; d text; s text;
    m record;
    cch text[]; ccls text[]; cini text[]; csyl text[];
    cnt integer; i integer;
    toks text[] := ARRAY[]::text[];
BEGIN
    FOREACH f IN ARRAY p_fields LOOP
        CONTINUE WHEN f IS NULL OR f = '';
        cch := ARRAY[]::text[]; ccls := ARRAY[]::text[]; cini := ARRAY[]::text[]; csyl := ARRAY[]::text[];
        FOREACH c IN ARRAY regexp_split_to_array(f, '') LOOP
            IF ascii(c) < 128 THEN
                IF c ~ '^[0-9]$' THEN
                    cch := cch || c; ccls := ccls || 'D'::text; cini := cini || ''::text; csyl := csyl || ''::text;
                ELSIF c ~ '^[A-Za-z]$' THEN
                    cch := cch || translate(c, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz');
                    ccls := ccls || 'L'::text; cini := cini || ''::text; csyl := csyl || ''::text;
                END IF;
            ELSE
                SELECT x.norm, x.initials, x.syllables INTO m FROM orvo_search_chars x WHERE x.ch = c;
                IF FOUND THEN
                    FOREACH n IN ARRAY regexp_split_to_array(m.norm, '') LOOP
                        cch := cch || n;
                        ccls := ccls || (CASE WHEN n ~ '^[0-9]$' THEN 'D' WHEN n ~ '^[a-z]$' THEN 'L' ELSE 'H' END);
                        IF length(m.norm) = 1 THEN
                            cini := cini || m.initials; csyl := csyl || m.syllables;
                        ELSE
                            cini := cini || ''::text; csyl := csyl || ''::text;
                        END IF;
                    END LOOP;
                END IF;
            END IF;
        END LOOP;
        cnt := coalesce(array_length(cch, 1), 0);
        FOR i IN 1 .. cnt LOOP
            IF ccls[i] = 'H' THEN
                toks := toks || cch[i];
                IF i < cnt AND ccls[i + 1] = 'H' THEN toks := toks || (cch[i] || cch[i + 1]); END IF;
            ELSIF ccls[i] = 'D' THEN
                IF i + 2 <= cnt AND ccls[i + 1] = 'D' AND ccls[i + 2] = 'D' THEN
                    toks := toks || ('d' || cch[i] || cch[i + 1] || cch[i + 2]);
                END IF;
            ELSE
                IF i < cnt AND ccls[i + 1] = 'L' THEN
                    toks := toks || ('m' || cch[i] || cch[i + 1]);
                    IF i + 2 <= cnt AND ccls[i + 2] = 'L' THEN
                        toks := toks || ('l' || cch[i] || cch[i + 1] || cch[i + 2]);
                    END IF;
                END IF;
            END IF;
            IF csyl[i] <> '' THEN
                FOREACH s IN ARRAY string_to_array(csyl[i], ' ') LOOP
                    toks := toks || ('s' || s);
                END LOOP;
            END IF;
            IF cini[i] <> '' AND i < cnt AND cini[i + 1] <> '' THEN
                FOREACH a IN ARRAY regexp_split_to_array(cini[i], '') LOOP
                    FOREACH b IN ARRAY regexp_split_to_array(cini[i + 1], '') LOOP
                        toks := toks || ('p' || a || b);
                        IF i + 2 <= cnt AND cini[i + 2] <> '' THEN
                            FOREACH d IN ARRAY regexp_split_to_array(cini[i + 2], '') LOOP
                                toks := toks || ('p' || a || b || d);
                            END LOOP;
                        END IF;
                    END LOOP;
                END LOOP;
            END IF;
        END LOOP;
    END LOOP;
    RETURN ARRAY(SELECT DISTINCT lower(p_kind) || t FROM unnest(toks) AS t);
END
$body$
)SQL";

// Arguments: the kind, the key column, then the searched columns. Runs as
// orvo_owner: operators cannot write the index themselves.
const char *const PgWriteFunction = R"SQL(
CREATE OR REPLACE FUNCTION orvo_search_write() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
DECLARE
    v_kind   text := TG_ARGV[0];
    v_keycol text := TG_ARGV[1];
    v_old    jsonb;
    v_new    jsonb;
    v_fields text[] := ARRAY[]::text[];
    v_key    text;
    v_cust   text;
    v_hidden smallint := 0;
    v_owner  text;
    v_same   boolean := true;
    i        integer;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        v_old := to_jsonb(OLD);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        v_new := to_jsonb(NEW);
    END IF;
    IF TG_OP = 'DELETE' OR (v_old ->> v_keycol) IS DISTINCT FROM (v_new ->> v_keycol) THEN
        IF v_old IS NOT NULL THEN
            DELETE FROM orvo_search WHERE kind = v_kind AND reckey = v_old ->> v_keycol;
        END IF;
        v_same := false;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN NULL;
    END IF;
    FOR i IN 2 .. TG_NARGS - 1 LOOP
        v_fields := v_fields || (v_new ->> TG_ARGV[i]);
        IF (v_old ->> TG_ARGV[i]) IS DISTINCT FROM (v_new ->> TG_ARGV[i]) THEN
            v_same := false;
        END IF;
    END LOOP;
    IF TG_OP = 'UPDATE' AND v_same AND (v_old ->> 'sq') IS NOT DISTINCT FROM (v_new ->> 'sq')
       AND (v_old ->> 'idnum') IS NOT DISTINCT FROM (v_new ->> 'idnum')
       AND (v_old ->> 'lxrlbbh') IS NOT DISTINCT FROM (v_new ->> 'lxrlbbh') THEN
        RETURN NULL;
    END IF;
    v_key := v_new ->> v_keycol;
    IF v_kind = 'C' THEN
        v_cust := v_key;
        v_hidden := CASE WHEN v_new ->> 'sq' = '公开' THEN 0 ELSE 1 END;
    ELSIF v_kind = 'L' THEN
        v_cust := v_new ->> 'idnum';
        v_hidden := CASE WHEN EXISTS (SELECT 1 FROM custerminfo p WHERE p.idnum = v_cust AND p.sq = '公开')
                         THEN 0 ELSE 1 END;
    ELSIF v_kind = 'B' THEN
        v_owner := (SELECT z.syrbh FROM lxrlb b JOIN lxrz z ON z.lxrzbh = b.lxrzbh
                     WHERE b.lxrlbbh = (v_new ->> 'lxrlbbh')::integer);
    END IF;
    INSERT INTO orvo_search (kind, reckey, custkey, hidden, owner, tokens)
    VALUES (v_kind, v_key, v_cust, v_hidden, v_owner, orvo_search_tokens(v_kind, VARIADIC v_fields))
    ON CONFLICT (kind, reckey) DO UPDATE
        SET custkey = EXCLUDED.custkey, hidden = EXCLUDED.hidden, owner = EXCLUDED.owner, tokens = EXCLUDED.tokens;
    -- Publishing a customer shows its contact persons too, withdrawing hides them.
    IF v_kind = 'C' AND TG_OP = 'UPDATE' AND (v_old ->> 'sq') IS DISTINCT FROM (v_new ->> 'sq') THEN
        UPDATE orvo_search SET hidden = v_hidden WHERE kind = 'L' AND custkey = v_key AND hidden <> v_hidden;
    END IF;
    RETURN NULL;
END
$body$
)SQL";

QString pgReadableFunction()
{
    QStringList rows;
    for (const KindInfo &k : SearchKinds())
        rows += QStringLiteral("('%1', '%2')").arg(kindLetter(k.kind), k.right);
    return QStringLiteral("CREATE OR REPLACE FUNCTION orvo_search_readable() RETURNS text[] "
                          "LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $body$ "
                          "SELECT COALESCE(array_agg(k), ARRAY[]::text[]) FROM (VALUES %1) AS v (k, code) "
                          "WHERE code = '' OR orvo_holds(code); $body$")
        .arg(rows.join(QStringLiteral(", ")));
}

void installPostgres(TdmMain &dm)
{
    dm.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS orvo_search_chars (ch text NOT NULL PRIMARY KEY, "
                           "norm text NOT NULL, initials text NOT NULL, syllables text NOT NULL)"));
    dm.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS orvo_search (kind char(1) NOT NULL, reckey varchar(40) NOT NULL, "
                           "custkey varchar(12), hidden smallint NOT NULL DEFAULT 0, owner varchar(20), "
                           "tokens text[] NOT NULL, PRIMARY KEY (kind, reckey))"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS orvo_search_tokens ON orvo_search USING gin (tokens)"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS orvo_search_custkey ON orvo_search (custkey) "
                           "WHERE custkey IS NOT NULL"));
    dm.exec(QString::fromUtf8(PgTokensFunction));
    dm.exec(QString::fromUtf8(PgWriteFunction));
    dm.exec(pgReadableFunction());
    for (const KindInfo &k : SearchKinds()) {
        QStringList args{QStringLiteral("'%1'").arg(kindLetter(k.kind)), QStringLiteral("'%1'").arg(k.key)};
        for (const QString &f : k.fields)
            args += QStringLiteral("'%1'").arg(f);
        dm.exec(QStringLiteral("DROP TRIGGER IF EXISTS orvo_search ON %1").arg(k.table));
        dm.exec(QStringLiteral("CREATE TRIGGER orvo_search AFTER INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW "
                               "EXECUTE FUNCTION orvo_search_write(%2)")
                    .arg(k.table, args.join(QStringLiteral(", "))));
    }
    dm.exec(QStringLiteral("ALTER TABLE orvo_search ENABLE ROW LEVEL SECURITY"));
    for (const QString &policy : {QStringLiteral("orvo_search_seen"), QStringLiteral("orvo_search_kept"),
                                  QStringLiteral("orvo_search_backup")})
        dm.exec(QStringLiteral("DROP POLICY IF EXISTS %1 ON orvo_search").arg(policy));
    // The index names and numbers: an operator's own login reads only the
    // rows of the screens he may open, unpublished customers with 1903011,
    // his own address book.
    dm.exec(QStringLiteral(
        "CREATE POLICY orvo_search_seen ON orvo_search FOR SELECT TO orvo_users "
        "USING (kind = ANY (CAST((SELECT orvo_search_readable()) AS text[])) "
        "AND (hidden = 0 OR (SELECT orvo_holds('1903011'))) "
        "AND (kind <> 'B' OR owner = (SELECT orvo_own_employee_no()) "
        "OR (owner = '' AND (SELECT orvo_holds('2001007')))))"));
    dm.exec(QStringLiteral("CREATE POLICY orvo_search_kept ON orvo_search TO orvo_owner USING (true) WITH CHECK (true)"));
    dm.exec(QStringLiteral("CREATE POLICY orvo_search_backup ON orvo_search FOR SELECT "
                           "USING (current_user = 'orvo_backup')"));
    dm.exec(QStringLiteral("REVOKE ALL ON orvo_search, orvo_search_chars FROM PUBLIC, orvo_users"));
    dm.exec(QStringLiteral("GRANT SELECT ON orvo_search, orvo_search_chars TO orvo_users, orvo_backup"));
    dm.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON orvo_search TO orvo_owner"));
    dm.exec(QStringLiteral("GRANT SELECT ON orvo_search_chars, lxrlb, lxrz TO orvo_owner"));
    dm.exec(QStringLiteral("ALTER FUNCTION orvo_search_write() OWNER TO orvo_owner"));
    dm.exec(QStringLiteral("ALTER FUNCTION orvo_search_readable() OWNER TO orvo_owner"));
    dm.exec(QStringLiteral("REVOKE EXECUTE ON FUNCTION orvo_search_write(), orvo_search_readable(), "
                           "orvo_search_tokens(text, text[]) FROM PUBLIC"));
    dm.exec(QStringLiteral("GRANT EXECUTE ON FUNCTION orvo_search_write(), orvo_search_readable(), "
                           "orvo_search_tokens(text, text[]) TO orvo_users, orvo_owner, orvo_backup"));
}

void fillCharacterTable(TdmMain &dm)
{
    dm.exec(QStringLiteral("DELETE FROM orvo_search_chars"));
    const QList<CharRow> rows = CharacterTable();
    constexpr int Batch = 1000;
    for (int from = 0; from < rows.size(); from += Batch) {
        QStringList values;
        QVariantList params;
        for (int i = from; i < qMin<int>(from + Batch, int(rows.size())); ++i) {
            const CharRow &row = rows[i];
            values += QStringLiteral("(?, ?, COALESCE(?, ''), COALESCE(?, ''))");
            QString initials;
            for (const QString &s : row.info.syllables)
                if (!initials.contains(s.front()))
                    initials += s.front();
            params << QString::fromUcs4(&row.codePoint, 1) << row.info.norm << initials
                   << row.info.syllables.join(QLatin1Char(' '));
        }
        dm.exec(QStringLiteral("INSERT INTO orvo_search_chars (ch, norm, initials, syllables) VALUES ")
                    + values.join(QStringLiteral(", ")),
                params);
    }
}

QString arrayLiteral(const QStringList &items)
{
    QStringList quoted;
    for (const QString &item : items) {
        QString escaped = item;
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted += QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

qint64 rebuildPostgresKind(TdmMain &dm, const KindInfo &k)
{
    const QString letter = kindLetter(k.kind);
    const QString lower = letter.toLower();
    constexpr int Page = 2000;
    qint64 count = 0;
    QVariant last;
    for (;;) {
        QString sql = QStringLiteral("SELECT CAST(t.%1 AS text), %2, %3, %4, %5 FROM %6 t")
                          .arg(k.key, customerKeyExpression(k.kind), hiddenExpression(k.kind), ownerExpression(k.kind),
                               fieldList(k, QStringLiteral("t.")), k.table);
        QVariantList params;
        if (last.isValid()) {
            sql += QStringLiteral(" WHERE t.%1 > ?").arg(k.key);
            params << last;
        }
        sql += QStringLiteral(" ORDER BY t.%1 LIMIT %2").arg(k.key).arg(Page);
        QSqlQuery query = dm.exec(sql, params);
        QStringList values;
        QVariantList insert;
        int rows = 0;
        while (query.next()) {
            ++rows;
            QStringList fields;
            for (int i = 0; i < k.fields.size(); ++i)
                fields += query.value(4 + i).toString();
            QStringList tokens = SearchTokens(fields);
            for (QString &t : tokens)
                t.prepend(lower);
            values += QStringLiteral("(?, ?, ?, ?, ?, CAST(? AS text[]))");
            insert << letter << query.value(0).toString() << query.value(1) << query.value(2).toInt()
                   << query.value(3) << arrayLiteral(tokens);
            last = integerKey(k.kind) ? QVariant(query.value(0).toLongLong()) : query.value(0);
        }
        if (rows > 0)
            dm.exec(QStringLiteral("INSERT INTO orvo_search (kind, reckey, custkey, hidden, owner, tokens) VALUES ")
                        + values.join(QStringLiteral(", ")),
                    insert);
        count += rows;
        if (rows < Page)
            return count;
    }
}

qint64 rebuildPostgres(TdmMain &dm)
{
    installPostgres(dm);
    fillCharacterTable(dm);
    dm.exec(QStringLiteral("TRUNCATE orvo_search"));
    qint64 rows = 0;
    for (const KindInfo &k : SearchKinds())
        rows += rebuildPostgresKind(dm, k);
    dm.exec(QStringLiteral("ANALYZE orvo_search"));
    return rows;
}

// --- Searching ----------------------------------------------------------

QString quotedToken(const QString &token)
{
    QString escaped = token;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QStringList candidateKeys(TdmMain &dm, Kind kind, const TokenAlternatives &plan, int offset)
{
    const QString lower = kindLetter(kind).toLower();
    QVariantList params;
    QString sql;
    if (dm.engine() == Engine::SQLite) {
        QStringList alternatives;
        for (const QStringList &tokens : plan) {
            QStringList all;
            for (const QString &t : tokens)
                all += quotedToken(lower + t);
            alternatives += QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        sql = QStringLiteral("SELECT d.reckey FROM orvo_search_doc d WHERE d.id IN (SELECT rowid FROM orvo_search_fts "
                             "WHERE orvo_search_fts MATCH ? ORDER BY rowid LIMIT %1 OFFSET %2)")
                  .arg(CandidateBatch)
                  .arg(offset);
        params << alternatives.join(QStringLiteral(" OR "));
    } else {
        QStringList alternatives;
        for (const QStringList &tokens : plan) {
            QStringList prefixed;
            for (const QString &t : tokens)
                prefixed += lower + t;
            alternatives += QStringLiteral("tokens @> CAST(? AS text[])");
            params << arrayLiteral(prefixed);
        }
        sql = QStringLiteral("SELECT reckey FROM orvo_search WHERE kind = ? AND (%1) LIMIT %2 OFFSET %3")
                  .arg(alternatives.join(QStringLiteral(" OR ")))
                  .arg(CandidateBatch)
                  .arg(offset);
        params.prepend(kindLetter(kind));
    }
    QStringList keys;
    QSqlQuery query = dm.exec(sql, params);
    while (query.next())
        keys += query.value(0).toString();
    return keys;
}

QString visibilityCondition(Kind kind, bool seesAllCustomers, QVariantList &params, const QString &employeeNo)
{
    switch (kind) {
    case Kind::Customer:
        return seesAllCustomers ? QString() : QStringLiteral(" AND t.sq = '公开'");
    case Kind::Contact:
        return seesAllCustomers ? QString() : QStringLiteral(" AND c.sq = '公开'");
    case Kind::BookEntry:
        params << employeeNo;
        return QStringLiteral(" AND t.lxrlbbh IN (SELECT lxrlbbh FROM lxrlb WHERE lxrzbh IN "
                              "(SELECT lxrzbh FROM lxrz WHERE syrbh = ?))");
    default:
        return {};
    }
}

void checkCandidates(TdmMain &dm, const KindInfo &k, const QStringList &keys, const SearchRequest &request,
                     bool seesAllCustomers, QList<SearchHit> &hits, int &found)
{
    QStringList marks;
    QVariantList params;
    for (const QString &key : keys) {
        marks += QStringLiteral("?");
        params << (integerKey(k.kind) ? QVariant(key.toLongLong()) : QVariant(key));
    }
    const bool joinsCustomer = k.kind == Kind::Contact;
    QString sql = QStringLiteral("SELECT t.%1, %2, %3, %4, %5, %6 FROM %7 t%8 WHERE t.%1 IN (%9)")
                      .arg(k.key, customerKeyExpression(k.kind), QStringLiteral("t.") + k.name, k.detail,
                           k.date.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("t.") + k.date,
                           fieldList(k, QStringLiteral("t.")), k.table,
                           joinsCustomer ? QStringLiteral(" JOIN custerminfo c ON c.idnum = t.idnum") : QString(),
                           marks.join(QStringLiteral(", ")));
    sql += visibilityCondition(k.kind, seesAllCustomers, params, request.employeeNo);
    QSqlQuery query = dm.exec(sql, params);
    while (query.next() && found < request.perKind) {
        for (int i = 0; i < k.fields.size(); ++i) {
            const QString text = query.value(5 + i).toString();
            const TextMatch match = MatchSearch(text, request.query);
            if (!match.found())
                continue;
            SearchHit hit{k.kind, query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString(), query.value(4).toDate(), text, match};
            hits += hit;
            ++found;
            break;
        }
    }
}

} // namespace

const QList<KindInfo> &SearchKinds()
{
    static const QList<KindInfo> kinds{
        {Kind::Customer, QStringLiteral("客户"), QStringLiteral("custerminfo"), QStringLiteral("idnum"),
         {QStringLiteral("custerm"), QStringLiteral("keyword"), QStringLiteral("address"), QStringLiteral("tel"),
          QStringLiteral("fax"), QStringLiteral("email")},
         QStringLiteral("custerm"), QStringLiteral("t.city"), {}, QStringLiteral("1901002")},
        {Kind::Contact, QStringLiteral("联系人"), QStringLiteral("linker"), QStringLiteral("linkid"),
         {QStringLiteral("personname"), QStringLiteral("tel"), QStringLiteral("handphone"), QStringLiteral("ftel"),
          QStringLiteral("email")},
         QStringLiteral("personname"), QStringLiteral("c.custerm"), {}, QStringLiteral("1901002")},
        {Kind::Product, QStringLiteral("产品"), QStringLiteral("productinfo"), QStringLiteral("idnum"),
         {QStringLiteral("prodname"), QStringLiteral("spec"), QStringLiteral("pym"), QStringLiteral("factory")},
         QStringLiteral("prodname"), QStringLiteral("t.spec"), {}, QStringLiteral("1901006")},
        {Kind::Sale, QStringLiteral("销售单"), QStringLiteral("saleinfo"), QStringLiteral("idnum"),
         {QStringLiteral("subject"), QStringLiteral("custerm"), QStringLiteral("linker")}, QStringLiteral("subject"),
         QStringLiteral("t.custerm"), QStringLiteral("saildate"), QStringLiteral("1901007")},
        {Kind::Contract, QStringLiteral("合同"), QStringLiteral("contractinfo"), QStringLiteral("idnum"),
         {QStringLiteral("subject"), QStringLiteral("custerm"), QStringLiteral("linker"), QStringLiteral("jf"),
          QStringLiteral("yf")},
         QStringLiteral("subject"), QStringLiteral("t.custerm"), QStringLiteral("signdate"), QStringLiteral("1901001")},
        {Kind::Service, QStringLiteral("服务记录"), QStringLiteral("serviceinfo"), QStringLiteral("idnum"),
         {QStringLiteral("subject"), QStringLiteral("custermer"), QStringLiteral("linker"), QStringLiteral("product")},
         QStringLiteral("subject"), QStringLiteral("t.custermer"), QStringLiteral("fdate"), QStringLiteral("1901005")},
        {Kind::Employee, QStringLiteral("员工"), QStringLiteral("rsxx"), QStringLiteral("ygbh"), {QStringLiteral("xm")},
         QStringLiteral("xm"), QStringLiteral("t.bmbh"), {}, QStringLiteral("2001002")},
        {Kind::BookEntry, QStringLiteral("通讯录"), QStringLiteral("txl"), QStringLiteral("lxrbh"),
         {QStringLiteral("xm"), QStringLiteral("nc"), QStringLiteral("dh"), QStringLiteral("sj"), QStringLiteral("email"),
          QStringLiteral("gzdw")},
         QStringLiteral("xm"), QStringLiteral("t.gzdw"), {}, {}},
    };
    return kinds;
}

const KindInfo &SearchKind(Kind kind)
{
    for (const KindInfo &k : SearchKinds())
        if (k.kind == kind)
            return k;
    Q_UNREACHABLE();
}

qint64 WriteSearchIndex(TdmMain &dm)
{
    return dm.engine() == Engine::SQLite ? rebuildSqlite(dm) : rebuildPostgres(dm);
}

bool HoldsSearchedTables(TdmMain &dm)
{
    const QStringList tables = dm.cnnMain().tables();
    for (const KindInfo &k : SearchKinds()) {
        if (!tables.contains(k.table, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

qint64 RebuildSearchIndex(TdmMain &dm)
{
    Transaction transaction(dm);
    const qint64 rows = WriteSearchIndex(dm);
    transaction.commit();
    return rows;
}

QList<Kind> KindsAllowed(const QList<Kind> &offered, const Permissions &permissions)
{
    QList<Kind> allowed;
    for (const Kind kind : offered)
        if (permissions.loggedIn() && permissions.holds(SearchKind(kind).right))
            allowed += kind;
    return allowed;
}

QList<SearchHit> RunSearch(TdmMain &dm, const SearchRequest &request, const Permissions &permissions,
                           const std::function<bool()> &cancelled)
{
    QList<SearchHit> hits;
    const TokenAlternatives plan = PlanSearch(request.query);
    if (plan.isEmpty())
        return hits;
    const bool seesAllCustomers = permissions.holds(SeeAllCustomersCode);
    for (const Kind kind : KindsAllowed(request.kinds, permissions)) {
        const KindInfo &k = SearchKind(kind);
        int found = 0;
        for (int offset = 0; offset < CandidateLimit && found < request.perKind; offset += CandidateBatch) {
            if (cancelled && cancelled())
                return hits;
            const QStringList keys = candidateKeys(dm, kind, plan, offset);
            if (!keys.isEmpty())
                checkCandidates(dm, k, keys, request, seesAllCustomers, hits, found);
            if (keys.size() < CandidateBatch)
                break;
        }
    }
    return hits;
}

} // namespace orvo::search
