-- Version 3 of the schema: the office's calendar. Weekly rows get a week
-- rule (every existing row visits every week, as before); new tables hold
-- the office's closed days, its calendar settings and the customers'
-- pauses. t_w is rebuilt to the definition below; its rows, indexes and
-- AUTOINCREMENT counter stay as they were.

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
         CHECK (ws1 IS NULL OR (typeof(ws1) = 'integer' AND ws1 BETWEEN -2147483648 AND 2147483647)),
  ws2   INTEGER DEFAULT 0
         CONSTRAINT ws2_is_integer
         CHECK (ws2 IS NULL OR (typeof(ws2) = 'integer' AND ws2 BETWEEN -2147483648 AND 2147483647)),
  wss   INTEGER DEFAULT 45
         CONSTRAINT wss_is_integer
         CHECK (wss IS NULL OR (typeof(wss) = 'integer' AND wss BETWEEN -2147483648 AND 2147483647)),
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

-- then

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

INSERT INTO t_jcal (jid) VALUES (1);
