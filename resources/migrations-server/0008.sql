-- Version 8 of the server's schema: the customer's card and the office's
-- position with the factors of the travel estimate (the file's step 0008
-- says the same). No existing row can break the new rules.
SELECT 't_c', 0, 'none' WHERE false
-- then
ALTER TABLE t_c
  ADD COLUMN czip   text CONSTRAINT czip_is_postcode CHECK (czip = '' OR czip ~ '^[0-9]{3}-[0-9]{4}$'),
  ADD COLUMN cadd1  text CONSTRAINT cadd1_max_40 CHECK (length(cadd1) <= 40),
  ADD COLUMN cadd2  text CONSTRAINT cadd2_max_40 CHECK (length(cadd2) <= 40),
  ADD COLUMN ctel   text CONSTRAINT ctel_max_20 CHECK (length(ctel) <= 20),
  ADD COLUMN cemname text CONSTRAINT cemname_max_20 CHECK (length(cemname) <= 20),
  ADD COLUMN cemrel text CONSTRAINT cemrel_max_10 CHECK (length(cemrel) <= 10),
  ADD COLUMN cemtel text CONSTRAINT cemtel_max_20 CHECK (length(cemtel) <= 20),
  ADD COLUMN cpark  text CONSTRAINT cpark_max_100 CHECK (length(cpark) <= 100),
  ADD COLUMN cbath  text CONSTRAINT cbath_max_200 CHECK (length(cbath) <= 200),
  ADD COLUMN cwater text CONSTRAINT cwater_max_200 CHECK (length(cwater) <= 200),
  ADD COLUMN ccaution text CONSTRAINT ccaution_max_1000 CHECK (length(ccaution) <= 1000),
  ADD COLUMN ccmoffice text CONSTRAINT ccmoffice_max_40 CHECK (length(ccmoffice) <= 40),
  ADD COLUMN ccmname text CONSTRAINT ccmname_max_20 CHECK (length(ccmname) <= 20),
  ADD COLUMN ccmtel text CONSTRAINT ccmtel_max_20 CHECK (length(ccmtel) <= 20),
  ADD COLUMN ccmfax text CONSTRAINT ccmfax_max_20 CHECK (length(ccmfax) <= 20),
  ADD COLUMN clat   double precision CONSTRAINT clat_in_range CHECK (clat BETWEEN -90 AND 90),
  ADD COLUMN clng   double precision CONSTRAINT clng_in_range CHECK (clng BETWEEN -180 AND 180)
         CONSTRAINT clat_with_clng CHECK ((clat IS NULL) = (clng IS NULL));

ALTER TABLE t_j
  ADD COLUMN jlat   double precision CONSTRAINT jlat_in_range CHECK (jlat BETWEEN -90 AND 90),
  ADD COLUMN jlng   double precision CONSTRAINT jlng_in_range CHECK (jlng BETWEEN -180 AND 180)
         CONSTRAINT jlat_with_jlng CHECK ((jlat IS NULL) = (jlng IS NULL)),
  ADD COLUMN jroad  double precision NOT NULL DEFAULT 1.3 CONSTRAINT jroad_in_range CHECK (jroad BETWEEN 1 AND 3),
  ADD COLUMN jspeed bigint NOT NULL DEFAULT 25 CONSTRAINT jspeed_in_range CHECK (jspeed BETWEEN 5 AND 80);
