-- Version 4 of the server's schema: the times of weekly rows and visits
-- keep the ranges the windows keep (the file's step 0004 says the same).
-- The first part lists the rows that break the new rules (table, key,
-- rule); when it lists any, nothing is changed and the user is told which
-- rows to correct. The part after "-- then" adds the rules.
SELECT 't_w', wid, 'ws1_in_range' FROM t_w WHERE NOT (ws1 BETWEEN 0 AND 23)
UNION ALL SELECT 't_w', wid, 'ws2_in_range' FROM t_w WHERE NOT (ws2 BETWEEN 0 AND 59)
UNION ALL SELECT 't_w', wid, 'wss_in_range' FROM t_w WHERE NOT (wss BETWEEN 1 AND 1440)
UNION ALL SELECT 't_s', sid, 'ss1_in_range' FROM t_s WHERE NOT (ss1 BETWEEN 0 AND 23)
UNION ALL SELECT 't_s', sid, 'ss2_in_range' FROM t_s WHERE NOT (ss2 BETWEEN 0 AND 59)
UNION ALL SELECT 't_s', sid, 'sss_in_range' FROM t_s WHERE NOT (sss BETWEEN 1 AND 1440)
ORDER BY 1, 2
-- then
ALTER TABLE t_w
  ADD CONSTRAINT ws1_in_range CHECK (ws1 BETWEEN 0 AND 23),
  ADD CONSTRAINT ws2_in_range CHECK (ws2 BETWEEN 0 AND 59),
  ADD CONSTRAINT wss_in_range CHECK (wss BETWEEN 1 AND 1440);
ALTER TABLE t_s
  ADD CONSTRAINT ss1_in_range CHECK (ss1 BETWEEN 0 AND 23),
  ADD CONSTRAINT ss2_in_range CHECK (ss2 BETWEEN 0 AND 59),
  ADD CONSTRAINT sss_in_range CHECK (sss BETWEEN 1 AND 1440);
