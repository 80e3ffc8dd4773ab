-- Orvo database, PostgreSQL: the change history of the business tables.
-- Runs after orvo.sql in the same transaction. Every insert, update and
-- delete of a table named in orvo_history_tables leaves one row per changed
-- field, written by a trigger that runs as orvo_owner and takes the login
-- from the session, so imports, routines and other programs are covered.
-- Operators read the rows their screens' rights allow and write none.

-- One row per changed field. unit is the transaction, so one save reads as
-- one change; pictures are recorded by their size, never their bytes.
CREATE TABLE orvo_history (
    id        bigserial    NOT NULL PRIMARY KEY,
    unit      bigint,
    czsj      timestamp(3) NOT NULL,
    czy       varchar(63),
    tablename varchar(63)  NOT NULL,
    recordkey varchar(40)  NOT NULL,
    op        char(1)      NOT NULL CHECK (op IN ('I', 'U', 'D')),
    field     varchar(63)  NOT NULL,
    oldvalue  text,
    newvalue  text,
    -- the customer a row belongs to (customers, contact persons, accounts)
    custkey   varchar(12),
    -- 1 while that customer is not published: read only with 1903011
    hidden    smallint     NOT NULL DEFAULT 0
);

GO

-- A record's changes, newest first.
CREATE INDEX orvo_history_record ON orvo_history (tablename, recordkey, id);

GO

CREATE INDEX orvo_history_czsj ON orvo_history (czsj);

GO

CREATE INDEX orvo_history_custkey ON orvo_history (custkey) WHERE custkey IS NOT NULL;

GO

-- The tables whose changes are kept: the key that names a record, the column
-- naming its customer, the binary columns and the code of the screen whose
-- readers may read them.
CREATE TABLE orvo_history_tables (
    table_name      varchar(63) NOT NULL PRIMARY KEY,
    key_column      varchar(63) NOT NULL,
    customer_column varchar(63) NOT NULL DEFAULT '',
    binary_columns  varchar(200) NOT NULL DEFAULT '',
    qxbh            varchar(10) NOT NULL
);

GO

INSERT INTO orvo_history_tables (table_name, key_column, customer_column, binary_columns, qxbh) VALUES
    ('custerminfo', 'idnum', 'idnum', '', '1901002'),
    ('linker', 'linkid', 'idnum', '', '1901002'),
    ('countinfo', 'idnum', 'idnum', '', '1901002'),
    ('cactive', 'idnum', '', '', '1901003'),
    ('fareinfo', 'idnum', '', '', '1901004'),
    ('serviceinfo', 'idnum', '', '', '1901005'),
    ('prodtype', 'idnum', '', '', '1901006'),
    ('productinfo', 'idnum', '', 'img', '1901006'),
    ('saleinfo', 'idnum', '', '', '1901007'),
    -- lines have no key of their own: they belong to their document
    ('saleinfodetail', 'idnum', '', '', '1901007'),
    ('contractinfo', 'idnum', '', '', '1901001'),
    ('bmjl', 'bmbh', '', '', '2001001'),
    -- the organisation's one row has no key
    ('xtsydw', '', '', '', '2001001'),
    ('rsxx', 'ygbh', '', 'zp', '2001002'),
    ('czyjl', 'czy', '', '', '2001003'),
    ('czyqx', 'czy', '', '', '2001003');

GO

-- What a binary value is recorded as.
CREATE FUNCTION orvo_history_size(p_hex text) RETURNS text
    LANGUAGE sql IMMUTABLE SET search_path = public, pg_temp
AS $body$
    SELECT CASE WHEN p_hex IS NULL THEN NULL ELSE '<' || ((length(p_hex) - 2) / 2) || ' 字节>' END;
$body$;

GO

-- Arguments: the key column, the customer column ('' for none), then the
-- binary columns. The login is the session's, whoever the statement runs as.
CREATE FUNCTION orvo_history_write() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
DECLARE
    v_old    jsonb;
    v_new    jsonb;
    v_row    jsonb;
    v_order  json;
    v_key    text;
    v_cust   text;
    v_hidden smallint := 0;
    v_binary text[] := TG_ARGV[2:];
BEGIN
    IF TG_OP <> 'INSERT' THEN
        v_old := to_jsonb(OLD);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        v_new := to_jsonb(NEW);
    END IF;
    v_row := COALESCE(v_new, v_old);
    -- json keeps the columns in table order; the entries follow it.
    v_order := CASE WHEN TG_OP = 'DELETE' THEN to_json(OLD) ELSE to_json(NEW) END;
    v_key := COALESCE(v_row ->> TG_ARGV[0], '');
    IF TG_ARGV[1] <> '' THEN
        v_cust := v_row ->> TG_ARGV[1];
        IF TG_TABLE_NAME = 'custerminfo' THEN
            v_hidden := CASE WHEN v_row ->> 'sq' = '公开' THEN 0 ELSE 1 END;
        ELSE
            -- A customer this login cannot see, or one gone, counts as unpublished.
            v_hidden := CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.idnum = v_cust AND c.sq = '公开')
                             THEN 0 ELSE 1 END;
        END IF;
    END IF;
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT txid_current(), localtimestamp(3), session_user, TG_TABLE_NAME, v_key, left(TG_OP, 1), f.name,
           CASE WHEN f.name = ANY (v_binary) THEN orvo_history_size(v_old ->> f.name) ELSE v_old ->> f.name END,
           CASE WHEN f.name = ANY (v_binary) THEN orvo_history_size(v_new ->> f.name) ELSE v_new ->> f.name END,
           v_cust, v_hidden
      FROM json_object_keys(v_order) WITH ORDINALITY AS f (name, place)
     WHERE (v_old ->> f.name) IS DISTINCT FROM (v_new ->> f.name)
     ORDER BY f.place;
    -- Publishing a customer shows its history, withdrawing it hides it again.
    IF TG_TABLE_NAME = 'custerminfo' AND TG_OP = 'UPDATE' AND (v_old ->> 'sq') IS DISTINCT FROM (v_new ->> 'sq') THEN
        UPDATE orvo_history SET hidden = v_hidden WHERE custkey = v_key AND hidden <> v_hidden;
    END IF;
    RETURN NULL;
