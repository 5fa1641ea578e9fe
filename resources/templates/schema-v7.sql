-- The database of the office: fifteen tables and the initial rows.
-- Every rule is written so that any SQLite tool can read and write the file:
-- widths, required columns and "no empty text" are CHECK and NOT NULL
-- constraints whose names say what was refused; the Japanese sort order is a
-- collation of the program's connection, named only in its queries.
-- Yes/No columns hold 0 (no) or 1 (yes). Dates are 'yyyy-mm-dd' text of a
-- day that exists (date(x, '+0 days') gives back the same text only for
-- those). Integer columns hold 32-bit integers and nothing else; hours,
-- minutes and durations their ranges (0-23, 0-59, 1-1440).

PRAGMA application_id = 1262833743; -- 'KEPO'
PRAGMA user_version = 7; -- the schema's version: see src/data/store/SchemaMigration

-- Customers. ccare is the level of care (要介護度: 0 not entered, 1 要支援1,
-- 2 要支援2, 3 要介護1 ... 7 要介護5); cdoctor the physician's word that care
-- workers alone may bathe the customer (医師の意見により介護職員のみで可),
-- given on cdoctordate.
CREATE TABLE t_c (
  cid    INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT cid_is_integer CHECK (cid BETWEEN -2147483648 AND 2147483647),
  cname1 TEXT NOT NULL CONSTRAINT cname1_not_empty CHECK (cname1 <> '')
                       CONSTRAINT cname1_max_4 CHECK (length(cname1) <= 4),
  cname2 TEXT NOT NULL CONSTRAINT cname2_not_empty CHECK (cname2 <> '')
                       CONSTRAINT cname2_max_10 CHECK (length(cname2) <= 10),
  ckana  TEXT CONSTRAINT ckana_max_12 CHECK (length(ckana) <= 12),
  cetc1  TEXT CONSTRAINT cetc1_max_4 CHECK (length(cetc1) <= 4),
  cflag  INTEGER NOT NULL DEFAULT 0 CONSTRAINT cflag_yes_no CHECK (cflag IN (0, 1)),
  cetc2  TEXT CONSTRAINT cetc2_max_20 CHECK (length(cetc2) <= 20),
  ccare  INTEGER NOT NULL DEFAULT 0
         CONSTRAINT ccare_in_range CHECK (typeof(ccare) = 'integer' AND ccare BETWEEN 0 AND 7),
  cdoctor INTEGER NOT NULL DEFAULT 0 CONSTRAINT cdoctor_yes_no CHECK (cdoctor IN (0, 1)),
  cdoctordate TEXT CONSTRAINT cdoctordate_is_date CHECK (date(cdoctordate, '+0 days') IS cdoctordate)
);

