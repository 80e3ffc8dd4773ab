-- Orvo database, SQLite.
-- Runs in one transaction on a new file with foreign keys on. Statements are
-- separated by lines holding only the batch word. SQLite does not enforce
-- declared widths, so every sized text column checks its length: both engines
-- refuse the same values. Dates are ISO text. LEN, LEFT, RIGHT and GETDATE are
-- registered by the client connection, so nothing here may use them.

-- Modules whose permissions are administered (top level of the permission tree).
CREATE TABLE mkjl (
    mkbh VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(mkbh) <= 10),
    mkmc VARCHAR(50) CHECK (length(mkmc) <= 50)
);

GO

-- Permission categories, one per screen; the key is the first four digits of its codes.
CREATE TABLE qxlb (
    qxlbbh VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(qxlbbh) <= 10),
    qxlbmc VARCHAR(50) CHECK (length(qxlbmc) <= 50),
    mkbh   VARCHAR(10) NOT NULL CHECK (length(mkbh) <= 10) REFERENCES mkjl (mkbh)
);

GO

-- Permission definitions; a code starts with the key of its category.
CREATE TABLE qxdy (
    qxbh   VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(qxbh) <= 10),
    qxmc   VARCHAR(50) CHECK (length(qxmc) <= 50),
    qxlbbh VARCHAR(10) NOT NULL CHECK (length(qxlbbh) <= 10) REFERENCES qxlb (qxlbbh)
);

GO

-- Departments. The tree lives in the code: two digits per level, five levels at most.
CREATE TABLE bmjl (
    bmbh VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(bmbh) <= 10),
    bmmc VARCHAR(20) CHECK (length(bmmc) <= 20)
);

GO

-- Posts (job titles).
CREATE TABLE zwdy (
    zwbh VARCHAR(2)  NOT NULL PRIMARY KEY CHECK (length(zwbh) <= 2),
    zwmc VARCHAR(16) CHECK (length(zwmc) <= 16)
);

GO

-- Employee categories.
CREATE TABLE rylb (
    rylbbh VARCHAR(2)  NOT NULL PRIMARY KEY CHECK (length(rylbbh) <= 2),
    rylbmc VARCHAR(16) CHECK (length(rylbmc) <= 16)
);

GO

-- Employees. Written by position, so the column order is fixed.
CREATE TABLE rsxx (
    ygbh   VARCHAR(8)  NOT NULL PRIMARY KEY CHECK (length(ygbh) <= 8),
    xm     VARCHAR(20) CHECK (length(xm) <= 20),
    xb     VARCHAR(2)  CHECK (length(xb) <= 2),
    csrq   DATETIME,
    jg     VARCHAR(40) CHECK (length(jg) <= 40),
    bmbh   VARCHAR(10) CHECK (length(bmbh) <= 10) REFERENCES bmjl (bmbh),
    rylbbh VARCHAR(2)  CHECK (length(rylbbh) <= 2) REFERENCES rylb (rylbbh),
    zwbh   VARCHAR(2)  CHECK (length(zwbh) <= 2) REFERENCES zwdy (zwbh),
    mz     VARCHAR(20) CHECK (length(mz) <= 20),
    zzmm   VARCHAR(20) CHECK (length(zzmm) <= 20),
    xl     VARCHAR(20) CHECK (length(xl) <= 20),
    zc     VARCHAR(30) CHECK (length(zc) <= 30),
    byyx   VARCHAR(50) CHECK (length(byyx) <= 50),
    bysj   DATETIME,
    cjgzsj DATETIME,
    sfkypg INTEGER     NOT NULL DEFAULT 0 CHECK (sfkypg IN (0, 1)),
    sfkysf INTEGER     NOT NULL DEFAULT 0 CHECK (sfkysf IN (0, 1)),
    zp     BLOB,  -- photo: the bytes of a bitmap file
    bz     VARCHAR(50) CHECK (length(bz) <= 50)
);

GO

-- Operators. Each one is bound to an employee; only sfyx = 1 may log in.
CREATE TABLE czyjl (
    czy    VARCHAR(20) NOT NULL PRIMARY KEY CHECK (length(czy) <= 20),
    -- never NULL: the candidate list filters with NOT IN
    glygbh VARCHAR(8)  NOT NULL CHECK (length(glygbh) <= 8) REFERENCES rsxx (ygbh),
    -- new operators are usable at once
    sfyx   INTEGER     NOT NULL DEFAULT 1 CHECK (sfyx IN (0, 1))
);

GO

