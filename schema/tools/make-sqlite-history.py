#!/usr/bin/env python3
"""Writes schema/sqlite/history.sql: SQLite has no generic row values, so each
kept table gets triggers that name its columns. Run again after a column of a
kept table changes (tst_history checks that every column is covered)."""
import pathlib
import re
import sqlite3

ROOT = pathlib.Path(__file__).resolve().parents[2]

# table, key column, customer column, binary columns, code of the reading screen
TABLES = [
    ("custerminfo", "idnum", "idnum", [], "1901002"),
    ("linker", "linkid", "idnum", [], "1901002"),
    ("countinfo", "idnum", "idnum", [], "1901002"),
    ("cactive", "idnum", "", [], "1901003"),
    ("fareinfo", "idnum", "", [], "1901004"),
    ("serviceinfo", "idnum", "", [], "1901005"),
    ("prodtype", "idnum", "", [], "1901006"),
    ("productinfo", "idnum", "", ["img"], "1901006"),
    ("saleinfo", "idnum", "", [], "1901007"),
    ("saleinfodetail", "idnum", "", [], "1901007"),
    ("contractinfo", "idnum", "", [], "1901001"),
    ("bmjl", "bmbh", "", [], "2001001"),
    ("xtsydw", "", "", [], "2001001"),
    ("rsxx", "ygbh", "", ["zp"], "2001002"),
    ("czyjl", "czy", "", [], "2001003"),
    ("czyqx", "czy", "", [], "2001003"),
]

HEAD = """-- Orvo database, SQLite: the change history of the business tables.
-- Written by schema/tools/make-sqlite-history.py; edit the generator, not this
-- file. Runs after orvo.sql in the same transaction. Every insert, update and
-- delete of a kept table leaves one row per changed field. The login and the
-- unit of work come from orvo_history_session, which the client sets when a
-- transaction begins and empties before it commits (writers queue on SQLite,
-- so the row belongs to the one transaction writing); a change made by
-- another program is recorded with no login, grouped by its time. Only
-- built-in functions are used here, so any program can still write the file.
-- The file is no boundary: whoever can write it can write the history.

CREATE TABLE orvo_history (
    id        INTEGER      PRIMARY KEY AUTOINCREMENT,
    unit      INTEGER,
    czsj      DATETIME     NOT NULL,
    czy       VARCHAR(63),
    tablename VARCHAR(63)  NOT NULL,
    recordkey VARCHAR(40)  NOT NULL,
    op        CHAR(1)      NOT NULL CHECK (op IN ('I', 'U', 'D')),
    field     VARCHAR(63)  NOT NULL,
    oldvalue  TEXT,
    newvalue  TEXT,
    custkey   VARCHAR(12),
    hidden    SMALLINT     NOT NULL DEFAULT 0
);

GO

-- A record's changes, newest first.
CREATE INDEX orvo_history_record ON orvo_history (tablename, recordkey, id);

GO

CREATE INDEX orvo_history_czsj ON orvo_history (czsj);

GO

-- Who writes now, and the number of his unit of work.
CREATE TABLE orvo_history_session (
    login VARCHAR(63),
    unit  INTEGER NOT NULL
);

GO

INSERT INTO orvo_history_session (login, unit) VALUES (NULL, 0);

GO

-- The kept tables and the code of the screen whose readers may read them.
CREATE TABLE orvo_history_tables (
    table_name      VARCHAR(63) NOT NULL PRIMARY KEY,
    key_column      VARCHAR(63) NOT NULL,
    customer_column VARCHAR(63) NOT NULL DEFAULT '',
    binary_columns  VARCHAR(200) NOT NULL DEFAULT '',
    qxbh            VARCHAR(10) NOT NULL
);

GO

INSERT INTO orvo_history_tables (table_name, key_column, customer_column, binary_columns, qxbh) VALUES
{rows};

GO

-- Removes the entries older than p_before and leaves one log row saying so.
CREATE VIEW orvo_purge_history AS
SELECT CAST(NULL AS TEXT) AS p_before, CAST(NULL AS TEXT) AS p_who, CAST(NULL AS TEXT) AS p_here
 WHERE 0;

GO

CREATE TRIGGER orvo_purge_history_run INSTEAD OF INSERT ON orvo_purge_history
BEGIN
    SELECT RAISE(ABORT, '没有指定清除哪一天以前的修改历史') WHERE NEW.p_before IS NULL;
    DELETE FROM orvo_history WHERE czsj < NEW.p_before;
    INSERT INTO czrz VALUES (NEW.p_who, NEW.p_here, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'),
        '清除修改历史：' || date(NEW.p_before) || '以前，共' || changes() || '条');
END;
"""

NOW = "strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime')"


def columns(db, table):
    return [row[1] for row in db.execute(f"PRAGMA table_xinfo({table})")]


def value(row, column, binary):
    if column in binary:
        return f"CASE WHEN {row}.{column} IS NULL THEN NULL ELSE '<' || length({row}.{column}) || ' 字节>' END"
    return f"{row}.{column}"


def trigger(db, table, key, customer, binary, op):
    event = {"I": "INSERT", "U": "UPDATE", "D": "DELETE"}[op]
    row = "OLD" if op == "D" else "NEW"
    parts = []
    for column in columns(db, table):
        old = "NULL" if op == "I" else value("OLD", column, binary)
        new = "NULL" if op == "D" else value("NEW", column, binary)
        if op == "I":
            changed = f"NEW.{column} IS NOT NULL"
        elif op == "D":
            changed = f"OLD.{column} IS NOT NULL"
        else:
            changed = f"OLD.{column} IS NOT NEW.{column}"
        parts.append(f"SELECT '{column}' AS f, {old} AS o, {new} AS n, {changed} AS d")
    fields = "\n                   UNION ALL ".join(parts)
    record = f"{row}.{key}" if key else "''"
    cust = f"{row}.{customer}" if customer else "NULL"
    if table == "custerminfo":
        hidden = f"CASE WHEN {row}.sq = '公开' THEN 0 ELSE 1 END"
    elif customer:
        hidden = (f"CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.idnum = {row}.{customer} "
                  f"AND c.sq = '公开') THEN 0 ELSE 1 END")
    else:
        hidden = "0"
    text = f"""CREATE TRIGGER orvo_history_{table}_{event.lower()} AFTER {event} ON {table}
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, {NOW}, s.login,
           '{table}', {record}, '{op}', v.f, v.o, v.n, {cust}, {hidden}
      FROM orvo_history_session s,
           (SELECT * FROM ({fields})) v
     WHERE v.d;
"""
    if table == "custerminfo" and op == "U":
        text += f"""    UPDATE orvo_history SET hidden = {hidden}
     WHERE custkey = NEW.idnum AND OLD.sq IS NOT NEW.sq;
"""
    return text + "END;\n"


def main():
    db = sqlite3.connect(":memory:")
    schema = (ROOT / "schema/sqlite/orvo.sql").read_text(encoding="utf-8")
    for batch in re.split(r"^\s*GO\s*$", schema, flags=re.M):
        if batch.strip():
            db.executescript(batch)
    rows = ",\n".join(f"    ('{t}', '{k}', '{c}', '{','.join(b)}', '{q}')" for t, k, c, b, q in TABLES)
    out = [HEAD.replace("{rows}", rows)]
    for table, key, customer, binary, _ in TABLES:
        for op in "IUD":
            out.append("GO\n\n" + trigger(db, table, key, customer, binary, op))
    (ROOT / "schema/sqlite/history.sql").write_text("\n".join(out), encoding="utf-8")


if __name__ == "__main__":
    main()
