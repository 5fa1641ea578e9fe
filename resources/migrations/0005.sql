-- Version 5 of the schema: a car can be marked "使用しない" (not run now);
-- its lane is left off the day board and the day chart on days it has no
-- visits. Every existing car is in use.

-- then
ALTER TABLE tm_car ADD COLUMN carunused INTEGER NOT NULL DEFAULT 0
  CONSTRAINT carunused_yes_no CHECK (carunused IN (0, 1));
