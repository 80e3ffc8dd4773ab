-- Orvo database, PostgreSQL.
-- Runs in one transaction on an empty database. Statements are separated by
-- lines holding only the batch word; identifiers are unquoted lower case, so
-- the mixed-case names the clients write resolve to them.

-- Modules whose permissions are administered (top level of the permission tree).
CREATE TABLE mkjl (
    mkbh varchar(10) NOT NULL PRIMARY KEY,
    mkmc varchar(50)
);

GO

-- Permission categories, one per screen; the key is the first four digits of its codes.
CREATE TABLE qxlb (
    qxlbbh varchar(10) NOT NULL PRIMARY KEY,
    qxlbmc varchar(50),
    mkbh   varchar(10) NOT NULL REFERENCES mkjl (mkbh)
);

GO

-- Permission definitions; a code starts with the key of its category.
CREATE TABLE qxdy (
    qxbh   varchar(10) NOT NULL PRIMARY KEY,
    qxmc   varchar(50),
    qxlbbh varchar(10) NOT NULL REFERENCES qxlb (qxlbbh)
);

GO

-- Departments. The tree lives in the code: two digits per level, five levels at most.
CREATE TABLE bmjl (
    bmbh varchar(10) NOT NULL PRIMARY KEY,
    bmmc varchar(20)
);

GO

-- Posts (job titles).
CREATE TABLE zwdy (
    zwbh varchar(2)  NOT NULL PRIMARY KEY,
    zwmc varchar(16)
);

GO

-- Employee categories.
CREATE TABLE rylb (
    rylbbh varchar(2)  NOT NULL PRIMARY KEY,
    rylbmc varchar(16)
);

GO

-- Employees. Written by position, so the column order is fixed.
CREATE TABLE rsxx (
    ygbh   varchar(8)   NOT NULL PRIMARY KEY,
    xm     varchar(20),
    xb     varchar(2),
    csrq   timestamp(3),
    jg     varchar(40),
    bmbh   varchar(10)  REFERENCES bmjl (bmbh),
    rylbbh varchar(2)   REFERENCES rylb (rylbbh),
    zwbh   varchar(2)   REFERENCES zwdy (zwbh),
    mz     varchar(20),
    zzmm   varchar(20),
    xl     varchar(20),
    zc     varchar(30),
    byyx   varchar(50),
    bysj   timestamp(3),
    cjgzsj timestamp(3),
    sfkypg smallint     NOT NULL DEFAULT 0 CHECK (sfkypg IN (0, 1)),
    sfkysf smallint     NOT NULL DEFAULT 0 CHECK (sfkysf IN (0, 1)),
    zp     bytea,  -- photo: the bytes of a bitmap file
    bz     varchar(50)
);

GO

-- Operators. Each one is bound to an employee; only sfyx = 1 may log in.
CREATE TABLE czyjl (
    czy    varchar(20) NOT NULL PRIMARY KEY,
    -- never NULL: the candidate list filters with NOT IN
    glygbh varchar(8)  NOT NULL REFERENCES rsxx (ygbh),
    -- new operators are usable at once
    sfyx   smallint    NOT NULL DEFAULT 1 CHECK (sfyx IN (0, 1))
);

GO

-- Permissions granted to operators, one row per pair.
CREATE TABLE czyqx (
    czy  varchar(20) NOT NULL REFERENCES czyjl (czy),
    qxbh varchar(10) NOT NULL REFERENCES qxdy (qxbh),
    PRIMARY KEY (czy, qxbh)
);

GO

-- Operation log. No key: rows are only listed, filtered and purged.
CREATE TABLE czrz (
    czy  varchar(20),
    jsjm varchar(255),
    czsj timestamp(3),
    cznr varchar(400)
);

GO

-- The organisation using the system; exactly one row, readers take the first.
CREATE TABLE xtsydw (
    dwmc varchar(60),
    dwdz varchar(60),
    lxdh varchar(32),
    yhxz text
);

GO

-- Stored files; only their total size is read, by the storage chart.
CREATE TABLE fileinfo (
    filename varchar(255),
    filesize integer
);

GO

-- Countries.
CREATE TABLE countryinfo (
    idnum   varchar(10) NOT NULL PRIMARY KEY,
    country varchar(20),
    gjqh    varchar(10),
    pym     varchar(20)
);

GO

-- Provinces; country names the country by its text.
CREATE TABLE proviceinfo (
    idnum   varchar(10) NOT NULL PRIMARY KEY,
    name    varchar(20),
    country varchar(20),
    pym     varchar(20)
);

GO

-- Cities with area code and postcode; provice and country name their parents by text.
CREATE TABLE cityinfo (
    idnum    varchar(10) NOT NULL PRIMARY KEY,
    cityinfo varchar(20),
    pym      varchar(20),
    qh       varchar(10),
    yb       varchar(10),
    country  varchar(20),
    provice  varchar(20)
);

GO

-- Activity subjects.
CREATE TABLE activecontent (
    idnum   varchar(10) NOT NULL PRIMARY KEY,
    content varchar(50),
    pym     varchar(20)
);

GO

-- Fee types.
CREATE TABLE chargtype (
    idnum varchar(10) NOT NULL PRIMARY KEY,
    type  varchar(20),
    pym   varchar(20)
);

GO

-- Currencies.
CREATE TABLE coiltype (
    idnum    varchar(10) NOT NULL PRIMARY KEY,
    coilname varchar(12),
    pym      varchar(20)
);

GO

-- Activity types.
CREATE TABLE activetype (
    idnum    varchar(10) NOT NULL PRIMARY KEY,
    typename varchar(20),
    pym      varchar(20)
);

GO

-- Customer sources.
CREATE TABLE custermsrc (
    idnum   varchar(10) NOT NULL PRIMARY KEY,
    srcname varchar(20),
    pym     varchar(20)
);

GO

-- Customer types.
CREATE TABLE custermtype (
    idnum varchar(10) NOT NULL PRIMARY KEY,
    type  varchar(20),
    pym   varchar(20)
);

GO

-- Customer states.
CREATE TABLE custermstate (
    idnum varchar(10) NOT NULL PRIMARY KEY,
    state varchar(20),
    pym   varchar(20)
);

GO

-- Positions of contact persons.
CREATE TABLE ocupyinfo (
    idnum varchar(10) NOT NULL PRIMARY KEY,
    name  varchar(20),
    pym   varchar(20)
);

GO

-- Sales stages.
CREATE TABLE saleflow (
    idnum    varchar(10) NOT NULL PRIMARY KEY,
    flowname varchar(20),
    pym      varchar(20)
);

GO

-- Industries.
CREATE TABLE vocation (
    idnum        varchar(10) NOT NULL PRIMARY KEY,
    vocationname varchar(20),
    pym          varchar(20)
);

GO

-- Service types; delivered filled, no screen writes them.
CREATE TABLE servicetype (
    idnum    varchar(10) NOT NULL PRIMARY KEY,
    typename varchar(12),
    pym      varchar(20)
);

GO

-- Invoice types; delivered filled, no screen writes them.
CREATE TABLE invoicetype (
    idnum    varchar(10) NOT NULL PRIMARY KEY,
    typename varchar(12),
    pym      varchar(20)
);

GO

-- Customers. Written by position; dictionary values are copied as text.
CREATE TABLE custerminfo (
    idnum     varchar(12)      NOT NULL PRIMARY KEY,
    custerm   varchar(50),
    keyword   varchar(30),
    country   varchar(20),
    gjqh      varchar(10),
    provice   varchar(20),
    city      varchar(20),
    postcode  varchar(10),
    qh        varchar(10),
    email     varchar(50),
    web       varchar(20),
    yinput    double precision,  -- annual income, 10 000 yuan
    workers   integer,
    vocation  varchar(20),
    ctype     varchar(20),
    csrc      varchar(20),
    cstate    varchar(20),
    address   varchar(80),
    tel       varchar(30),
    fax       varchar(30),
    smsgate   varchar(20),
    officetel varchar(10),
    bz        varchar(300),
    sq        varchar(30)  -- 公开 / 未公开 / empty
);

GO

-- Contact persons. linkid is numbered over the whole table, four digits at most.
CREATE TABLE linker (
    idnum      varchar(12)  NOT NULL REFERENCES custerminfo (idnum),
    linkid     varchar(4)   NOT NULL PRIMARY KEY,
    personname varchar(50),
    birth      timestamp(3),
    tel        varchar(12),
    handphone  varchar(12),
    ftel       varchar(12),
    love       varchar(50),
    ocupy      varchar(20),
    email      varchar(50),
    web        varchar(20),
    bz         varchar(50)
);

GO

-- Bank and VAT-invoice data, at most one row per customer.
CREATE TABLE countinfo (
    idnum       varchar(12) NOT NULL PRIMARY KEY REFERENCES custerminfo (idnum),
    basebank    varchar(50),
    basecount   varchar(30),
    secondbank  varchar(50),
    secondcount varchar(30),
    zzsname     varchar(50),
    zzsnum      varchar(30),
    zzsbank     varchar(50),
    zzscount    varchar(30),
    zzstel      varchar(30),
    zzsaddr     varchar(50),
    bz          varchar(50)
);