CREATE TABLE t_w (
  wid   INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT wid_is_integer CHECK (wid BETWEEN -2147483648 AND 2147483647),
  cid   INTEGER DEFAULT 0
         CONSTRAINT cid_is_integer
         CHECK (cid IS NULL OR (typeof(cid) = 'integer' AND cid BETWEEN -2147483648 AND 2147483647)),
  carid INTEGER DEFAULT 11
         CONSTRAINT carid_is_integer
         CHECK (carid IS NULL OR (typeof(carid) = 'integer' AND carid BETWEEN -2147483648 AND 2147483647)),
  wno1  INTEGER NOT NULL DEFAULT 0 CONSTRAINT wno1_yes_no CHECK (wno1 IN (0, 1)),
  wno2  INTEGER NOT NULL DEFAULT 0 CONSTRAINT wno2_yes_no CHECK (wno2 IN (0, 1)),
  wno3  INTEGER NOT NULL DEFAULT 0 CONSTRAINT wno3_yes_no CHECK (wno3 IN (0, 1)),
  wno4  INTEGER NOT NULL DEFAULT 0 CONSTRAINT wno4_yes_no CHECK (wno4 IN (0, 1)),
  wno5  INTEGER NOT NULL DEFAULT 0 CONSTRAINT wno5_yes_no CHECK (wno5 IN (0, 1)),
  wno6  INTEGER NOT NULL DEFAULT 0 CONSTRAINT wno6_yes_no CHECK (wno6 IN (0, 1)),
  wno7  INTEGER NOT NULL DEFAULT 0 CONSTRAINT wno7_yes_no CHECK (wno7 IN (0, 1)),
  nid   INTEGER DEFAULT 0
         CONSTRAINT nid_is_integer
         CHECK (nid IS NULL OR (typeof(nid) = 'integer' AND nid BETWEEN -2147483648 AND 2147483647)),
  ws1   INTEGER DEFAULT 8
         CONSTRAINT ws1_is_integer
         CHECK (ws1 IS NULL OR (typeof(ws1) = 'integer' AND ws1 BETWEEN -2147483648 AND 2147483647))
         CONSTRAINT ws1_in_range CHECK (ws1 BETWEEN 0 AND 23),
  ws2   INTEGER DEFAULT 0
         CONSTRAINT ws2_is_integer
         CHECK (ws2 IS NULL OR (typeof(ws2) = 'integer' AND ws2 BETWEEN -2147483648 AND 2147483647))
         CONSTRAINT ws2_in_range CHECK (ws2 BETWEEN 0 AND 59),
  wss   INTEGER DEFAULT 45
         CONSTRAINT wss_is_integer
         CHECK (wss IS NULL OR (typeof(wss) = 'integer' AND wss BETWEEN -2147483648 AND 2147483647))
         CONSTRAINT wss_in_range CHECK (wss BETWEEN 1 AND 1440),
  wetc1 TEXT CONSTRAINT wetc1_max_4 CHECK (length(wetc1) <= 4),
  wetc2 TEXT CONSTRAINT wetc2_max_20 CHECK (length(wetc2) <= 20),
  -- Which weeks the row visits: 0 every week, 1 every other week counted
  -- from the week of wstart, 2 the weeks of the month set in wweeks (bit 0 =
  -- the first such weekday of the month ... bit 4 = the fifth).
  wrule  INTEGER NOT NULL DEFAULT 0 CONSTRAINT wrule_in_range CHECK (wrule IN (0, 1, 2)),
  wstart TEXT CONSTRAINT wstart_is_date CHECK (date(wstart, '+0 days') IS wstart),
  wweeks INTEGER NOT NULL DEFAULT 0
         CONSTRAINT wweeks_in_range CHECK (typeof(wweeks) = 'integer' AND wweeks BETWEEN 0 AND 31)
);
CREATE INDEX t_w_carid ON t_w (carid);
CREATE INDEX t_w_cid ON t_w (cid);
CREATE INDEX t_w_nid ON t_w (nid);

