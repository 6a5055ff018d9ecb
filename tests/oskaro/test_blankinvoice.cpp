/*
 * Tests the blank invoice built from the invoice header editor. InvoiceFixture creates a main
 * database of its own, points the settings at it, saves a four-line company heading, installs a
 * printer that writes PDF and opens the editor. The view and print buttons then create
 * TempInvoiceTBL holding one blank row with the saved heading. View shows a ReportPreview; print
 * sends the invoice to the printer. Tests read the row back through SQLite with quote(), inspect
 * the MainInvoice controls, render the page to pixels, read words and their places from the PDF,
 * and check the messages for each failure. Closing the preview, or printing, drops the table
 * again.
 */
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "common/SettingsKeys.h"
#include "oskaro/InvoiceSetup.h"
#include "oskaro/MainInvoice.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tests/support/PdfReader.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"
#include "tools/DemoInstallation.h"

namespace {

// Stored value names of the four heading lines in order; saveHeader indexes this by line, so it
// takes at most four texts.
const char* const kHeaderLines[] = {"Company Name", "Company Address", "Company Phone",
                                    "Company Website"};

// The columns of the table in order, with their sizes, as the main program expects them.
QList<std::pair<QString, int>> expectedColumns() {
    // Fifteen part lines of four columns each, ordered Quantity1, PartDescription1, UnitPrice1,
    // LineAmount1, Quantity2 and so on: 60 columns.
    QStringList partLines;
    for (int line = 1; line <= 15; ++line)
        for (const char* stem : {"Quantity", "PartDescription", "UnitPrice", "LineAmount"})
            partLines << stem + QString::number(line);
    // Each group gives column names that share one declared size, in table order. Summed, the
    // groups give 164 columns, the count tableHasItsColumnsInOrder expects.
    const QList<std::pair<QStringList, int>> groups = {
        {{"CompanyName", "CompanyAddress"}, 255},
        {{"CompanyPhone"}, 14},
        {{"CompanyWebsite"}, 255},
        {{"Furnace1Make",
          "Furnace1Model",
          "Furnace1Serial",
          "Furnace1InstallationDate",
          "Furnace2Make",
          "Furnace2Model",
          "Furnace2Serial",
          "Furnace2InstallationDate",
          "Furnace3Make",
          "Furnace3Model",
          "Furnace3Serial",
          "Furnace3InstallationDate",
          "CondensingUnit1Make",
          "CondensingUnit1Model",
          "CondensingUnit1Serial",
          "CondensingUnit1InstallationDate",
          "CondensingUnit2Make",
          "CondensingUnit2Model",
          "CondensingUnit2Serial",
          "CondensingUnit2InstallationDate",
          "CondensingUnit3Make",
          "CondensingUnit3Model",
          "CondensingUnit3Serial",
          "CondensingUnit3InstallationDate",
          "AirFilter1",
          "AirFilter2",
          "AirFilter3",
          "AirFilter4"},
         50},
        {{"CustomerName"}, 100},
        {{"CustomerStreetAddress", "CustomerCity"}, 50},
        {{"CustomerState"}, 2},
        {{"CustomerZipCode"}, 10},
        {{"CustomerHomePhone", "CustomerCellPhone", "CustomerWorkPhone"}, 14},
        {{"CustomerWorkPhoneExtension"}, 20},
        {{"ServiceSiteContact", "ServiceSiteStreetAddress", "ServiceSiteCity"}, 50},
        {{"ServiceSiteState"}, 2},
        {{"ServiceSiteZipCode"}, 10},
        {{"ServiceSitePhone"}, 14},
        {{"ServiceOrderNumber", "OrderDate", "ScheduledDate", "DateCompleted"}, 20},
        {{"RequestedService"}, 50},
        {{"Recommendations", "ServiceDescription", "Technician"}, 255},
        {{"Hours1", "Hours2", "Hours3", "Hours4"}, 10},
        {{"Labor1", "Labor2", "Labor3", "Labor4"}, 50},
        {{"LaborRate1", "LaborRate2", "LaborRate3", "LaborRate4", "LaborLineTotal1",
          "LaborLineTotal2", "LaborLineTotal3", "LaborLineTotal4", "TotalLabor"},
         10},
        {{"SuctionPressure1", "SuctionPressure2", "DischargePressure1", "DischargePressure2",
          "CompressorAmps1", "CompressorAmps2", "FanMotorAmps1", "FanMotorAmps2", "BlowerAmps1",
          "BlowerAmps2", "GasPressure1", "GasPressure2", "COLevel1", "COLevel2", "CoolingDelta1",
          "CoolingDelta2", "HeatingDelta1", "HeatingDelta2"},
         255},
        {partLines, 255},
        {{"PartsTotal", "ServiceCall", "LaborTotal"}, 255},
        {{"PoundsAdded", "OuncesAdded"}, 4},
        {{"RefrigerantTypeAdded"}, 12},
        {{"PoundsRecovered", "OuncesRecovered"}, 4},
        {{"RefrigerantTypeRecovered"}, 12},
        {{"RefrigerantTotal", "RefrigerantRecovery", "Total", "SalesTax", "GrandTotal"}, 255},
    };
    // Flattens the groups into one (name, size) pair per column, keeping the group order.
    QList<std::pair<QString, int>> columns;
    for (const auto& [names, size] : groups)
        for (const QString& name : names) columns.append({name, size});
    return columns;
}

// Columns the blank row leaves NULL; every other column that is not part of the heading holds
// empty text.
const QStringList kUnsetColumns = {"PoundsAdded",     "OuncesAdded",     "RefrigerantTypeAdded",
                                   "PoundsRecovered", "OuncesRecovered", "RefrigerantTypeRecovered",
                                   "RefrigerantTotal"};

// The header editor over a main database of its own, with a saved heading and a printer that
// writes PDF.
struct InvoiceFixture {
    // Declared first so that platform.path is ready when the database and printed members below
    // are initialised in declaration order.
    OskaroFixture f;
    QString database = f.platform.path("Tovira.mdb");
    QString printed = f.platform.path("printed.pdf");
    // Points to the printer owned by the program; set by setPrinters.
    TestPrinters* printers = nullptr;
    InvoiceSetup* editor = nullptr;