GO

-- Imports, kept so that one can be undone: the batch (who, when, which
-- file) and, per value written, the table, the record's key and the field's
-- text before and after (op I: a row added, U: a field changed).
CREATE TABLE orvo_import_batch (
    batchno  INTEGER      NOT NULL PRIMARY KEY,
    kind     VARCHAR(20)  NOT NULL,
    filename VARCHAR(260),
    czy      VARCHAR(63),
    czsj     TIMESTAMP(3),
    added    INTEGER      NOT NULL DEFAULT 0,
    updated  INTEGER      NOT NULL DEFAULT 0,
    undone   SMALLINT     NOT NULL DEFAULT 0
);

GO

CREATE TABLE orvo_import_rows (
    batchno   INTEGER     NOT NULL REFERENCES orvo_import_batch (batchno),
    seq       INTEGER     NOT NULL,
    tablename VARCHAR(30) NOT NULL,
    recordkey VARCHAR(30) NOT NULL,
    op        CHAR(1)     NOT NULL,
    field     VARCHAR(30),
    oldvalue  TEXT,
    newvalue  TEXT,
    PRIMARY KEY (batchno, seq)
);

GO


-- Customer activities, hanging under a customer by its number.
CREATE TABLE cactive (
    idnum      varchar(12)  NOT NULL PRIMARY KEY,
    cidnum     varchar(12)  REFERENCES custerminfo (idnum),
    subject    varchar(50),
    actiontype varchar(20),
    begintime  timestamp(3),
    endtime    timestamp(3),
    person     varchar(50),
    employee   varchar(20),
    addr       varchar(50),
    content    varchar(200),
    bz         varchar(100)
);

GO

-- Contracts; customer and contact person are kept by name.
CREATE TABLE contractinfo (
    idnum    varchar(12)   NOT NULL PRIMARY KEY,
    subject  varchar(50),
    jf       varchar(50),
    yf       varchar(50),
    custerm  varchar(50),
    linker   varchar(50),
    signdate timestamp(3),
    content  varchar(2000),
    dealdate timestamp(3),
    allm     numeric(19,4),
    employee varchar(20),
    leavem   numeric(19,4),
    bz       varchar(50)
);

GO

-- Product types. Three digits per level, three levels; the code carries the tree.
CREATE TABLE prodtype (
    idnum    varchar(12) NOT NULL PRIMARY KEY,
    typename varchar(20),
    typeflag varchar(10),
    bz       varchar(50)
);

GO

-- Products. type is a prodtype code, or 0 for the root, so it cannot be a foreign key.
CREATE TABLE productinfo (
    idnum       varchar(12)   NOT NULL PRIMARY KEY,
    type        varchar(12),
    prodname    varchar(30),
    spec        varchar(20),
    unit        varchar(10),
    sailprice   numeric(19,4),
    batchprice  numeric(19,4),
    coatprice   numeric(19,4),
    pym         varchar(10),
    performence varchar(50),
    factory     varchar(50),
    agneter1    varchar(50),
    agneter2    varchar(50),
    agneter3    varchar(50),
    img         bytea,  -- picture: the bytes of a JPEG file
    bz          varchar(50)
);

GO

-- Sales document headers.
CREATE TABLE saleinfo (
    idnum       varchar(12)   NOT NULL PRIMARY KEY,
    subject     varchar(50),
    custerm     varchar(50),
    linker      varchar(50),
    saildate    timestamp(3),
    sucess      smallint      NOT NULL DEFAULT 0 CHECK (sucess IN (0, 1)),
    coltype     varchar(12),
    invoicetype varchar(12),
    allm        numeric(19,4),
    firstin     numeric(19,4),
    invoice     numeric(19,4),
    employee    varchar(20),
    bz          varchar(50)
);

GO

-- Sales document lines. The client deletes the lines before their header.
CREATE TABLE saleinfodetail (
    -- never NULL: lineless headers are found with NOT IN
    idnum    varchar(12)   NOT NULL REFERENCES saleinfo (idnum),
    prodname varchar(50),
    prodtype varchar(50),
    price    numeric(19,4) DEFAULT 0,
    num      integer       DEFAULT 1,
    zh       integer       DEFAULT 100,  -- percentage of the price charged
    -- line total, kept by the database; last, so that six values insert a line
    hs       numeric(19,4) GENERATED ALWAYS AS (price * num * zh / 100) STORED
);

GO

-- After-sales service records; everything is kept by name.
CREATE TABLE serviceinfo (
    idnum      varchar(12)  NOT NULL PRIMARY KEY,
    subject    varchar(20),
    fdate      timestamp(3),
    custermer  varchar(50),
    linker     varchar(50),
    empolyee   varchar(20),
    stype      varchar(12),
    product    varchar(50),
    content    varchar(200),
    endcontent varchar(200),
    endflag    smallint     NOT NULL DEFAULT 0 CHECK (endflag IN (0, 1)),
    enddate    timestamp(3),
    bz         varchar(50)
);

GO

-- Fees. active is an activity number without a foreign key; deletecust refuses a
-- customer while a fee names one of its activities.
CREATE TABLE fareinfo (
    idnum     varchar(12)   NOT NULL PRIMARY KEY,
    subject   varchar(50),
    fdate     timestamp(3),
    custermer varchar(50),
    linker    varchar(50),
    empolyee  varchar(20),
    active    varchar(12),
    faretype  varchar(20),
    fare      numeric(19,4),
    content   varchar(500),
    bz        varchar(50)
);

GO

-- Names in the address book sort as the Chinese reader expects (pinyin);
-- SQLite registers a collation of the same name on every connection.
CREATE COLLATION zh (provider = icu, locale = 'zh');

GO

-- Address-book groups of one owner (employee number; empty for the administration
-- client).
CREATE TABLE lxrz (
    lxrzbh integer     NOT NULL PRIMARY KEY,
    lxrzmc varchar(50),
    syrbh  varchar(8)
);

GO

-- Address-book categories. A group that still has categories cannot go.
CREATE TABLE lxrlb (
    lxrlbbh integer     NOT NULL PRIMARY KEY,
    lxrlbmc varchar(50),
    lxrzbh  integer     NOT NULL REFERENCES lxrz (lxrzbh)
);

GO

-- Address-book entries, written by position (21 values).
CREATE TABLE txl (
    lxrbh   integer      NOT NULL PRIMARY KEY,
    xm      varchar(20),
    nc      varchar(50),
    xb      varchar(2),
    dz      varchar(40),
    yb      varchar(6),
    dh      varchar(50),
    sj      varchar(14),
    cf      varchar(20),
    email   varchar(30),
    oicq    varchar(12),
    wz      varchar(30),
    csrq    timestamp(3),
    jnr     timestamp(3),
    jnnr    varchar(80),
    gzdw    varchar(50),
    dwdz    varchar(40),
    bgdh    varchar(30),
    cz      varchar(30),
    lxrlbbh integer      NOT NULL REFERENCES lxrlb (lxrlbbh),
    bz      text
);

GO

-- NULL first, the order in which the log viewer pages through the rows.
CREATE INDEX czrz_czy_czsj ON czrz (czy NULLS FIRST, czsj NULLS FIRST);

GO

-- The computers of the log, listed by the viewer and the clearing dialog.
CREATE INDEX czrz_jsjm ON czrz (jsjm);

GO

CREATE INDEX rsxx_bmbh ON rsxx (bmbh);

GO

CREATE INDEX linker_idnum ON linker (idnum);

GO

-- Customers listed by name a page at a time: the name (NULL first, as the
-- lists order it), then the key.
CREATE INDEX custerminfo_custerm ON custerminfo (custerm NULLS FIRST, idnum);

GO

CREATE INDEX cactive_cidnum ON cactive (cidnum);

GO

CREATE INDEX productinfo_type ON productinfo (type);

GO

CREATE INDEX saleinfodetail_idnum ON saleinfodetail (idnum);

GO

CREATE INDEX saleinfo_saildate ON saleinfo (saildate);

GO

CREATE INDEX lxrlb_lxrzbh ON lxrlb (lxrzbh);

GO

CREATE INDEX txl_lxrlbbh ON txl (lxrlbbh);

GO

-- The address book lists names in Chinese order a page at a time.
CREATE INDEX txl_xm ON txl (xm COLLATE zh, lxrbh);

GO

-- The highest address-book numbers of all owners. New numbers follow them
-- over the whole table, while each operator reads only his own book: the
-- view reads as its owner, the owner of the tables.
CREATE VIEW lxr_last_numbers AS
SELECT (SELECT MAX(lxrzbh) FROM lxrz) AS lxrzbh,
       (SELECT MAX(lxrlbbh) FROM lxrlb) AS lxrlbbh,
       (SELECT MAX(lxrbh) FROM txl) AS lxrbh;

