-- Version 7 of the server's schema: what happened at each visit and the
-- expansion's mark (the file's step 0007 says the same). No existing row
-- can break the new rules.
SELECT 't_s', 0, 'none' WHERE false
-- then
ALTER TABLE t_s
  ADD COLUMN sstate bigint NOT NULL DEFAULT 0 CONSTRAINT sstate_in_range CHECK (sstate IN (0, 1, 2)),
  ADD COLUMN sbath  bigint NOT NULL DEFAULT 0 CONSTRAINT sbath_in_range CHECK (sbath IN (0, 1)),
  ADD COLUMN steam  bigint NOT NULL DEFAULT 0 CONSTRAINT steam_in_range CHECK (steam IN (0, 1)),
  ADD COLUMN srfrom bigint CONSTRAINT srfrom_in_range CHECK (srfrom BETWEEN 0 AND 1440),
  ADD COLUMN srto   bigint CONSTRAINT srto_in_range CHECK (srto BETWEEN 0 AND 1440)
         CONSTRAINT srto_after_srfrom CHECK (srfrom IS NULL OR srto IS NULL OR srto > srfrom),
  ADD COLUMN scancel bigint CONSTRAINT scancel_in_range CHECK (scancel BETWEEN 0 AND 5)
         CONSTRAINT scancel_needed CHECK (sstate <> 2 OR scancel IS NOT NULL),
  ADD COLUMN scnote text CONSTRAINT scnote_max_20 CHECK (length(scnote) <= 20)
         CONSTRAINT scnote_needed CHECK (scancel IS NULL OR scancel <> 5 OR coalesce(scnote, '') <> ''),
  ADD COLUMN srnote text CONSTRAINT srnote_max_50 CHECK (length(srnote) <= 50),
  ADD COLUMN swid   bigint CONSTRAINT swid_is_integer CHECK (swid BETWEEN -2147483648 AND 2147483647),
  ADD COLUMN swdate text CONSTRAINT swdate_is_date CHECK (kepo_is_date(swdate)),
  ADD COLUMN shand  bigint CONSTRAINT shand_yes_no CHECK (shand IN (0, 1));

ALTER TABLE tm_n
  ADD COLUMN nkind bigint NOT NULL DEFAULT 0 CONSTRAINT nkind_in_range CHECK (nkind IN (0, 1, 2));