    // qFatal stops the whole run if the database cannot be made, since every test here needs it.
    // The editor opens last, after the settings it reads are in place.
    InvoiceFixture() {
        QString error;
        if (!createMainDatabase(database, false, &error)) qFatal("%s", qPrintable(error));
        setSetting(kDatabaseKey, "Tovira Path", database);
        saveHeader({"Brellin Heating", "12 Main Street", "(555) 555-1234", "www.brellin.example"});
        setPrinters(std::make_unique<TestPrinters>(printed));
        editor = f.program.windows.show<InvoiceSetup>(InvoiceSetup::kWindowName, f.program);
    }
    // Closes any visible preview and runs deferred deletes, so a window from this test cannot be
    // found by preview() in the next one.
    ~InvoiceFixture() {
        if (ReportPreview* shown = preview()) shown->close();
        processDeferredDeletes();
    }

    // Keeps a plain pointer before ownership moves to the program, so tests can read counters such
    // as dialogsShown. It is only valid while the program keeps this printer.
    void setPrinters(std::unique_ptr<TestPrinters> stand_in) {
        printers = stand_in.get();
        f.program.printers = std::move(stand_in);
    }
    // Writes texts[i] under kHeaderLines[i]; a list shorter than four leaves the remaining lines
    // as they were.
    static void saveHeader(const QStringList& texts) {
        for (int line = 0; line < texts.size(); ++line)
            setSetting(kInvoiceParametersKey, kHeaderLines[line], texts[line]);
    }
    void click(const char* button) const { control<QPushButton>(editor, button)->click(); }

    // The invoice preview on screen; null when there is none.
    static ReportPreview* preview() {
        ReportPreview* found = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<ReportPreview*>(window); shown && shown->isVisible()) {
                // With several visible previews it warns and returns the last one found.
                if (found) qWarning("more than one preview");
                found = shown;
            }
        return found;
    }
    // Looks the table up by name in sqlite_master, so it works whether or not the table has rows.
    bool tableExists() const {
        return !queryTexts(database, "SELECT name FROM sqlite_master WHERE name = 'TempInvoiceTBL'")
                    .isEmpty();
    }
    // A column of the table's rows as SQL literals: 'text' or NULL.
    QStringList stored(const QString& column) const {
        // quote() turns each value into a SQL literal, so an empty text ('') and a NULL read back
        // differently.
        return queryTexts(database, "SELECT quote(" + column + ") FROM TempInvoiceTBL");
    }
};