-- Visits. From version 7 a visit holds what happened (実績): sstate 0 未入力,
-- 1 実施, 2 中止; sbath 0 全身浴, 1 部分浴・清拭; steam 0 看護職員＋介護職員,
-- 1 介護職員のみ; srfrom and srto the times it took place (minutes since
-- midnight); scancel why it was cancelled (0 体調不良, 1 入院, 2 本人・家族の
-- 都合, 3 事業所の都合, 4 天候, 5 その他, which needs its text scnote); srnote
-- the result's note. swid and swdate are the weekly row and the date the
-- month's expansion made the visit from and for, shand whether it was
-- changed by hand since (1) or not (0); a visit added by hand has none.
CREATE TABLE t_s (
  sid   INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT sid_is_integer CHECK (sid BETWEEN -2147483648 AND 2147483647),
  sdate TEXT NOT NULL DEFAULT (date('now', 'localtime'))
             CONSTRAINT sdate_is_date CHECK (date(sdate, '+0 days') IS sdate),
  cid   INTEGER NOT NULL
         CONSTRAINT cid_is_integer
         CHECK (typeof(cid) = 'integer' AND cid BETWEEN -2147483648 AND 2147483647),
  carid INTEGER NOT NULL DEFAULT 11
         CONSTRAINT carid_is_integer
         CHECK (typeof(carid) = 'integer' AND carid BETWEEN -2147483648 AND 2147483647),
  nid   INTEGER NOT NULL DEFAULT 1
         CONSTRAINT nid_is_integer
         CHECK (typeof(nid) = 'integer' AND nid BETWEEN -2147483648 AND 2147483647),
  ss1   INTEGER NOT NULL DEFAULT 8
         CONSTRAINT ss1_is_integer
         CHECK (typeof(ss1) = 'integer' AND ss1 BETWEEN -2147483648 AND 2147483647)
         CONSTRAINT ss1_in_range CHECK (ss1 BETWEEN 0 AND 23),
  ss2   INTEGER NOT NULL DEFAULT 0
         CONSTRAINT ss2_is_integer
         CHECK (typeof(ss2) = 'integer' AND ss2 BETWEEN -2147483648 AND 2147483647)
         CONSTRAINT ss2_in_range CHECK (ss2 BETWEEN 0 AND 59),
  sss   INTEGER NOT NULL DEFAULT 45
         CONSTRAINT sss_is_integer
         CHECK (typeof(sss) = 'integer' AND sss BETWEEN -2147483648 AND 2147483647)
         CONSTRAINT sss_in_range CHECK (sss BETWEEN 1 AND 1440),
  setc1 TEXT CONSTRAINT setc1_max_4 CHECK (length(setc1) <= 4),
  setc2 TEXT CONSTRAINT setc2_max_20 CHECK (length(setc2) <= 20),
  sstate INTEGER NOT NULL DEFAULT 0 CONSTRAINT sstate_in_range CHECK (sstate IN (0, 1, 2)),
  sbath INTEGER NOT NULL DEFAULT 0 CONSTRAINT sbath_in_range CHECK (sbath IN (0, 1)),
  steam INTEGER NOT NULL DEFAULT 0 CONSTRAINT steam_in_range CHECK (steam IN (0, 1)),
  srfrom INTEGER CONSTRAINT srfrom_in_range
         CHECK (srfrom IS NULL OR (typeof(srfrom) = 'integer' AND srfrom BETWEEN 0 AND 1440)),
  srto INTEGER CONSTRAINT srto_in_range
         CHECK (srto IS NULL OR (typeof(srto) = 'integer' AND srto BETWEEN 0 AND 1440))
         CONSTRAINT srto_after_srfrom CHECK (srfrom IS NULL OR srto IS NULL OR srto > srfrom),
  scancel INTEGER CONSTRAINT scancel_in_range
         CHECK (scancel IS NULL OR (typeof(scancel) = 'integer' AND scancel BETWEEN 0 AND 5))
         CONSTRAINT scancel_needed CHECK (sstate <> 2 OR scancel IS NOT NULL),
  scnote TEXT CONSTRAINT scnote_max_20 CHECK (length(scnote) <= 20)
         CONSTRAINT scnote_needed CHECK (scancel IS NULL OR scancel <> 5 OR coalesce(scnote, '') <> ''),
  srnote TEXT CONSTRAINT srnote_max_50 CHECK (length(srnote) <= 50),
  swid INTEGER CONSTRAINT swid_is_integer
         CHECK (swid IS NULL OR (typeof(swid) = 'integer' AND swid BETWEEN -2147483648 AND 2147483647)),
  swdate TEXT CONSTRAINT swdate_is_date CHECK (date(swdate, '+0 days') IS swdate),
  shand INTEGER CONSTRAINT shand_yes_no CHECK (shand IN (0, 1))
);
CREATE INDEX t_s_carid ON t_s (carid);
CREATE INDEX t_s_cid ON t_s (cid);
CREATE INDEX t_s_nid ON t_s (nid);
-- Every plan query reads visits by date.
CREATE INDEX t_s_sdate ON t_s (sdate);

-- Service contents. nkind says what is given (種類): 0 全身浴, 1 清拭・部分浴,
-- 2 入浴なし, so that a visit without a bath never counts as a bath given.
CREATE TABLE tm_n (
  nid    INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT nid_is_integer CHECK (nid BETWEEN -2147483648 AND 2147483647),
  nname1 TEXT NOT NULL CONSTRAINT nname1_not_empty CHECK (nname1 <> '')
                       CONSTRAINT nname1_max_4 CHECK (length(nname1) <= 4),
  nname2 TEXT CONSTRAINT nname2_max_10 CHECK (length(nname2) <= 10),
  netc   TEXT CONSTRAINT netc_max_50 CHECK (length(netc) <= 50),
  netcn1 INTEGER DEFAULT 0
         CONSTRAINT netcn1_is_integer
         CHECK (netcn1 IS NULL OR (typeof(netcn1) = 'integer' AND netcn1 BETWEEN -2147483648 AND 2147483647)),
  netcn2 INTEGER DEFAULT 0
         CONSTRAINT netcn2_is_integer
         CHECK (netcn2 IS NULL OR (typeof(netcn2) = 'integer' AND netcn2 BETWEEN -2147483648 AND 2147483647)),
  netcd1 REAL DEFAULT 0,
  netcd2 REAL DEFAULT 0,
  netcc1 TEXT CONSTRAINT netcc1_max_4 CHECK (length(netcc1) <= 4),
  netcc2 TEXT CONSTRAINT netcc2_max_50 CHECK (length(netcc2) <= 50),
  nkind  INTEGER NOT NULL DEFAULT 0 CONSTRAINT nkind_in_range CHECK (nkind IN (0, 1, 2))
);

