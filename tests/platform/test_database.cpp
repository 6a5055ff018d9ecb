/*
 * Tests the data layer as the program's list editors and forms use it over a SQLite file named
 * .mdb. Connection opens a file from a connection string, Catalog reads, adds and drops tables,
 * and Recordset reads rows of one table and adds, edits and deletes them. Every failure is thrown
 * as a DatabaseError with a numbered code. init gives each test function its own freshly created
 * main database. Checks go either through the layer or straight to the file with queryTexts, so
 * the tests see what was really stored.
 */
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/data/Catalog.h"
#include "platform/data/Connection.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Recordset.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPlatform.h"
#include "tools/DemoInstallation.h"

namespace {

// A number of 0 with an empty description means the action threw no DatabaseError.
struct Failure {
    int number = 0;
    QString description;
};

template <typename Action>
Failure failureOf(Action action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return {error.number(), error.description()};
    }
    return {};
}

// The first row's first column as the file holds it, read past the layer.
QString rawValue(const QString& path, const char* sql) { return queryTexts(path, sql).value(0); }

// The list editors' filling loop: every non-Null value of a column, in the query's order.
QStringList listed(Recordset& rows, const QString& column) {
    // Requery starts the rows again from the first one and includes changes made since, even from
    // another connection. Null values are skipped rather than listed as empty text.
    QStringList entries;
    rows.requery();
    for (; !rows.eof(); rows.moveNext())
        if (!rows.field(column).isNull()) entries << rows.field(column).toString();
    return entries;
}

// Opens its own recordset, so the listing does not disturb any recordset the caller holds.
QStringList listed(const Connection& connection, const QString& sql, const QString& column) {
    Recordset rows;
    rows.open(connection, sql);
    return listed(rows, column);
}

// Adds one row through the recordset; every other column of that row stays Null.
void addEntry(const Connection& connection, const QString& table, const QString& column,
              const QString& text) {
    Recordset rows;
    rows.open(connection, QStringLiteral("SELECT * FROM %1").arg(table));
    rows.addNew();
    rows.setField(column, text);
    rows.update();
}

// Name and size of every entry, hidden ones included, so any file that appears, disappears or
// changes size shows up in a comparison.
QStringList folderListing(const QString& folder) {
    QStringList entries;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        entries << entry.fileName() + QLatin1Char(':') + QString::number(entry.size());
    return entries;
}

// Sorts without regard to case, so "acme" comes before "O'Brien Heating";
// listsInNameOrderNeedNoSorting checks that this order needs no extra sort.
const QString kManufacturersByName =
    QStringLiteral("SELECT * FROM ManufacturerTBL ORDER BY Manufacturer COLLATE NOCASE");

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void init();

    void connectionStringNamesThePathAsItStands_data();
    void connectionStringNamesThePathAsItStands();
    void connectionStringWithoutOurDatabaseIsRefused_data();
    void connectionStringWithoutOurDatabaseIsRefused();
    void openingWhatIsNoDatabaseFailsAndCreatesNothing_data();
    void openingWhatIsNoDatabaseFailsAndCreatesNothing();

    void catalogFindsAppendsAndDropsTables();
    void unsetFieldsReadBackAsNull();
    void lookupEntriesAreAddedListedAndRemovedOneAtATime();
    void pricesAreStoredAsExactAmounts();
    void fieldsAreFoundByNameInAnyCaseAndEncoding();
    void anAddedRowIsTheLastUntilRequery_data();
    void anAddedRowIsTheLastUntilRequery();
    void changesReachTheFileAtOnce();
    void eachCommitWaitsForTheDisk();
    void listsInNameOrderNeedNoSorting_data();
    void listsInNameOrderNeedNoSorting();
    void rowsGoneElsewhereAreNotWrittenBlindly();
    void statementsTheRecordSetCannotServeAreRefused_data();
    void statementsTheRecordSetCannotServeAreRefused();
    void demoRowsHoldEveryListAndConsistentPrices();

private:
    // One folder serves every test function; the file names inside keep the tests apart.
    QTemporaryDir m_dir;
    QString m_path;
    Connection m_connection;
};