GO

-- Employees with the names behind their codes; employees without a department,
-- category or post are listed too.
CREATE VIEW rsxx_view AS
SELECT r.ygbh, r.xm, r.xb, r.csrq, r.jg, r.bmbh, r.rylbbh, r.zwbh, r.mz, r.zzmm, r.xl,
       r.zc, r.byyx, r.bysj, r.cjgzsj, r.bz,
       b.bmmc, l.rylbmc, z.zwmc, r.zp
  FROM rsxx r
  LEFT JOIN bmjl b ON b.bmbh = r.bmbh
  LEFT JOIN rylb l ON l.rylbbh = r.rylbbh
  LEFT JOIN zwdy z ON z.zwbh = r.zwbh;

GO

-- Products with their type name. Products whose type is the root (0) or has gone
-- are still listed, with an empty type name.
CREATE VIEW productinfo_view AS
SELECT p.idnum, p.type, p.prodname, p.spec, p.unit, p.sailprice, p.batchprice,
       p.coatprice, p.pym, p.performence, p.factory, p.agneter1, p.agneter2, p.agneter3,
       p.img, p.bz,
       t.typename
  FROM productinfo p
  LEFT JOIN prodtype t ON t.idnum = p.type;

GO

-- Fees with the subject of their activity; a fee whose activity has gone keeps
-- its row with an empty subject.
CREATE VIEW fareinfo_view AS
SELECT f.idnum, f.subject, f.fdate, f.custermer, f.linker, f.empolyee, f.active,
       f.faretype, f.fare, f.content, f.bz,
       a.subject AS activesubject
  FROM fareinfo f
  LEFT JOIN cactive a ON a.idnum = f.active;

GO

-- Length without trailing blanks, as the clients expect of LEN.
CREATE FUNCTION len(s text) RETURNS integer
LANGUAGE sql IMMUTABLE SET search_path = public, pg_temp
AS $$ SELECT length(rtrim(s, ' ')) $$;

GO

-- Local server time with milliseconds; log rows take their time from here.
CREATE FUNCTION getdate() RETURNS timestamp(3)
LANGUAGE sql STABLE SET search_path = public, pg_temp
AS $$ SELECT localtimestamp(3) $$;

GO

-- Refuses deleting a row whose value is still copied into other rows.
-- Arguments: the own column, then pairs of referencing table and column.
-- Values are copied as text, so a foreign key would also forbid renaming.
-- The tables are named with their schema: a temporary table of the same name
-- must not answer for them.
CREATE FUNCTION refuse_delete_in_use() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp
AS $$
DECLARE
    v   text := to_jsonb(OLD) ->> TG_ARGV[0];
    i   integer := 1;
    hit integer;
BEGIN
    IF v IS NULL OR v = '' THEN
        RETURN OLD;
    END IF;
    WHILE i + 1 < TG_NARGS LOOP
        EXECUTE format('SELECT 1 FROM public.%I WHERE %I = $1 LIMIT 1', TG_ARGV[i], TG_ARGV[i + 1])
            INTO hit USING v;
        IF hit IS NOT NULL THEN
            RAISE EXCEPTION USING ERRCODE = 'foreign_key_violation',
                MESSAGE = '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！';
        END IF;
        i := i + 2;
    END LOOP;
    RETURN OLD;
END
$$;

GO

CREATE TRIGGER countryinfo_in_use BEFORE DELETE ON countryinfo
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'country', 'proviceinfo', 'country', 'cityinfo', 'country', 'custerminfo', 'country');

GO

CREATE TRIGGER proviceinfo_in_use BEFORE DELETE ON proviceinfo
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'name', 'cityinfo', 'provice', 'custerminfo', 'provice');

GO

CREATE TRIGGER cityinfo_in_use BEFORE DELETE ON cityinfo
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'cityinfo', 'custerminfo', 'city');

GO

CREATE TRIGGER vocation_in_use BEFORE DELETE ON vocation
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'vocationname', 'custerminfo', 'vocation');

GO

CREATE TRIGGER custermtype_in_use BEFORE DELETE ON custermtype
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'type', 'custerminfo', 'ctype');

GO

CREATE TRIGGER custermsrc_in_use BEFORE DELETE ON custermsrc
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'srcname', 'custerminfo', 'csrc');

GO

CREATE TRIGGER custermstate_in_use BEFORE DELETE ON custermstate
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'state', 'custerminfo', 'cstate');

GO

CREATE TRIGGER ocupyinfo_in_use BEFORE DELETE ON ocupyinfo
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'name', 'linker', 'ocupy');

GO

CREATE TRIGGER activecontent_in_use BEFORE DELETE ON activecontent
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'content', 'cactive', 'subject');

GO

CREATE TRIGGER activetype_in_use BEFORE DELETE ON activetype
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'typename', 'cactive', 'actiontype');

GO

CREATE TRIGGER chargtype_in_use BEFORE DELETE ON chargtype
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'type', 'fareinfo', 'faretype');

GO

CREATE TRIGGER coiltype_in_use BEFORE DELETE ON coiltype
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'coilname', 'saleinfo', 'coltype');

GO

CREATE TRIGGER prodtype_in_use BEFORE DELETE ON prodtype
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'idnum', 'productinfo', 'type');

GO

CREATE TRIGGER servicetype_in_use BEFORE DELETE ON servicetype
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'typename', 'serviceinfo', 'stype');

GO

CREATE TRIGGER invoicetype_in_use BEFORE DELETE ON invoicetype
FOR EACH ROW EXECUTE FUNCTION refuse_delete_in_use(
    'typename', 'saleinfo', 'invoicetype');

GO

-- A department with sub-departments cannot go: they would drop out of the tree.
CREATE FUNCTION bmjl_refuse_delete_parent() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM bmjl
                WHERE length(bmbh) > length(OLD.bmbh)
                  AND substr(bmbh, 1, length(OLD.bmbh)) = OLD.bmbh) THEN
        RAISE EXCEPTION USING ERRCODE = 'foreign_key_violation',
            MESSAGE = '该部门还有下级部门，不能删除！';
    END IF;
    RETURN OLD;
END
$$;

GO

CREATE TRIGGER bmjl_has_children BEFORE DELETE ON bmjl
FOR EACH ROW EXECUTE FUNCTION bmjl_refuse_delete_parent();

GO

-- The product screen stores pictures through the view; route the change to the table.
CREATE FUNCTION productinfo_view_update() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp
AS $$
BEGIN
    UPDATE productinfo
       SET idnum = NEW.idnum, type = NEW.type, prodname = NEW.prodname, spec = NEW.spec,
           unit = NEW.unit, sailprice = NEW.sailprice, batchprice = NEW.batchprice,
           coatprice = NEW.coatprice, pym = NEW.pym, performence = NEW.performence,
           factory = NEW.factory, agneter1 = NEW.agneter1, agneter2 = NEW.agneter2,
           agneter3 = NEW.agneter3, img = NEW.img, bz = NEW.bz
     WHERE idnum = OLD.idnum;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    RETURN NEW;
END
$$;

GO

CREATE TRIGGER productinfo_view_update INSTEAD OF UPDATE ON productinfo_view
FOR EACH ROW EXECUTE FUNCTION productinfo_view_update();

GO

-- The employee screen stores photos through the view; route the change to the table.
CREATE FUNCTION rsxx_view_update() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp
AS $$
BEGIN
    UPDATE rsxx
       SET ygbh = NEW.ygbh, xm = NEW.xm, xb = NEW.xb, csrq = NEW.csrq, jg = NEW.jg,
           bmbh = NEW.bmbh, rylbbh = NEW.rylbbh, zwbh = NEW.zwbh, mz = NEW.mz,
           zzmm = NEW.zzmm, xl = NEW.xl, zc = NEW.zc, byyx = NEW.byyx, bysj = NEW.bysj,
           cjgzsj = NEW.cjgzsj, bz = NEW.bz, zp = NEW.zp
     WHERE ygbh = OLD.ygbh;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    RETURN NEW;
END
$$;

GO

CREATE TRIGGER rsxx_view_update INSTEAD OF UPDATE ON rsxx_view
FOR EACH ROW EXECUTE FUNCTION rsxx_view_update();

GO