-- Permissions granted to operators, one row per pair.
CREATE TABLE czyqx (
    czy  VARCHAR(20) NOT NULL CHECK (length(czy) <= 20) REFERENCES czyjl (czy),
    qxbh VARCHAR(10) NOT NULL CHECK (length(qxbh) <= 10) REFERENCES qxdy (qxbh),
    PRIMARY KEY (czy, qxbh)
);

GO

-- Operation log. No key: rows are only listed, filtered and purged.
CREATE TABLE czrz (
    czy  VARCHAR(20)  CHECK (length(czy) <= 20),
    jsjm VARCHAR(255) CHECK (length(jsjm) <= 255),
    czsj DATETIME,
    cznr VARCHAR(400) CHECK (length(cznr) <= 400)
);

GO

-- The organisation using the system; exactly one row, readers take the first.
CREATE TABLE xtsydw (
    dwmc VARCHAR(60) CHECK (length(dwmc) <= 60),
    dwdz VARCHAR(60) CHECK (length(dwdz) <= 60),
    lxdh VARCHAR(32) CHECK (length(lxdh) <= 32),
    yhxz TEXT
);

GO

-- Stored files; only their total size is read, by the storage chart.
CREATE TABLE fileinfo (
    filename VARCHAR(255) CHECK (length(filename) <= 255),
    filesize INTEGER
);

GO

