-- Version 8 of the schema: the customer's card (where the customer lives,
-- whom to call, where the car parks, where the bath stands and how water
-- comes and goes, what the team must know, the care manager, the position)
-- and the office's position with the factors of the travel estimate.
-- Existing customers have an empty card; the office's factors take their
-- defaults.

-- then
ALTER TABLE t_c ADD COLUMN czip TEXT CONSTRAINT czip_is_postcode
         CHECK (czip = '' OR czip GLOB '[0-9][0-9][0-9]-[0-9][0-9][0-9][0-9]');
ALTER TABLE t_c ADD COLUMN cadd1 TEXT CONSTRAINT cadd1_max_40 CHECK (length(cadd1) <= 40);
ALTER TABLE t_c ADD COLUMN cadd2 TEXT CONSTRAINT cadd2_max_40 CHECK (length(cadd2) <= 40);
ALTER TABLE t_c ADD COLUMN ctel TEXT CONSTRAINT ctel_max_20 CHECK (length(ctel) <= 20);
ALTER TABLE t_c ADD COLUMN cemname TEXT CONSTRAINT cemname_max_20 CHECK (length(cemname) <= 20);
ALTER TABLE t_c ADD COLUMN cemrel TEXT CONSTRAINT cemrel_max_10 CHECK (length(cemrel) <= 10);
ALTER TABLE t_c ADD COLUMN cemtel TEXT CONSTRAINT cemtel_max_20 CHECK (length(cemtel) <= 20);
ALTER TABLE t_c ADD COLUMN cpark TEXT CONSTRAINT cpark_max_100 CHECK (length(cpark) <= 100);
ALTER TABLE t_c ADD COLUMN cbath TEXT CONSTRAINT cbath_max_200 CHECK (length(cbath) <= 200);
ALTER TABLE t_c ADD COLUMN cwater TEXT CONSTRAINT cwater_max_200 CHECK (length(cwater) <= 200);
ALTER TABLE t_c ADD COLUMN ccaution TEXT CONSTRAINT ccaution_max_1000 CHECK (length(ccaution) <= 1000);
ALTER TABLE t_c ADD COLUMN ccmoffice TEXT CONSTRAINT ccmoffice_max_40 CHECK (length(ccmoffice) <= 40);
ALTER TABLE t_c ADD COLUMN ccmname TEXT CONSTRAINT ccmname_max_20 CHECK (length(ccmname) <= 20);
ALTER TABLE t_c ADD COLUMN ccmtel TEXT CONSTRAINT ccmtel_max_20 CHECK (length(ccmtel) <= 20);
ALTER TABLE t_c ADD COLUMN ccmfax TEXT CONSTRAINT ccmfax_max_20 CHECK (length(ccmfax) <= 20);
ALTER TABLE t_c ADD COLUMN clat REAL CONSTRAINT clat_in_range
         CHECK (clat IS NULL OR (typeof(clat) = 'real' AND clat BETWEEN -90 AND 90));
ALTER TABLE t_c ADD COLUMN clng REAL CONSTRAINT clng_in_range
         CHECK (clng IS NULL OR (typeof(clng) = 'real' AND clng BETWEEN -180 AND 180))
         CONSTRAINT clat_with_clng CHECK ((clat IS NULL) = (clng IS NULL));

ALTER TABLE t_j ADD COLUMN jlat REAL CONSTRAINT jlat_in_range
         CHECK (jlat IS NULL OR (typeof(jlat) = 'real' AND jlat BETWEEN -90 AND 90));
ALTER TABLE t_j ADD COLUMN jlng REAL CONSTRAINT jlng_in_range
         CHECK (jlng IS NULL OR (typeof(jlng) = 'real' AND jlng BETWEEN -180 AND 180))
         CONSTRAINT jlat_with_jlng CHECK ((jlat IS NULL) = (jlng IS NULL));
ALTER TABLE t_j ADD COLUMN jroad REAL NOT NULL DEFAULT 1.3 CONSTRAINT jroad_in_range
         CHECK (typeof(jroad) = 'real' AND jroad BETWEEN 1 AND 3);
ALTER TABLE t_j ADD COLUMN jspeed INTEGER NOT NULL DEFAULT 25 CONSTRAINT jspeed_in_range
         CHECK (typeof(jspeed) = 'integer' AND jspeed BETWEEN 5 AND 80);
