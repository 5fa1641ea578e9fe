-- Version 7 of the schema: what happened at each visit (実績), and the mark
-- the month's expansion leaves on the visits it makes. Existing visits are
-- 未入力 and carry no mark (as if added by hand); existing service contents
-- are 全身浴.

-- then
ALTER TABLE t_s ADD COLUMN sstate INTEGER NOT NULL DEFAULT 0 CONSTRAINT sstate_in_range CHECK (sstate IN (0, 1, 2));
ALTER TABLE t_s ADD COLUMN sbath INTEGER NOT NULL DEFAULT 0 CONSTRAINT sbath_in_range CHECK (sbath IN (0, 1));
ALTER TABLE t_s ADD COLUMN steam INTEGER NOT NULL DEFAULT 0 CONSTRAINT steam_in_range CHECK (steam IN (0, 1));
ALTER TABLE t_s ADD COLUMN srfrom INTEGER CONSTRAINT srfrom_in_range
         CHECK (srfrom IS NULL OR (typeof(srfrom) = 'integer' AND srfrom BETWEEN 0 AND 1440));
ALTER TABLE t_s ADD COLUMN srto INTEGER CONSTRAINT srto_in_range
         CHECK (srto IS NULL OR (typeof(srto) = 'integer' AND srto BETWEEN 0 AND 1440))
         CONSTRAINT srto_after_srfrom CHECK (srfrom IS NULL OR srto IS NULL OR srto > srfrom);
ALTER TABLE t_s ADD COLUMN scancel INTEGER CONSTRAINT scancel_in_range
         CHECK (scancel IS NULL OR (typeof(scancel) = 'integer' AND scancel BETWEEN 0 AND 5))
         CONSTRAINT scancel_needed CHECK (sstate <> 2 OR scancel IS NOT NULL);
ALTER TABLE t_s ADD COLUMN scnote TEXT CONSTRAINT scnote_max_20 CHECK (length(scnote) <= 20)
         CONSTRAINT scnote_needed CHECK (scancel IS NULL OR scancel <> 5 OR coalesce(scnote, '') <> '');
ALTER TABLE t_s ADD COLUMN srnote TEXT CONSTRAINT srnote_max_50 CHECK (length(srnote) <= 50);
ALTER TABLE t_s ADD COLUMN swid INTEGER CONSTRAINT swid_is_integer
         CHECK (swid IS NULL OR (typeof(swid) = 'integer' AND swid BETWEEN -2147483648 AND 2147483647));
ALTER TABLE t_s ADD COLUMN swdate TEXT CONSTRAINT swdate_is_date CHECK (date(swdate, '+0 days') IS swdate);
ALTER TABLE t_s ADD COLUMN shand INTEGER CONSTRAINT shand_yes_no CHECK (shand IN (0, 1));

ALTER TABLE tm_n ADD COLUMN nkind  INTEGER NOT NULL DEFAULT 0 CONSTRAINT nkind_in_range CHECK (nkind IN (0, 1, 2));