void TestDatabase::init() {
    QVERIFY(m_dir.isValid());
    // Named after the test function, so data rows of one function share a name; the remove clears
    // an earlier row's file first.
    m_path = m_dir.filePath(QStringLiteral("Tovira %1.mdb").arg(QTest::currentTestFunction()));
    QFile::remove(m_path);
    QString error;
    QVERIFY2(createMainDatabase(m_path, false, &error), qPrintable(error));
    m_connection.open(connectionStringForDatabase(m_path));
}

void TestDatabase::connectionStringNamesThePathAsItStands_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/srv/tovira/Database/Tovira.mdb";
    QTest::newRow("blanks") << "C:\\Program Files\\Tovira\\Database\\Tovira.mdb";
    QTest::newRow("single quotes") << "/home/o'brien/Owner's Files/Tovira.mdb";
    QTest::newRow("blanks around and semicolon") << " /data/a;b/Tovira.mdb ";
}

void TestDatabase::connectionStringNamesThePathAsItStands() {
    QFETCH(QString, path);
    const QString connectionString = connectionStringForDatabase(path);
    // The path is put between single quotes exactly as given, even when it contains quotes,
    // semicolons or blanks around it, and reads back unchanged.
    QCOMPARE(connectionString, "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source= '" + path + "'");
    QCOMPARE(databasePathFromConnectionString(connectionString), path);
}

void TestDatabase::connectionStringWithoutOurDatabaseIsRefused_data() {
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<int>("number");
    QTest::newRow("no data source")
        << "PROVIDER=Microsoft.Jet.OLEDB.4.0;" << DatabaseErrorNumber::InvalidArgument;
    QTest::newRow("empty path") << "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source= ''"
                                << DatabaseErrorNumber::InvalidArgument;
    QTest::newRow("other provider")
        << "PROVIDER=SQLOLEDB;Data Source= '/tmp/x.mdb'" << DatabaseErrorNumber::ProviderNotFound;
}

void TestDatabase::connectionStringWithoutOurDatabaseIsRefused() {
    QFETCH(QString, connectionString);
    QFETCH(int, number);
    QCOMPARE(failureOf([&] { Connection().open(connectionString); }).number, number);
}

void TestDatabase::openingWhatIsNoDatabaseFailsAndCreatesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // no file when null
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "Missing.mdb" << QByteArray() << "Could not find file";
    QTest::newRow("missing folder")
        << "No Folder/Tovira.mdb" << QByteArray() << "Could not find file";
    QTest::newRow("text file") << "Notes.mdb" << QByteArray("Standard Rates\r\n")
                               << "Unrecognized database format";
    // QByteArray("") is empty but not null, so this row writes a file of length zero, while the
    // null rows write no file at all.
    QTest::newRow("empty file") << "Empty.mdb" << QByteArray("") << "Unrecognized database format";
}

void TestDatabase::openingWhatIsNoDatabaseFailsAndCreatesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QStringList before = folderListing(folder.path());

    const Failure failure =
        failureOf([&] { Connection().open(connectionStringForDatabase(path)); });

    // Every such failure is an engine failure whose description begins with the reason and quotes
    // the path.
    QCOMPARE(failure.number, DatabaseErrorNumber::EngineFailure);
    QVERIFY2(failure.description.startsWith(reason), qPrintable(failure.description));
    QVERIFY2(failure.description.contains("'" + path + "'"), qPrintable(failure.description));
    // Opening must not create a file, journal or folder, and must leave an existing file byte for
    // byte.
    QCOMPARE(folderListing(folder.path()), before);
    if (!content.isNull()) QCOMPARE(fileBytes(path), content);
}

void TestDatabase::catalogFindsAppendsAndDropsTables() {
    Catalog catalog(m_connection);
    QCOMPARE(failureOf([&] { catalog.table("TempInvoiceTBL"); }).number,
             DatabaseErrorNumber::ItemNotFound);

    const CatalogTable invoice{
        "TempInvoiceTBL",
        {{"CompanyName", 255, true}, {"CompanyPhone", 14, true}, {"CustomerState", 2, false}}};
    catalog.appendTable(invoice);

    // A second catalog on a separate connection finds the table under a lower-case name, and its
    // columns read back exactly as they were appended.
    QCOMPARE(Catalog(connectionStringForDatabase(m_path)).table("tempinvoicetbl"), invoice);
    // Appending a table that already exists fails in the engine; dropping one that is gone reports
    // it as not found.
    QCOMPARE(failureOf([&] { catalog.appendTable(invoice); }).number,
             DatabaseErrorNumber::EngineFailure);
    catalog.dropTable("TempInvoiceTBL");
    QCOMPARE(failureOf([&] { catalog.table("TempInvoiceTBL"); }).number,
             DatabaseErrorNumber::ItemNotFound);
    QCOMPARE(failureOf([&] { catalog.dropTable("TempInvoiceTBL"); }).number,
             DatabaseErrorNumber::ItemNotFound);
}

