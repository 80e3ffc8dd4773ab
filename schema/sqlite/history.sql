-- Orvo database, SQLite: the change history of the business tables.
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
    ('custerminfo', 'idnum', 'idnum', '', '1901002'),
    ('linker', 'linkid', 'idnum', '', '1901002'),
    ('countinfo', 'idnum', 'idnum', '', '1901002'),
    ('cactive', 'idnum', '', '', '1901003'),
    ('fareinfo', 'idnum', '', '', '1901004'),
    ('serviceinfo', 'idnum', '', '', '1901005'),
    ('prodtype', 'idnum', '', '', '1901006'),
    ('productinfo', 'idnum', '', 'img', '1901006'),
    ('saleinfo', 'idnum', '', '', '1901007'),
    ('saleinfodetail', 'idnum', '', '', '1901007'),
    ('contractinfo', 'idnum', '', '', '1901001'),
    ('bmjl', 'bmbh', '', '', '2001001'),
    ('xtsydw', '', '', '', '2001001'),
    ('rsxx', 'ygbh', '', 'zp', '2001002'),
    ('czyjl', 'czy', '', '', '2001003'),
    ('czyqx', 'czy', '', '', '2001003');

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

GO

CREATE TRIGGER orvo_history_custerminfo_insert AFTER INSERT ON custerminfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'custerminfo', NEW.idnum, 'I', v.f, v.o, v.n, NEW.idnum, CASE WHEN NEW.sq = '公开' THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'custerm' AS f, NULL AS o, NEW.custerm AS n, NEW.custerm IS NOT NULL AS d
                   UNION ALL SELECT 'keyword' AS f, NULL AS o, NEW.keyword AS n, NEW.keyword IS NOT NULL AS d
                   UNION ALL SELECT 'country' AS f, NULL AS o, NEW.country AS n, NEW.country IS NOT NULL AS d
                   UNION ALL SELECT 'gjqh' AS f, NULL AS o, NEW.gjqh AS n, NEW.gjqh IS NOT NULL AS d
                   UNION ALL SELECT 'provice' AS f, NULL AS o, NEW.provice AS n, NEW.provice IS NOT NULL AS d
                   UNION ALL SELECT 'city' AS f, NULL AS o, NEW.city AS n, NEW.city IS NOT NULL AS d
                   UNION ALL SELECT 'postcode' AS f, NULL AS o, NEW.postcode AS n, NEW.postcode IS NOT NULL AS d
                   UNION ALL SELECT 'qh' AS f, NULL AS o, NEW.qh AS n, NEW.qh IS NOT NULL AS d
                   UNION ALL SELECT 'email' AS f, NULL AS o, NEW.email AS n, NEW.email IS NOT NULL AS d
                   UNION ALL SELECT 'web' AS f, NULL AS o, NEW.web AS n, NEW.web IS NOT NULL AS d
                   UNION ALL SELECT 'yinput' AS f, NULL AS o, NEW.yinput AS n, NEW.yinput IS NOT NULL AS d
                   UNION ALL SELECT 'workers' AS f, NULL AS o, NEW.workers AS n, NEW.workers IS NOT NULL AS d
                   UNION ALL SELECT 'vocation' AS f, NULL AS o, NEW.vocation AS n, NEW.vocation IS NOT NULL AS d
                   UNION ALL SELECT 'ctype' AS f, NULL AS o, NEW.ctype AS n, NEW.ctype IS NOT NULL AS d
                   UNION ALL SELECT 'csrc' AS f, NULL AS o, NEW.csrc AS n, NEW.csrc IS NOT NULL AS d
                   UNION ALL SELECT 'cstate' AS f, NULL AS o, NEW.cstate AS n, NEW.cstate IS NOT NULL AS d
                   UNION ALL SELECT 'address' AS f, NULL AS o, NEW.address AS n, NEW.address IS NOT NULL AS d
                   UNION ALL SELECT 'tel' AS f, NULL AS o, NEW.tel AS n, NEW.tel IS NOT NULL AS d
                   UNION ALL SELECT 'fax' AS f, NULL AS o, NEW.fax AS n, NEW.fax IS NOT NULL AS d
                   UNION ALL SELECT 'smsgate' AS f, NULL AS o, NEW.smsgate AS n, NEW.smsgate IS NOT NULL AS d
                   UNION ALL SELECT 'officetel' AS f, NULL AS o, NEW.officetel AS n, NEW.officetel IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d
                   UNION ALL SELECT 'sq' AS f, NULL AS o, NEW.sq AS n, NEW.sq IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_custerminfo_update AFTER UPDATE ON custerminfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'custerminfo', NEW.idnum, 'U', v.f, v.o, v.n, NEW.idnum, CASE WHEN NEW.sq = '公开' THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'custerm' AS f, OLD.custerm AS o, NEW.custerm AS n, OLD.custerm IS NOT NEW.custerm AS d
                   UNION ALL SELECT 'keyword' AS f, OLD.keyword AS o, NEW.keyword AS n, OLD.keyword IS NOT NEW.keyword AS d
                   UNION ALL SELECT 'country' AS f, OLD.country AS o, NEW.country AS n, OLD.country IS NOT NEW.country AS d
                   UNION ALL SELECT 'gjqh' AS f, OLD.gjqh AS o, NEW.gjqh AS n, OLD.gjqh IS NOT NEW.gjqh AS d
                   UNION ALL SELECT 'provice' AS f, OLD.provice AS o, NEW.provice AS n, OLD.provice IS NOT NEW.provice AS d
                   UNION ALL SELECT 'city' AS f, OLD.city AS o, NEW.city AS n, OLD.city IS NOT NEW.city AS d
                   UNION ALL SELECT 'postcode' AS f, OLD.postcode AS o, NEW.postcode AS n, OLD.postcode IS NOT NEW.postcode AS d
                   UNION ALL SELECT 'qh' AS f, OLD.qh AS o, NEW.qh AS n, OLD.qh IS NOT NEW.qh AS d
                   UNION ALL SELECT 'email' AS f, OLD.email AS o, NEW.email AS n, OLD.email IS NOT NEW.email AS d
                   UNION ALL SELECT 'web' AS f, OLD.web AS o, NEW.web AS n, OLD.web IS NOT NEW.web AS d
                   UNION ALL SELECT 'yinput' AS f, OLD.yinput AS o, NEW.yinput AS n, OLD.yinput IS NOT NEW.yinput AS d
                   UNION ALL SELECT 'workers' AS f, OLD.workers AS o, NEW.workers AS n, OLD.workers IS NOT NEW.workers AS d
                   UNION ALL SELECT 'vocation' AS f, OLD.vocation AS o, NEW.vocation AS n, OLD.vocation IS NOT NEW.vocation AS d
                   UNION ALL SELECT 'ctype' AS f, OLD.ctype AS o, NEW.ctype AS n, OLD.ctype IS NOT NEW.ctype AS d
                   UNION ALL SELECT 'csrc' AS f, OLD.csrc AS o, NEW.csrc AS n, OLD.csrc IS NOT NEW.csrc AS d
                   UNION ALL SELECT 'cstate' AS f, OLD.cstate AS o, NEW.cstate AS n, OLD.cstate IS NOT NEW.cstate AS d
                   UNION ALL SELECT 'address' AS f, OLD.address AS o, NEW.address AS n, OLD.address IS NOT NEW.address AS d
                   UNION ALL SELECT 'tel' AS f, OLD.tel AS o, NEW.tel AS n, OLD.tel IS NOT NEW.tel AS d
                   UNION ALL SELECT 'fax' AS f, OLD.fax AS o, NEW.fax AS n, OLD.fax IS NOT NEW.fax AS d
                   UNION ALL SELECT 'smsgate' AS f, OLD.smsgate AS o, NEW.smsgate AS n, OLD.smsgate IS NOT NEW.smsgate AS d
                   UNION ALL SELECT 'officetel' AS f, OLD.officetel AS o, NEW.officetel AS n, OLD.officetel IS NOT NEW.officetel AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d
                   UNION ALL SELECT 'sq' AS f, OLD.sq AS o, NEW.sq AS n, OLD.sq IS NOT NEW.sq AS d)) v
     WHERE v.d;
    UPDATE orvo_history SET hidden = CASE WHEN NEW.sq = '公开' THEN 0 ELSE 1 END
     WHERE custkey = NEW.idnum AND OLD.sq IS NOT NEW.sq;
END;

GO

