/*
 * Defines the columns of the one-row invoice table and drops that table. buildTable appends every
 * column in a fixed order through small helper lambdas. tempInvoiceTable builds that list once and
 * hands out the same object afterwards. dropTempInvoiceTable removes the table only after finding
 * it in the catalog.
 */
#include "oskaro/TempInvoiceTable.h"

#include <QStringList>

#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"

namespace {

CatalogTable buildTable() {
    CatalogTable table{kTempInvoiceTable, {}};
    // Every column gets the same third field, true; only the name and the size differ between
    // calls.
    const auto add = [&table](const QString& name, int size) {
        table.columns.append({name, size, true});
    };
    const auto addEach = [&add](const QStringList& names, int size) {
        for (const QString& name : names) add(name, size);
    };
    // Names numbered 1 to count, each with the given stems in turn: "Hours1", "Hours2" ...
    const auto numbered = [](const QString& prefix, int count, const QStringList& stems) {
        QStringList names;
        // The number is the outer loop, so each number's stems stay together: numbered("Furnace",
        // 3, unitParts) gives Furnace1Make, Furnace1Model, Furnace1Serial,
        // Furnace1InstallationDate, then Furnace2Make and so on. A stem list of {""} gives plain
        // AirFilter1 to AirFilter4.
        for (int n = 1; n <= count; ++n)
            for (const QString& stem : stems) names << prefix + QString::number(n) + stem;
        return names;
    };

    add("CompanyName", 255);
    add("CompanyAddress", 255);
    add("CompanyPhone", 14);
    add("CompanyWebsite", 255);
    const QStringList unitParts{"Make", "Model", "Serial", "InstallationDate"};
    addEach(numbered("Furnace", 3, unitParts), 50);
    addEach(numbered("CondensingUnit", 3, unitParts), 50);
    addEach(numbered("AirFilter", 4, {""}), 50);
    add("CustomerName", 100);
    addEach({"CustomerStreetAddress", "CustomerCity"}, 50);
    add("CustomerState", 2);
    add("CustomerZipCode", 10);
    addEach({"CustomerHomePhone", "CustomerCellPhone", "CustomerWorkPhone"}, 14);
    add("CustomerWorkPhoneExtension", 20);
    addEach({"ServiceSiteContact", "ServiceSiteStreetAddress", "ServiceSiteCity"}, 50);
    add("ServiceSiteState", 2);
    add("ServiceSiteZipCode", 10);
    add("ServiceSitePhone", 14);
    addEach({"ServiceOrderNumber", "OrderDate", "ScheduledDate", "DateCompleted"}, 20);
    add("RequestedService", 50);
    addEach({"Recommendations", "ServiceDescription", "Technician"}, 255);
    addEach(numbered("Hours", 4, {""}), 10);
    addEach(numbered("Labor", 4, {""}), 50);
    addEach(numbered("LaborRate", 4, {""}), 10);
    addEach(numbered("LaborLineTotal", 4, {""}), 10);
    add("TotalLabor", 10);
    // Each measurement gets a pair of columns side by side, such as SuctionPressure1 then
    // SuctionPressure2.
    for (const char* measurement :
         {"SuctionPressure", "DischargePressure", "CompressorAmps", "FanMotorAmps", "BlowerAmps",
          "GasPressure", "COLevel", "CoolingDelta", "HeatingDelta"})
        addEach({measurement + QString("1"), measurement + QString("2")}, 255);
    // Part lines are interleaved line by line (Quantity1, PartDescription1, UnitPrice1,
    // LineAmount1, then Quantity2), so swapping these loops would reorder the columns.
    for (int line = 1; line <= 15; ++line)
        for (const char* stem : {"Quantity", "PartDescription", "UnitPrice", "LineAmount"})
            add(stem + QString::number(line), 255);
    addEach({"PartsTotal", "ServiceCall", "LaborTotal"}, 255);
    addEach({"PoundsAdded", "OuncesAdded"}, 4);
    add("RefrigerantTypeAdded", 12);
    addEach({"PoundsRecovered", "OuncesRecovered"}, 4);
    add("RefrigerantTypeRecovered", 12);
    addEach({"RefrigerantTotal", "RefrigerantRecovery", "Total", "SalesTax", "GrandTotal"}, 255);
    return table;
}

}  // namespace

const CatalogTable& tempInvoiceTable() {
    // A function-local static is built on the first call, with initialisation the language makes
    // thread-safe, and the same reference is returned ever after.
    static const CatalogTable table = buildTable();
    return table;
}

bool blankRowLeavesUnset(const QString& column) {
    static const QStringList unset{"PoundsAdded",     "OuncesAdded",     "RefrigerantTypeAdded",
                                   "PoundsRecovered", "OuncesRecovered", "RefrigerantTypeRecovered",
                                   "RefrigerantTotal"};
    // The match is on the exact, case-sensitive column name; any name outside these seven answers
    // false.
    return unset.contains(column);
}

void dropTempInvoiceTable(const QString& connectionString) {
    // Only DatabaseError is swallowed; any other exception leaves this function.
    try {
        Connection connection;
        connection.open(connectionString);
        Catalog(connection).table(kTempInvoiceTable);  // throws when there is none
        // The statement spells the table name out itself, so it must change together with
        // kTempInvoiceTable.
        connection.execute("DROP TABLE TempInvoiceTBL;");
    } catch (const DatabaseError&) {
        // Nothing to drop, or nothing that can be dropped now: the next build tries again.
    }
}