-- Deletes a customer with its contact persons, account row and activities,
-- and refuses while other records still name it. A customer that is already
-- gone is an error, so the client can tell that another workstation deleted it.
-- It runs as orvo_owner: deleting a customer (1903003) takes its contacts,
-- account row and activities along, whatever rights those need on their own.
CREATE FUNCTION deletecust(p_idnum varchar) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM orvo_require_any(ARRAY['1903003']);
    IF NOT EXISTS (SELECT 1 FROM custerminfo WHERE idnum = p_idnum) THEN
        RAISE EXCEPTION USING ERRCODE = 'no_data_found', MESSAGE = '该客户已不存在！';
    END IF;
    -- Contracts, sales documents, service records and fees name their customer
    -- (and a fee its activity) without a foreign key: they would point at nothing.
    IF EXISTS (SELECT 1 FROM custerminfo c
                WHERE c.idnum = p_idnum
                  AND (EXISTS (SELECT 1 FROM contractinfo WHERE custerm = c.custerm)
                       OR EXISTS (SELECT 1 FROM saleinfo WHERE custerm = c.custerm)
                       OR EXISTS (SELECT 1 FROM serviceinfo WHERE custermer = c.custerm)
                       OR EXISTS (SELECT 1 FROM fareinfo
                                   WHERE custermer = c.custerm
                                      OR active IN (SELECT idnum FROM cactive WHERE cidnum = c.idnum)))) THEN
        RAISE EXCEPTION USING ERRCODE = 'foreign_key_violation',
            MESSAGE = '该客户还有合同、销售单、服务记录或费用记录，不能删除！';
    END IF;
    DELETE FROM linker WHERE idnum = p_idnum;
    DELETE FROM countinfo WHERE idnum = p_idnum;
    DELETE FROM cactive WHERE cidnum = p_idnum;
    DELETE FROM custerminfo WHERE idnum = p_idnum;
END
$$;

GO

-- The two clients whose permissions are administered.
INSERT INTO mkjl VALUES
    ('31', '客户关系管理系统'),
    ('32', '维护管理子系统');

GO

-- One category per screen.
INSERT INTO qxlb VALUES
    ('1901', '主窗口', '31'),
    ('1902', '产品管理', '31'),
    ('1903', '客户管理', '31'),
    ('1904', '客户活动管理', '31'),
    ('1905', '费用管理', '31'),
    ('1906', '服务管理', '31'),
    ('1907', '合同管理', '31'),
    ('1908', '销售管理', '31'),
    ('2001', '维护主窗口', '32'),
    ('2002', '员工管理', '32');

GO

-- Every permission code the clients test, in code order.
INSERT INTO qxdy VALUES
    ('1901001', '合同信息管理', '1901'),
    ('1901002', '客户信息管理', '1901'),
    ('1901003', '客户活动管理', '1901'),
    ('1901004', '费用管理', '1901'),
    ('1901005', '服务管理', '1901'),
    ('1901006', '产品信息管理', '1901'),
    ('1901007', '销售信息管理', '1901'),
    ('1901008', '系统设置', '1901'),
    ('1901009', '系统参数管理', '1901'),
    ('1901010', '经营分析', '1901'),
    ('1902001', '新建产品目录', '1902'),
    ('1902002', '修改产品目录', '1902'),
    ('1902003', '删除产品目录', '1902'),
    ('1902004', '添加产品', '1902'),
    ('1902005', '产品修改', '1902'),
    ('1902006', '删除产品', '1902'),
    ('1902007', '连接图片', '1902'),
    ('1902008', '删除图片', '1902'),
    ('1902009', '产品一览报表', '1902'),
    ('1902010', '打印报表', '1902'),
    ('1903001', '添加客户信息', '1903'),
    ('1903002', '修改客户信息', '1903'),
    ('1903003', '删除客户信息', '1903'),
    ('1903004', '新建联系人', '1903'),
    ('1903005', '修改联系人', '1903'),
    ('1903006', '删除联系人', '1903'),
    ('1903007', '客户财务信息', '1903'),
    ('1903008', '公开当前所有客户信息', '1903'),
    ('1903009', '打印客户信息列表', '1903'),
    ('1903010', '打印客户资料卡', '1903'),
    ('1903011', '查看所有客户信息', '1903'),
    ('1904001', '新建活动信息', '1904'),
    ('1904002', '修改活动信息', '1904'),
    ('1904003', '删除活动信息', '1904'),
    ('1905001', '费用项目登记', '1905'),
    ('1905002', '费用信息修改', '1905'),
    ('1905003', '费用信息删除', '1905'),
    ('1906001', '服务信息登记', '1906'),
    ('1906002', '服务信息修改', '1906'),
    ('1906003', '删除服务信息', '1906'),
    ('1907001', '合同信息登记', '1907'),
    ('1907002', '合同信息修改', '1907'),
    ('1907003', '合同信息删除', '1907'),
    ('1908001', '新建销售记录', '1908'),
    ('1908002', '修改销售记录', '1908'),
    ('1908003', '删除销售记录', '1908'),
    ('1908004', '成交销售', '1908'),
    ('1908005', '打印销售列表', '1908'),
    ('1908006', '打印销售单据', '1908'),
    ('2001001', '部门管理', '2001'),
    ('2001002', '员工管理', '2001'),
    ('2001003', '用户权限管理', '2001'),
    ('2001004', '日志察看', '2001'),
    ('2001005', '清除日志', '2001'),
    ('2001006', '系统设置和系统参数管理', '2001'),
    ('2001007', '通信录管理', '2001'),
    ('2002001', '新建员工', '2002'),
    ('2002002', '修改员工', '2002'),
    ('2002003', '删除员工', '2002'),
    ('2002004', '连接照片', '2002'),
    ('2002005', '删除照片', '2002'),
    ('2002006', '复制', '2002');

GO

-- A neutral organisation row; the department trees cannot work without one.
INSERT INTO xtsydw VALUES
    ('本单位', '', '', '');

GO

-- Common currencies.
INSERT INTO coiltype VALUES
    ('01', '人民币', 'rmb'),
    ('02', '美元', 'my'),
    ('03', '欧元', 'oy'),
    ('04', '港币', 'gb'),
    ('05', '日元', 'ry');

GO

-- Service types offered by the service dialog.
INSERT INTO servicetype VALUES
    ('01', '上门服务', 'smfw'),
    ('02', '电话支持', 'dhzc'),
    ('03', '远程维护', 'ycwh'),
    ('04', '设备维修', 'sbwx'),
    ('05', '培训服务', 'pxfw'),
    ('06', '投诉处理', 'tscl');

GO

-- Invoice types offered by the sale dialog.
INSERT INTO invoicetype VALUES
    ('01', '普通发票', 'ptfp'),
    ('02', '增值税专用发票', 'zzszyfp'),
    ('03', '收据', 'sj');

GO

-- Logins. Operators are login roles in orvo_users, which holds exactly the
-- rights the clients need on these tables. Members of orvo_admins ("sa"), and
-- operators granted 2001003, may manage the other logins, but only through
-- the routines below, which run as orvo_owner (CREATEROLE, never superuser).
DO $body$
BEGIN
    -- Roles belong to the whole server: another database may have made them,
    -- perhaps at this very moment.
    BEGIN
        CREATE ROLE orvo_users NOLOGIN;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
    END;
    BEGIN
        CREATE ROLE orvo_admins NOLOGIN;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
    END;
    BEGIN
        CREATE ROLE orvo_owner NOLOGIN CREATEROLE;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
    END;
    -- The backup: an administrator's pg_dump takes this role and reads every
    -- row of every table, personal address books included.
    BEGIN
        CREATE ROLE orvo_backup NOLOGIN;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
    END;
END
$body$;

GO

GRANT orvo_backup TO orvo_admins;

GO

-- Notices from one client to every running client. The sender is the login
-- that wrote the row, set by the server; NOTIFY only wakes the receivers.
CREATE TABLE orvo_notices (
    id     bigserial    NOT NULL PRIMARY KEY,
    sender varchar(63)  NOT NULL DEFAULT session_user,
    text   text,
    sent   timestamp(3) NOT NULL DEFAULT localtimestamp(3)
);

GO

-- Who may do what: the permission code a statement on a table needs.
-- Several rows for one table, operation and column: any one of their codes is
-- enough. column_name is empty for the statement as a whole; a row with a
-- column is for an UPDATE that changes that column (optionally only to
-- new_value), and such a column is then left out of the table's own UPDATE
-- rule. Tables not listed here are written under the table privileges alone.
-- The triggers are made from these rows at the end of this script.
CREATE TABLE orvo_rights (
    table_name  varchar(63) NOT NULL,
    operation   varchar(6)  NOT NULL CHECK (operation IN ('INSERT', 'UPDATE', 'DELETE')),
    column_name varchar(63),
    new_value   varchar(30),
    -- no reference to qxdy: a rule outlives its definition and then only
    -- administrators pass it
    qxbh        varchar(10) NOT NULL,
    CHECK (column_name IS NULL OR operation = 'UPDATE'),
    CHECK (new_value IS NULL OR column_name IS NOT NULL)
);

GO