-- carunused is "使用しない": a car the office does not run now; its lane is
-- shown only on a day it has visits.
CREATE TABLE tm_car (
  carid    INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT carid_is_integer CHECK (carid BETWEEN -2147483648 AND 2147483647),
  carname1 TEXT NOT NULL CONSTRAINT carname1_not_empty CHECK (carname1 <> '')
                         CONSTRAINT carname1_max_6 CHECK (length(carname1) <= 6),
  carname2 TEXT CONSTRAINT carname2_max_10 CHECK (length(carname2) <= 10),
  caretc1  TEXT CONSTRAINT caretc1_max_4 CHECK (length(caretc1) <= 4),
  caretc2  TEXT CONSTRAINT caretc2_max_10 CHECK (length(caretc2) <= 10),
  carunused INTEGER NOT NULL DEFAULT 0 CONSTRAINT carunused_yes_no CHECK (carunused IN (0, 1))
);

CREATE TABLE t_j (
  jid   INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT jid_is_integer CHECK (jid BETWEEN -2147483648 AND 2147483647),
  jname TEXT NOT NULL CONSTRAINT jname_not_empty CHECK (jname <> '')
                      CONSTRAINT jname_max_50 CHECK (length(jname) <= 50),
  jadd  TEXT CONSTRAINT jadd_max_100 CHECK (length(jadd) <= 100),
  jtel  TEXT CONSTRAINT jtel_max_20 CHECK (length(jtel) <= 20),
  jfax  TEXT CONSTRAINT jfax_max_20 CHECK (length(jfax) <= 20),
  jtime INTEGER DEFAULT 0
         CONSTRAINT jtime_is_integer
         CHECK (jtime IS NULL OR (typeof(jtime) = 'integer' AND jtime BETWEEN -2147483648 AND 2147483647))
);

CREATE TABLE t_createplan (
  cid    INTEGER NOT NULL DEFAULT 0 PRIMARY KEY CONSTRAINT createplan_cid_is_integer CHECK (cid BETWEEN -2147483648 AND 2147483647),
  cname1 TEXT CONSTRAINT createplan_cname1_not_empty CHECK (cname1 <> '')
              CONSTRAINT createplan_cname1_max_4 CHECK (length(cname1) <= 4),
  cname2 TEXT CONSTRAINT createplan_cname2_not_empty CHECK (cname2 <> '')
              CONSTRAINT createplan_cname2_max_10 CHECK (length(cname2) <= 10),
  ccheck INTEGER NOT NULL DEFAULT 1 CONSTRAINT ccheck_yes_no CHECK (ccheck IN (0, 1))
);

-- The office's own calendar ("休業日"). Yearly ranges are month and day
-- 'mm-dd' of the first and the last closed day; a range whose end comes
-- before its start runs across the year end (12-29 to 01-03).
CREATE TABLE t_closedrange (
  rid   INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT rid_is_integer CHECK (rid BETWEEN -2147483648 AND 2147483647),
  rfrom TEXT NOT NULL CONSTRAINT rfrom_is_monthday
             CHECK (length(rfrom) = 5 AND date('2000-' || rfrom, '+0 days') IS '2000-' || rfrom),
  rto   TEXT NOT NULL CONSTRAINT rto_is_monthday
             CHECK (length(rto) = 5 AND date('2000-' || rto, '+0 days') IS '2000-' || rto),
  rnote TEXT CONSTRAINT rnote_max_20 CHECK (length(rnote) <= 20)
);

-- Single closed days.
CREATE TABLE t_closeddate (
  did   INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT did_is_integer CHECK (did BETWEEN -2147483648 AND 2147483647),
  ddate TEXT NOT NULL CONSTRAINT ddate_is_date CHECK (date(ddate, '+0 days') IS ddate)
             CONSTRAINT ddate_once UNIQUE,
  dnote TEXT CONSTRAINT dnote_max_20 CHECK (length(dnote) <= 20)
);

