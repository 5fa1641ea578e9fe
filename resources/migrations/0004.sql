-- Version 4 of the schema: the times of weekly rows and visits keep the
-- ranges the windows keep: the hour 0 to 23, the minute 0 to 59, the
-- duration 1 to 1440 minutes (a whole day). Files written by other tools
-- (a CSV file, the old file's export) could hold hour 99 or a duration of
-- -45, which the board and the chart cannot draw. t_w and t_s are rebuilt to
-- the definitions below; their rows, indexes and AUTOINCREMENT counters
-- stay as they were.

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
  setc2 TEXT CONSTRAINT setc2_max_20 CHECK (length(setc2) <= 20)
);
CREATE INDEX t_s_carid ON t_s (carid);
CREATE INDEX t_s_cid ON t_s (cid);
CREATE INDEX t_s_nid ON t_s (nid);
-- Every plan query reads visits by date.
CREATE INDEX t_s_sdate ON t_s (sdate);