INSERT INTO orvo_rights (table_name, operation, column_name, new_value, qxbh) VALUES
    -- customers, contact persons, account data, publishing
    ('custerminfo', 'INSERT', NULL, NULL, '1903001'),
    ('custerminfo', 'UPDATE', NULL, NULL, '1903002'),
    ('custerminfo', 'DELETE', NULL, NULL, '1903003'),
    ('custerminfo', 'UPDATE', 'sq', '公开', '1903008'),
    ('custerminfo', 'UPDATE', 'sq', NULL, '1903011'),
    ('linker', 'INSERT', NULL, NULL, '1903004'),
    ('linker', 'UPDATE', NULL, NULL, '1903005'),
    ('linker', 'DELETE', NULL, NULL, '1903006'),
    ('countinfo', 'INSERT', NULL, NULL, '1903007'),
    ('countinfo', 'UPDATE', NULL, NULL, '1903007'),
    ('countinfo', 'DELETE', NULL, NULL, '1903007'),
    -- activities
    ('cactive', 'INSERT', NULL, NULL, '1904001'),
    ('cactive', 'UPDATE', NULL, NULL, '1904002'),
    ('cactive', 'DELETE', NULL, NULL, '1904003'),
    -- fees
    ('fareinfo', 'INSERT', NULL, NULL, '1905001'),
    ('fareinfo', 'UPDATE', NULL, NULL, '1905002'),
    ('fareinfo', 'DELETE', NULL, NULL, '1905003'),
    -- service records
    ('serviceinfo', 'INSERT', NULL, NULL, '1906001'),
    ('serviceinfo', 'UPDATE', NULL, NULL, '1906002'),
    ('serviceinfo', 'DELETE', NULL, NULL, '1906003'),
    -- contracts
    ('contractinfo', 'INSERT', NULL, NULL, '1907001'),
    ('contractinfo', 'UPDATE', NULL, NULL, '1907002'),
    ('contractinfo', 'DELETE', NULL, NULL, '1907003'),
    -- sales: lines are written with their document
    ('saleinfo', 'INSERT', NULL, NULL, '1908001'),
    ('saleinfo', 'UPDATE', NULL, NULL, '1908002'),
    ('saleinfo', 'DELETE', NULL, NULL, '1908003'),
    ('saleinfo', 'UPDATE', 'sucess', NULL, '1908004'),
    ('saleinfodetail', 'INSERT', NULL, NULL, '1908001'),
    ('saleinfodetail', 'INSERT', NULL, NULL, '1908002'),
    ('saleinfodetail', 'UPDATE', NULL, NULL, '1908001'),
    ('saleinfodetail', 'UPDATE', NULL, NULL, '1908002'),
    ('saleinfodetail', 'DELETE', NULL, NULL, '1908001'),
    ('saleinfodetail', 'DELETE', NULL, NULL, '1908002'),
    ('saleinfodetail', 'DELETE', NULL, NULL, '1908003'),
    -- product types, products, pictures
    ('prodtype', 'INSERT', NULL, NULL, '1902001'),
    ('prodtype', 'UPDATE', NULL, NULL, '1902002'),
    ('prodtype', 'DELETE', NULL, NULL, '1902003'),
    ('productinfo', 'INSERT', NULL, NULL, '1902004'),
    ('productinfo', 'UPDATE', NULL, NULL, '1902005'),
    ('productinfo', 'DELETE', NULL, NULL, '1902006'),
    ('productinfo', 'UPDATE', 'img', NULL, '1902007'),
    ('productinfo', 'UPDATE', 'img', NULL, '1902008'),
    -- departments and the organisation row
    ('bmjl', 'INSERT', NULL, NULL, '2001001'),
    ('bmjl', 'UPDATE', NULL, NULL, '2001001'),
    ('bmjl', 'DELETE', NULL, NULL, '2001001'),
    ('xtsydw', 'INSERT', NULL, NULL, '2001001'),
    ('xtsydw', 'UPDATE', NULL, NULL, '2001001'),
    ('xtsydw', 'DELETE', NULL, NULL, '2001001'),
    -- employees, photos, copies
    ('rsxx', 'INSERT', NULL, NULL, '2002001'),
    ('rsxx', 'INSERT', NULL, NULL, '2002006'),
    ('rsxx', 'UPDATE', NULL, NULL, '2002002'),
    ('rsxx', 'DELETE', NULL, NULL, '2002003'),
    ('rsxx', 'UPDATE', 'zp', NULL, '2002004'),
    ('rsxx', 'UPDATE', 'zp', NULL, '2002005');

GO

-- The dictionaries: the parameter screens of either client.
INSERT INTO orvo_rights (table_name, operation, qxbh)
SELECT t.name, o.name, c.code
  FROM (VALUES ('countryinfo'), ('proviceinfo'), ('cityinfo'), ('activecontent'), ('chargtype'),
               ('coiltype'), ('activetype'), ('custermsrc'), ('custermtype'), ('custermstate'),
               ('ocupyinfo'), ('saleflow'), ('vocation'), ('rylb'), ('zwdy')) AS t (name)
 CROSS JOIN (VALUES ('INSERT'), ('UPDATE'), ('DELETE')) AS o (name)
 CROSS JOIN (VALUES ('1901009'), ('2001006')) AS c (code);

GO

-- Operators may not make functions or tables of their own beside the suite's.
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

GO

GRANT USAGE ON SCHEMA public TO orvo_users;

GO

GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO orvo_users;

GO

-- The security tables, the permission definitions and the rights table are
-- read-only for operators; the log and the notices are append-only.
REVOKE INSERT, UPDATE, DELETE ON czyjl, czyqx, mkjl, qxlb, qxdy, orvo_rights, czrz, orvo_notices
    FROM orvo_users;

GO

GRANT INSERT ON czrz, orvo_notices TO orvo_users;

GO

-- No screen writes these: the builder fills them.
REVOKE INSERT, UPDATE, DELETE ON servicetype, invoicetype, fileinfo FROM orvo_users;

GO

GRANT USAGE ON SEQUENCE orvo_notices_id_seq TO orvo_users;

GO

-- pg_dump reads where the sequence stands; an administrator backs up.
GRANT SELECT ON SEQUENCE orvo_notices_id_seq TO orvo_admins;

GO

-- What the checked routines below touch, running as orvo_owner.
GRANT SELECT, INSERT, UPDATE, DELETE ON czyjl, czyqx TO orvo_owner;

GO

GRANT SELECT, INSERT, DELETE ON czrz TO orvo_owner;

GO

GRANT SELECT ON orvo_rights TO orvo_owner;

GO

GRANT SELECT, DELETE ON custerminfo, linker, countinfo, cactive TO orvo_owner;

GO

-- deletecust looks for the records that still name a customer.
GRANT SELECT ON contractinfo, saleinfo, serviceinfo, fareinfo TO orvo_owner;

GO