// The box around a phrase of the page's words, in points; empty when the phrase is not there.
QRectF phraseBox(const QList<PdfWord>& words, const QString& phrase, double topPoints) {
    const QStringList parts = phrase.split(' ');
    for (qsizetype first = 0; first + parts.size() <= words.size(); ++first) {
        QRectF box;
        qsizetype matched = 0;
        while (matched < parts.size() && words[first + matched].text == parts[matched] &&
               qAbs(words[first + matched].box.top() - topPoints) < 2)
            box |= words[first + matched++].box;
        if (matched == parts.size()) return box;
    }
    return {};
}

}  // namespace

// Each slot ending in _data supplies rows for the slot of the same name.
class TestBlankInvoice : public QObject {
    Q_OBJECT
private slots:
    void tableHasItsColumnsInOrder();
    void blankRowHoldsTheSavedHeader_data();
    void blankRowHoldsTheSavedHeader();
    void twoBuildsInARowMakeOneRow();
    void unsavedHeaderTextIsNotShown();
    void databaseThatCannotBeOpenedStopsTheBuild_data();
    void databaseThatCannotBeOpenedStopsTheBuild();
    void companyTextTooLongIsTold_data();
    void companyTextTooLongIsTold();
    void letterheadThatCannotBeLoadedIsTold();
    void headingTakesTheSavedFonts_data();
    void headingTakesTheSavedFonts();
    void invoiceHasItsControls();
    void everyValueSitsInAClearCell();
    void pageReadsBackFromThePdf_data();
    void pageReadsBackFromThePdf();
    void previewKeepsNineTenthsOfTheScreen();
    void closingThePreviewDropsTheTable();
    void printGoesStraightToTheDefaultPrinter();
    void noPrinterOffersToSaveAPdf();
};

// The first CreateTable makes the table and the second reports AlreadyThere without a message.
void TestBlankInvoice::tableHasItsColumnsInOrder() {
    InvoiceFixture fixture;
    QCOMPARE(fixture.editor->CreateTable(), InvoiceSetup::TableCreation::Created);
    const QString info = "SELECT %1 FROM pragma_table_info('TempInvoiceTBL')";
    const QStringList names = queryTexts(fixture.database, info.arg("name"));
    const QStringList types = queryTexts(fixture.database, info.arg("type"));
    // 164 columns allow NULL, which is every column of expectedColumns.
    QCOMPARE(queryTexts(fixture.database, info.arg("\"notnull\"")).count("0"), 164);
    QList<std::pair<QString, int>> columns;
    for (qsizetype at = 0; at < names.size(); ++at)
        columns.append({names[at], types[at].section('(', 1).section(')', 0, 0).toInt()});
    QCOMPARE(columns, expectedColumns());

    QCOMPARE(fixture.editor->CreateTable(), InvoiceSetup::TableCreation::AlreadyThere);
    QVERIFY(fixture.f.messages.shown().isEmpty());
}

// "None" and a value never set both mean no letterhead. The relative letterhead path is joined to
// the platform root with a backslash, as the saved setting would be.
void TestBlankInvoice::blankRowHoldsTheSavedHeader_data() {
    QTest::addColumn<QString>("companyLogo");
    QTest::addColumn<bool>("letterhead");
    QTest::newRow("no letterhead") << "None" << false;
    QTest::newRow("never set") << "" << false;
    QTest::newRow("letterhead") << "Company Letterhead\\wide.gif" << true;
}

// With a letterhead, the name, address and phone are stored as NULL and the picture stands in for
// them. The website is stored either way, and the other columns follow the blank-row rules.
void TestBlankInvoice::blankRowHoldsTheSavedHeader() {
    QFETCH(QString, companyLogo);
    QFETCH(bool, letterhead);
    InvoiceFixture fixture;
    if (letterhead) {
        QDir().mkpath(fixture.f.platform.path("Company Letterhead"));
        QVERIFY(QFile::copy(fixturePath("letterhead/wide-500x80.gif"),
                            fixture.f.platform.path("Company Letterhead/wide.gif")));
        companyLogo = fixture.f.platform.root() + "\\" + companyLogo;
    }
    setSetting(kInvoiceParametersKey, "Company Logo", companyLogo);
    fixture.click("cmdViewBlankInvoice");
    ReportPreview* preview = fixture.preview();
    QVERIFY(preview);
    QVERIFY(fixture.f.messages.shown().isEmpty());

    const QStringList header = {"'Brellin Heating'", "'12 Main Street'", "'(555) 555-1234'"};
    for (const auto& [column, size] : expectedColumns()) {
        QString expected = kUnsetColumns.contains(column) ? "NULL" : "''";
        if (column == "CompanyName") expected = letterhead ? "NULL" : header[0];
        if (column == "CompanyAddress") expected = letterhead ? "NULL" : header[1];
        if (column == "CompanyPhone") expected = letterhead ? "NULL" : header[2];
        if (column == "CompanyWebsite") expected = "'www.brellin.example'";
        QCOMPARE(fixture.stored(column), QStringList{expected});
    }
    const ReportControl* logo =
        preview->report().section(MainInvoice::kDetail)->control("CompanyLogo");
    // The picture control holds the 500×80 fixture image with a letterhead, and an empty picture
    // without one.
    QCOMPARE(logo->picture.size(), letterhead ? QSize(500, 80) : QSize(0, 0));
}