void TestDatabase::unsetFieldsReadBackAsNull() {
    Catalog(m_connection)
        .appendTable(
            {"TempInvoiceTBL", {{"CompanyName", 255, true}, {"CompanyWebsite", 255, true}}});
    Recordset invoice;
    invoice.open(m_connection, "SELECT * FROM TempInvoiceTBL");
    invoice.addNew();
    invoice.setField("CompanyWebsite", "www.example.com");
    invoice.update();
    QVERIFY(invoice.field("CompanyName").isNull());  // also before the requery

    invoice.requery();
    QVERIFY(!invoice.eof());
    QVERIFY(invoice.field("CompanyName").isNull());
    QCOMPARE(invoice.field("CompanyWebsite").toString(), "www.example.com");
    // Reading a Null value as text throws InvalidUseOfNull; the same holds for toCurrency below.
    QCOMPARE(failureOf([&] { invoice.field("CompanyName").toString(); }).number,
             DatabaseErrorNumber::InvalidUseOfNull);

    addEntry(m_connection, "RefrigerantTypeTBL", "RefrigerantType", "R-22");
    Recordset refrigerants;
    refrigerants.open(m_connection, "SELECT * FROM RefrigerantTypeTBL");
    QVERIFY(refrigerants.field("CostPerPound").isNull());
    QVERIFY(refrigerants.field("CostPerOunce").isNull());
    QCOMPARE(failureOf([&] { refrigerants.field("CostPerOunce").toCurrency(); }).number,
             DatabaseErrorNumber::InvalidUseOfNull);
}

void TestDatabase::lookupEntriesAreAddedListedAndRemovedOneAtATime() {
    for (const QString& text : QStringList{"O'Brien Heating", "acme", "O'Brien Heating", "Zenith"})
        addEntry(m_connection, "ManufacturerTBL", "Manufacturer", text);

    Recordset list;
    list.open(m_connection, kManufacturersByName);
    // Duplicates are kept, and field names match in any case ("manufacturer").
    QCOMPARE(listed(list, "manufacturer"),
             QStringList({"acme", "O'Brien Heating", "O'Brien Heating", "Zenith"}));
    QVERIFY(list.eof());
    // Past the last row, both moving on and reading a field report that there is no current row.
    QCOMPARE(failureOf([&] { list.moveNext(); }).number, DatabaseErrorNumber::NoCurrentRow);
    QCOMPARE(failureOf([&] { list.field("Manufacturer"); }).number,
             DatabaseErrorNumber::NoCurrentRow);
    QCOMPARE(failureOf([&] {
                 list.requery();
                 list.field("Maker");
             }).number,
             DatabaseErrorNumber::ItemNotFound);

    // An entry added elsewhere is listed after the next requery.
    Connection otherWorkstation;
    otherWorkstation.open(connectionStringForDatabase(m_path));
    addEntry(otherWorkstation, "ManufacturerTBL", "Manufacturer", "Bluewater");
    QCOMPARE(listed(list, "Manufacturer"),
             QStringList({"acme", "Bluewater", "O'Brien Heating", "O'Brien Heating", "Zenith"}));

    Recordset removal;
    removal.open(m_connection, "SELECT * FROM ManufacturerTBL WHERE Manufacturer = ?",
                 {"O'Brien Heating"});
    // Only the current one of the two duplicate rows is deleted. Afterwards there is no current
    // row until moveNext reaches the other duplicate.
    removal.deleteCurrentRow();
    QCOMPARE(failureOf([&] { removal.field("Manufacturer"); }).number,
             DatabaseErrorNumber::NoCurrentRow);
    removal.moveNext();
    QCOMPARE(removal.field("Manufacturer").toString(), "O'Brien Heating");
    removal.close();
    QCOMPARE(listed(m_connection, kManufacturersByName, "Manufacturer"),
             QStringList({"acme", "Bluewater", "O'Brien Heating", "Zenith"}));

    // A row is found by its own text only, never by one that differs in case.
    removal.open(m_connection, "SELECT * FROM ManufacturerTBL WHERE Manufacturer = ?", {"ACME"});
    QVERIFY(removal.eof());
    QCOMPARE(failureOf([&] { removal.deleteCurrentRow(); }).number,
             DatabaseErrorNumber::NoCurrentRow);
}