-- An administrator: a member of orvo_admins ("sa"), the owner of this
-- database (who built it) or a superuser.
CREATE FUNCTION orvo_is_admin(p_login text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
    SELECT EXISTS (SELECT 1 FROM pg_roles r
                   WHERE r.rolname = p_login
                     AND (r.rolsuper
                          OR pg_has_role(r.oid, 'orvo_admins', 'MEMBER')
                          OR pg_has_role(r.oid, (SELECT d.datdba FROM pg_database d
                                                  WHERE d.datname = current_database()), 'MEMBER')));
$body$;

GO

-- Does the connected login hold these permission codes (any one of them)?
-- Read from tables the caller cannot write; a locked operator holds none.
CREATE FUNCTION orvo_holds_any(p_codes text[]) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
    SELECT orvo_is_admin(session_user)
        OR EXISTS (SELECT 1 FROM czyqx q JOIN czyjl j ON j.czy = q.czy
                   WHERE q.czy = session_user AND j.sfyx = 1 AND q.qxbh = ANY (p_codes));
$body$;

GO

CREATE FUNCTION orvo_holds(p_code text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
    SELECT orvo_holds_any(ARRAY[p_code]);
$body$;

GO

CREATE FUNCTION orvo_require_any(p_codes text[]) RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    IF NOT orvo_holds_any(p_codes) THEN
        RAISE EXCEPTION '没有执行该操作的权限（%）', array_to_string(p_codes, '/')
            USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$body$;

GO

CREATE FUNCTION orvo_may_manage_logins() RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
    SELECT orvo_holds('2001003');
$body$;

GO

-- Only logins of this suite can be changed through the routines.
CREATE FUNCTION orvo_is_operator_login(p_login text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
    SELECT EXISTS (SELECT 1 FROM pg_roles r
                   WHERE r.rolname = p_login AND r.rolcanlogin AND NOT r.rolsuper
                     AND pg_has_role(r.oid, 'orvo_users', 'MEMBER'));
$body$;

GO

CREATE FUNCTION orvo_require_manager() RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    IF NOT orvo_may_manage_logins() THEN
        RAISE EXCEPTION '没有管理操作员的权限' USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$body$;

GO

-- A manager who is not an administrator leaves administrators alone.
CREATE FUNCTION orvo_require_manager_of(p_login text) RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_manager();
    IF orvo_is_admin(p_login) AND NOT orvo_is_admin(session_user) THEN
        RAISE EXCEPTION '不能修改系统管理员“%”', p_login USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$body$;

GO

-- Resetting the password of, locking, unlocking or deleting an operator
-- would hand his codes over: a manager who is not an administrator does it
-- only to operators whose every code he holds himself.
CREATE FUNCTION orvo_require_superior_of(p_login text) RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_manager_of(p_login);
    IF NOT orvo_is_admin(session_user)
       AND EXISTS (SELECT 1 FROM czyqx q WHERE q.czy = p_login AND NOT orvo_holds(q.qxbh)) THEN
        RAISE EXCEPTION '操作员“%”有您没有的权限，不能修改', p_login USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$body$;

GO

CREATE FUNCTION orvo_require_verifier(p_verifier text) RETURNS void
    LANGUAGE plpgsql IMMUTABLE SET search_path = public, pg_temp
AS $body$
BEGIN
    -- Anything else would be taken as a password in clear and hashed as such.
    IF p_verifier IS NOT NULL AND p_verifier !~
           '^SCRAM-SHA-256\$[1-9][0-9]{0,9}:[A-Za-z0-9+/]+={0,2}\$[A-Za-z0-9+/]{43}=:[A-Za-z0-9+/]{43}=$' THEN
        RAISE EXCEPTION '口令只接受 SCRAM 校验值' USING ERRCODE = 'invalid_password';
    END IF;
END
$body$;

GO

CREATE FUNCTION orvo_add_login(p_login text, p_verifier text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_manager();
    PERFORM orvo_require_verifier(p_verifier);
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_login) THEN
        RAISE EXCEPTION '登录名“%”已存在', p_login USING ERRCODE = 'duplicate_object';
    END IF;
    EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE IN ROLE orvo_users PASSWORD %L',
                   p_login, p_verifier);
END
$body$;

GO

CREATE FUNCTION orvo_drop_login(p_login text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_superior_of(p_login);
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_login) THEN
        RETURN;
    END IF;
    IF NOT orvo_is_operator_login(p_login) OR orvo_is_admin(p_login) THEN
        RAISE EXCEPTION '登录名“%”不是可删除的操作员', p_login USING ERRCODE = 'insufficient_privilege';
    END IF;
    EXECUTE format('DROP ROLE %I', p_login);
END
$body$;

GO

CREATE FUNCTION orvo_set_password(p_login text, p_verifier text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    IF p_login IS DISTINCT FROM session_user THEN
        PERFORM orvo_require_superior_of(p_login);
    END IF;
    PERFORM orvo_require_verifier(p_verifier);
    IF NOT orvo_is_operator_login(p_login) THEN
        RAISE EXCEPTION '登录名“%”不是本系统的操作员', p_login USING ERRCODE = 'insufficient_privilege';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', p_login, p_verifier);
END
$body$;

GO

-- Called by the builder for "sa": the first administrator of the suite. Only
-- an administrator makes another.
CREATE FUNCTION orvo_make_admin(p_login text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    IF NOT orvo_is_admin(session_user) THEN
        RAISE EXCEPTION '只有系统管理员才能指定系统管理员' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT orvo_is_operator_login(p_login) THEN
        RAISE EXCEPTION '登录名“%”不是本系统的操作员', p_login USING ERRCODE = 'insufficient_privilege';
    END IF;
    EXECUTE format('GRANT orvo_admins TO %I', p_login);
END
$body$;

GO

-- The operator rows. Every change checks the caller's own right first.
CREATE FUNCTION orvo_add_operator(p_czy text, p_glygbh text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_manager_of(p_czy);
    INSERT INTO czyjl (czy, glygbh) VALUES (p_czy, p_glygbh);
END
$body$;

GO

CREATE FUNCTION orvo_delete_operator(p_czy text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_superior_of(p_czy);
    DELETE FROM czyqx WHERE czy = p_czy;
    DELETE FROM czyjl WHERE czy = p_czy;
END
$body$;

GO

CREATE FUNCTION orvo_set_operator_valid(p_czy text, p_valid integer) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_superior_of(p_czy);
    UPDATE czyjl SET sfyx = p_valid WHERE czy = p_czy;
    IF NOT FOUND THEN
        RAISE EXCEPTION '操作员“%”不存在', p_czy USING ERRCODE = 'no_data_found';
    END IF;
END
$body$;

GO

-- Nobody but an administrator grants a right he does not hold himself.
CREATE FUNCTION orvo_set_grant(p_czy text, p_qxbh text, p_grant boolean) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_manager_of(p_czy);
    IF p_grant THEN
        IF NOT orvo_holds(p_qxbh) THEN
            RAISE EXCEPTION '不能授予自己没有的权限（%）', p_qxbh USING ERRCODE = 'insufficient_privilege';
        END IF;
        INSERT INTO czyqx (czy, qxbh) VALUES (p_czy, p_qxbh) ON CONFLICT DO NOTHING;
    ELSE
        DELETE FROM czyqx WHERE czy = p_czy AND qxbh = p_qxbh;
    END IF;
END
$body$;

GO

-- Log rows and notices are written as the connected login at the server's
-- time, whatever the statement says. Only the database's owner (or a
-- superuser), who is no operator, writes them on others' behalf.
CREATE FUNCTION orvo_writes_as_itself() RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
    SELECT NOT orvo_is_admin(session_user) OR orvo_is_operator_login(session_user);
$body$;

GO

CREATE FUNCTION orvo_stamp_log_row() RETURNS trigger
    LANGUAGE plpgsql SET search_path = public, pg_temp
AS $body$
BEGIN
    IF orvo_writes_as_itself() THEN
        NEW.czy := session_user;
        NEW.czsj := localtimestamp(3);
    END IF;
    RETURN NEW;
END
$body$;

GO

CREATE TRIGGER czrz_stamp BEFORE INSERT ON czrz
FOR EACH ROW EXECUTE FUNCTION orvo_stamp_log_row();

GO

-- An import batch is stamped like a log row: by whom and when, from the server.
CREATE TRIGGER orvo_import_batch_stamp BEFORE INSERT ON orvo_import_batch
FOR EACH ROW EXECUTE FUNCTION orvo_stamp_log_row();

GO

-- Clearing the log: everything (the four conditions NULL) or one operator's
-- rows from p_from up to before p_before, on one computer or, when p_jsjm is
-- NULL or empty, on any. Leaves one row saying who cleared what, written by
-- p_who on p_here (the stamp trigger puts in the connected login). Returns the
-- number of rows removed.
CREATE FUNCTION orvo_clear_log(p_czy text, p_from timestamp, p_before timestamp, p_jsjm text,
                               p_who text, p_here text) RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
DECLARE
    removed bigint;
BEGIN
    PERFORM orvo_require_any(ARRAY['2001005']);
    IF p_czy IS NULL AND p_from IS NULL AND p_before IS NULL AND p_jsjm IS NULL THEN
        DELETE FROM czrz;
        GET DIAGNOSTICS removed = ROW_COUNT;
        INSERT INTO czrz VALUES (p_who, p_here, localtimestamp(3), '清除所有操作日志');
    ELSE
        DELETE FROM czrz
         WHERE czy = p_czy AND czsj >= p_from AND czsj < p_before
           AND (COALESCE(p_jsjm, '') = '' OR jsjm = p_jsjm);
        GET DIAGNOSTICS removed = ROW_COUNT;
        INSERT INTO czrz VALUES (p_who, p_here, localtimestamp(3),
            '清除操作日志：操作员' || p_czy || '，' || to_char(p_from, 'YYYY-MM-DD') || '至'
            || to_char(p_before - interval '1 day', 'YYYY-MM-DD') || '，计算机名'
            || COALESCE(NULLIF(p_jsjm, ''), '不限'));
    END IF;
    RETURN removed;
END
$body$;

GO

CREATE FUNCTION orvo_stamp_notice() RETURNS trigger
    LANGUAGE plpgsql SET search_path = public, pg_temp
AS $body$
BEGIN
    -- The number is the server's too: a number chosen ahead of the sequence
    -- would make the next notices fail, the largest one end every reader's.
    IF orvo_writes_as_itself() THEN
        NEW.sender := session_user;
        NEW.id := nextval('public.orvo_notices_id_seq');
    END IF;
    NEW.sent := localtimestamp(3);
    RETURN NEW;
END
$body$;

GO

CREATE TRIGGER orvo_notices_stamp BEFORE INSERT ON orvo_notices
FOR EACH ROW EXECUTE FUNCTION orvo_stamp_notice();

GO

-- The wake-up carries nothing to trust: receivers read the table.
CREATE FUNCTION orvo_wake_notice_readers() RETURNS trigger
    LANGUAGE plpgsql SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM pg_notify('orvo_notice', '');
    RETURN NULL;
END
$body$;

GO

CREATE TRIGGER orvo_notices_wake AFTER INSERT ON orvo_notices
FOR EACH STATEMENT EXECUTE FUNCTION orvo_wake_notice_readers();

GO

-- Checks a statement against orvo_rights. The checked routines (running as
-- orvo_owner) have made their own check already.
CREATE FUNCTION orvo_check_statement_rights() RETURNS trigger
    LANGUAGE plpgsql SET search_path = public, pg_temp
AS $body$
DECLARE
    codes text[];
BEGIN
    IF current_user = 'orvo_owner' THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(qxbh) INTO codes FROM orvo_rights
     WHERE table_name = TG_TABLE_NAME AND operation = TG_OP AND column_name IS NULL;
    IF codes IS NOT NULL THEN
        PERFORM orvo_require_any(codes);
    END IF;
    RETURN NULL;
END
$body$;

GO

-- Checks a row whose column TG_ARGV[0] changes: the rule for its new value,
-- else the rule for any value.
CREATE FUNCTION orvo_check_column_rights() RETURNS trigger
    LANGUAGE plpgsql SET search_path = public, pg_temp
AS $body$
DECLARE
    v_value text;
    codes   text[];
BEGIN
    IF current_user = 'orvo_owner' THEN
        RETURN NEW;
    END IF;
    EXECUTE format('SELECT CAST(($1).%I AS text)', TG_ARGV[0]) INTO v_value USING NEW;
    SELECT array_agg(qxbh) INTO codes FROM orvo_rights
     WHERE table_name = TG_TABLE_NAME AND operation = 'UPDATE' AND column_name = TG_ARGV[0]
       AND orvo_rights.new_value = v_value;
    IF codes IS NULL THEN
        SELECT array_agg(qxbh) INTO codes FROM orvo_rights
         WHERE table_name = TG_TABLE_NAME AND operation = 'UPDATE' AND column_name = TG_ARGV[0]
           AND orvo_rights.new_value IS NULL;
    END IF;
    IF codes IS NOT NULL THEN
        PERFORM orvo_require_any(codes);
    END IF;
    RETURN NEW;
END
$body$;

GO

-- Makes the triggers of every table named in orvo_rights.
DO $body$
DECLARE
    t      record;
    c      record;
    others text;
BEGIN
    FOR t IN SELECT DISTINCT table_name, operation FROM orvo_rights WHERE column_name IS NULL LOOP
        others := '';
        IF t.operation = 'UPDATE' THEN
            SELECT ' OF ' || string_agg(quote_ident(a.column_name), ', ' ORDER BY a.ordinal_position) INTO others
              FROM information_schema.columns a
             WHERE a.table_schema = 'public' AND a.table_name = t.table_name
               AND a.column_name NOT IN (SELECT r.column_name FROM orvo_rights r
                                          WHERE r.table_name = t.table_name AND r.column_name IS NOT NULL);
        END IF;
        EXECUTE format('CREATE TRIGGER %I BEFORE %s%s ON %I FOR EACH STATEMENT '
                       'EXECUTE FUNCTION orvo_check_statement_rights()',
                       'orvo_rights_' || lower(t.operation), t.operation, others, t.table_name);
    END LOOP;
    FOR c IN SELECT DISTINCT table_name, column_name FROM orvo_rights WHERE column_name IS NOT NULL LOOP
        EXECUTE format('CREATE TRIGGER %I BEFORE UPDATE OF %I ON %I FOR EACH ROW '
                       'WHEN (OLD.%I IS DISTINCT FROM NEW.%I) EXECUTE FUNCTION orvo_check_column_rights(%L)',
                       'orvo_rights_' || c.column_name, c.column_name, c.table_name,
                       c.column_name, c.column_name, c.column_name);
    END LOOP;
END
$body$;

GO

-- A sale's lines go with their document: 1908001 alone writes only the lines
-- of documents made in the same transaction; the lines of any other document
-- need its modify code (1908002) or, to delete them, its delete code (1908003).
CREATE FUNCTION saleinfodetail_check_documents() RETURNS trigger
    LANGUAGE plpgsql SET search_path = public, pg_temp
AS $body$
DECLARE
    v_codes text[] := CASE WHEN TG_OP = 'DELETE' THEN ARRAY['1908002', '1908003'] ELSE ARRAY['1908002'] END;
    v_older boolean;
BEGIN
    IF current_user = 'orvo_owner' OR orvo_holds_any(v_codes) THEN
        RETURN NULL;
    END IF;
    -- A row's xmin is the transaction that wrote it; this one's is txid_current().
    IF TG_OP = 'INSERT' THEN
        SELECT EXISTS (SELECT 1 FROM new_lines n LEFT JOIN public.saleinfo s ON s.idnum = n.idnum
                        WHERE s.idnum IS NULL OR s.xmin::text::bigint <> txid_current() % 4294967296)
          INTO v_older;
    ELSIF TG_OP = 'UPDATE' THEN
        SELECT EXISTS (SELECT 1 FROM (SELECT idnum FROM new_lines UNION SELECT idnum FROM old_lines) n
                         LEFT JOIN public.saleinfo s ON s.idnum = n.idnum
                        WHERE s.idnum IS NULL OR s.xmin::text::bigint <> txid_current() % 4294967296)
          INTO v_older;
    ELSE
        SELECT EXISTS (SELECT 1 FROM old_lines n LEFT JOIN public.saleinfo s ON s.idnum = n.idnum
                        WHERE s.idnum IS NULL OR s.xmin::text::bigint <> txid_current() % 4294967296)
          INTO v_older;
    END IF;
    IF v_older THEN
        RAISE EXCEPTION '没有执行该操作的权限（%）', array_to_string(v_codes, '/')
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NULL;
END
$body$;

GO

CREATE TRIGGER saleinfodetail_documents_insert AFTER INSERT ON saleinfodetail
REFERENCING NEW TABLE AS new_lines
FOR EACH STATEMENT EXECUTE FUNCTION saleinfodetail_check_documents();

GO

CREATE TRIGGER saleinfodetail_documents_update AFTER UPDATE ON saleinfodetail
REFERENCING OLD TABLE AS old_lines NEW TABLE AS new_lines
FOR EACH STATEMENT EXECUTE FUNCTION saleinfodetail_check_documents();

GO

CREATE TRIGGER saleinfodetail_documents_delete AFTER DELETE ON saleinfodetail
REFERENCING OLD TABLE AS old_lines
FOR EACH STATEMENT EXECUTE FUNCTION saleinfodetail_check_documents();

GO

-- Account data is read and written with 1903007 (its dialog) or as an
-- administrator; deleting a customer through deletecust takes its row along.
-- Customers themselves are not hidden: every documented screen but the
-- customer screen lists all of them, and that screen filters on its own.
ALTER TABLE countinfo ENABLE ROW LEVEL SECURITY;

GO

CREATE POLICY countinfo_holders ON countinfo
    USING ((SELECT orvo_holds('1903007'))) WITH CHECK ((SELECT orvo_holds('1903007')));

GO

CREATE POLICY countinfo_routines ON countinfo TO orvo_owner USING (true);

GO

-- The log is read with 2001004 (the viewer) or 2001005 (the clearing
-- dialog lists its operators and computers); it is cleared only through
-- orvo_clear_log.
ALTER TABLE czrz ENABLE ROW LEVEL SECURITY;

GO

CREATE POLICY czrz_seen ON czrz FOR SELECT
    USING ((SELECT orvo_holds_any(ARRAY['2001004', '2001005'])));

GO

CREATE POLICY czrz_added ON czrz FOR INSERT WITH CHECK (true);

GO

CREATE POLICY czrz_cleared ON czrz FOR DELETE USING ((SELECT orvo_holds('2001005')));

GO

-- Bytes of write-ahead log the server keeps, for the storage chart; NULL when
-- the server does not let the suite read its log folder.
CREATE FUNCTION orvo_wal_size() RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
BEGIN
    RETURN (SELECT COALESCE(sum(size), 0) FROM pg_ls_waldir());
EXCEPTION WHEN insufficient_privilege THEN
    RETURN NULL;
END
$body$;

GO

-- Reading the log folder needs a grant only a superuser can give; a builder
-- without one leaves the chart's log figure at 0.
DO $body$
BEGIN
    GRANT EXECUTE ON FUNCTION pg_ls_waldir() TO orvo_owner;
EXCEPTION WHEN insufficient_privilege THEN
    RAISE NOTICE 'orvo_wal_size: the log folder stays unread';
END
$body$;

GO

-- The address book is personal: an operator reads and writes the groups of
-- his own employee number, their categories and their entries. The shared
-- book of the maintenance client (owner empty) is for those who hold its
-- command, 2001007, and the administrators. The sub-selects ask once per
-- statement, not once per row.
CREATE FUNCTION orvo_own_employee_no() RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
AS $body$
    SELECT glygbh FROM czyjl WHERE czy = session_user AND sfyx = 1;
$body$;

GO

ALTER TABLE lxrz ENABLE ROW LEVEL SECURITY;

GO

CREATE POLICY lxrz_own ON lxrz
    USING (syrbh = (SELECT orvo_own_employee_no()) OR (syrbh = '' AND (SELECT orvo_holds('2001007'))))
    WITH CHECK (syrbh = (SELECT orvo_own_employee_no()) OR (syrbh = '' AND (SELECT orvo_holds('2001007'))));

GO

ALTER TABLE lxrlb ENABLE ROW LEVEL SECURITY;

GO

CREATE POLICY lxrlb_own ON lxrlb
    USING (lxrzbh IN (SELECT lxrzbh FROM lxrz)) WITH CHECK (lxrzbh IN (SELECT lxrzbh FROM lxrz));

GO

ALTER TABLE txl ENABLE ROW LEVEL SECURITY;

GO

CREATE POLICY txl_own ON txl
    USING (lxrlbbh IN (SELECT lxrlbbh FROM lxrlb)) WITH CHECK (lxrlbbh IN (SELECT lxrlbbh FROM lxrlb));

GO

-- The dashboard "经营分析" reads its figures through these views. Each one
-- refuses an operator without 1901010 or without the code of the screen whose
-- rows it sums, and without 1903011 it holds published customers' rows only.
-- A document without a currency is in 人民币, as its list shows it (￥).
-- Records name their customer and employee by name; published, ctype (the
-- customer's type) and bmbh (the employee's department) follow those names.
-- (customers by name: custerminfo_custerm, with the key, above)
CREATE INDEX rsxx_xm ON rsxx (xm);

GO

CREATE INDEX contractinfo_signdate ON contractinfo (signdate);

GO

CREATE INDEX fareinfo_fdate ON fareinfo (fdate);

GO

CREATE INDEX serviceinfo_fdate ON serviceinfo (fdate);

GO

CREATE INDEX cactive_begintime ON cactive (begintime);

GO

CREATE FUNCTION orvo_dash_allowed(p_code text) RETURNS boolean
    LANGUAGE plpgsql STABLE SET search_path = public, pg_temp
AS $body$
BEGIN
    PERFORM orvo_require_any(ARRAY['1901010']);
    PERFORM orvo_require_any(ARRAY[p_code]);
    RETURN true;
END
$body$;

GO

CREATE VIEW orvo_dash_sales AS
SELECT * FROM (
    SELECT s.idnum, s.saildate, to_char(s.saildate, 'YYYY-MM') AS ym, s.sucess,
           COALESCE(NULLIF(s.coltype, ''), '人民币') AS currency, s.allm, COALESCE(s.employee, '') AS employee, s.custerm,
           (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = s.custerm) AS ctype,
           (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = s.employee) AS bmbh,
           CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = s.custerm AND c.sq = '公开')
                THEN 1 ELSE 0 END AS published
    FROM saleinfo s) v
WHERE orvo_dash_allowed('1901007') AND ((SELECT orvo_holds('1903011')) OR published = 1);

GO

CREATE VIEW orvo_dash_salelines AS
SELECT * FROM (
    SELECT d.idnum, d.prodname, COALESCE(d.prodtype, '') AS prodtype, d.price, d.num, d.zh, d.hs,
           s.saildate, s.sucess, COALESCE(NULLIF(s.coltype, ''), '人民币') AS currency, COALESCE(s.employee, '') AS employee, s.custerm,
           (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = s.custerm) AS ctype,
           (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = s.employee) AS bmbh,
           CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = s.custerm AND c.sq = '公开')
                THEN 1 ELSE 0 END AS published
    FROM saleinfodetail d JOIN saleinfo s ON s.idnum = d.idnum) v
WHERE orvo_dash_allowed('1901007') AND ((SELECT orvo_holds('1903011')) OR published = 1);

GO

CREATE VIEW orvo_dash_contracts AS
SELECT * FROM (
    SELECT t.idnum, t.signdate, t.allm, t.leavem, '' AS currency, COALESCE(t.employee, '') AS employee, t.custerm,
           (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = t.custerm) AS ctype,
           (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = t.employee) AS bmbh,
           CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = t.custerm AND c.sq = '公开')
                THEN 1 ELSE 0 END AS published
    FROM contractinfo t) v
WHERE orvo_dash_allowed('1901001') AND ((SELECT orvo_holds('1903011')) OR published = 1);

GO

CREATE VIEW orvo_dash_fees AS
SELECT * FROM (
    SELECT f.idnum, f.fdate, f.fare, '' AS currency, COALESCE(f.empolyee, '') AS employee, f.custermer AS custerm,
           (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = f.custermer) AS ctype,
           (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = f.empolyee) AS bmbh,
           CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = f.custermer AND c.sq = '公开')
                THEN 1 ELSE 0 END AS published
    FROM fareinfo f) v
WHERE orvo_dash_allowed('1901004') AND ((SELECT orvo_holds('1903011')) OR published = 1);

GO

CREATE VIEW orvo_dash_services AS
SELECT * FROM (
    SELECT v.idnum, v.fdate, v.endflag, CAST(current_date - CAST(v.fdate AS date) AS integer) AS agedays,
           COALESCE(v.empolyee, '') AS employee, v.custermer AS custerm,
           (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = v.custermer) AS ctype,
           (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = v.empolyee) AS bmbh,
           CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = v.custermer AND c.sq = '公开')
                THEN 1 ELSE 0 END AS published
    FROM serviceinfo v) v