END
$body$;

GO

DO $body$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT * FROM orvo_history_tables LOOP
        EXECUTE format('CREATE TRIGGER orvo_history AFTER INSERT OR UPDATE OR DELETE ON %I FOR EACH ROW '
                       'EXECUTE FUNCTION orvo_history_write(%L, %L%s)',
                       t.table_name, t.key_column, t.customer_column,
                       (SELECT COALESCE(string_agg(', ' || quote_literal(b), ''), '')
                          FROM unnest(string_to_array(NULLIF(t.binary_columns, ''), ',')) AS b));
    END LOOP;
END
$body$;

GO

-- The tables whose history the connected login may read: those of the
-- screens he may open.
CREATE FUNCTION orvo_history_readable() RETURNS text[]
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
    SELECT COALESCE(array_agg(table_name::text), ARRAY[]::text[]) FROM orvo_history_tables WHERE orvo_holds(qxbh);
$body$;

GO

-- Removes the entries older than p_before and leaves one log row saying so,
-- written by p_who on p_here (the stamp trigger puts in the connected login).
-- Returns the number of entries removed.
CREATE FUNCTION orvo_purge_history(p_before timestamp, p_who text, p_here text) RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
DECLARE
    removed bigint;
BEGIN
    PERFORM orvo_require_any(ARRAY['2001005']);
    IF p_before IS NULL THEN
        RAISE EXCEPTION '没有指定清除哪一天以前的修改历史' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    DELETE FROM orvo_history WHERE czsj < p_before;
    GET DIAGNOSTICS removed = ROW_COUNT;
    INSERT INTO czrz VALUES (p_who, p_here, localtimestamp(3),
        '清除修改历史：' || to_char(p_before, 'YYYY-MM-DD') || '以前，共' || removed || '条');
    RETURN removed;
END
$body$;

GO

-- Operators read as their rights allow and write nothing; the trigger and
-- the purge write as orvo_owner.
ALTER TABLE orvo_history ENABLE ROW LEVEL SECURITY;

GO

CREATE POLICY orvo_history_seen ON orvo_history FOR SELECT TO orvo_users
    USING (tablename = ANY (CAST((SELECT orvo_history_readable()) AS text[]))
           AND (hidden = 0 OR (SELECT orvo_holds('1903011'))));

GO

CREATE POLICY orvo_history_kept ON orvo_history TO orvo_owner USING (true) WITH CHECK (true);

GO

-- A backup holds the whole history: the backup role reads every entry.
CREATE POLICY orvo_history_backup ON orvo_history FOR SELECT USING (current_user = 'orvo_backup');

GO

GRANT SELECT ON orvo_history, orvo_history_tables TO orvo_backup;

GO

GRANT SELECT ON SEQUENCE orvo_history_id_seq TO orvo_backup;

GO

REVOKE ALL ON orvo_history, orvo_history_tables FROM orvo_users;

GO

GRANT SELECT ON orvo_history, orvo_history_tables TO orvo_users;

GO

GRANT SELECT, INSERT, UPDATE, DELETE ON orvo_history TO orvo_owner;

GO

GRANT SELECT ON orvo_history_tables, custerminfo TO orvo_owner;

GO

GRANT USAGE ON SEQUENCE orvo_history_id_seq TO orvo_owner;

GO

-- pg_dump reads where the sequence stands; an administrator backs up.
GRANT SELECT ON SEQUENCE orvo_history_id_seq TO orvo_admins;

GO

ALTER FUNCTION orvo_history_write() OWNER TO orvo_owner;

GO

ALTER FUNCTION orvo_history_readable() OWNER TO orvo_owner;

GO

ALTER FUNCTION orvo_purge_history(timestamp, text, text) OWNER TO orvo_owner;

GO

REVOKE EXECUTE ON FUNCTION orvo_history_size(text), orvo_history_write(), orvo_history_readable(),
    orvo_purge_history(timestamp, text, text) FROM PUBLIC;

GO

GRANT EXECUTE ON FUNCTION orvo_history_size(text), orvo_history_write(), orvo_history_readable(),
    orvo_purge_history(timestamp, text, text) TO orvo_users, orvo_owner;