void TestDatabase::pricesAreStoredAsExactAmounts() {
    for (int copy = 0; copy < 2; ++copy) {
        Recordset rows;
        rows.open(m_connection, "SELECT * FROM RefrigerantTypeTBL");
        rows.addNew();
        rows.setField("RefrigerantType", "R-410A");
        // setField accepts both price text and plain numbers for a price column.
        rows.setField("CostPerPound", "$65.00");
        rows.setField("CostPerOunce", "4.0625");
        rows.update();
    }
    // Both prices are stored as whole ten-thousandths, not as text or floating point.
    QCOMPARE(rawValue(m_path, "SELECT CostPerPound || '/' || CostPerOunce FROM RefrigerantTypeTBL"),
             "650000/40625");

    // Changing the prices of the first row with the type leaves the second alone.
    Recordset edit;
    edit.open(m_connection, "SELECT * FROM RefrigerantTypeTBL WHERE RefrigerantType = ?",
              {"R-410A"});
    QCOMPARE(edit.field("CostPerPound").toCurrency(), Currency::fromUnits(650000));
    // Text that is no price is refused with TypeMismatch and leaves the field as it was.
    QCOMPARE(failureOf([&] { edit.setField("CostPerPound", "sixty"); }).number,
             DatabaseErrorNumber::TypeMismatch);
    edit.setField("CostPerPound", "$70.00");
    // An empty string stores Null, as the check below confirms.
    edit.setField("CostPerOunce", "");
    // The edited value can be read back before update writes it.
    QCOMPARE(edit.field("CostPerPound").toCurrency().toPriceText(), "$70.00");
    edit.update();
    edit.close();

    Recordset check;
    // The edit was opened without an order, yet it is the row with the lower ID, the first one
    // added, that was changed.
    check.open(m_connection, "SELECT * FROM RefrigerantTypeTBL ORDER BY ID");
    QCOMPARE(check.field("CostPerPound").toCurrency().toPriceText(), "$70.00");
    QVERIFY(check.field("CostPerOunce").isNull());
    check.moveNext();
    QCOMPARE(check.field("CostPerPound").toCurrency().toPriceText(), "$65.00");
    // The stored 4.0625 shows as $4.06.
    QCOMPARE(check.field("CostPerOunce").toCurrency().toPriceText(), "$4.06");
}

void TestDatabase::fieldsAreFoundByNameInAnyCaseAndEncoding() {
    m_connection.execute(
        QString::fromUtf8("CREATE TABLE SizeTBL (\"Größe\" TEXT, Größer TEXT);"
                          "INSERT INTO SizeTBL VALUES ('small', 'larger');"));
    Recordset rows;
    rows.open(m_connection, "SELECT * FROM SizeTBL");
    QCOMPARE(rows.field("Größe").toString(), "small");  // 8-bit text
    QCOMPARE(rows.field("Größer").toString(), "larger");
    // The lookups below pass names as UTF-8, as UTF-16 and as Latin-1, and change the case of
    // non-ASCII letters. An unfinished name like "Größ" is not found as a prefix.
    QCOMPARE(rows.field(u"Größer").toString(), "larger");
    const QByteArray latin1 = QStringLiteral("Größe").toLatin1();
    QCOMPARE(rows.field(QLatin1StringView(latin1)).toString(), "small");
    QCOMPARE(rows.field("GRÖßE").toString(), "small");
    QCOMPARE(rows.field(u"gRÖßER").toString(), "larger");
    QCOMPARE(failureOf([&] { rows.field("Größ"); }).number, DatabaseErrorNumber::ItemNotFound);
}