WHERE orvo_dash_allowed('1901005') AND ((SELECT orvo_holds('1903011')) OR published = 1);

GO

CREATE VIEW orvo_dash_activities AS
SELECT * FROM (
    SELECT a.idnum, a.begintime, to_char(date_trunc('week', a.begintime), 'YYYY-MM-DD') AS wk,
           COALESCE(a.employee, '') AS employee, c.custerm, c.ctype,
           (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = a.employee) AS bmbh,
           CASE WHEN c.sq = '公开' THEN 1 ELSE 0 END AS published
    FROM cactive a LEFT JOIN custerminfo c ON c.idnum = a.cidnum) v
WHERE orvo_dash_allowed('1901003') AND ((SELECT orvo_holds('1903011')) OR published = 1);

GO

GRANT SELECT ON orvo_dash_sales, orvo_dash_salelines, orvo_dash_contracts, orvo_dash_fees, orvo_dash_services,
    orvo_dash_activities TO orvo_users;

GO

-- The routines run as orvo_owner (CREATEROLE, never superuser).
DO $body$
DECLARE
    f text;
BEGIN
    FOREACH f IN ARRAY ARRAY[
        'orvo_is_admin(text)', 'orvo_holds_any(text[])', 'orvo_holds(text)', 'orvo_require_any(text[])',
        'orvo_may_manage_logins()', 'orvo_is_operator_login(text)', 'orvo_require_manager()',
        'orvo_require_manager_of(text)', 'orvo_require_superior_of(text)', 'orvo_add_login(text, text)', 'orvo_drop_login(text)',
        'orvo_set_password(text, text)', 'orvo_make_admin(text)', 'orvo_add_operator(text, text)',
        'orvo_delete_operator(text)', 'orvo_set_operator_valid(text, integer)',
        'orvo_set_grant(text, text, boolean)', 'orvo_writes_as_itself()', 'orvo_clear_log(text, timestamp, timestamp, text, text, text)',
        'orvo_wal_size()', 'orvo_own_employee_no()',
        'deletecust(varchar)']
    LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO orvo_owner', f);
    END LOOP;
