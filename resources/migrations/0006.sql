-- Version 6 of the schema: who rides each car. The office's staff with
-- their leave, each car's usual crew and the crew of every car on every
-- day; on the customer, the level of care and the physician's word that
-- care workers alone may bathe them. Existing customers get "not entered".

-- then
ALTER TABLE t_c ADD COLUMN ccare INTEGER NOT NULL DEFAULT 0
         CONSTRAINT ccare_in_range CHECK (typeof(ccare) = 'integer' AND ccare BETWEEN 0 AND 7);
ALTER TABLE t_c ADD COLUMN cdoctor INTEGER NOT NULL DEFAULT 0 CONSTRAINT cdoctor_yes_no CHECK (cdoctor IN (0, 1));
ALTER TABLE t_c ADD COLUMN cdoctordate TEXT CONSTRAINT cdoctordate_is_date CHECK (date(cdoctordate, '+0 days') IS cdoctordate);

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