void TestDatabase::anAddedRowIsTheLastUntilRequery_data() {
    // Each row passes 0, 2 or all 3 of the three rows before adding one, or never reads them at
    // all.
    QTest::addColumn<int>("rowsPassed");  // -1: the rows are never looked at before the add
    QTest::newRow("rows never read") << -1;
    QTest::newRow("at the first row") << 0;
    QTest::newRow("half-way") << 2;
    QTest::newRow("at the end") << 3;
}

void TestDatabase::anAddedRowIsTheLastUntilRequery() {
    QFETCH(int, rowsPassed);
    for (const QString& text : QStringList{"Carrier", "acme", "Zenith"})
        addEntry(m_connection, "ManufacturerTBL", "Manufacturer", text);
    Recordset rows;
    rows.open(m_connection, kManufacturersByName);
    for (int passed = 0; passed < rowsPassed; ++passed) rows.moveNext();
    // With three rows, eof comes after exactly three moveNext calls.
    if (rowsPassed >= 0) QCOMPARE(rows.eof(), rowsPassed == 3);

    rows.addNew();
    rows.setField("Manufacturer", "Bluewater");
    rows.update();
    // Wherever the cursor was, even at eof, after update the added row is current.
    QVERIFY(!rows.eof());
    QCOMPARE(rows.field("Manufacturer").toString(), "Bluewater");
    // The new row is the current one: a change goes to it and to no other row.
    rows.setField("Manufacturer", "Bluewater Climate");
    rows.update();
    // The file keeps the rows in the order they were added; only the second edit's text reaches
    // the new row.
    QCOMPARE(rawValue(m_path, "SELECT group_concat(Manufacturer, '|') FROM ManufacturerTBL"),
             "Carrier|acme|Zenith|Bluewater Climate");
    // The added row counts as the last one, so moving on from it reaches eof even though
    // "Bluewater" sorts second.
    rows.moveNext();
    QVERIFY(rows.eof());

    // A requery sorts the added row into its place.
    QCOMPARE(listed(rows, "Manufacturer"),
             QStringList({"acme", "Bluewater Climate", "Carrier", "Zenith"}));
}

void TestDatabase::changesReachTheFileAtOnce() {
    Recordset rows;
    rows.open(m_connection, "SELECT * FROM WarrantyTypeTBL");
    rows.addNew();
    rows.setField("WarrantyType", "1 Year Parts");
    rows.update();
    QCOMPARE(rawValue(m_path, "SELECT WarrantyType FROM WarrantyTypeTBL"), "1 Year Parts");

    rows.setField("WarrantyType", "5 Year Parts");
    rows.moveNext();  // moving on writes the change, as an update would
    QCOMPARE(rawValue(m_path, "SELECT WarrantyType FROM WarrantyTypeTBL"), "5 Year Parts");

    // The file keeps its rollback journal, so it can be copied while it is read.
    QCOMPARE(rawValue(m_path, "PRAGMA journal_mode"), "delete");
}

void TestDatabase::eachCommitWaitsForTheDisk() {
    // FULL: a commit is flushed before it returns, so a power cut loses no saved change.
    QCOMPARE(queryTexts(m_connection.database().get(), "PRAGMA synchronous"), QStringList{"2"});
}

void TestDatabase::listsInNameOrderNeedNoSorting_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("warranty types") << "WarrantyTypeTBL"
                                    << "WarrantyType";
    QTest::newRow("requested services") << "RequestedServiceTBL"
                                        << "RequestedService";
    QTest::newRow("manufacturers") << "ManufacturerTBL"
                                   << "Manufacturer";
    QTest::newRow("refrigerant types") << "RefrigerantTypeTBL"
                                       << "RefrigerantType";
}

// Sorting every row each time a list is shown costs more than showing it; an index in the
// list's own collation hands the rows over in order.
void TestDatabase::listsInNameOrderNeedNoSorting() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    const QStringList plan =
        queryTexts(m_connection.database().get(),
                   QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 ORDER BY %2 COLLATE NOCASE")
                       .arg(table, column),
                   3);
    // The 3 selects the detail column of the query plan. SQLite names "TEMP B-TREE" there when it
    // must sort rows itself, so its absence means an index gives them in order.
    QVERIFY(!plan.isEmpty());
    QVERIFY2(!plan.join(' ').contains("TEMP B-TREE"), qPrintable(plan.join(' ')));
}