END
$body$;

GO

REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA public FROM PUBLIC;

GO

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public TO orvo_users, orvo_owner;

GO

-- The backup role reads every row of every table; only an administrator may
-- take it (pg_dump --role), and the policies ask for it by name, so an
-- administrator's own sessions keep the personal books apart.
DO $body$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['countinfo', 'czrz', 'lxrz', 'lxrlb', 'txl'] LOOP
        EXECUTE format('CREATE POLICY %I ON public.%I FOR SELECT USING (current_user = ''orvo_backup'')',
                       t || '_backup', t);
    END LOOP;
END
$body$;

GO

GRANT USAGE ON SCHEMA public TO orvo_backup;

GO

GRANT SELECT ON ALL TABLES IN SCHEMA public TO orvo_backup;

GO

GRANT SELECT ON ALL SEQUENCES IN SCHEMA public TO orvo_backup;

GO

-- The policies it passes through call the suite's functions.
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public TO orvo_backup;

GO

-- The suite keeps no large objects; operators make none. Only the owner of
-- the server's catalog may revoke this, so a builder who is no superuser
-- leaves it as the server has it.
DO $body$
BEGIN
    REVOKE EXECUTE ON FUNCTION pg_catalog.lo_create(oid), pg_catalog.lo_creat(integer),
        pg_catalog.lo_from_bytea(oid, bytea), pg_catalog.lo_import(text), pg_catalog.lo_import(text, oid)
        FROM PUBLIC;
EXCEPTION WHEN insufficient_privilege THEN
    RAISE NOTICE 'large objects: creating them stays open';
END
$body$;

GO