// A second build while a preview is open closes the first preview and makes a new table that still
// holds just one row.
void TestBlankInvoice::twoBuildsInARowMakeOneRow() {
    InvoiceFixture fixture;
    fixture.click("cmdViewBlankInvoice");
    QPointer<ReportPreview> first = fixture.preview();
    fixture.click("cmdViewBlankInvoice");
    // The first preview is deleted later, so deferred deletes must run before the QPointer reads
    // null.
    processDeferredDeletes();
    // The first preview has closed; the second shows the one row of a new table.
    QVERIFY(!first);
    QVERIFY(fixture.preview());
    QCOMPARE(fixture.stored("CompanyName"), QStringList{"'Brellin Heating'"});
    QVERIFY(fixture.f.messages.shown().isEmpty());
}

// The build reads the saved heading, not the editor's boxes. Text only typed is ignored until
// Save/Update stores it.
void TestBlankInvoice::unsavedHeaderTextIsNotShown() {
    InvoiceFixture fixture;
    control<QLineEdit>(fixture.editor, "CompanyName")->setText("Typed Only");
    fixture.click("cmdViewBlankInvoice");
    QCOMPARE(fixture.stored("CompanyName"), QStringList{"'Brellin Heating'"});

    // Answers the question that follows a successful save.
    fixture.f.messages.queueAnswer(MessageAnswer::No);  // keep the editor open after saving
    fixture.click("cmdUpdateReg");
    fixture.click("cmdViewBlankInvoice");
    QCOMPARE(fixture.stored("CompanyName"), QStringList{"'Typed Only'"});
    QCOMPARE(fixture.preview()->report().fieldText(0, "CompanyName"), QString("Typed Only"));
}

void TestBlankInvoice::databaseThatCannotBeOpenedStopsTheBuild_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("reason");
    const QString missing = "Could not find file '%1'.";
    const QString notADatabase = "Unrecognized database format '%1'.";
    QTest::newRow("missing, view") << false << "cmdViewBlankInvoice" << missing;
    QTest::newRow("missing, print") << false << "cmdPrintBlankInvoice" << missing;
    QTest::newRow("not a database, view") << true << "cmdViewBlankInvoice" << notADatabase;
    QTest::newRow("not a database, print") << true << "cmdPrintBlankInvoice" << notADatabase;
}

// A database that cannot be opened stops the build before any preview or print. One untitled OK
// message reports the error inside CreateTable.
void TestBlankInvoice::databaseThatCannotBeOpenedStopsTheBuild() {
    QFETCH(bool, fileThere);
    QFETCH(QString, button);
    QFETCH(QString, reason);
    InvoiceFixture fixture;
    const QString path = fixture.f.platform.path("Other.mdb");
    if (fileThere) writeFile(path, "not a database");
    setSetting(kDatabaseKey, "Tovira Path", path);
    fixture.click(qPrintable(button));

    QCOMPARE(fixture.f.messages.shown().size(), 1);
    const Message& message = fixture.f.messages.last();
    QCOMPARE(message.title, QString());
    QCOMPARE(message.text, "Error -2147467259 (" + reason.arg(path) + ") in Function CreateTable");
    QCOMPARE(message.icon, MessageIcon::None);
    QCOMPARE(message.buttons, MessageButtons::Ok);
    QVERIFY(!fixture.preview());
    QVERIFY(!QFile::exists(fixture.printed));
    // The failed build neither creates a missing file nor removes an unreadable one.
    QCOMPARE(QFile::exists(path), fileThere);
}

