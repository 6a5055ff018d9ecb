-- A few entries for a demo installation. Amounts in ten-thousandths of a dollar.
INSERT INTO WarrantyTypeTBL (WarrantyType) VALUES
    ('1 Year Parts'),
    ('1 Year Parts and Labor'),
    ('5 Year Parts'),
    ('10 Year Parts and Labor'),
    ('Lifetime Heat Exchanger');

INSERT INTO RequestedServiceTBL (RequestedService) VALUES
    ('No Heat'),
    ('No Cooling'),
    ('Annual Furnace Maintenance'),
    ('Air Conditioner Tune-Up'),
    ('Thermostat Replacement'),
    ('Water Leak at Furnace'),
    ('Noisy Blower');

INSERT INTO ManufacturerTBL (Manufacturer) VALUES
    ('Arctic Breeze Systems'),
    ('Bluewater Climate'),
    ('Keystone Comfort'),
    ('Prairie Air Products'),
    ('Summit Heating');

INSERT INTO RefrigerantTypeTBL (RefrigerantType, CostPerPound, CostPerOunce) VALUES
    ('R-22', 950000, 59400),
    ('R-410A', 650000, 40600),
    ('R-134a', 450000, 28100),
    ('R-404A', 700000, 43800),
    ('R-407C', 600000, 37500);
