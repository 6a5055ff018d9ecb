-- The main program's lookup tables. Each entry is one row; ID keeps a row's identity stable.
-- Text compares exactly, so a row is found by its own text and no other; a list shown in
-- alphabetical order asks for it with ORDER BY ... COLLATE NOCASE, which an index in the same
-- collation serves in order without sorting the table each time. Amounts are exact: whole
-- ten-thousandths of a dollar (5.00 is 50000), never binary floating point.
CREATE TABLE WarrantyTypeTBL (
    ID INTEGER PRIMARY KEY,
    WarrantyType VARCHAR(50)
);

CREATE TABLE RequestedServiceTBL (
    ID INTEGER PRIMARY KEY,
    RequestedService VARCHAR(50)
);

CREATE TABLE ManufacturerTBL (
    ID INTEGER PRIMARY KEY,
    Manufacturer VARCHAR(50)
);

CREATE TABLE RefrigerantTypeTBL (
    ID INTEGER PRIMARY KEY,
    RefrigerantType VARCHAR(50),
    CostPerPound CURRENCY CHECK (typeof(CostPerPound) IN ('integer', 'null')),
    CostPerOunce CURRENCY CHECK (typeof(CostPerOunce) IN ('integer', 'null'))
);

CREATE INDEX WarrantyTypeByName ON WarrantyTypeTBL (WarrantyType COLLATE NOCASE);
CREATE INDEX RequestedServiceByName ON RequestedServiceTBL (RequestedService COLLATE NOCASE);
CREATE INDEX ManufacturerByName ON ManufacturerTBL (Manufacturer COLLATE NOCASE);
CREATE INDEX RefrigerantTypeByName ON RefrigerantTypeTBL (RefrigerantType COLLATE NOCASE);