// Limits come from the column sizes: the phone fits 14 characters and the website and name 255.
// With a letterhead the phone is not stored, so 15 characters pass.
void TestBlankInvoice::companyTextTooLongIsTold_data() {
    QTest::addColumn<QString>("companyLogo");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("tooLong");  // empty: the invoice is built
    const QString name255(255, 'N');
    const QString long256(256, 'W');
    QTest::newRow("telephone of 14, name of 255 fit")
        << "None" << QStringList{name255, "Street", "(555) 555-1234", "www"} << "";
    QTest::newRow("telephone of 15")
        << "None" << QStringList{"Name", "Street", "(555) 555-12345", "www"}
        << "\"Company Phone\" has 15 characters; the invoice has room for 14.";
    QTest::newRow("website of 256")
        << "None" << QStringList{"Name", "Street", "555", long256}
        << "\"Company Website\" has 256 characters; the invoice has room for 255.";
    QTest::newRow("a letterhead stands in for the telephone")
        << "letterhead.png" << QStringList{"Name", "Street", "(555) 555-12345", "www"} << "";
}

// Texts too long for their columns are reported by one message naming the line, and no table is
// left behind.
void TestBlankInvoice::companyTextTooLongIsTold() {
    QFETCH(QString, companyLogo);
    QFETCH(QStringList, header);
    QFETCH(QString, tooLong);
    InvoiceFixture fixture;
    InvoiceFixture::saveHeader(header);
    if (companyLogo != "None") {
        companyLogo = fixture.f.platform.path(companyLogo);
        // A real 10×10 image is written, so the letterhead loads.
        QVERIFY(QImage(10, 10, QImage::Format_RGB32).save(companyLogo));
    }
    setSetting(kInvoiceParametersKey, "Company Logo", companyLogo);
    fixture.click("cmdViewBlankInvoice");

    if (tooLong.isEmpty()) {
        QVERIFY(fixture.f.messages.shown().isEmpty());
        QVERIFY(fixture.preview());
        QCOMPARE(fixture.stored("CompanyWebsite"), QStringList{"'" + header[3] + "'"});
        return;
    }
    QCOMPARE(fixture.f.messages.shown().size(), 1);
    QCOMPARE(fixture.f.messages.last().title, QString("Invoice Header Too Long"));
    QCOMPARE(fixture.f.messages.last().text,
             "The blank invoice cannot be built, because a saved company text is longer than the "
             "invoice has room for:\n\n" +
                 tooLong + "\n\nPlease shorten it here and save it with Save/Update.");
    QVERIFY(!fixture.preview());
    QVERIFY(!fixture.tableExists());
}

// A file that is not a picture still gives a preview without a letterhead. The heading columns
// stay NULL, as they do with a working letterhead.
void TestBlankInvoice::letterheadThatCannotBeLoadedIsTold() {
    InvoiceFixture fixture;
    const QString notAPicture = fixture.f.platform.path("letterhead.gif");
    writeFile(notAPicture, "not a picture");
    setSetting(kInvoiceParametersKey, "Company Logo", notAPicture);
    fixture.click("cmdViewBlankInvoice");

    QCOMPARE(fixture.f.messages.shown().size(), 1);
    QCOMPARE(fixture.f.messages.last().title, QString("Letterhead Not Shown"));
    QCOMPARE(fixture.f.messages.last().text,
             "The letterhead picture \"" + notAPicture +
                 "\" could not be loaded, so the invoice has no letterhead.");
    QVERIFY(fixture.preview());
    QVERIFY(fixture.preview()
                ->report()
                .section(MainInvoice::kDetail)
                ->control("CompanyLogo")
                ->picture.isNull());
    QCOMPARE(fixture.stored("CompanyName"), QStringList{"NULL"});
}

// Each row gives the four saved values (font, size, style, colour) and the font, size, italic and
// colour expected. Empty or non-numeric settings fall back to Verdana at 20 points, upright,
// colour 0.
void TestBlankInvoice::headingTakesTheSavedFonts_data() {
    QTest::addColumn<QStringList>("saved");  // font, size, style, colour
    QTest::addColumn<QString>("font");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<unsigned>("color");
    QTest::newRow("all set") << QStringList{"Arial", "12", "Italic", "255"} << "Arial" << 12.0
                             << true << 255u;
    QTest::newRow("both styles, half points")
        << QStringList{"Verdana", "10.5", "Bold Italic", "16711680"} << "Verdana" << 10.5 << true
        << 16711680u;
    QTest::newRow("never set") << QStringList{"", "", "", ""} << "Verdana" << 20.0 << false << 0u;
    QTest::newRow("no numbers") << QStringList{"Verdana", "big", "Regular", "red"} << "Verdana"
                                << 20.0 << false << 0u;
}