-- The one row of calendar settings: "祝日は休業日とする" (jholiday) and
-- whether the month's expansion keeps the visits of customers not ticked
-- (jkeepothers; 0 replaces the whole month).
CREATE TABLE t_jcal (
  jid         INTEGER PRIMARY KEY CONSTRAINT jcal_one_row CHECK (jid = 1),
  jholiday    INTEGER NOT NULL DEFAULT 0 CONSTRAINT jholiday_yes_no CHECK (jholiday IN (0, 1)),
  jkeepothers INTEGER NOT NULL DEFAULT 0 CONSTRAINT jkeepothers_yes_no CHECK (jkeepothers IN (0, 1))
);

-- A customer's pauses ("休止期間"), such as a hospital stay: from and to
-- both included; no end date means the pause goes on.
CREATE TABLE t_pause (
  pid   INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT pid_is_integer CHECK (pid BETWEEN -2147483648 AND 2147483647),
  cid   INTEGER NOT NULL
         CONSTRAINT cid_is_integer
         CHECK (typeof(cid) = 'integer' AND cid BETWEEN -2147483648 AND 2147483647),
  pfrom TEXT NOT NULL CONSTRAINT pfrom_is_date CHECK (date(pfrom, '+0 days') IS pfrom),
  pto   TEXT CONSTRAINT pto_is_date CHECK (date(pto, '+0 days') IS pto)
             CONSTRAINT pto_not_before_pfrom CHECK (pto IS NULL OR pto >= pfrom),
  pnote TEXT CONSTRAINT pnote_max_20 CHECK (length(pnote) <= 20)
);
CREATE INDEX t_pause_cid ON t_pause (cid);

-- The office's staff (スタッフ): who rides the cars. stjob is the job
-- (0 看護師, 1 准看護師, 2 介護職員, 3 その他); stdaysoff the weekdays the
-- person never works as bits (bit 0 Sunday ... bit 6 Saturday); stactive
-- whether the person is with the office (在籍).
CREATE TABLE t_staff (
  stid      INTEGER PRIMARY KEY AUTOINCREMENT
            CONSTRAINT stid_is_integer CHECK (stid BETWEEN -2147483648 AND 2147483647),
  stname    TEXT NOT NULL CONSTRAINT stname_not_empty CHECK (stname <> '')
                          CONSTRAINT stname_max_10 CHECK (length(stname) <= 10),
  stkana    TEXT CONSTRAINT stkana_max_20 CHECK (length(stkana) <= 20),
  stjob     INTEGER NOT NULL DEFAULT 2 CONSTRAINT stjob_in_range CHECK (stjob IN (0, 1, 2, 3)),
  stdrive   INTEGER NOT NULL DEFAULT 0 CONSTRAINT stdrive_yes_no CHECK (stdrive IN (0, 1)),
  stactive  INTEGER NOT NULL DEFAULT 1 CONSTRAINT stactive_yes_no CHECK (stactive IN (0, 1)),
  stdaysoff INTEGER NOT NULL DEFAULT 0
            CONSTRAINT stdaysoff_in_range
            CHECK (typeof(stdaysoff) = 'integer' AND stdaysoff BETWEEN 0 AND 127),
  stnote    TEXT CONSTRAINT stnote_max_50 CHECK (length(stnote) <= 50)
);

-- A person's dated leave: from and to both included; lkind 0 休暇, 1 研修,
-- 2 その他.
CREATE TABLE t_leave (
  lid   INTEGER PRIMARY KEY AUTOINCREMENT
        CONSTRAINT lid_is_integer CHECK (lid BETWEEN -2147483648 AND 2147483647),
  stid  INTEGER NOT NULL
        CONSTRAINT stid_is_integer
        CHECK (typeof(stid) = 'integer' AND stid BETWEEN -2147483648 AND 2147483647),
  lfrom TEXT NOT NULL CONSTRAINT lfrom_is_date CHECK (date(lfrom, '+0 days') IS lfrom),
  lto   TEXT NOT NULL CONSTRAINT lto_is_date CHECK (date(lto, '+0 days') IS lto)
              CONSTRAINT lto_not_before_lfrom CHECK (lto >= lfrom),
  lkind INTEGER NOT NULL DEFAULT 0 CONSTRAINT lkind_in_range CHECK (lkind IN (0, 1, 2)),
  lnote TEXT CONSTRAINT lnote_max_20 CHECK (length(lnote) <= 20)
);
CREATE INDEX t_leave_stid ON t_leave (stid);