CREATE TRIGGER orvo_history_custerminfo_delete AFTER DELETE ON custerminfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'custerminfo', OLD.idnum, 'D', v.f, v.o, v.n, OLD.idnum, CASE WHEN OLD.sq = '公开' THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'custerm' AS f, OLD.custerm AS o, NULL AS n, OLD.custerm IS NOT NULL AS d
                   UNION ALL SELECT 'keyword' AS f, OLD.keyword AS o, NULL AS n, OLD.keyword IS NOT NULL AS d
                   UNION ALL SELECT 'country' AS f, OLD.country AS o, NULL AS n, OLD.country IS NOT NULL AS d
                   UNION ALL SELECT 'gjqh' AS f, OLD.gjqh AS o, NULL AS n, OLD.gjqh IS NOT NULL AS d
                   UNION ALL SELECT 'provice' AS f, OLD.provice AS o, NULL AS n, OLD.provice IS NOT NULL AS d
                   UNION ALL SELECT 'city' AS f, OLD.city AS o, NULL AS n, OLD.city IS NOT NULL AS d
                   UNION ALL SELECT 'postcode' AS f, OLD.postcode AS o, NULL AS n, OLD.postcode IS NOT NULL AS d
                   UNION ALL SELECT 'qh' AS f, OLD.qh AS o, NULL AS n, OLD.qh IS NOT NULL AS d
                   UNION ALL SELECT 'email' AS f, OLD.email AS o, NULL AS n, OLD.email IS NOT NULL AS d
                   UNION ALL SELECT 'web' AS f, OLD.web AS o, NULL AS n, OLD.web IS NOT NULL AS d
                   UNION ALL SELECT 'yinput' AS f, OLD.yinput AS o, NULL AS n, OLD.yinput IS NOT NULL AS d
                   UNION ALL SELECT 'workers' AS f, OLD.workers AS o, NULL AS n, OLD.workers IS NOT NULL AS d
                   UNION ALL SELECT 'vocation' AS f, OLD.vocation AS o, NULL AS n, OLD.vocation IS NOT NULL AS d
                   UNION ALL SELECT 'ctype' AS f, OLD.ctype AS o, NULL AS n, OLD.ctype IS NOT NULL AS d
                   UNION ALL SELECT 'csrc' AS f, OLD.csrc AS o, NULL AS n, OLD.csrc IS NOT NULL AS d
                   UNION ALL SELECT 'cstate' AS f, OLD.cstate AS o, NULL AS n, OLD.cstate IS NOT NULL AS d
                   UNION ALL SELECT 'address' AS f, OLD.address AS o, NULL AS n, OLD.address IS NOT NULL AS d
                   UNION ALL SELECT 'tel' AS f, OLD.tel AS o, NULL AS n, OLD.tel IS NOT NULL AS d
                   UNION ALL SELECT 'fax' AS f, OLD.fax AS o, NULL AS n, OLD.fax IS NOT NULL AS d
                   UNION ALL SELECT 'smsgate' AS f, OLD.smsgate AS o, NULL AS n, OLD.smsgate IS NOT NULL AS d
                   UNION ALL SELECT 'officetel' AS f, OLD.officetel AS o, NULL AS n, OLD.officetel IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d
                   UNION ALL SELECT 'sq' AS f, OLD.sq AS o, NULL AS n, OLD.sq IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_linker_insert AFTER INSERT ON linker
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'linker', NEW.linkid, 'I', v.f, v.o, v.n, NEW.idnum, CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.idnum = NEW.idnum AND c.sq = '公开') THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'linkid' AS f, NULL AS o, NEW.linkid AS n, NEW.linkid IS NOT NULL AS d
                   UNION ALL SELECT 'personname' AS f, NULL AS o, NEW.personname AS n, NEW.personname IS NOT NULL AS d
                   UNION ALL SELECT 'birth' AS f, NULL AS o, NEW.birth AS n, NEW.birth IS NOT NULL AS d
                   UNION ALL SELECT 'tel' AS f, NULL AS o, NEW.tel AS n, NEW.tel IS NOT NULL AS d
                   UNION ALL SELECT 'handphone' AS f, NULL AS o, NEW.handphone AS n, NEW.handphone IS NOT NULL AS d
                   UNION ALL SELECT 'ftel' AS f, NULL AS o, NEW.ftel AS n, NEW.ftel IS NOT NULL AS d
                   UNION ALL SELECT 'love' AS f, NULL AS o, NEW.love AS n, NEW.love IS NOT NULL AS d
                   UNION ALL SELECT 'ocupy' AS f, NULL AS o, NEW.ocupy AS n, NEW.ocupy IS NOT NULL AS d
                   UNION ALL SELECT 'email' AS f, NULL AS o, NEW.email AS n, NEW.email IS NOT NULL AS d
                   UNION ALL SELECT 'web' AS f, NULL AS o, NEW.web AS n, NEW.web IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_linker_update AFTER UPDATE ON linker
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'linker', NEW.linkid, 'U', v.f, v.o, v.n, NEW.idnum, CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.idnum = NEW.idnum AND c.sq = '公开') THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'linkid' AS f, OLD.linkid AS o, NEW.linkid AS n, OLD.linkid IS NOT NEW.linkid AS d
                   UNION ALL SELECT 'personname' AS f, OLD.personname AS o, NEW.personname AS n, OLD.personname IS NOT NEW.personname AS d
                   UNION ALL SELECT 'birth' AS f, OLD.birth AS o, NEW.birth AS n, OLD.birth IS NOT NEW.birth AS d
                   UNION ALL SELECT 'tel' AS f, OLD.tel AS o, NEW.tel AS n, OLD.tel IS NOT NEW.tel AS d
                   UNION ALL SELECT 'handphone' AS f, OLD.handphone AS o, NEW.handphone AS n, OLD.handphone IS NOT NEW.handphone AS d
                   UNION ALL SELECT 'ftel' AS f, OLD.ftel AS o, NEW.ftel AS n, OLD.ftel IS NOT NEW.ftel AS d
                   UNION ALL SELECT 'love' AS f, OLD.love AS o, NEW.love AS n, OLD.love IS NOT NEW.love AS d
                   UNION ALL SELECT 'ocupy' AS f, OLD.ocupy AS o, NEW.ocupy AS n, OLD.ocupy IS NOT NEW.ocupy AS d
                   UNION ALL SELECT 'email' AS f, OLD.email AS o, NEW.email AS n, OLD.email IS NOT NEW.email AS d
                   UNION ALL SELECT 'web' AS f, OLD.web AS o, NEW.web AS n, OLD.web IS NOT NEW.web AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_linker_delete AFTER DELETE ON linker
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'linker', OLD.linkid, 'D', v.f, v.o, v.n, OLD.idnum, CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.idnum = OLD.idnum AND c.sq = '公开') THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'linkid' AS f, OLD.linkid AS o, NULL AS n, OLD.linkid IS NOT NULL AS d
                   UNION ALL SELECT 'personname' AS f, OLD.personname AS o, NULL AS n, OLD.personname IS NOT NULL AS d
                   UNION ALL SELECT 'birth' AS f, OLD.birth AS o, NULL AS n, OLD.birth IS NOT NULL AS d
                   UNION ALL SELECT 'tel' AS f, OLD.tel AS o, NULL AS n, OLD.tel IS NOT NULL AS d
                   UNION ALL SELECT 'handphone' AS f, OLD.handphone AS o, NULL AS n, OLD.handphone IS NOT NULL AS d
                   UNION ALL SELECT 'ftel' AS f, OLD.ftel AS o, NULL AS n, OLD.ftel IS NOT NULL AS d
                   UNION ALL SELECT 'love' AS f, OLD.love AS o, NULL AS n, OLD.love IS NOT NULL AS d
                   UNION ALL SELECT 'ocupy' AS f, OLD.ocupy AS o, NULL AS n, OLD.ocupy IS NOT NULL AS d
                   UNION ALL SELECT 'email' AS f, OLD.email AS o, NULL AS n, OLD.email IS NOT NULL AS d
                   UNION ALL SELECT 'web' AS f, OLD.web AS o, NULL AS n, OLD.web IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_countinfo_insert AFTER INSERT ON countinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'countinfo', NEW.idnum, 'I', v.f, v.o, v.n, NEW.idnum, CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.idnum = NEW.idnum AND c.sq = '公开') THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'basebank' AS f, NULL AS o, NEW.basebank AS n, NEW.basebank IS NOT NULL AS d
                   UNION ALL SELECT 'basecount' AS f, NULL AS o, NEW.basecount AS n, NEW.basecount IS NOT NULL AS d
                   UNION ALL SELECT 'secondbank' AS f, NULL AS o, NEW.secondbank AS n, NEW.secondbank IS NOT NULL AS d
                   UNION ALL SELECT 'secondcount' AS f, NULL AS o, NEW.secondcount AS n, NEW.secondcount IS NOT NULL AS d
                   UNION ALL SELECT 'zzsname' AS f, NULL AS o, NEW.zzsname AS n, NEW.zzsname IS NOT NULL AS d
                   UNION ALL SELECT 'zzsnum' AS f, NULL AS o, NEW.zzsnum AS n, NEW.zzsnum IS NOT NULL AS d
                   UNION ALL SELECT 'zzsbank' AS f, NULL AS o, NEW.zzsbank AS n, NEW.zzsbank IS NOT NULL AS d
                   UNION ALL SELECT 'zzscount' AS f, NULL AS o, NEW.zzscount AS n, NEW.zzscount IS NOT NULL AS d
                   UNION ALL SELECT 'zzstel' AS f, NULL AS o, NEW.zzstel AS n, NEW.zzstel IS NOT NULL AS d
                   UNION ALL SELECT 'zzsaddr' AS f, NULL AS o, NEW.zzsaddr AS n, NEW.zzsaddr IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_countinfo_update AFTER UPDATE ON countinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'countinfo', NEW.idnum, 'U', v.f, v.o, v.n, NEW.idnum, CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.idnum = NEW.idnum AND c.sq = '公开') THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'basebank' AS f, OLD.basebank AS o, NEW.basebank AS n, OLD.basebank IS NOT NEW.basebank AS d
                   UNION ALL SELECT 'basecount' AS f, OLD.basecount AS o, NEW.basecount AS n, OLD.basecount IS NOT NEW.basecount AS d
                   UNION ALL SELECT 'secondbank' AS f, OLD.secondbank AS o, NEW.secondbank AS n, OLD.secondbank IS NOT NEW.secondbank AS d
                   UNION ALL SELECT 'secondcount' AS f, OLD.secondcount AS o, NEW.secondcount AS n, OLD.secondcount IS NOT NEW.secondcount AS d
                   UNION ALL SELECT 'zzsname' AS f, OLD.zzsname AS o, NEW.zzsname AS n, OLD.zzsname IS NOT NEW.zzsname AS d
                   UNION ALL SELECT 'zzsnum' AS f, OLD.zzsnum AS o, NEW.zzsnum AS n, OLD.zzsnum IS NOT NEW.zzsnum AS d
                   UNION ALL SELECT 'zzsbank' AS f, OLD.zzsbank AS o, NEW.zzsbank AS n, OLD.zzsbank IS NOT NEW.zzsbank AS d
                   UNION ALL SELECT 'zzscount' AS f, OLD.zzscount AS o, NEW.zzscount AS n, OLD.zzscount IS NOT NEW.zzscount AS d
                   UNION ALL SELECT 'zzstel' AS f, OLD.zzstel AS o, NEW.zzstel AS n, OLD.zzstel IS NOT NEW.zzstel AS d
                   UNION ALL SELECT 'zzsaddr' AS f, OLD.zzsaddr AS o, NEW.zzsaddr AS n, OLD.zzsaddr IS NOT NEW.zzsaddr AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_countinfo_delete AFTER DELETE ON countinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'countinfo', OLD.idnum, 'D', v.f, v.o, v.n, OLD.idnum, CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.idnum = OLD.idnum AND c.sq = '公开') THEN 0 ELSE 1 END
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'basebank' AS f, OLD.basebank AS o, NULL AS n, OLD.basebank IS NOT NULL AS d
                   UNION ALL SELECT 'basecount' AS f, OLD.basecount AS o, NULL AS n, OLD.basecount IS NOT NULL AS d
                   UNION ALL SELECT 'secondbank' AS f, OLD.secondbank AS o, NULL AS n, OLD.secondbank IS NOT NULL AS d
                   UNION ALL SELECT 'secondcount' AS f, OLD.secondcount AS o, NULL AS n, OLD.secondcount IS NOT NULL AS d
                   UNION ALL SELECT 'zzsname' AS f, OLD.zzsname AS o, NULL AS n, OLD.zzsname IS NOT NULL AS d
                   UNION ALL SELECT 'zzsnum' AS f, OLD.zzsnum AS o, NULL AS n, OLD.zzsnum IS NOT NULL AS d
                   UNION ALL SELECT 'zzsbank' AS f, OLD.zzsbank AS o, NULL AS n, OLD.zzsbank IS NOT NULL AS d
                   UNION ALL SELECT 'zzscount' AS f, OLD.zzscount AS o, NULL AS n, OLD.zzscount IS NOT NULL AS d
                   UNION ALL SELECT 'zzstel' AS f, OLD.zzstel AS o, NULL AS n, OLD.zzstel IS NOT NULL AS d
                   UNION ALL SELECT 'zzsaddr' AS f, OLD.zzsaddr AS o, NULL AS n, OLD.zzsaddr IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_cactive_insert AFTER INSERT ON cactive
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'cactive', NEW.idnum, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'cidnum' AS f, NULL AS o, NEW.cidnum AS n, NEW.cidnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, NULL AS o, NEW.subject AS n, NEW.subject IS NOT NULL AS d
                   UNION ALL SELECT 'actiontype' AS f, NULL AS o, NEW.actiontype AS n, NEW.actiontype IS NOT NULL AS d
                   UNION ALL SELECT 'begintime' AS f, NULL AS o, NEW.begintime AS n, NEW.begintime IS NOT NULL AS d
                   UNION ALL SELECT 'endtime' AS f, NULL AS o, NEW.endtime AS n, NEW.endtime IS NOT NULL AS d
                   UNION ALL SELECT 'person' AS f, NULL AS o, NEW.person AS n, NEW.person IS NOT NULL AS d
                   UNION ALL SELECT 'employee' AS f, NULL AS o, NEW.employee AS n, NEW.employee IS NOT NULL AS d
                   UNION ALL SELECT 'addr' AS f, NULL AS o, NEW.addr AS n, NEW.addr IS NOT NULL AS d
                   UNION ALL SELECT 'content' AS f, NULL AS o, NEW.content AS n, NEW.content IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_cactive_update AFTER UPDATE ON cactive
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'cactive', NEW.idnum, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'cidnum' AS f, OLD.cidnum AS o, NEW.cidnum AS n, OLD.cidnum IS NOT NEW.cidnum AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NEW.subject AS n, OLD.subject IS NOT NEW.subject AS d
                   UNION ALL SELECT 'actiontype' AS f, OLD.actiontype AS o, NEW.actiontype AS n, OLD.actiontype IS NOT NEW.actiontype AS d
                   UNION ALL SELECT 'begintime' AS f, OLD.begintime AS o, NEW.begintime AS n, OLD.begintime IS NOT NEW.begintime AS d
                   UNION ALL SELECT 'endtime' AS f, OLD.endtime AS o, NEW.endtime AS n, OLD.endtime IS NOT NEW.endtime AS d
                   UNION ALL SELECT 'person' AS f, OLD.person AS o, NEW.person AS n, OLD.person IS NOT NEW.person AS d
                   UNION ALL SELECT 'employee' AS f, OLD.employee AS o, NEW.employee AS n, OLD.employee IS NOT NEW.employee AS d
                   UNION ALL SELECT 'addr' AS f, OLD.addr AS o, NEW.addr AS n, OLD.addr IS NOT NEW.addr AS d
                   UNION ALL SELECT 'content' AS f, OLD.content AS o, NEW.content AS n, OLD.content IS NOT NEW.content AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_cactive_delete AFTER DELETE ON cactive
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'cactive', OLD.idnum, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'cidnum' AS f, OLD.cidnum AS o, NULL AS n, OLD.cidnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NULL AS n, OLD.subject IS NOT NULL AS d
                   UNION ALL SELECT 'actiontype' AS f, OLD.actiontype AS o, NULL AS n, OLD.actiontype IS NOT NULL AS d
                   UNION ALL SELECT 'begintime' AS f, OLD.begintime AS o, NULL AS n, OLD.begintime IS NOT NULL AS d
                   UNION ALL SELECT 'endtime' AS f, OLD.endtime AS o, NULL AS n, OLD.endtime IS NOT NULL AS d
                   UNION ALL SELECT 'person' AS f, OLD.person AS o, NULL AS n, OLD.person IS NOT NULL AS d
                   UNION ALL SELECT 'employee' AS f, OLD.employee AS o, NULL AS n, OLD.employee IS NOT NULL AS d
                   UNION ALL SELECT 'addr' AS f, OLD.addr AS o, NULL AS n, OLD.addr IS NOT NULL AS d
                   UNION ALL SELECT 'content' AS f, OLD.content AS o, NULL AS n, OLD.content IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_fareinfo_insert AFTER INSERT ON fareinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'fareinfo', NEW.idnum, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, NULL AS o, NEW.subject AS n, NEW.subject IS NOT NULL AS d
                   UNION ALL SELECT 'fdate' AS f, NULL AS o, NEW.fdate AS n, NEW.fdate IS NOT NULL AS d
                   UNION ALL SELECT 'custermer' AS f, NULL AS o, NEW.custermer AS n, NEW.custermer IS NOT NULL AS d
                   UNION ALL SELECT 'linker' AS f, NULL AS o, NEW.linker AS n, NEW.linker IS NOT NULL AS d
                   UNION ALL SELECT 'empolyee' AS f, NULL AS o, NEW.empolyee AS n, NEW.empolyee IS NOT NULL AS d
                   UNION ALL SELECT 'active' AS f, NULL AS o, NEW.active AS n, NEW.active IS NOT NULL AS d
                   UNION ALL SELECT 'faretype' AS f, NULL AS o, NEW.faretype AS n, NEW.faretype IS NOT NULL AS d
                   UNION ALL SELECT 'fare' AS f, NULL AS o, NEW.fare AS n, NEW.fare IS NOT NULL AS d
                   UNION ALL SELECT 'content' AS f, NULL AS o, NEW.content AS n, NEW.content IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_fareinfo_update AFTER UPDATE ON fareinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'fareinfo', NEW.idnum, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NEW.subject AS n, OLD.subject IS NOT NEW.subject AS d
                   UNION ALL SELECT 'fdate' AS f, OLD.fdate AS o, NEW.fdate AS n, OLD.fdate IS NOT NEW.fdate AS d
                   UNION ALL SELECT 'custermer' AS f, OLD.custermer AS o, NEW.custermer AS n, OLD.custermer IS NOT NEW.custermer AS d
                   UNION ALL SELECT 'linker' AS f, OLD.linker AS o, NEW.linker AS n, OLD.linker IS NOT NEW.linker AS d
                   UNION ALL SELECT 'empolyee' AS f, OLD.empolyee AS o, NEW.empolyee AS n, OLD.empolyee IS NOT NEW.empolyee AS d
                   UNION ALL SELECT 'active' AS f, OLD.active AS o, NEW.active AS n, OLD.active IS NOT NEW.active AS d
                   UNION ALL SELECT 'faretype' AS f, OLD.faretype AS o, NEW.faretype AS n, OLD.faretype IS NOT NEW.faretype AS d
                   UNION ALL SELECT 'fare' AS f, OLD.fare AS o, NEW.fare AS n, OLD.fare IS NOT NEW.fare AS d
                   UNION ALL SELECT 'content' AS f, OLD.content AS o, NEW.content AS n, OLD.content IS NOT NEW.content AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_fareinfo_delete AFTER DELETE ON fareinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'fareinfo', OLD.idnum, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NULL AS n, OLD.subject IS NOT NULL AS d
                   UNION ALL SELECT 'fdate' AS f, OLD.fdate AS o, NULL AS n, OLD.fdate IS NOT NULL AS d
                   UNION ALL SELECT 'custermer' AS f, OLD.custermer AS o, NULL AS n, OLD.custermer IS NOT NULL AS d
                   UNION ALL SELECT 'linker' AS f, OLD.linker AS o, NULL AS n, OLD.linker IS NOT NULL AS d
                   UNION ALL SELECT 'empolyee' AS f, OLD.empolyee AS o, NULL AS n, OLD.empolyee IS NOT NULL AS d
                   UNION ALL SELECT 'active' AS f, OLD.active AS o, NULL AS n, OLD.active IS NOT NULL AS d
                   UNION ALL SELECT 'faretype' AS f, OLD.faretype AS o, NULL AS n, OLD.faretype IS NOT NULL AS d
                   UNION ALL SELECT 'fare' AS f, OLD.fare AS o, NULL AS n, OLD.fare IS NOT NULL AS d
                   UNION ALL SELECT 'content' AS f, OLD.content AS o, NULL AS n, OLD.content IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_serviceinfo_insert AFTER INSERT ON serviceinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'serviceinfo', NEW.idnum, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, NULL AS o, NEW.subject AS n, NEW.subject IS NOT NULL AS d
                   UNION ALL SELECT 'fdate' AS f, NULL AS o, NEW.fdate AS n, NEW.fdate IS NOT NULL AS d
                   UNION ALL SELECT 'custermer' AS f, NULL AS o, NEW.custermer AS n, NEW.custermer IS NOT NULL AS d
                   UNION ALL SELECT 'linker' AS f, NULL AS o, NEW.linker AS n, NEW.linker IS NOT NULL AS d
                   UNION ALL SELECT 'empolyee' AS f, NULL AS o, NEW.empolyee AS n, NEW.empolyee IS NOT NULL AS d
                   UNION ALL SELECT 'stype' AS f, NULL AS o, NEW.stype AS n, NEW.stype IS NOT NULL AS d
                   UNION ALL SELECT 'product' AS f, NULL AS o, NEW.product AS n, NEW.product IS NOT NULL AS d
                   UNION ALL SELECT 'content' AS f, NULL AS o, NEW.content AS n, NEW.content IS NOT NULL AS d
                   UNION ALL SELECT 'endcontent' AS f, NULL AS o, NEW.endcontent AS n, NEW.endcontent IS NOT NULL AS d
                   UNION ALL SELECT 'endflag' AS f, NULL AS o, NEW.endflag AS n, NEW.endflag IS NOT NULL AS d
                   UNION ALL SELECT 'enddate' AS f, NULL AS o, NEW.enddate AS n, NEW.enddate IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_serviceinfo_update AFTER UPDATE ON serviceinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'serviceinfo', NEW.idnum, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NEW.subject AS n, OLD.subject IS NOT NEW.subject AS d
                   UNION ALL SELECT 'fdate' AS f, OLD.fdate AS o, NEW.fdate AS n, OLD.fdate IS NOT NEW.fdate AS d
                   UNION ALL SELECT 'custermer' AS f, OLD.custermer AS o, NEW.custermer AS n, OLD.custermer IS NOT NEW.custermer AS d
                   UNION ALL SELECT 'linker' AS f, OLD.linker AS o, NEW.linker AS n, OLD.linker IS NOT NEW.linker AS d
                   UNION ALL SELECT 'empolyee' AS f, OLD.empolyee AS o, NEW.empolyee AS n, OLD.empolyee IS NOT NEW.empolyee AS d
                   UNION ALL SELECT 'stype' AS f, OLD.stype AS o, NEW.stype AS n, OLD.stype IS NOT NEW.stype AS d
                   UNION ALL SELECT 'product' AS f, OLD.product AS o, NEW.product AS n, OLD.product IS NOT NEW.product AS d
                   UNION ALL SELECT 'content' AS f, OLD.content AS o, NEW.content AS n, OLD.content IS NOT NEW.content AS d
                   UNION ALL SELECT 'endcontent' AS f, OLD.endcontent AS o, NEW.endcontent AS n, OLD.endcontent IS NOT NEW.endcontent AS d
                   UNION ALL SELECT 'endflag' AS f, OLD.endflag AS o, NEW.endflag AS n, OLD.endflag IS NOT NEW.endflag AS d
                   UNION ALL SELECT 'enddate' AS f, OLD.enddate AS o, NEW.enddate AS n, OLD.enddate IS NOT NEW.enddate AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_serviceinfo_delete AFTER DELETE ON serviceinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'serviceinfo', OLD.idnum, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NULL AS n, OLD.subject IS NOT NULL AS d
                   UNION ALL SELECT 'fdate' AS f, OLD.fdate AS o, NULL AS n, OLD.fdate IS NOT NULL AS d
                   UNION ALL SELECT 'custermer' AS f, OLD.custermer AS o, NULL AS n, OLD.custermer IS NOT NULL AS d
                   UNION ALL SELECT 'linker' AS f, OLD.linker AS o, NULL AS n, OLD.linker IS NOT NULL AS d
                   UNION ALL SELECT 'empolyee' AS f, OLD.empolyee AS o, NULL AS n, OLD.empolyee IS NOT NULL AS d
                   UNION ALL SELECT 'stype' AS f, OLD.stype AS o, NULL AS n, OLD.stype IS NOT NULL AS d
                   UNION ALL SELECT 'product' AS f, OLD.product AS o, NULL AS n, OLD.product IS NOT NULL AS d
                   UNION ALL SELECT 'content' AS f, OLD.content AS o, NULL AS n, OLD.content IS NOT NULL AS d
                   UNION ALL SELECT 'endcontent' AS f, OLD.endcontent AS o, NULL AS n, OLD.endcontent IS NOT NULL AS d
                   UNION ALL SELECT 'endflag' AS f, OLD.endflag AS o, NULL AS n, OLD.endflag IS NOT NULL AS d
                   UNION ALL SELECT 'enddate' AS f, OLD.enddate AS o, NULL AS n, OLD.enddate IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_prodtype_insert AFTER INSERT ON prodtype
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'prodtype', NEW.idnum, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'typename' AS f, NULL AS o, NEW.typename AS n, NEW.typename IS NOT NULL AS d
                   UNION ALL SELECT 'typeflag' AS f, NULL AS o, NEW.typeflag AS n, NEW.typeflag IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_prodtype_update AFTER UPDATE ON prodtype
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'prodtype', NEW.idnum, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'typename' AS f, OLD.typename AS o, NEW.typename AS n, OLD.typename IS NOT NEW.typename AS d
                   UNION ALL SELECT 'typeflag' AS f, OLD.typeflag AS o, NEW.typeflag AS n, OLD.typeflag IS NOT NEW.typeflag AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_prodtype_delete AFTER DELETE ON prodtype
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'prodtype', OLD.idnum, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'typename' AS f, OLD.typename AS o, NULL AS n, OLD.typename IS NOT NULL AS d
                   UNION ALL SELECT 'typeflag' AS f, OLD.typeflag AS o, NULL AS n, OLD.typeflag IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_productinfo_insert AFTER INSERT ON productinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'productinfo', NEW.idnum, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'type' AS f, NULL AS o, NEW.type AS n, NEW.type IS NOT NULL AS d
                   UNION ALL SELECT 'prodname' AS f, NULL AS o, NEW.prodname AS n, NEW.prodname IS NOT NULL AS d
                   UNION ALL SELECT 'spec' AS f, NULL AS o, NEW.spec AS n, NEW.spec IS NOT NULL AS d
                   UNION ALL SELECT 'unit' AS f, NULL AS o, NEW.unit AS n, NEW.unit IS NOT NULL AS d
                   UNION ALL SELECT 'sailprice' AS f, NULL AS o, NEW.sailprice AS n, NEW.sailprice IS NOT NULL AS d
                   UNION ALL SELECT 'batchprice' AS f, NULL AS o, NEW.batchprice AS n, NEW.batchprice IS NOT NULL AS d
                   UNION ALL SELECT 'coatprice' AS f, NULL AS o, NEW.coatprice AS n, NEW.coatprice IS NOT NULL AS d
                   UNION ALL SELECT 'pym' AS f, NULL AS o, NEW.pym AS n, NEW.pym IS NOT NULL AS d
                   UNION ALL SELECT 'performence' AS f, NULL AS o, NEW.performence AS n, NEW.performence IS NOT NULL AS d
                   UNION ALL SELECT 'factory' AS f, NULL AS o, NEW.factory AS n, NEW.factory IS NOT NULL AS d
                   UNION ALL SELECT 'agneter1' AS f, NULL AS o, NEW.agneter1 AS n, NEW.agneter1 IS NOT NULL AS d
                   UNION ALL SELECT 'agneter2' AS f, NULL AS o, NEW.agneter2 AS n, NEW.agneter2 IS NOT NULL AS d
                   UNION ALL SELECT 'agneter3' AS f, NULL AS o, NEW.agneter3 AS n, NEW.agneter3 IS NOT NULL AS d
                   UNION ALL SELECT 'img' AS f, NULL AS o, CASE WHEN NEW.img IS NULL THEN NULL ELSE '<' || length(NEW.img) || ' 字节>' END AS n, NEW.img IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_productinfo_update AFTER UPDATE ON productinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'productinfo', NEW.idnum, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'type' AS f, OLD.type AS o, NEW.type AS n, OLD.type IS NOT NEW.type AS d
                   UNION ALL SELECT 'prodname' AS f, OLD.prodname AS o, NEW.prodname AS n, OLD.prodname IS NOT NEW.prodname AS d
                   UNION ALL SELECT 'spec' AS f, OLD.spec AS o, NEW.spec AS n, OLD.spec IS NOT NEW.spec AS d
                   UNION ALL SELECT 'unit' AS f, OLD.unit AS o, NEW.unit AS n, OLD.unit IS NOT NEW.unit AS d
                   UNION ALL SELECT 'sailprice' AS f, OLD.sailprice AS o, NEW.sailprice AS n, OLD.sailprice IS NOT NEW.sailprice AS d
                   UNION ALL SELECT 'batchprice' AS f, OLD.batchprice AS o, NEW.batchprice AS n, OLD.batchprice IS NOT NEW.batchprice AS d
                   UNION ALL SELECT 'coatprice' AS f, OLD.coatprice AS o, NEW.coatprice AS n, OLD.coatprice IS NOT NEW.coatprice AS d
                   UNION ALL SELECT 'pym' AS f, OLD.pym AS o, NEW.pym AS n, OLD.pym IS NOT NEW.pym AS d
                   UNION ALL SELECT 'performence' AS f, OLD.performence AS o, NEW.performence AS n, OLD.performence IS NOT NEW.performence AS d
                   UNION ALL SELECT 'factory' AS f, OLD.factory AS o, NEW.factory AS n, OLD.factory IS NOT NEW.factory AS d
                   UNION ALL SELECT 'agneter1' AS f, OLD.agneter1 AS o, NEW.agneter1 AS n, OLD.agneter1 IS NOT NEW.agneter1 AS d
                   UNION ALL SELECT 'agneter2' AS f, OLD.agneter2 AS o, NEW.agneter2 AS n, OLD.agneter2 IS NOT NEW.agneter2 AS d
                   UNION ALL SELECT 'agneter3' AS f, OLD.agneter3 AS o, NEW.agneter3 AS n, OLD.agneter3 IS NOT NEW.agneter3 AS d
                   UNION ALL SELECT 'img' AS f, CASE WHEN OLD.img IS NULL THEN NULL ELSE '<' || length(OLD.img) || ' 字节>' END AS o, CASE WHEN NEW.img IS NULL THEN NULL ELSE '<' || length(NEW.img) || ' 字节>' END AS n, OLD.img IS NOT NEW.img AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_productinfo_delete AFTER DELETE ON productinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'productinfo', OLD.idnum, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'type' AS f, OLD.type AS o, NULL AS n, OLD.type IS NOT NULL AS d
                   UNION ALL SELECT 'prodname' AS f, OLD.prodname AS o, NULL AS n, OLD.prodname IS NOT NULL AS d
                   UNION ALL SELECT 'spec' AS f, OLD.spec AS o, NULL AS n, OLD.spec IS NOT NULL AS d
                   UNION ALL SELECT 'unit' AS f, OLD.unit AS o, NULL AS n, OLD.unit IS NOT NULL AS d
                   UNION ALL SELECT 'sailprice' AS f, OLD.sailprice AS o, NULL AS n, OLD.sailprice IS NOT NULL AS d
                   UNION ALL SELECT 'batchprice' AS f, OLD.batchprice AS o, NULL AS n, OLD.batchprice IS NOT NULL AS d
                   UNION ALL SELECT 'coatprice' AS f, OLD.coatprice AS o, NULL AS n, OLD.coatprice IS NOT NULL AS d
                   UNION ALL SELECT 'pym' AS f, OLD.pym AS o, NULL AS n, OLD.pym IS NOT NULL AS d
                   UNION ALL SELECT 'performence' AS f, OLD.performence AS o, NULL AS n, OLD.performence IS NOT NULL AS d
                   UNION ALL SELECT 'factory' AS f, OLD.factory AS o, NULL AS n, OLD.factory IS NOT NULL AS d
                   UNION ALL SELECT 'agneter1' AS f, OLD.agneter1 AS o, NULL AS n, OLD.agneter1 IS NOT NULL AS d
                   UNION ALL SELECT 'agneter2' AS f, OLD.agneter2 AS o, NULL AS n, OLD.agneter2 IS NOT NULL AS d
                   UNION ALL SELECT 'agneter3' AS f, OLD.agneter3 AS o, NULL AS n, OLD.agneter3 IS NOT NULL AS d
                   UNION ALL SELECT 'img' AS f, CASE WHEN OLD.img IS NULL THEN NULL ELSE '<' || length(OLD.img) || ' 字节>' END AS o, NULL AS n, OLD.img IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_saleinfo_insert AFTER INSERT ON saleinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'saleinfo', NEW.idnum, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, NULL AS o, NEW.subject AS n, NEW.subject IS NOT NULL AS d
                   UNION ALL SELECT 'custerm' AS f, NULL AS o, NEW.custerm AS n, NEW.custerm IS NOT NULL AS d
                   UNION ALL SELECT 'linker' AS f, NULL AS o, NEW.linker AS n, NEW.linker IS NOT NULL AS d
                   UNION ALL SELECT 'saildate' AS f, NULL AS o, NEW.saildate AS n, NEW.saildate IS NOT NULL AS d
                   UNION ALL SELECT 'sucess' AS f, NULL AS o, NEW.sucess AS n, NEW.sucess IS NOT NULL AS d
                   UNION ALL SELECT 'coltype' AS f, NULL AS o, NEW.coltype AS n, NEW.coltype IS NOT NULL AS d
                   UNION ALL SELECT 'invoicetype' AS f, NULL AS o, NEW.invoicetype AS n, NEW.invoicetype IS NOT NULL AS d
                   UNION ALL SELECT 'allm' AS f, NULL AS o, NEW.allm AS n, NEW.allm IS NOT NULL AS d
                   UNION ALL SELECT 'firstin' AS f, NULL AS o, NEW.firstin AS n, NEW.firstin IS NOT NULL AS d
                   UNION ALL SELECT 'invoice' AS f, NULL AS o, NEW.invoice AS n, NEW.invoice IS NOT NULL AS d
                   UNION ALL SELECT 'employee' AS f, NULL AS o, NEW.employee AS n, NEW.employee IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_saleinfo_update AFTER UPDATE ON saleinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'saleinfo', NEW.idnum, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NEW.subject AS n, OLD.subject IS NOT NEW.subject AS d
                   UNION ALL SELECT 'custerm' AS f, OLD.custerm AS o, NEW.custerm AS n, OLD.custerm IS NOT NEW.custerm AS d
                   UNION ALL SELECT 'linker' AS f, OLD.linker AS o, NEW.linker AS n, OLD.linker IS NOT NEW.linker AS d
                   UNION ALL SELECT 'saildate' AS f, OLD.saildate AS o, NEW.saildate AS n, OLD.saildate IS NOT NEW.saildate AS d
                   UNION ALL SELECT 'sucess' AS f, OLD.sucess AS o, NEW.sucess AS n, OLD.sucess IS NOT NEW.sucess AS d
                   UNION ALL SELECT 'coltype' AS f, OLD.coltype AS o, NEW.coltype AS n, OLD.coltype IS NOT NEW.coltype AS d
                   UNION ALL SELECT 'invoicetype' AS f, OLD.invoicetype AS o, NEW.invoicetype AS n, OLD.invoicetype IS NOT NEW.invoicetype AS d
                   UNION ALL SELECT 'allm' AS f, OLD.allm AS o, NEW.allm AS n, OLD.allm IS NOT NEW.allm AS d
                   UNION ALL SELECT 'firstin' AS f, OLD.firstin AS o, NEW.firstin AS n, OLD.firstin IS NOT NEW.firstin AS d
                   UNION ALL SELECT 'invoice' AS f, OLD.invoice AS o, NEW.invoice AS n, OLD.invoice IS NOT NEW.invoice AS d
                   UNION ALL SELECT 'employee' AS f, OLD.employee AS o, NEW.employee AS n, OLD.employee IS NOT NEW.employee AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_saleinfo_delete AFTER DELETE ON saleinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'saleinfo', OLD.idnum, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NULL AS n, OLD.subject IS NOT NULL AS d
                   UNION ALL SELECT 'custerm' AS f, OLD.custerm AS o, NULL AS n, OLD.custerm IS NOT NULL AS d
                   UNION ALL SELECT 'linker' AS f, OLD.linker AS o, NULL AS n, OLD.linker IS NOT NULL AS d
                   UNION ALL SELECT 'saildate' AS f, OLD.saildate AS o, NULL AS n, OLD.saildate IS NOT NULL AS d
                   UNION ALL SELECT 'sucess' AS f, OLD.sucess AS o, NULL AS n, OLD.sucess IS NOT NULL AS d
                   UNION ALL SELECT 'coltype' AS f, OLD.coltype AS o, NULL AS n, OLD.coltype IS NOT NULL AS d
                   UNION ALL SELECT 'invoicetype' AS f, OLD.invoicetype AS o, NULL AS n, OLD.invoicetype IS NOT NULL AS d
                   UNION ALL SELECT 'allm' AS f, OLD.allm AS o, NULL AS n, OLD.allm IS NOT NULL AS d
                   UNION ALL SELECT 'firstin' AS f, OLD.firstin AS o, NULL AS n, OLD.firstin IS NOT NULL AS d
                   UNION ALL SELECT 'invoice' AS f, OLD.invoice AS o, NULL AS n, OLD.invoice IS NOT NULL AS d
                   UNION ALL SELECT 'employee' AS f, OLD.employee AS o, NULL AS n, OLD.employee IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_saleinfodetail_insert AFTER INSERT ON saleinfodetail
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'saleinfodetail', NEW.idnum, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'prodname' AS f, NULL AS o, NEW.prodname AS n, NEW.prodname IS NOT NULL AS d
                   UNION ALL SELECT 'prodtype' AS f, NULL AS o, NEW.prodtype AS n, NEW.prodtype IS NOT NULL AS d
                   UNION ALL SELECT 'price' AS f, NULL AS o, NEW.price AS n, NEW.price IS NOT NULL AS d
                   UNION ALL SELECT 'num' AS f, NULL AS o, NEW.num AS n, NEW.num IS NOT NULL AS d
                   UNION ALL SELECT 'zh' AS f, NULL AS o, NEW.zh AS n, NEW.zh IS NOT NULL AS d
                   UNION ALL SELECT 'hs' AS f, NULL AS o, NEW.hs AS n, NEW.hs IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_saleinfodetail_update AFTER UPDATE ON saleinfodetail
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'saleinfodetail', NEW.idnum, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'prodname' AS f, OLD.prodname AS o, NEW.prodname AS n, OLD.prodname IS NOT NEW.prodname AS d
                   UNION ALL SELECT 'prodtype' AS f, OLD.prodtype AS o, NEW.prodtype AS n, OLD.prodtype IS NOT NEW.prodtype AS d
                   UNION ALL SELECT 'price' AS f, OLD.price AS o, NEW.price AS n, OLD.price IS NOT NEW.price AS d
                   UNION ALL SELECT 'num' AS f, OLD.num AS o, NEW.num AS n, OLD.num IS NOT NEW.num AS d
                   UNION ALL SELECT 'zh' AS f, OLD.zh AS o, NEW.zh AS n, OLD.zh IS NOT NEW.zh AS d
                   UNION ALL SELECT 'hs' AS f, OLD.hs AS o, NEW.hs AS n, OLD.hs IS NOT NEW.hs AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_saleinfodetail_delete AFTER DELETE ON saleinfodetail
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'saleinfodetail', OLD.idnum, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'prodname' AS f, OLD.prodname AS o, NULL AS n, OLD.prodname IS NOT NULL AS d
                   UNION ALL SELECT 'prodtype' AS f, OLD.prodtype AS o, NULL AS n, OLD.prodtype IS NOT NULL AS d
                   UNION ALL SELECT 'price' AS f, OLD.price AS o, NULL AS n, OLD.price IS NOT NULL AS d
                   UNION ALL SELECT 'num' AS f, OLD.num AS o, NULL AS n, OLD.num IS NOT NULL AS d
                   UNION ALL SELECT 'zh' AS f, OLD.zh AS o, NULL AS n, OLD.zh IS NOT NULL AS d
                   UNION ALL SELECT 'hs' AS f, OLD.hs AS o, NULL AS n, OLD.hs IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_contractinfo_insert AFTER INSERT ON contractinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'contractinfo', NEW.idnum, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, NULL AS o, NEW.idnum AS n, NEW.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, NULL AS o, NEW.subject AS n, NEW.subject IS NOT NULL AS d
                   UNION ALL SELECT 'jf' AS f, NULL AS o, NEW.jf AS n, NEW.jf IS NOT NULL AS d
                   UNION ALL SELECT 'yf' AS f, NULL AS o, NEW.yf AS n, NEW.yf IS NOT NULL AS d
                   UNION ALL SELECT 'custerm' AS f, NULL AS o, NEW.custerm AS n, NEW.custerm IS NOT NULL AS d
                   UNION ALL SELECT 'linker' AS f, NULL AS o, NEW.linker AS n, NEW.linker IS NOT NULL AS d
                   UNION ALL SELECT 'signdate' AS f, NULL AS o, NEW.signdate AS n, NEW.signdate IS NOT NULL AS d
                   UNION ALL SELECT 'content' AS f, NULL AS o, NEW.content AS n, NEW.content IS NOT NULL AS d
                   UNION ALL SELECT 'dealdate' AS f, NULL AS o, NEW.dealdate AS n, NEW.dealdate IS NOT NULL AS d
                   UNION ALL SELECT 'allm' AS f, NULL AS o, NEW.allm AS n, NEW.allm IS NOT NULL AS d
                   UNION ALL SELECT 'employee' AS f, NULL AS o, NEW.employee AS n, NEW.employee IS NOT NULL AS d
                   UNION ALL SELECT 'leavem' AS f, NULL AS o, NEW.leavem AS n, NEW.leavem IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_contractinfo_update AFTER UPDATE ON contractinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'contractinfo', NEW.idnum, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NEW.idnum AS n, OLD.idnum IS NOT NEW.idnum AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NEW.subject AS n, OLD.subject IS NOT NEW.subject AS d
                   UNION ALL SELECT 'jf' AS f, OLD.jf AS o, NEW.jf AS n, OLD.jf IS NOT NEW.jf AS d
                   UNION ALL SELECT 'yf' AS f, OLD.yf AS o, NEW.yf AS n, OLD.yf IS NOT NEW.yf AS d
                   UNION ALL SELECT 'custerm' AS f, OLD.custerm AS o, NEW.custerm AS n, OLD.custerm IS NOT NEW.custerm AS d
                   UNION ALL SELECT 'linker' AS f, OLD.linker AS o, NEW.linker AS n, OLD.linker IS NOT NEW.linker AS d
                   UNION ALL SELECT 'signdate' AS f, OLD.signdate AS o, NEW.signdate AS n, OLD.signdate IS NOT NEW.signdate AS d
                   UNION ALL SELECT 'content' AS f, OLD.content AS o, NEW.content AS n, OLD.content IS NOT NEW.content AS d
                   UNION ALL SELECT 'dealdate' AS f, OLD.dealdate AS o, NEW.dealdate AS n, OLD.dealdate IS NOT NEW.dealdate AS d
                   UNION ALL SELECT 'allm' AS f, OLD.allm AS o, NEW.allm AS n, OLD.allm IS NOT NEW.allm AS d
                   UNION ALL SELECT 'employee' AS f, OLD.employee AS o, NEW.employee AS n, OLD.employee IS NOT NEW.employee AS d
                   UNION ALL SELECT 'leavem' AS f, OLD.leavem AS o, NEW.leavem AS n, OLD.leavem IS NOT NEW.leavem AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_contractinfo_delete AFTER DELETE ON contractinfo
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'contractinfo', OLD.idnum, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'idnum' AS f, OLD.idnum AS o, NULL AS n, OLD.idnum IS NOT NULL AS d
                   UNION ALL SELECT 'subject' AS f, OLD.subject AS o, NULL AS n, OLD.subject IS NOT NULL AS d
                   UNION ALL SELECT 'jf' AS f, OLD.jf AS o, NULL AS n, OLD.jf IS NOT NULL AS d
                   UNION ALL SELECT 'yf' AS f, OLD.yf AS o, NULL AS n, OLD.yf IS NOT NULL AS d
                   UNION ALL SELECT 'custerm' AS f, OLD.custerm AS o, NULL AS n, OLD.custerm IS NOT NULL AS d
                   UNION ALL SELECT 'linker' AS f, OLD.linker AS o, NULL AS n, OLD.linker IS NOT NULL AS d
                   UNION ALL SELECT 'signdate' AS f, OLD.signdate AS o, NULL AS n, OLD.signdate IS NOT NULL AS d
                   UNION ALL SELECT 'content' AS f, OLD.content AS o, NULL AS n, OLD.content IS NOT NULL AS d
                   UNION ALL SELECT 'dealdate' AS f, OLD.dealdate AS o, NULL AS n, OLD.dealdate IS NOT NULL AS d
                   UNION ALL SELECT 'allm' AS f, OLD.allm AS o, NULL AS n, OLD.allm IS NOT NULL AS d
                   UNION ALL SELECT 'employee' AS f, OLD.employee AS o, NULL AS n, OLD.employee IS NOT NULL AS d
                   UNION ALL SELECT 'leavem' AS f, OLD.leavem AS o, NULL AS n, OLD.leavem IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_bmjl_insert AFTER INSERT ON bmjl
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'bmjl', NEW.bmbh, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'bmbh' AS f, NULL AS o, NEW.bmbh AS n, NEW.bmbh IS NOT NULL AS d
                   UNION ALL SELECT 'bmmc' AS f, NULL AS o, NEW.bmmc AS n, NEW.bmmc IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_bmjl_update AFTER UPDATE ON bmjl
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'bmjl', NEW.bmbh, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'bmbh' AS f, OLD.bmbh AS o, NEW.bmbh AS n, OLD.bmbh IS NOT NEW.bmbh AS d
                   UNION ALL SELECT 'bmmc' AS f, OLD.bmmc AS o, NEW.bmmc AS n, OLD.bmmc IS NOT NEW.bmmc AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_bmjl_delete AFTER DELETE ON bmjl
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'bmjl', OLD.bmbh, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'bmbh' AS f, OLD.bmbh AS o, NULL AS n, OLD.bmbh IS NOT NULL AS d
                   UNION ALL SELECT 'bmmc' AS f, OLD.bmmc AS o, NULL AS n, OLD.bmmc IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_xtsydw_insert AFTER INSERT ON xtsydw
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'xtsydw', '', 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'dwmc' AS f, NULL AS o, NEW.dwmc AS n, NEW.dwmc IS NOT NULL AS d
                   UNION ALL SELECT 'dwdz' AS f, NULL AS o, NEW.dwdz AS n, NEW.dwdz IS NOT NULL AS d
                   UNION ALL SELECT 'lxdh' AS f, NULL AS o, NEW.lxdh AS n, NEW.lxdh IS NOT NULL AS d
                   UNION ALL SELECT 'yhxz' AS f, NULL AS o, NEW.yhxz AS n, NEW.yhxz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_xtsydw_update AFTER UPDATE ON xtsydw
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'xtsydw', '', 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'dwmc' AS f, OLD.dwmc AS o, NEW.dwmc AS n, OLD.dwmc IS NOT NEW.dwmc AS d
                   UNION ALL SELECT 'dwdz' AS f, OLD.dwdz AS o, NEW.dwdz AS n, OLD.dwdz IS NOT NEW.dwdz AS d
                   UNION ALL SELECT 'lxdh' AS f, OLD.lxdh AS o, NEW.lxdh AS n, OLD.lxdh IS NOT NEW.lxdh AS d
                   UNION ALL SELECT 'yhxz' AS f, OLD.yhxz AS o, NEW.yhxz AS n, OLD.yhxz IS NOT NEW.yhxz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_xtsydw_delete AFTER DELETE ON xtsydw
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'xtsydw', '', 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'dwmc' AS f, OLD.dwmc AS o, NULL AS n, OLD.dwmc IS NOT NULL AS d
                   UNION ALL SELECT 'dwdz' AS f, OLD.dwdz AS o, NULL AS n, OLD.dwdz IS NOT NULL AS d
                   UNION ALL SELECT 'lxdh' AS f, OLD.lxdh AS o, NULL AS n, OLD.lxdh IS NOT NULL AS d
                   UNION ALL SELECT 'yhxz' AS f, OLD.yhxz AS o, NULL AS n, OLD.yhxz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_rsxx_insert AFTER INSERT ON rsxx
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'rsxx', NEW.ygbh, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'ygbh' AS f, NULL AS o, NEW.ygbh AS n, NEW.ygbh IS NOT NULL AS d
                   UNION ALL SELECT 'xm' AS f, NULL AS o, NEW.xm AS n, NEW.xm IS NOT NULL AS d
                   UNION ALL SELECT 'xb' AS f, NULL AS o, NEW.xb AS n, NEW.xb IS NOT NULL AS d
                   UNION ALL SELECT 'csrq' AS f, NULL AS o, NEW.csrq AS n, NEW.csrq IS NOT NULL AS d
                   UNION ALL SELECT 'jg' AS f, NULL AS o, NEW.jg AS n, NEW.jg IS NOT NULL AS d
                   UNION ALL SELECT 'bmbh' AS f, NULL AS o, NEW.bmbh AS n, NEW.bmbh IS NOT NULL AS d
                   UNION ALL SELECT 'rylbbh' AS f, NULL AS o, NEW.rylbbh AS n, NEW.rylbbh IS NOT NULL AS d
                   UNION ALL SELECT 'zwbh' AS f, NULL AS o, NEW.zwbh AS n, NEW.zwbh IS NOT NULL AS d
                   UNION ALL SELECT 'mz' AS f, NULL AS o, NEW.mz AS n, NEW.mz IS NOT NULL AS d
                   UNION ALL SELECT 'zzmm' AS f, NULL AS o, NEW.zzmm AS n, NEW.zzmm IS NOT NULL AS d
                   UNION ALL SELECT 'xl' AS f, NULL AS o, NEW.xl AS n, NEW.xl IS NOT NULL AS d
                   UNION ALL SELECT 'zc' AS f, NULL AS o, NEW.zc AS n, NEW.zc IS NOT NULL AS d
                   UNION ALL SELECT 'byyx' AS f, NULL AS o, NEW.byyx AS n, NEW.byyx IS NOT NULL AS d
                   UNION ALL SELECT 'bysj' AS f, NULL AS o, NEW.bysj AS n, NEW.bysj IS NOT NULL AS d
                   UNION ALL SELECT 'cjgzsj' AS f, NULL AS o, NEW.cjgzsj AS n, NEW.cjgzsj IS NOT NULL AS d
                   UNION ALL SELECT 'sfkypg' AS f, NULL AS o, NEW.sfkypg AS n, NEW.sfkypg IS NOT NULL AS d
                   UNION ALL SELECT 'sfkysf' AS f, NULL AS o, NEW.sfkysf AS n, NEW.sfkysf IS NOT NULL AS d
                   UNION ALL SELECT 'zp' AS f, NULL AS o, CASE WHEN NEW.zp IS NULL THEN NULL ELSE '<' || length(NEW.zp) || ' 字节>' END AS n, NEW.zp IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, NULL AS o, NEW.bz AS n, NEW.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_rsxx_update AFTER UPDATE ON rsxx
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'rsxx', NEW.ygbh, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'ygbh' AS f, OLD.ygbh AS o, NEW.ygbh AS n, OLD.ygbh IS NOT NEW.ygbh AS d
                   UNION ALL SELECT 'xm' AS f, OLD.xm AS o, NEW.xm AS n, OLD.xm IS NOT NEW.xm AS d
                   UNION ALL SELECT 'xb' AS f, OLD.xb AS o, NEW.xb AS n, OLD.xb IS NOT NEW.xb AS d
                   UNION ALL SELECT 'csrq' AS f, OLD.csrq AS o, NEW.csrq AS n, OLD.csrq IS NOT NEW.csrq AS d
                   UNION ALL SELECT 'jg' AS f, OLD.jg AS o, NEW.jg AS n, OLD.jg IS NOT NEW.jg AS d
                   UNION ALL SELECT 'bmbh' AS f, OLD.bmbh AS o, NEW.bmbh AS n, OLD.bmbh IS NOT NEW.bmbh AS d
                   UNION ALL SELECT 'rylbbh' AS f, OLD.rylbbh AS o, NEW.rylbbh AS n, OLD.rylbbh IS NOT NEW.rylbbh AS d
                   UNION ALL SELECT 'zwbh' AS f, OLD.zwbh AS o, NEW.zwbh AS n, OLD.zwbh IS NOT NEW.zwbh AS d
                   UNION ALL SELECT 'mz' AS f, OLD.mz AS o, NEW.mz AS n, OLD.mz IS NOT NEW.mz AS d
                   UNION ALL SELECT 'zzmm' AS f, OLD.zzmm AS o, NEW.zzmm AS n, OLD.zzmm IS NOT NEW.zzmm AS d
                   UNION ALL SELECT 'xl' AS f, OLD.xl AS o, NEW.xl AS n, OLD.xl IS NOT NEW.xl AS d
                   UNION ALL SELECT 'zc' AS f, OLD.zc AS o, NEW.zc AS n, OLD.zc IS NOT NEW.zc AS d
                   UNION ALL SELECT 'byyx' AS f, OLD.byyx AS o, NEW.byyx AS n, OLD.byyx IS NOT NEW.byyx AS d
                   UNION ALL SELECT 'bysj' AS f, OLD.bysj AS o, NEW.bysj AS n, OLD.bysj IS NOT NEW.bysj AS d
                   UNION ALL SELECT 'cjgzsj' AS f, OLD.cjgzsj AS o, NEW.cjgzsj AS n, OLD.cjgzsj IS NOT NEW.cjgzsj AS d
                   UNION ALL SELECT 'sfkypg' AS f, OLD.sfkypg AS o, NEW.sfkypg AS n, OLD.sfkypg IS NOT NEW.sfkypg AS d
                   UNION ALL SELECT 'sfkysf' AS f, OLD.sfkysf AS o, NEW.sfkysf AS n, OLD.sfkysf IS NOT NEW.sfkysf AS d
                   UNION ALL SELECT 'zp' AS f, CASE WHEN OLD.zp IS NULL THEN NULL ELSE '<' || length(OLD.zp) || ' 字节>' END AS o, CASE WHEN NEW.zp IS NULL THEN NULL ELSE '<' || length(NEW.zp) || ' 字节>' END AS n, OLD.zp IS NOT NEW.zp AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NEW.bz AS n, OLD.bz IS NOT NEW.bz AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_rsxx_delete AFTER DELETE ON rsxx
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'rsxx', OLD.ygbh, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'ygbh' AS f, OLD.ygbh AS o, NULL AS n, OLD.ygbh IS NOT NULL AS d
                   UNION ALL SELECT 'xm' AS f, OLD.xm AS o, NULL AS n, OLD.xm IS NOT NULL AS d
                   UNION ALL SELECT 'xb' AS f, OLD.xb AS o, NULL AS n, OLD.xb IS NOT NULL AS d
                   UNION ALL SELECT 'csrq' AS f, OLD.csrq AS o, NULL AS n, OLD.csrq IS NOT NULL AS d
                   UNION ALL SELECT 'jg' AS f, OLD.jg AS o, NULL AS n, OLD.jg IS NOT NULL AS d
                   UNION ALL SELECT 'bmbh' AS f, OLD.bmbh AS o, NULL AS n, OLD.bmbh IS NOT NULL AS d
                   UNION ALL SELECT 'rylbbh' AS f, OLD.rylbbh AS o, NULL AS n, OLD.rylbbh IS NOT NULL AS d
                   UNION ALL SELECT 'zwbh' AS f, OLD.zwbh AS o, NULL AS n, OLD.zwbh IS NOT NULL AS d
                   UNION ALL SELECT 'mz' AS f, OLD.mz AS o, NULL AS n, OLD.mz IS NOT NULL AS d
                   UNION ALL SELECT 'zzmm' AS f, OLD.zzmm AS o, NULL AS n, OLD.zzmm IS NOT NULL AS d
                   UNION ALL SELECT 'xl' AS f, OLD.xl AS o, NULL AS n, OLD.xl IS NOT NULL AS d
                   UNION ALL SELECT 'zc' AS f, OLD.zc AS o, NULL AS n, OLD.zc IS NOT NULL AS d
                   UNION ALL SELECT 'byyx' AS f, OLD.byyx AS o, NULL AS n, OLD.byyx IS NOT NULL AS d
                   UNION ALL SELECT 'bysj' AS f, OLD.bysj AS o, NULL AS n, OLD.bysj IS NOT NULL AS d
                   UNION ALL SELECT 'cjgzsj' AS f, OLD.cjgzsj AS o, NULL AS n, OLD.cjgzsj IS NOT NULL AS d
                   UNION ALL SELECT 'sfkypg' AS f, OLD.sfkypg AS o, NULL AS n, OLD.sfkypg IS NOT NULL AS d
                   UNION ALL SELECT 'sfkysf' AS f, OLD.sfkysf AS o, NULL AS n, OLD.sfkysf IS NOT NULL AS d
                   UNION ALL SELECT 'zp' AS f, CASE WHEN OLD.zp IS NULL THEN NULL ELSE '<' || length(OLD.zp) || ' 字节>' END AS o, NULL AS n, OLD.zp IS NOT NULL AS d
                   UNION ALL SELECT 'bz' AS f, OLD.bz AS o, NULL AS n, OLD.bz IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_czyjl_insert AFTER INSERT ON czyjl
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'czyjl', NEW.czy, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'czy' AS f, NULL AS o, NEW.czy AS n, NEW.czy IS NOT NULL AS d
                   UNION ALL SELECT 'glygbh' AS f, NULL AS o, NEW.glygbh AS n, NEW.glygbh IS NOT NULL AS d
                   UNION ALL SELECT 'sfyx' AS f, NULL AS o, NEW.sfyx AS n, NEW.sfyx IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_czyjl_update AFTER UPDATE ON czyjl
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'czyjl', NEW.czy, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'czy' AS f, OLD.czy AS o, NEW.czy AS n, OLD.czy IS NOT NEW.czy AS d
                   UNION ALL SELECT 'glygbh' AS f, OLD.glygbh AS o, NEW.glygbh AS n, OLD.glygbh IS NOT NEW.glygbh AS d
                   UNION ALL SELECT 'sfyx' AS f, OLD.sfyx AS o, NEW.sfyx AS n, OLD.sfyx IS NOT NEW.sfyx AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_czyjl_delete AFTER DELETE ON czyjl
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'czyjl', OLD.czy, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'czy' AS f, OLD.czy AS o, NULL AS n, OLD.czy IS NOT NULL AS d
                   UNION ALL SELECT 'glygbh' AS f, OLD.glygbh AS o, NULL AS n, OLD.glygbh IS NOT NULL AS d
                   UNION ALL SELECT 'sfyx' AS f, OLD.sfyx AS o, NULL AS n, OLD.sfyx IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_czyqx_insert AFTER INSERT ON czyqx
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'czyqx', NEW.czy, 'I', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'czy' AS f, NULL AS o, NEW.czy AS n, NEW.czy IS NOT NULL AS d
                   UNION ALL SELECT 'qxbh' AS f, NULL AS o, NEW.qxbh AS n, NEW.qxbh IS NOT NULL AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_czyqx_update AFTER UPDATE ON czyqx
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'czyqx', NEW.czy, 'U', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'czy' AS f, OLD.czy AS o, NEW.czy AS n, OLD.czy IS NOT NEW.czy AS d
                   UNION ALL SELECT 'qxbh' AS f, OLD.qxbh AS o, NEW.qxbh AS n, OLD.qxbh IS NOT NEW.qxbh AS d)) v
     WHERE v.d;
END;

GO

CREATE TRIGGER orvo_history_czyqx_delete AFTER DELETE ON czyqx
BEGIN
    INSERT INTO orvo_history (unit, czsj, czy, tablename, recordkey, op, field, oldvalue, newvalue, custkey, hidden)
    SELECT CASE WHEN s.login IS NULL THEN NULL ELSE s.unit END, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), s.login,
           'czyqx', OLD.czy, 'D', v.f, v.o, v.n, NULL, 0
      FROM orvo_history_session s,
           (SELECT * FROM (SELECT 'czy' AS f, OLD.czy AS o, NULL AS n, OLD.czy IS NOT NULL AS d
                   UNION ALL SELECT 'qxbh' AS f, OLD.qxbh AS o, NULL AS n, OLD.qxbh IS NOT NULL AS d)) v
     WHERE v.d;
END;
