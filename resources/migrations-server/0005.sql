-- Version 5 of the server's schema: a car can be marked "使用しない" (the
-- file's step 0005 says the same). No existing row can break the new rule.
SELECT 't_c', 0, 'none' WHERE false
-- then
ALTER TABLE tm_car ADD COLUMN carunused bigint NOT NULL DEFAULT 0
  CONSTRAINT carunused_yes_no CHECK (carunused IN (0, 1));