// Calls BuildBlankInvoice directly, so the report can be inspected without a preview window.
void TestBlankInvoice::headingTakesTheSavedFonts() {
    QFETCH(QStringList, saved);
    QFETCH(QString, font);
    QFETCH(double, size);
    QFETCH(bool, italic);
    QFETCH(unsigned, color);
    InvoiceFixture fixture;
    const char* const suffixes[] = {" Font", " Font Size", " Font Style", " Font Color"};
    // Builds the setting names "Company Name Font", "Company Name Font Size" and so on.
    for (int at = 0; at < 4; ++at)
        setSetting(kInvoiceParametersKey, QString("Company Name") + suffixes[at], saved[at]);

    const std::unique_ptr<MainInvoice> invoice = fixture.editor->BuildBlankInvoice();
    QVERIFY(invoice);
    const ReportSection& detail = *invoice->section(MainInvoice::kDetail);
    const ReportControl& name = *detail.control("CompanyName");
    QCOMPARE(name.font.name, font);
    QCOMPARE(name.font.size, size);
    // The design is bold; a style word only switches bold or italic on.
    QVERIFY(name.font.bold);
    QCOMPARE(name.font.italic, italic);
    QCOMPARE(name.foreColor, color);
    // Each line stands 10 twips under the line above; the website keeps its place.
    QCOMPARE(detail.control("CompanyAddress")->place, QRect(0, 490, 6552, 420));
    QCOMPARE(detail.control("CompanyPhone")->place, QRect(0, 920, 6552, 420));
    QCOMPARE(detail.control("CompanyWebsite")->place, QRect(15, 14485, 9315, 420));
    QCOMPARE(detail.control("CompanyAddress")->font.size, 10.0);
    QCOMPARE(detail.control("CompanyWebsite")->font.size, 10.0);
}

// Built with an empty argument, so only the fixed design is checked and no database or settings
// are read.
void TestBlankInvoice::invoiceHasItsControls() {
    const MainInvoice invoice("");
    QCOMPARE(invoice.name(), QString("MainInvoice"));
    QCOMPARE(invoice.caption, QString("Brellin - Service Invoice"));
    QCOMPARE(invoice.sections().size(), std::size_t(1));
    const ReportSection& detail = invoice.sections().front();
    QCOMPARE(detail.name(), QString("Detail"));
    QCOMPARE(detail.height(), 14945);
    QCOMPARE(invoice.pageLayout.margins(QPageLayout::Inch), QMarginsF(0.25, 0.25, 0.25, 0.25));

    QMap<ReportControlKind, int> counts;
    QStringList fields;
    for (const ReportControl& control : detail.controls()) {
        ++counts[control.kind];
        if (control.kind == ReportControlKind::TextBox) fields << control.dataField;
    }
    // The counts pin down the design: 90 labels, 163 text boxes (one per column but
    // ScheduledDate), one image and 209 rectangles.
    QCOMPARE(counts[ReportControlKind::Label], 90);
    QCOMPARE(counts[ReportControlKind::TextBox], 163);
    QCOMPARE(counts[ReportControlKind::Image], 1);
    QCOMPARE(counts[ReportControlKind::Rectangle], 209);
    // Every column but the scheduled date is shown, each once.
    QStringList columns;
    for (const auto& [column, size] : expectedColumns())
        if (column != "ScheduledDate") columns << column;
    // Sorting both lists before comparing checks that each column appears exactly once, whatever
    // the control order.
    fields.sort();
    columns.sort();
    QCOMPARE(fields, columns);

    const ReportControl* logo = detail.control("CompanyLogo");
    QVERIFY(logo && logo->kind == ReportControlKind::Image);
    QCOMPARE(logo->place, QRect(81, 0, 6750, 1500));
    for (const char* name : {"CompanyName", "CompanyAddress", "CompanyPhone", "CompanyWebsite"})
        QCOMPARE(detail.control(name)->dataField, QString(name));
    QCOMPARE(detail.control("CustomerHomePhone")->format, QString("(###) ###-####"));
    QCOMPARE(detail.control("UnitPrice3")->format, QString("\"$\"#,##0.00"));
    QCOMPARE(detail.control("Furnace1InstallationDate")->format, QString("MM/dd/yy"));
    QCOMPARE(detail.control("Furnace2InstallationDate")->format, QString());
    QCOMPARE(detail.control("DateCompleted")->format, QString("M/dd/yy"));
    // Exactly one control is a line, lying at 135, 13680 with width 4485.
    int lines = 0;
    for (const ReportControl& control : detail.controls())
        if (control.isLine()) {
            ++lines;
            QCOMPARE(control.place, QRect(135, 13680, 4485, 0));
        }
    QCOMPARE(lines, 1);
}