-- A car's usual crew (既定の乗務員), filled into a day that has no crew yet
-- for that car.
CREATE TABLE tm_carcrew (
  ccid  INTEGER PRIMARY KEY AUTOINCREMENT
        CONSTRAINT ccid_is_integer CHECK (ccid BETWEEN -2147483648 AND 2147483647),
  carid INTEGER NOT NULL
        CONSTRAINT carid_is_integer
        CHECK (typeof(carid) = 'integer' AND carid BETWEEN -2147483648 AND 2147483647),
  stid  INTEGER NOT NULL
        CONSTRAINT stid_is_integer
        CHECK (typeof(stid) = 'integer' AND stid BETWEEN -2147483648 AND 2147483647),
  CONSTRAINT carcrew_once UNIQUE (carid, stid)
);

-- The crew of a car on a day: a person on the car from crfrom to crto
-- (minutes since midnight; none: from the day's start, to its end). A
-- person who changes car at midday has a row for each car.
CREATE TABLE t_crew (
  crid   INTEGER PRIMARY KEY AUTOINCREMENT
         CONSTRAINT crid_is_integer CHECK (crid BETWEEN -2147483648 AND 2147483647),
  crdate TEXT NOT NULL CONSTRAINT crdate_is_date CHECK (date(crdate, '+0 days') IS crdate),
  carid  INTEGER NOT NULL
         CONSTRAINT carid_is_integer
         CHECK (typeof(carid) = 'integer' AND carid BETWEEN -2147483648 AND 2147483647),
  stid   INTEGER NOT NULL
         CONSTRAINT stid_is_integer
         CHECK (typeof(stid) = 'integer' AND stid BETWEEN -2147483648 AND 2147483647),
  crfrom INTEGER CONSTRAINT crfrom_in_range
         CHECK (crfrom IS NULL OR (typeof(crfrom) = 'integer' AND crfrom BETWEEN 0 AND 1440)),
  crto   INTEGER CONSTRAINT crto_in_range
         CHECK (crto IS NULL OR (typeof(crto) = 'integer' AND crto BETWEEN 0 AND 1440))
         CONSTRAINT crto_after_crfrom CHECK (crfrom IS NULL OR crto IS NULL OR crto > crfrom)
);
CREATE INDEX t_crew_crdate ON t_crew (crdate);
CREATE INDEX t_crew_stid ON t_crew (stid);

INSERT INTO t_j (jid, jname, jadd, jtel, jfax, jtime)
VALUES (1, '事業所名', '事業所住所', '00-0000-0000', '00-0000-0000', 45);
INSERT INTO t_jcal (jid) VALUES (1);

-- The sample contents say what each gives, so that a new office's results
-- count its baths right from the start.
INSERT INTO tm_n (nid, nname1, nname2, nkind) VALUES (1, '入浴', '訪問入浴', 0);
INSERT INTO tm_n (nid, nname1, nname2, nkind) VALUES (2, '清拭', '清拭', 1);
INSERT INTO tm_n (nid, nname1, nname2, nkind) VALUES (3, '訪問', '訪問', 2);

INSERT INTO tm_car (carid, carname1, carname2, caretc1) VALUES
  (1, '入浴車両１', '入浴車両１', NULL),
  (2, '入浴車両２', '入浴車両２', NULL),
  (3, '入浴車両３', '入浴車両３', NULL),
  (4, '入浴車両４', '入浴車両４', NULL),
  (5, '入浴車両５', '入浴車両５', NULL),
  (6, '入浴車両６', '入浴車両６', NULL),
  (7, '入浴車両７', '入浴車両７', NULL),
  (8, '入浴車両８', '入浴車両８', NULL),
  (9, '入浴車両９', '入浴車両９', NULL),
  (10, '入浴車両１０', '入浴車両１０', NULL),
  (11, '未割り当て', '未割り当て', '未割り当');

-- The counters stand where the office's first template left them: the next
-- service content is number 5, although only three exist.
UPDATE sqlite_sequence SET seq = 4 WHERE name = 'tm_n';