void TestDatabase::rowsGoneElsewhereAreNotWrittenBlindly() {
    addEntry(m_connection, "ManufacturerTBL", "Manufacturer", "Acme");
    Recordset renaming;
    Recordset removal;
    for (Recordset* rows : {&renaming, &removal}) {
        rows->open(m_connection, kManufacturersByName);
        // Both recordsets read the row before another connection deletes it.
        QVERIFY(!rows->eof());  // read before the row goes
    }
    Connection otherWorkstation;
    otherWorkstation.open(connectionStringForDatabase(m_path));
    otherWorkstation.execute("DELETE FROM ManufacturerTBL");

    renaming.setField("Manufacturer", "Acme Heating");
    // The edit and the delete are refused with RowNotFound rather than writing to a row that no
    // longer exists.
    QCOMPARE(failureOf([&] { renaming.update(); }).number, DatabaseErrorNumber::RowNotFound);
    QCOMPARE(failureOf([&] { removal.deleteCurrentRow(); }).number,
             DatabaseErrorNumber::RowNotFound);
    // A count of 0 shows that the refused edit did not add the row back.
    QCOMPARE(rawValue(m_path, "SELECT count(*) FROM ManufacturerTBL"), "0");
}

void TestDatabase::statementsTheRecordSetCannotServeAreRefused_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("number");
    // A recordset serves only a SELECT of whole rows from one table, with exactly as many values
    // as there are ? parameters. A missing table is left for the engine to report.
    QTest::newRow("not a query") << "DELETE FROM ManufacturerTBL" << QStringList()
                                 << DatabaseErrorNumber::InvalidArgument;
    QTest::newRow("no table") << "SELECT 1" << QStringList()
                              << DatabaseErrorNumber::InvalidArgument;
    QTest::newRow("expression") << "SELECT Manufacturer, length(Manufacturer) FROM ManufacturerTBL"
                                << QStringList() << DatabaseErrorNumber::InvalidArgument;
    QTest::newRow("value without a parameter")
        << "SELECT * FROM ManufacturerTBL" << QStringList{"Acme"}
        << DatabaseErrorNumber::InvalidArgument;
    QTest::newRow("parameter without a value")
        << "SELECT * FROM ManufacturerTBL WHERE Manufacturer = ?" << QStringList()
        << DatabaseErrorNumber::InvalidArgument;
    QTest::newRow("missing table")
        << "SELECT * FROM NoSuchTBL" << QStringList() << DatabaseErrorNumber::EngineFailure;
}

void TestDatabase::statementsTheRecordSetCannotServeAreRefused() {
    QFETCH(QString, sql);
    QFETCH(QStringList, parameters);
    QFETCH(int, number);
    QCOMPARE(failureOf([&] { Recordset().open(m_connection, sql, parameters); }).number, number);
}

void TestDatabase::demoRowsHoldEveryListAndConsistentPrices() {
    // Loads the demo rows from a resource and runs all of them on this connection.
    m_connection.execute(QString::fromUtf8(fileBytes(":/demo-rows.sql")));
    for (const char* table : {"WarrantyTypeTBL", "RequestedServiceTBL", "ManufacturerTBL"})
        QVERIFY2(!listed(m_connection, QStringLiteral("SELECT * FROM %1").arg(table),
                         QString(table).chopped(3))
                      .isEmpty(),
                 table);

    Recordset refrigerants;
    refrigerants.open(m_connection, "SELECT * FROM RefrigerantTypeTBL");
    QVERIFY(!refrigerants.eof());
    for (; !refrigerants.eof(); refrigerants.moveNext()) {
        // Each demo ounce price must equal the pound price divided by 16 and rounded as the
        // program shows it.
        const Currency pound = refrigerants.field("CostPerPound").toCurrency();
        QCOMPARE(refrigerants.field("CostPerOunce").toCurrency().toPriceText(),
                 formatPrice(pound.toDouble() / 16));
    }
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