// No rule, border or caption runs through a value's box: on a blank page every box is clear.
void TestBlankInvoice::everyValueSitsInAClearCell() {
    InvoiceFixture fixture;
    InvoiceFixture::saveHeader({"", "", "", ""});
    const std::unique_ptr<MainInvoice> invoice = fixture.editor->BuildBlankInvoice();
    QCOMPARE(invoice->recordCount(), 1);
    // 144 dots per inch at 1440 twips per inch gives the 10 twips per dot.
    const QImage page = renderReportPageImage(*invoice, 0, 144);  // 10 twips to a dot
    QStringList crossed;
    for (const ReportControl& control : invoice->sections().front().controls()) {
        if (control.kind != ReportControlKind::TextBox) continue;
        // Rules may touch a box's edge: half a line's width, and where the design's framed boxes
        // overlap by 15 twips (the date completed), one line inside the edge.
        const QRect inside =
            QRect((control.place.left() + 360) / 10, (control.place.top() + 360) / 10,
                  control.place.width() / 10, control.place.height() / 10)
                .adjusted(3, 3, -3, -3);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (qGray(page.pixel(x, y)) < 200 && !crossed.contains(control.name))
                    crossed << control.name;
    }
    QVERIFY2(crossed.isEmpty(), qPrintable("crossed: " + crossed.join(", ")));
}

void TestBlankInvoice::pageReadsBackFromThePdf_data() {
    QTest::addColumn<bool>("letterhead");
    QTest::newRow("typed heading") << false;
    QTest::newRow("letterhead") << true;
}

// Prints to the PDF printer and reads the file back. The page must be a single letter-size page,
// every listed font must end with ": yes", and there must be one image only when a letterhead is
// set.
void TestBlankInvoice::pageReadsBackFromThePdf() {
    QFETCH(bool, letterhead);
    InvoiceFixture fixture;
    if (letterhead) {
        const QString picture = fixture.f.platform.path("letterhead.png");
        QImage logo(450, 100, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QVERIFY(logo.save(picture));
        setSetting(kInvoiceParametersKey, "Company Logo", picture);
    }
    fixture.click("cmdPrintBlankInvoice");
    const QString& pdf = fixture.printed;
    QCOMPARE(pdfInfo(pdf, "Pages"), QString("1"));
    QCOMPARE(pdfInfo(pdf, "Page size"), QString("612 x 792 pts (letter)"));
    QCOMPARE(pdfInfo(pdf, "Title"), QString("Service Invoice"));
    for (const QString& font : pdfFonts(pdf)) QVERIFY2(font.endsWith(": yes"), qPrintable(font));
    QCOMPARE(pdfImageCount(pdf), letterhead ? 1 : 0);

    const QList<PdfWord> words = pdfWords(pdf);
    enum Anchor { Left, Centre, Right };
    // Each caption's left, width and top are design places in twips, and anchor says which edge or
    // the centre should line up.
    const struct {
        const char* phrase;
        Anchor anchor;
        int left;
        int width;
        int top;
    } captions[] = {
        {"Invoice", Centre, 9999, 1020, 270},
        {"Service Order Number", Right, 7269, 2481, 705},
        {"Invoice Date", Right, 8274, 1476, 990},
        {"Equipment Information", Centre, 5616, 5535, 1710},
        {"Name", Left, 120, 636, 1980},
        {"Details of Service Performed", Centre, 81, 5532, 5730},
        {"HOURS", Left, 85, 690, 11625},
        {"GRAND TOTAL", Right, 8825, 1380, 13715},
        {"Customer signature", Left, 100, 1239, 13968},
        {"Thank You!", Centre, 9474, 1446, 14493},
        {"www.brellin.example", Centre, 15, 9315, 14485},
    };
    // The phrase is found by its top, and its anchored x is compared with the design place within
    // 1 point. "Invoice" is centred, so its middle should sit at 9999 + 510 = 10509 twips.
    for (const auto& caption : captions) {
        const QRectF box = phraseBox(words, caption.phrase, pointsFromTwips(caption.top));
        QVERIFY2(!box.isNull(), caption.phrase);
        const double x = caption.anchor == Left     ? box.left()
                         : caption.anchor == Centre ? box.center().x()
                                                    : box.right();
        const int twips = caption.anchor == Left     ? caption.left
                          : caption.anchor == Centre ? caption.left + caption.width / 2
                                                     : caption.left + caption.width;
        QVERIFY2(qAbs(x - pointsFromTwips(twips)) < 1, caption.phrase);
    }
    // The typed heading, or nothing but the picture in its place.
    QCOMPARE(phraseBox(words, "Brellin Heating", pointsFromTwips(0)).isNull(), letterhead);
}

// The preview opens at nine tenths of its screen's height.
void TestBlankInvoice::previewKeepsNineTenthsOfTheScreen() {
    InvoiceFixture fixture;
    fixture.click("cmdViewBlankInvoice");
    ReportPreview* preview = fixture.preview();
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QString("Brellin - Service Invoice"));
    const int screen = preview->screen()->geometry().height();
    QCOMPARE(preview->frameGeometry().height(), qRound(screen * 0.9));

    // On a screen 11520 twips high the window becomes 10368 twips high; the width stays.
    preview->setScreenHeightSource([] { return 11520; });
    const int width = preview->width() - 40;
    preview->resize(width, 300);
    QCOMPARE(preview->heightInTwips(), 10365);  // 10368 to the nearest pixel: 691 pixels
    QCOMPARE(preview->width(), width);
    // The editor stays usable beside it.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(fixture.editor->isEnabled());
}