-- Countries.
CREATE TABLE countryinfo (
    idnum   VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    country VARCHAR(20) CHECK (length(country) <= 20),
    gjqh    VARCHAR(10) CHECK (length(gjqh) <= 10),
    pym     VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Provinces; country names the country by its text.
CREATE TABLE proviceinfo (
    idnum   VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    name    VARCHAR(20) CHECK (length(name) <= 20),
    country VARCHAR(20) CHECK (length(country) <= 20),
    pym     VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Cities with area code and postcode; provice and country name their parents by text.
CREATE TABLE cityinfo (
    idnum    VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    cityinfo VARCHAR(20) CHECK (length(cityinfo) <= 20),
    pym      VARCHAR(20) CHECK (length(pym) <= 20),
    qh       VARCHAR(10) CHECK (length(qh) <= 10),
    yb       VARCHAR(10) CHECK (length(yb) <= 10),
    country  VARCHAR(20) CHECK (length(country) <= 20),
    provice  VARCHAR(20) CHECK (length(provice) <= 20)
);

GO

-- Activity subjects.
CREATE TABLE activecontent (
    idnum   VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    content VARCHAR(50) CHECK (length(content) <= 50),
    pym     VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Fee types.
CREATE TABLE chargtype (
    idnum VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    type  VARCHAR(20) CHECK (length(type) <= 20),
    pym   VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Currencies.
CREATE TABLE coiltype (
    idnum    VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    coilname VARCHAR(12) CHECK (length(coilname) <= 12),
    pym      VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Activity types.
CREATE TABLE activetype (
    idnum    VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    typename VARCHAR(20) CHECK (length(typename) <= 20),
    pym      VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Customer sources.
CREATE TABLE custermsrc (
    idnum   VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    srcname VARCHAR(20) CHECK (length(srcname) <= 20),
    pym     VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Customer types.
CREATE TABLE custermtype (
    idnum VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    type  VARCHAR(20) CHECK (length(type) <= 20),
    pym   VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Customer states.
CREATE TABLE custermstate (
    idnum VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    state VARCHAR(20) CHECK (length(state) <= 20),
    pym   VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Positions of contact persons.
CREATE TABLE ocupyinfo (
    idnum VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    name  VARCHAR(20) CHECK (length(name) <= 20),
    pym   VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Sales stages.
CREATE TABLE saleflow (
    idnum    VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    flowname VARCHAR(20) CHECK (length(flowname) <= 20),
    pym      VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Industries.
CREATE TABLE vocation (
    idnum        VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    vocationname VARCHAR(20) CHECK (length(vocationname) <= 20),
    pym          VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Service types; delivered filled, no screen writes them.
CREATE TABLE servicetype (
    idnum    VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    typename VARCHAR(12) CHECK (length(typename) <= 12),
    pym      VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Invoice types; delivered filled, no screen writes them.
CREATE TABLE invoicetype (
    idnum    VARCHAR(10) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 10),
    typename VARCHAR(12) CHECK (length(typename) <= 12),
    pym      VARCHAR(20) CHECK (length(pym) <= 20)
);

GO

-- Customers. Written by position; dictionary values are copied as text.
CREATE TABLE custerminfo (
    idnum     VARCHAR(12)  NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12),
    custerm   VARCHAR(50)  CHECK (length(custerm) <= 50),
    keyword   VARCHAR(30)  CHECK (length(keyword) <= 30),
    country   VARCHAR(20)  CHECK (length(country) <= 20),
    gjqh      VARCHAR(10)  CHECK (length(gjqh) <= 10),
    provice   VARCHAR(20)  CHECK (length(provice) <= 20),
    city      VARCHAR(20)  CHECK (length(city) <= 20),
    postcode  VARCHAR(10)  CHECK (length(postcode) <= 10),
    qh        VARCHAR(10)  CHECK (length(qh) <= 10),
    email     VARCHAR(50)  CHECK (length(email) <= 50),
    web       VARCHAR(20)  CHECK (length(web) <= 20),
    yinput    REAL,  -- annual income, 10 000 yuan
    workers   INTEGER,
    vocation  VARCHAR(20)  CHECK (length(vocation) <= 20),
    ctype     VARCHAR(20)  CHECK (length(ctype) <= 20),
    csrc      VARCHAR(20)  CHECK (length(csrc) <= 20),
    cstate    VARCHAR(20)  CHECK (length(cstate) <= 20),
    address   VARCHAR(80)  CHECK (length(address) <= 80),
    tel       VARCHAR(30)  CHECK (length(tel) <= 30),
    fax       VARCHAR(30)  CHECK (length(fax) <= 30),
    smsgate   VARCHAR(20)  CHECK (length(smsgate) <= 20),
    officetel VARCHAR(10)  CHECK (length(officetel) <= 10),
    bz        VARCHAR(300) CHECK (length(bz) <= 300),
    sq        VARCHAR(30)  CHECK (length(sq) <= 30)  -- 公开 / 未公开 / empty
);

GO

-- Contact persons. linkid is numbered over the whole table, four digits at most.
CREATE TABLE linker (
    idnum      VARCHAR(12) NOT NULL CHECK (length(idnum) <= 12) REFERENCES custerminfo (idnum),
    linkid     VARCHAR(4)  NOT NULL PRIMARY KEY CHECK (length(linkid) <= 4),
    personname VARCHAR(50) CHECK (length(personname) <= 50),
    birth      DATETIME,
    tel        VARCHAR(12) CHECK (length(tel) <= 12),
    handphone  VARCHAR(12) CHECK (length(handphone) <= 12),
    ftel       VARCHAR(12) CHECK (length(ftel) <= 12),
    love       VARCHAR(50) CHECK (length(love) <= 50),
    ocupy      VARCHAR(20) CHECK (length(ocupy) <= 20),
    email      VARCHAR(50) CHECK (length(email) <= 50),
    web        VARCHAR(20) CHECK (length(web) <= 20),
    bz         VARCHAR(50) CHECK (length(bz) <= 50)
);

GO

-- Bank and VAT-invoice data, at most one row per customer.
CREATE TABLE countinfo (
    idnum       VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12) REFERENCES custerminfo (idnum),
    basebank    VARCHAR(50) CHECK (length(basebank) <= 50),
    basecount   VARCHAR(30) CHECK (length(basecount) <= 30),
    secondbank  VARCHAR(50) CHECK (length(secondbank) <= 50),
    secondcount VARCHAR(30) CHECK (length(secondcount) <= 30),
    zzsname     VARCHAR(50) CHECK (length(zzsname) <= 50),
    zzsnum      VARCHAR(30) CHECK (length(zzsnum) <= 30),
    zzsbank     VARCHAR(50) CHECK (length(zzsbank) <= 50),
    zzscount    VARCHAR(30) CHECK (length(zzscount) <= 30),
    zzstel      VARCHAR(30) CHECK (length(zzstel) <= 30),
    zzsaddr     VARCHAR(50) CHECK (length(zzsaddr) <= 50),
    bz          VARCHAR(50) CHECK (length(bz) <= 50)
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
    czsj     DATETIME    ,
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
    idnum      VARCHAR(12)  NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12),
    cidnum     VARCHAR(12)  CHECK (length(cidnum) <= 12) REFERENCES custerminfo (idnum),
    subject    VARCHAR(50)  CHECK (length(subject) <= 50),
    actiontype VARCHAR(20)  CHECK (length(actiontype) <= 20),
    begintime  DATETIME,
    endtime    DATETIME,
    person     VARCHAR(50)  CHECK (length(person) <= 50),
    employee   VARCHAR(20)  CHECK (length(employee) <= 20),
    addr       VARCHAR(50)  CHECK (length(addr) <= 50),
    content    VARCHAR(200) CHECK (length(content) <= 200),
    bz         VARCHAR(100) CHECK (length(bz) <= 100)
);

GO

-- Contracts; customer and contact person are kept by name.
CREATE TABLE contractinfo (
    idnum    VARCHAR(12)   NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12),
    subject  VARCHAR(50)   CHECK (length(subject) <= 50),
    jf       VARCHAR(50)   CHECK (length(jf) <= 50),
    yf       VARCHAR(50)   CHECK (length(yf) <= 50),
    custerm  VARCHAR(50)   CHECK (length(custerm) <= 50),
    linker   VARCHAR(50)   CHECK (length(linker) <= 50),
    signdate DATETIME,
    content  VARCHAR(2000) CHECK (length(content) <= 2000),
    dealdate DATETIME,
    allm     NUMERIC,
    employee VARCHAR(20)   CHECK (length(employee) <= 20),
    leavem   NUMERIC,
    bz       VARCHAR(50)   CHECK (length(bz) <= 50)
);

GO

-- Product types. Three digits per level, three levels; the code carries the tree.
CREATE TABLE prodtype (
    idnum    VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12),
    typename VARCHAR(20) CHECK (length(typename) <= 20),
    typeflag VARCHAR(10) CHECK (length(typeflag) <= 10),
    bz       VARCHAR(50) CHECK (length(bz) <= 50)
);

GO

-- Products. type is a prodtype code, or 0 for the root, so it cannot be a foreign key.
CREATE TABLE productinfo (
    idnum       VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12),
    type        VARCHAR(12) CHECK (length(type) <= 12),
    prodname    VARCHAR(30) CHECK (length(prodname) <= 30),
    spec        VARCHAR(20) CHECK (length(spec) <= 20),
    unit        VARCHAR(10) CHECK (length(unit) <= 10),
    sailprice   NUMERIC,
    batchprice  NUMERIC,
    coatprice   NUMERIC,
    pym         VARCHAR(10) CHECK (length(pym) <= 10),
    performence VARCHAR(50) CHECK (length(performence) <= 50),
    factory     VARCHAR(50) CHECK (length(factory) <= 50),
    agneter1    VARCHAR(50) CHECK (length(agneter1) <= 50),
    agneter2    VARCHAR(50) CHECK (length(agneter2) <= 50),
    agneter3    VARCHAR(50) CHECK (length(agneter3) <= 50),
    img         BLOB,  -- picture: the bytes of a JPEG file
    bz          VARCHAR(50) CHECK (length(bz) <= 50)
);

GO

-- Sales document headers.
CREATE TABLE saleinfo (
    idnum       VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12),
    subject     VARCHAR(50) CHECK (length(subject) <= 50),
    custerm     VARCHAR(50) CHECK (length(custerm) <= 50),
    linker      VARCHAR(50) CHECK (length(linker) <= 50),
    saildate    DATETIME,
    sucess      INTEGER     NOT NULL DEFAULT 0 CHECK (sucess IN (0, 1)),
    coltype     VARCHAR(12) CHECK (length(coltype) <= 12),
    invoicetype VARCHAR(12) CHECK (length(invoicetype) <= 12),
    allm        NUMERIC,
    firstin     NUMERIC,
    invoice     NUMERIC,
    employee    VARCHAR(20) CHECK (length(employee) <= 20),
    bz          VARCHAR(50) CHECK (length(bz) <= 50)
);

GO

-- Sales document lines. The client deletes the lines before their header.
CREATE TABLE saleinfodetail (
    -- never NULL: lineless headers are found with NOT IN
    idnum    VARCHAR(12) NOT NULL CHECK (length(idnum) <= 12) REFERENCES saleinfo (idnum),
    prodname VARCHAR(50) CHECK (length(prodname) <= 50),
    prodtype VARCHAR(50) CHECK (length(prodtype) <= 50),
    price    NUMERIC     DEFAULT 0,
    num      INTEGER     DEFAULT 1,
    zh       INTEGER     DEFAULT 100,  -- percentage of the price charged
    -- line total, kept by the database; last, so that six values insert a line
    hs       NUMERIC     GENERATED ALWAYS AS (round(price * num * zh / 100.0, 4)) STORED
);

GO

-- After-sales service records; everything is kept by name.
CREATE TABLE serviceinfo (
    idnum      VARCHAR(12)  NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12),
    subject    VARCHAR(20)  CHECK (length(subject) <= 20),
    fdate      DATETIME,
    custermer  VARCHAR(50)  CHECK (length(custermer) <= 50),
    linker     VARCHAR(50)  CHECK (length(linker) <= 50),
    empolyee   VARCHAR(20)  CHECK (length(empolyee) <= 20),
    stype      VARCHAR(12)  CHECK (length(stype) <= 12),
    product    VARCHAR(50)  CHECK (length(product) <= 50),
    content    VARCHAR(200) CHECK (length(content) <= 200),
    endcontent VARCHAR(200) CHECK (length(endcontent) <= 200),
    endflag    INTEGER      NOT NULL DEFAULT 0 CHECK (endflag IN (0, 1)),
    enddate    DATETIME,
    bz         VARCHAR(50)  CHECK (length(bz) <= 50)
);

GO

-- Fees. active is an activity number without a foreign key; deletecust refuses a
-- customer while a fee names one of its activities.
CREATE TABLE fareinfo (
    idnum     VARCHAR(12)  NOT NULL PRIMARY KEY CHECK (length(idnum) <= 12),
    subject   VARCHAR(50)  CHECK (length(subject) <= 50),
    fdate     DATETIME,
    custermer VARCHAR(50)  CHECK (length(custermer) <= 50),
    linker    VARCHAR(50)  CHECK (length(linker) <= 50),
    empolyee  VARCHAR(20)  CHECK (length(empolyee) <= 20),
    active    VARCHAR(12)  CHECK (length(active) <= 12),
    faretype  VARCHAR(20)  CHECK (length(faretype) <= 20),
    fare      NUMERIC,
    content   VARCHAR(500) CHECK (length(content) <= 500),
    bz        VARCHAR(50)  CHECK (length(bz) <= 50)
);

GO

-- Address-book groups of one owner (employee number; empty for the administration
-- client).
CREATE TABLE lxrz (
    lxrzbh INTEGER     NOT NULL PRIMARY KEY,
    lxrzmc VARCHAR(50) CHECK (length(lxrzmc) <= 50),
    syrbh  VARCHAR(8)  CHECK (length(syrbh) <= 8)
);

GO

-- Address-book categories. A group that still has categories cannot go.
CREATE TABLE lxrlb (
    lxrlbbh INTEGER     NOT NULL PRIMARY KEY,
    lxrlbmc VARCHAR(50) CHECK (length(lxrlbmc) <= 50),
    lxrzbh  INTEGER     NOT NULL REFERENCES lxrz (lxrzbh)
);

GO

-- Address-book entries, written by position (21 values).
CREATE TABLE txl (
    lxrbh   INTEGER     NOT NULL PRIMARY KEY,
    xm      VARCHAR(20) CHECK (length(xm) <= 20),
    nc      VARCHAR(50) CHECK (length(nc) <= 50),
    xb      VARCHAR(2)  CHECK (length(xb) <= 2),
    dz      VARCHAR(40) CHECK (length(dz) <= 40),
    yb      VARCHAR(6)  CHECK (length(yb) <= 6),
    dh      VARCHAR(50) CHECK (length(dh) <= 50),
    sj      VARCHAR(14) CHECK (length(sj) <= 14),
    cf      VARCHAR(20) CHECK (length(cf) <= 20),
    email   VARCHAR(30) CHECK (length(email) <= 30),
    oicq    VARCHAR(12) CHECK (length(oicq) <= 12),
    wz      VARCHAR(30) CHECK (length(wz) <= 30),
    csrq    DATETIME,
    jnr     DATETIME,
    jnnr    VARCHAR(80) CHECK (length(jnnr) <= 80),
    gzdw    VARCHAR(50) CHECK (length(gzdw) <= 50),
    dwdz    VARCHAR(40) CHECK (length(dwdz) <= 40),
    bgdh    VARCHAR(30) CHECK (length(bgdh) <= 30),
    cz      VARCHAR(30) CHECK (length(cz) <= 30),
    lxrlbbh INTEGER     NOT NULL REFERENCES lxrlb (lxrlbbh),
    bz      TEXT
);

GO

CREATE INDEX czrz_czy_czsj ON czrz (czy, czsj);

GO

-- The computers of the log, listed by the viewer and the clearing dialog.
CREATE INDEX czrz_jsjm ON czrz (jsjm);

GO

CREATE INDEX rsxx_bmbh ON rsxx (bmbh);

GO

CREATE INDEX linker_idnum ON linker (idnum);

GO

-- Customers listed by name a page at a time: the name, then the key, as the
-- lists order them.
CREATE INDEX custerminfo_custerm ON custerminfo (custerm, idnum);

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

-- The highest address-book numbers; new numbers follow them over the whole table.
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

-- Dictionary values are copied into business rows as text, so a foreign key
-- would also forbid renaming. These triggers only refuse deleting a value
-- that is still in use.
CREATE TRIGGER countryinfo_in_use BEFORE DELETE ON countryinfo
WHEN OLD.country <> ''
 AND (EXISTS (SELECT 1 FROM proviceinfo WHERE country = OLD.country)
   OR EXISTS (SELECT 1 FROM cityinfo WHERE country = OLD.country)
   OR EXISTS (SELECT 1 FROM custerminfo WHERE country = OLD.country))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER proviceinfo_in_use BEFORE DELETE ON proviceinfo
WHEN OLD.name <> ''
 AND (EXISTS (SELECT 1 FROM cityinfo WHERE provice = OLD.name)
   OR EXISTS (SELECT 1 FROM custerminfo WHERE provice = OLD.name))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER cityinfo_in_use BEFORE DELETE ON cityinfo
WHEN OLD.cityinfo <> ''
 AND (EXISTS (SELECT 1 FROM custerminfo WHERE city = OLD.cityinfo))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER vocation_in_use BEFORE DELETE ON vocation
WHEN OLD.vocationname <> ''
 AND (EXISTS (SELECT 1 FROM custerminfo WHERE vocation = OLD.vocationname))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER custermtype_in_use BEFORE DELETE ON custermtype
WHEN OLD.type <> ''
 AND (EXISTS (SELECT 1 FROM custerminfo WHERE ctype = OLD.type))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER custermsrc_in_use BEFORE DELETE ON custermsrc
WHEN OLD.srcname <> ''
 AND (EXISTS (SELECT 1 FROM custerminfo WHERE csrc = OLD.srcname))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER custermstate_in_use BEFORE DELETE ON custermstate
WHEN OLD.state <> ''
 AND (EXISTS (SELECT 1 FROM custerminfo WHERE cstate = OLD.state))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER ocupyinfo_in_use BEFORE DELETE ON ocupyinfo
WHEN OLD.name <> ''
 AND (EXISTS (SELECT 1 FROM linker WHERE ocupy = OLD.name))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER activecontent_in_use BEFORE DELETE ON activecontent
WHEN OLD.content <> ''
 AND (EXISTS (SELECT 1 FROM cactive WHERE subject = OLD.content))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER activetype_in_use BEFORE DELETE ON activetype
WHEN OLD.typename <> ''
 AND (EXISTS (SELECT 1 FROM cactive WHERE actiontype = OLD.typename))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER chargtype_in_use BEFORE DELETE ON chargtype
WHEN OLD.type <> ''
 AND (EXISTS (SELECT 1 FROM fareinfo WHERE faretype = OLD.type))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER coiltype_in_use BEFORE DELETE ON coiltype
WHEN OLD.coilname <> ''
 AND (EXISTS (SELECT 1 FROM saleinfo WHERE coltype = OLD.coilname))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER prodtype_in_use BEFORE DELETE ON prodtype
WHEN OLD.idnum <> ''
 AND (EXISTS (SELECT 1 FROM productinfo WHERE type = OLD.idnum))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER servicetype_in_use BEFORE DELETE ON servicetype
WHEN OLD.typename <> ''
 AND (EXISTS (SELECT 1 FROM serviceinfo WHERE stype = OLD.typename))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

CREATE TRIGGER invoicetype_in_use BEFORE DELETE ON invoicetype
WHEN OLD.typename <> ''
 AND (EXISTS (SELECT 1 FROM saleinfo WHERE invoicetype = OLD.typename))
BEGIN
    SELECT RAISE(ABORT, '不能删除当前的纪录，因为当前的纪录正在被其它数据引用！');
END;

GO

-- A department with sub-departments cannot go: they would drop out of the tree.
CREATE TRIGGER bmjl_has_children BEFORE DELETE ON bmjl
WHEN EXISTS (SELECT 1 FROM bmjl
              WHERE length(bmbh) > length(OLD.bmbh)
                AND substr(bmbh, 1, length(OLD.bmbh)) = OLD.bmbh)
BEGIN
    SELECT RAISE(ABORT, '该部门还有下级部门，不能删除！');
END;

GO

-- The product screen stores pictures through the view; route the change to the table.
CREATE TRIGGER productinfo_view_update INSTEAD OF UPDATE ON productinfo_view
BEGIN
    UPDATE productinfo
       SET idnum = NEW.idnum, type = NEW.type, prodname = NEW.prodname, spec = NEW.spec,
           unit = NEW.unit, sailprice = NEW.sailprice, batchprice = NEW.batchprice,
           coatprice = NEW.coatprice, pym = NEW.pym, performence = NEW.performence,
           factory = NEW.factory, agneter1 = NEW.agneter1, agneter2 = NEW.agneter2,
           agneter3 = NEW.agneter3, img = NEW.img, bz = NEW.bz
     WHERE idnum = OLD.idnum;
END;

GO

-- The employee screen stores photos through the view; route the change to the table.
CREATE TRIGGER rsxx_view_update INSTEAD OF UPDATE ON rsxx_view
BEGIN
    UPDATE rsxx
       SET ygbh = NEW.ygbh, xm = NEW.xm, xb = NEW.xb, csrq = NEW.csrq, jg = NEW.jg,
           bmbh = NEW.bmbh, rylbbh = NEW.rylbbh, zwbh = NEW.zwbh, mz = NEW.mz,
           zzmm = NEW.zzmm, xl = NEW.xl, zc = NEW.zc, byyx = NEW.byyx, bysj = NEW.bysj,
           cjgzsj = NEW.cjgzsj, bz = NEW.bz, zp = NEW.zp
     WHERE ygbh = OLD.ygbh;
END;

GO

-- SQLite has no procedures: the client deletes a customer by inserting its number
-- here, and the trigger below does the work.
CREATE VIEW deletecust AS
SELECT CAST(NULL AS VARCHAR(12)) AS idnum
 WHERE 0;

GO

-- Deletes a customer with its contact persons, account row and activities.
-- A customer that is already gone is an error, so the client can tell that
-- another workstation deleted it. Contracts, sales documents, service records
-- and fees name their customer (and a fee its activity) without a foreign key;
-- while any does, the customer stays, or they would point at nothing.
CREATE TRIGGER deletecust_run INSTEAD OF INSERT ON deletecust
BEGIN
    SELECT RAISE(ABORT, '该客户已不存在！')
     WHERE NOT EXISTS (SELECT 1 FROM custerminfo WHERE idnum = NEW.idnum);
    SELECT RAISE(ABORT, '该客户还有合同、销售单、服务记录或费用记录，不能删除！')
      FROM custerminfo c
     WHERE c.idnum = NEW.idnum
       AND (EXISTS (SELECT 1 FROM contractinfo WHERE custerm = c.custerm)
            OR EXISTS (SELECT 1 FROM saleinfo WHERE custerm = c.custerm)
            OR EXISTS (SELECT 1 FROM serviceinfo WHERE custermer = c.custerm)
            OR EXISTS (SELECT 1 FROM fareinfo
                        WHERE custermer = c.custerm
                           OR active IN (SELECT idnum FROM cactive WHERE cidnum = c.idnum)));
    DELETE FROM linker WHERE idnum = NEW.idnum;
    DELETE FROM countinfo WHERE idnum = NEW.idnum;
    DELETE FROM cactive WHERE cidnum = NEW.idnum;
    DELETE FROM custerminfo WHERE idnum = NEW.idnum;
END;

GO

-- Clearing the log: everything (the four conditions NULL) or one operator's
-- rows from p_from up to before p_before, on one computer or, when p_jsjm is
-- NULL or empty, on any. Leaves one row saying who cleared what.
CREATE VIEW orvo_clear_log AS
SELECT CAST(NULL AS TEXT) AS p_czy, CAST(NULL AS TEXT) AS p_from, CAST(NULL AS TEXT) AS p_before,
       CAST(NULL AS TEXT) AS p_jsjm, CAST(NULL AS TEXT) AS p_who, CAST(NULL AS TEXT) AS p_here
 WHERE 0;

GO

CREATE TRIGGER orvo_clear_log_run INSTEAD OF INSERT ON orvo_clear_log
BEGIN
    DELETE FROM czrz
     WHERE NEW.p_czy IS NULL AND NEW.p_from IS NULL AND NEW.p_before IS NULL AND NEW.p_jsjm IS NULL;
    DELETE FROM czrz
     WHERE NOT (NEW.p_czy IS NULL AND NEW.p_from IS NULL AND NEW.p_before IS NULL AND NEW.p_jsjm IS NULL)
       AND czy = NEW.p_czy AND czsj >= NEW.p_from AND czsj < NEW.p_before
       AND (COALESCE(NEW.p_jsjm, '') = '' OR jsjm = NEW.p_jsjm);
    INSERT INTO czrz VALUES (NEW.p_who, NEW.p_here, GETDATE(),
        CASE WHEN NEW.p_czy IS NULL AND NEW.p_from IS NULL AND NEW.p_before IS NULL AND NEW.p_jsjm IS NULL
             THEN '清除所有操作日志'
             ELSE '清除操作日志：操作员' || NEW.p_czy || '，' || date(NEW.p_from) || '至'
                  || date(NEW.p_before, '-1 day') || '，计算机名' || COALESCE(NULLIF(NEW.p_jsjm, ''), '不限')
        END);
END;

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

-- Logins of the embedded database: Argon2id hashes, never passwords.
-- isadmin marks the logins ("sa") that may manage the others.
CREATE TABLE orvo_logins (
    login   VARCHAR(20) NOT NULL PRIMARY KEY CHECK (length(login) <= 20),
    hash    TEXT NOT NULL,
    isadmin INTEGER NOT NULL DEFAULT 0 CHECK (isadmin IN (0, 1))
);

GO

-- Notices sent from a client to every running client of this machine.
CREATE TABLE orvo_notices (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    sender VARCHAR(20) CHECK (length(sender) <= 20),
    text   TEXT,
    sent   DATETIME
);

GO

-- The dashboard "经营分析" reads its figures through these views. A document
-- without a currency is in 人民币, as its list shows it (￥). Records name
-- their customer and employee by name; published, ctype (the customer's type)
-- and bmbh (the employee's department) follow those names. The embedded
-- database has no rights: the client keeps to published customers itself.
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

CREATE VIEW orvo_dash_sales AS
SELECT s.idnum, s.saildate, strftime('%Y-%m', s.saildate) AS ym, s.sucess,
       COALESCE(NULLIF(s.coltype, ''), '人民币') AS currency, s.allm, COALESCE(s.employee, '') AS employee, s.custerm,
       (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = s.custerm) AS ctype,
       (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = s.employee) AS bmbh,
       CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = s.custerm AND c.sq = '公开')
            THEN 1 ELSE 0 END AS published
FROM saleinfo s;

GO

CREATE VIEW orvo_dash_salelines AS
SELECT d.idnum, d.prodname, COALESCE(d.prodtype, '') AS prodtype, d.price, d.num, d.zh, d.hs,
       s.saildate, s.sucess, COALESCE(NULLIF(s.coltype, ''), '人民币') AS currency, COALESCE(s.employee, '') AS employee, s.custerm,
       (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = s.custerm) AS ctype,
       (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = s.employee) AS bmbh,
       CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = s.custerm AND c.sq = '公开')
            THEN 1 ELSE 0 END AS published
FROM saleinfodetail d JOIN saleinfo s ON s.idnum = d.idnum;

GO

CREATE VIEW orvo_dash_contracts AS
SELECT t.idnum, t.signdate, t.allm, t.leavem, '' AS currency, COALESCE(t.employee, '') AS employee, t.custerm,
       (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = t.custerm) AS ctype,
       (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = t.employee) AS bmbh,
       CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = t.custerm AND c.sq = '公开')
            THEN 1 ELSE 0 END AS published
FROM contractinfo t;

GO

CREATE VIEW orvo_dash_fees AS
SELECT f.idnum, f.fdate, f.fare, '' AS currency, COALESCE(f.empolyee, '') AS employee, f.custermer AS custerm,
       (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = f.custermer) AS ctype,
       (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = f.empolyee) AS bmbh,
       CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = f.custermer AND c.sq = '公开')
            THEN 1 ELSE 0 END AS published
FROM fareinfo f;

GO

CREATE VIEW orvo_dash_services AS
SELECT v.idnum, v.fdate, v.endflag,
       CAST(julianday(date('now', 'localtime')) - julianday(date(v.fdate)) AS INTEGER) AS agedays,
       COALESCE(v.empolyee, '') AS employee, v.custermer AS custerm,
       (SELECT MIN(c.ctype) FROM custerminfo c WHERE c.custerm = v.custermer) AS ctype,
       (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = v.empolyee) AS bmbh,
       CASE WHEN EXISTS (SELECT 1 FROM custerminfo c WHERE c.custerm = v.custermer AND c.sq = '公开')
            THEN 1 ELSE 0 END AS published
FROM serviceinfo v;

GO

CREATE VIEW orvo_dash_activities AS
SELECT a.idnum, a.begintime, date(a.begintime, '-6 days', 'weekday 1') AS wk,
       COALESCE(a.employee, '') AS employee, c.custerm, c.ctype,
       (SELECT MIN(r.bmbh) FROM rsxx r WHERE r.xm = a.employee) AS bmbh,
       CASE WHEN c.sq = '公开' THEN 1 ELSE 0 END AS published
FROM cactive a LEFT JOIN custerminfo c ON c.idnum = a.cidnum;

GO