// Closing the preview drops TempInvoiceTBL. If the table was already dropped, closing still
// succeeds and shows no message.
void TestBlankInvoice::closingThePreviewDropsTheTable() {
    InvoiceFixture fixture;
    fixture.click("cmdViewBlankInvoice");
    QVERIFY(fixture.tableExists());
    fixture.preview()->close();
    QVERIFY(!fixture.tableExists());

    // When the table has gone already, closing changes nothing and says nothing.
    fixture.click("cmdViewBlankInvoice");
    QVERIFY(executeSql(fixture.database, "DROP TABLE TempInvoiceTBL"));
    fixture.preview()->close();
    processDeferredDeletes();
    QVERIFY(!fixture.preview());
    QVERIFY(!fixture.tableExists());
    QVERIFY(fixture.f.messages.shown().isEmpty());
}

// Printing uses the default printer without a print dialog or preview, and drops the table once
// printed.
void TestBlankInvoice::printGoesStraightToTheDefaultPrinter() {
    InvoiceFixture fixture;
    fixture.click("cmdPrintBlankInvoice");
    QCOMPARE(pdfInfo(fixture.printed, "Pages"), QString("1"));
    QCOMPARE(fixture.printers->dialogsShown, 0);
    QVERIFY(!fixture.preview());
    QVERIFY(fixture.f.messages.shown().isEmpty());
    // Printed, the invoice has ended and its table is gone.
    QVERIFY(!fixture.tableExists());
}

// A TestPrinters with no output path stands for no printer. The queued Yes accepts the offer to
// save a PDF, and the queued file choice answers the save dialog, whose title and ".pdf" suffix
// are checked.
void TestBlankInvoice::noPrinterOffersToSaveAPdf() {
    InvoiceFixture fixture;
    fixture.setPrinters(std::make_unique<TestPrinters>());
    const QString saved = fixture.f.platform.path("invoice.pdf");
    fixture.f.messages.queueAnswer(MessageAnswer::Yes);
    fixture.f.dialogs.files << FileChoice{saved, "invoice.pdf"};
    fixture.click("cmdPrintBlankInvoice");

    QCOMPARE(fixture.f.messages.shown().size(), 1);
    QCOMPARE(fixture.f.messages.last().title, QString("No Printer Installed"));
    QCOMPARE(fixture.f.dialogs.saveRequests.size(), 1);
    QCOMPARE(fixture.f.dialogs.saveRequests.first().title, QString("Save Invoice as PDF"));
    QCOMPARE(fixture.f.dialogs.saveRequests.first().defaultSuffix, QString(".pdf"));
    QVERIFY(pdfText(saved).contains("Service Order Number"));
    QVERIFY(!fixture.preview());
    QVERIFY(!fixture.tableExists());
}

// QTEST_MAIN creates the application object the widgets need. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBlankInvoice)
#include "test_blankinvoice.moc"
