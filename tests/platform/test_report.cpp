/*
 * Tests the report engine. It covers formatValue's display patterns, Report's named sections and
 * controls, its data binding, and the page layout of bands repeated per record. It also covers
 * font substitution, the PDF and page-image renderers, the ReportPreview window, and the print and
 * save-as-PDF paths. sampleReport builds a one-section report whose controls are placed in twips,
 * and boundReport binds it to SampleRows, a throwaway database with one row per caption. Message
 * boxes, file dialogs and printers come from scripted test doubles. Each test therefore queues
 * answers and file choices first, then reads back what was shown, asked for and written.
 */
#include <csignal>

#include <sys/resource.h>

#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/data/Connection.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Recordset.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Fonts.h"
#include "tests/support/PdfReader.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/TestPrinters.h"

namespace {

// A quoted dollar sign before a grouped number with two decimals. It is shared by the Amount text
// box and the format table, so both must render it alike.
constexpr char kMoney[] = "\"$\"#,##0.00";

// A report that counts its events.
class SampleReport : public Report {
public:
    // The two overrides only count calls, letting tests see how often the preview resized and the
    // report ended.
    SampleReport() : Report("Sample") {}
    void previewResized(ReportPreview&) override { ++resizes; }
    int resizes = 0;
    int ends = 0;

protected:
    void terminate() override { ++ends; }
};

// A band of the given height with a label, two text boxes, a framed box, a line and a picture.
std::unique_ptr<SampleReport> sampleReport(int bandHeight = 6000) {
    // Places are left, top, width, height in twips; the page renderers add the margins themselves.
    auto report = std::make_unique<SampleReport>();
    report->caption = "Sample Report";
    report->documentName = "Sample";
    report->pdfDialogTitle = "Save Sample as PDF";
    ReportSection& band = report->addSection("Detail", bandHeight);
    // Centred in a box starting at 9999 twips, so the text's middle should fall at 9999 + 1020 / 2
    // = 10509 twips.
    band.addLabel("Title", "Invoice", {9999, 270, 1020, 285}, {"Verdana", 9.75, true},
                  Qt::AlignHCenter);
    band.addTextBox("Caption", "Caption", {120, 1000, 3000, 240}, {"Arial", 8.25});
    band.addTextBox("Amount", "Amount", {4740, 1000, 840, 225}, {"Verdana", 6.75}, Qt::AlignRight,
                    kMoney);
    band.addRectangle("Box", {81, 1710, 5535, 1440});
    // A height of 0 makes this a line rather than a box; isLine tells the two apart.
    band.addRectangle("Line", {135, 3600, 4485, 0});
    // The picture area is 750 x 150 twips; the tests give it a 1500 x 300 twip picture, so it must
    // be cut.
    band.addImage("Logo", {6000, 3000, 750, 150});
    return report;
}

// A database of its own whose table Items holds one row per caption, with amounts 1234.5, 12.5 ...
struct SampleRows {
    // Members are built in declaration order. dir must exist before path is taken from it, and
    // connection before rows opens on it.
    QTemporaryDir dir;
    QString path = dir.filePath("rows.db");
    Connection connection;
    Recordset rows;

    explicit SampleRows(const QStringList& captions) {
        writeFile(path, {});
        QString sql = "CREATE TABLE Items (Caption TEXT, Amount TEXT);";
        // Row 1 gets 12.5 and every other row 1234.5, so the second band shows $12.50 and the
        // others $1,234.50.
        for (int n = 0; n < captions.size(); ++n)
            sql += QString("INSERT INTO Items VALUES (%1, '%2');")
                       .arg(sqlText(captions[n]), n == 1 ? "12.5" : "1234.5");
        // qFatal aborts the whole test program, since no test can run without its rows.
        if (!executeSql(path, sql)) qFatal("cannot make the sample rows");
        connection.open(connectionStringForDatabase(path));
        rows.open(connection, "SELECT * FROM Items");
    }
};

// The report bound to rows with those captions.
std::unique_ptr<SampleReport> boundReport(const QStringList& captions, int bandHeight = 6000) {
    auto report = sampleReport(bandHeight);
    // rows is destroyed when this returns, so the report must have read every row while binding.
    SampleRows rows(captions);
    report->setDataSource(&rows.rows);
    return report;
}

// Pages count from 0; returns the first matching word, or nullptr when none is on that page.
const PdfWord* findWord(const QList<PdfWord>& words, const QString& text, int page = 0) {
    for (const PdfWord& word : words)
        if (word.text == text && word.page == page) return &word;
    return nullptr;
}

// A grey level below 128, the lower half of 0 to 255, counts as dark.
bool isDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

}  // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void formatsValuesAsTheirPatterns_data();
    void formatsValuesAsTheirPatterns();
    void findsSectionsAndControlsByName();
    void bandsRepeatOncePerRecord_data();
    void bandsRepeatOncePerRecord();
    void bindingReadsTheRowsOnce();
    void windowsFontsStandForFreeFonts_data();
    void windowsFontsStandForFreeFonts();
    void pdfHoldsSearchableTextAtItsPlaces();
    void drawsLinesAndCutsPicturesAtTheirControls();
    void previewShowsThePagesAndEndsTheReport();
    void previewButtonsPrintAndSave();
    void reportEndsOnce();
    void noPrinterOffersAPdf_data();
    void noPrinterOffersAPdf();
    void printsEveryPageOnTheDefaultPrinter();
    void printDialogPrintsThePagesChosen();
    void printThatFailsIsTold();
    void pdfThatCannotBeWrittenLeavesNothing_data();
    void pdfThatCannotBeWrittenLeavesNothing();
};

void TestReport::formatsValuesAsTheirPatterns_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    const QString phone = "(###) ###-####";
    const QString whole = "0";
    QTest::newRow("phone") << phone << "5551234567"
                           << "(555) 123-4567";
    // Digits fill the pattern from the right. Seven digits fill the last seven #, so the brackets
    // stay empty.
    QTest::newRow("phone, short number") << phone << "1234567"
                                         << "() 123-4567";
    // Input with its own dashes comes out as typed rather than being forced into the pattern.
    QTest::newRow("phone, typed with dashes") << phone << "555-123-4567"
                                              << "555-123-4567";
    QTest::newRow("money") << kMoney << "1234.5"
                           << "$1,234.50";
    QTest::newRow("money, cents") << kMoney << "12.5"
                                  << "$12.50";
    QTest::newRow("money, zero") << kMoney << "0"
                                 << "$0.00";
    QTest::newRow("money, millions") << kMoney << "1234567.891"
                                     << "$1,234,567.89";
    QTest::newRow("money, negative") << kMoney << "-1234.5"
                                     << "-$1,234.50";
    // -0.004 rounds to zero and is shown without a minus sign.
    QTest::newRow("money, rounds to zero") << kMoney << "-0.004"
                                           << "$0.00";
    // 0.285 and 1.005 are held a little below their halves; at 15 digits they are halves.
    QTest::newRow("money, half at 15 digits") << kMoney << "0.285"
                                              << "$0.29";
    QTest::newRow("money, half carries") << kMoney << "1.005"
                                         << "$1.01";
    // Rounding 999.995 carries through every 9 and adds a group separator, giving $1,000.00.
    QTest::newRow("money, 9s carry") << kMoney << "999.995"
                                     << "$1,000.00";
    // A value that does not read as a number is shown unchanged, and the same holds for whole
    // numbers and dates below.
    QTest::newRow("money, no number") << kMoney << "twelve"
                                      << "twelve";
    QTest::newRow("whole") << whole << "2"
                           << "2";
    // Halves round away from zero, so 12.5 gives 13 and -2.5 gives -3, not the even neighbour.
    QTest::newRow("whole, half away from zero") << whole << "12.5"
                                                << "13";
    QTest::newRow("whole, negative half") << whole << "-2.5"
                                          << "-3";
    QTest::newRow("whole, below half") << whole << "0.4"
                                       << "0";
    QTest::newRow("whole, no number") << whole << "2 lbs"
                                      << "2 lbs";
    QTest::newRow("empty stays empty") << whole << ""
                                       << "";
    QTest::newRow("no pattern") << ""
                                << "1234.5"
                                << "1234.5";
    // Both year-month-day and month/day/year input are read and then written in the pattern.
    QTest::newRow("date 1, ISO") << "MM/dd/yy"
                                 << "2004-03-05"
                                 << "03/05/04";
    QTest::newRow("date 1, US") << "MM/dd/yy"
                                << "3/5/2004"
                                << "03/05/04";
    QTest::newRow("date 2, ISO") << "M/dd/yy"
                                 << "2004-03-05"
                                 << "3/05/04";
    QTest::newRow("date 2, US") << "M/dd/yy"
                                << "3/5/2004"
                                << "3/05/04";
    // An impossible date, words and a bare number are all left as typed.
    QTest::newRow("date, no such day") << "M/dd/yy"
                                       << "2004-02-30"
                                       << "2004-02-30";
    QTest::newRow("date, words") << "M/dd/yy"
                                 << "March 5"
                                 << "March 5";
    QTest::newRow("date, a number") << "M/dd/yy"
                                    << "38051"
                                    << "38051";
}

void TestReport::formatsValuesAsTheirPatterns() {
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(formatValue(value, pattern), shown);
}

void TestReport::findsSectionsAndControlsByName() {
    auto report = sampleReport();
    // Section and control names are matched regardless of letter case.
    QVERIFY(report->section("DETAIL"));
    QVERIFY(!report->section("Header"));
    ReportControl* amount = report->section("Detail")->control("amount");
    QVERIFY(amount);
    QCOMPARE(amount->dataField, QString("Amount"));
    QCOMPARE(amount->place, QRect(4740, 1000, 840, 225));
    QVERIFY(!report->section("Detail")->control("Total"));
    QVERIFY(report->section("Detail")->control("Line")->isLine());
    QVERIFY(!report->section("Detail")->control("Box")->isLine());
}

void TestReport::bandsRepeatOncePerRecord_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("bandHeight");
    QTest::addColumn<QString>("pages");  // record@top per band, pages apart by |
    // Letter paper inside margins of 360 twips is 15120 twips high.
    QTest::newRow("two bands to a page") << 3 << 6000 << "0@0 1@6000|2@0";
    // Two bands of 7560 end exactly at 15120 and still share one page.
    QTest::newRow("a page's height exactly") << 2 << 7560 << "0@0 1@7560";
    // Two bands of 14945 need 29890 twips, so each record gets a page of its own.
    QTest::newRow("one band to a page") << 2 << 14945 << "0@0|1@0";
    // One page with no bands yields a single empty entry, which joins to the empty string.
    QTest::newRow("no records, one empty page") << 0 << 6000 << "";
}

void TestReport::bandsRepeatOncePerRecord() {
    QFETCH(int, records);
    QFETCH(int, bandHeight);
    QFETCH(QString, pages);
    QStringList captions;
    for (int n = 0; n < records; ++n) captions << QString("Row %1").arg(n);
    auto report = boundReport(captions, bandHeight);
    QStringList laidOut;
    for (int page = 0; page < report->pageCount(); ++page) {
        QStringList bands;
        // Each band holds its record's index and its top in twips within that page.
        for (const Report::Band& band : report->bandsOn(page))
            bands << QString("%1@%2").arg(band.record).arg(band.top);
        laidOut << bands.join(' ');
    }
    QCOMPARE(laidOut.join('|'), pages);
}

void TestReport::bindingReadsTheRowsOnce() {
    auto report = sampleReport();
    SampleRows rows({"First", "Second"});
    // The second row's Amount is made NULL before binding and must read back as an empty QString.
    QVERIFY(executeSql(rows.path, "UPDATE Items SET Amount = NULL WHERE Caption = 'Second'"));
    report->setDataSource(&rows.rows);
    QCOMPARE(report->recordCount(), 2);
    QCOMPARE(report->fieldText(0, "Caption"), QString("First"));
    // Field names are matched regardless of letter case.
    QCOMPARE(report->fieldText(0, "AMOUNT"), QString("1234.5"));
    QCOMPARE(report->fieldText(1, "Amount"), QString());
    // The rows were read at binding: later changes do not reach the report.
    QVERIFY(executeSql(rows.path, "UPDATE Items SET Caption = 'Changed'"));
    QCOMPARE(report->fieldText(0, "Caption"), QString("First"));

    report->setDataSource(nullptr);
    // Unbinding leaves the report with no records.
    QCOMPARE(report->recordCount(), 0);

    // Total is a field that Items lacks, so the next binding must throw DatabaseError with
    // ItemNotFound.
    report->section("Detail")->addTextBox("Total", "Total", {0, 0, 10, 10}, {});
    SampleRows again({"Third"});
    try {
        report->setDataSource(&again.rows);
        QFAIL("a field the rows lack was bound");
    } catch (const DatabaseError& error) {
        QCOMPARE(error.number(), DatabaseErrorNumber::ItemNotFound);
    }
}

void TestReport::windowsFontsStandForFreeFonts_data() {
    QTest::addColumn<QString>("windowsFont");
    QTest::addColumn<QString>("installed");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    QTest::newRow("Verdana") << "Verdana"
                             << "DejaVu Sans";
    QTest::newRow("Brush Script MT") << "Brush Script MT"
                                     << "Kaushan Script";
}

void TestReport::windowsFontsStandForFreeFonts() {
    QFETCH(QString, windowsFont);
    QFETCH(QString, installed);
    // Drawing a page puts the stand-ins in place, as the programs do when they start.
    renderReportPageImage(*sampleReport(), 0, 10);
    // QFontInfo reports the family actually resolved, which must be the installed face standing
    // for the Windows name.
    QCOMPARE(QFontInfo(QFont(windowsFont)).family(), installed);
}

void TestReport::pdfHoldsSearchableTextAtItsPlaces() {
    auto report = boundReport({"First row", "Second row", "Third row"});
    QImage logo(100, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    report->section("Detail")->control("Logo")->picture = logo;
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.pdf");
    QString error;
    QVERIFY2(writeReportPdf(*report, path, &error), qPrintable(error));

    // Letter is 612 x 792 points; three 6000-twip bands need two pages, as in the layout table.
    QCOMPARE(pdfInfo(path, "Page size"), QString("612 x 792 pts (letter)"));
    QCOMPARE(pdfInfo(path, "Pages"), QString("2"));
    QCOMPARE(pdfInfo(path, "Title"), QString("Sample"));
    for (const QString& font : pdfFonts(path)) QVERIFY2(font.endsWith(": yes"), qPrintable(font));
    // The logo is drawn once per band, so three records give three images.
    QCOMPARE(pdfImageCount(path), 3);

    const QList<PdfWord> words = pdfWords(path);
    // Centred across its control, at its top; money right-aligned at the control's right edge.
    const PdfWord* title = findWord(words, "Invoice");
    QVERIFY(title);
    // Half a point of tolerance sideways; the top is given 1.5 points, since a word's box may
    // start a little below the control's top.
    QVERIFY(qAbs(title->box.center().x() - pointsFromTwips(9999 + 1020 / 2)) < 0.5);
    QVERIFY(qAbs(title->box.top() - pointsFromTwips(270)) < 1.5);
    const PdfWord* amount = findWord(words, "$1,234.50");
    QVERIFY(amount);
    QVERIFY(qAbs(amount->box.right() - pointsFromTwips(4740 + 840)) < 0.5);
    // The second band stands under the first; the third record starts the second page.
    const PdfWord* second = findWord(words, "$12.50");
    QVERIFY(second);
    // The second band starts 6000 twips down, so its amount sits at 6000 + 1000 twips.
    QVERIFY(qAbs(second->box.top() - pointsFromTwips(6000 + 1000)) < 1.5);
    // The third record opens page 1, with its caption at the text box's left edge of 120 twips.
    QVERIFY(findWord(words, "Third", 1));
    QVERIFY(qAbs(findWord(words, "Third", 1)->box.left() - pointsFromTwips(120)) < 0.5);
}

void TestReport::drawsLinesAndCutsPicturesAtTheirControls() {
    auto report = sampleReport();
    QImage logo(100, 20, QImage::Format_RGB32);  // 1500 x 300 twips: wider and taller
    logo.fill(Qt::red);
    report->section("Detail")->control("Logo")->picture = logo;
    SampleRows rows({"Only"});
    report->setDataSource(&rows.rows);
    // 144 dots to the inch: 10 twips to a dot; the margins put the band 36 dots in.
    const QImage page = renderReportPageImage(*report, 0, 144);
    // Letter is 8.5 x 11 inches, which at 144 dots per inch is 1224 x 1584 dots.
    QCOMPARE(page.size(), QSize(1224, 1584));
    // Converts twips within the band to dots on the page, for example at(135) = (135 + 360) / 10 =
    // 49.
    const auto at = [](int twips) { return (twips + 360) / 10; };

    // The line with no height runs along its top, from its left to its right end.
    QVERIFY(isDark(page, at(135) + 5, at(3600)));
    QVERIFY(isDark(page, at(135 + 4485) - 5, at(3600)));
    // Four dots above and below the line stay light, so it is drawn thin.
    QVERIFY(!isDark(page, at(135) + 5, at(3600) - 4));
    QVERIFY(!isDark(page, at(135) + 5, at(3600) + 4));
    // Five dots past its right end the page is light again.
    QVERIFY(!isDark(page, at(135 + 4485) + 5, at(3600)));
    // The framed box: its edges, and nothing inside.
    QVERIFY(isDark(page, at(81), at(2000)));
    QVERIFY(isDark(page, at(81 + 5535), at(2000)));
    // The box is only framed, so a point well inside stays light.
    QVERIFY(!isDark(page, at(2000), at(2500)));
    // The picture, centred on its control, is cut at the control's edges.
    QCOMPARE(QColor(page.pixel(at(6000 + 375), at(3000 + 75))), QColor(Qt::red));
    // The 1500-twip picture centred on the 750-twip control would reach 375 twips past each side.
    // Three dots left of the edge is white, so the picture was cut there.
    QCOMPARE(QColor(page.pixel(at(6000) - 3, at(3000 + 75))), QColor(Qt::white));
    // Likewise the 300-twip height overhangs the 150-twip control by 75 twips, but three dots
    // below the bottom edge is white.
    QCOMPARE(QColor(page.pixel(at(6000 + 375), at(3000 + 150) + 3)), QColor(Qt::white));
}

void TestReport::previewShowsThePagesAndEndsTheReport() {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    TestPrinters printers;
    auto owned = boundReport({"First", "Second", "Third"});
    SampleReport* report = owned.get();
    // The preview takes ownership of the report; report stays usable as a raw pointer, and the
    // QPointer clears when the preview is deleted.
    QPointer<ReportPreview> preview(
        new ReportPreview(std::move(owned), {messages, dialogs, printers}));
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));

    QCOMPARE(preview->windowTitle(), QString("Sample Report"));
    QCOMPARE(preview->objectName(), QString("Sample"));
    // Showing the preview must have resized it at least once.
    QVERIFY(report->resizes >= 1);
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdPrint", "&Print..."}, {"cmdSavePdf", "Save as P&DF..."}, {"cmdClose", "&Close"}};
    for (const auto& button : buttons)
        QCOMPARE(preview->findChild<QPushButton*>(button.name)->text(), QString(button.caption));

    // At 100 % a twip is a fifteenth of a pixel; two pages stand one under the other.
    auto* zoom = preview->findChild<QComboBox*>("Zoom");
    QCOMPARE(zoom->currentText(), QString("100 %"));
    // One pixel per 15 twips is 1440 / 15 = 96 pixels per inch.
    QCOMPARE(preview->pixelsPerTwip(), 1.0 / 15);
    QWidget* pages = preview->findChild<QWidget*>("Pages");
    // Two letter pages of 15840 twips are 2 x 1056 = 2112 pixels, so the pages widget must be
    // taller than that.
    QVERIFY(pages->height() > 2 * 15840 / 15);
    zoom->setCurrentIndex(zoom->findText("200 %"));
    QCOMPARE(preview->pixelsPerTwip(), 2.0 / 15);
    zoom->setCurrentIndex(zoom->findText("Fit Page"));
    // Fit Page scales so that one page, half the pages widget, fits into the visible PageArea.
    QVERIFY(pages->height() / 2 <= preview->findChild<QWidget*>("PageArea")->height());

    // Escape closes the preview and ends the report once; the widget goes away only after the
    // event loop runs, so QTRY_VERIFY waits for the QPointer to clear.
    QTest::keyClick(preview, Qt::Key_Escape);
    QCOMPARE(report->ends, 1);
    QTRY_VERIFY(!preview);
}

void TestReport::previewButtonsPrintAndSave() {
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    // TestPrinters given a path writes printed pages into that PDF file.
    TestPrinters printers(dir.filePath("printed.pdf"));
    auto* preview = new ReportPreview(boundReport({"First"}), {messages, dialogs, printers});
    preview->show();

    // The queued file choice answers the save dialog that cmdSavePdf opens.
    dialogs.files << FileChoice{dir.filePath("saved.pdf"), "saved.pdf"};
    preview->findChild<QPushButton*>("cmdSavePdf")->click();
    QVERIFY(pdfText(dir.filePath("saved.pdf")).contains("First"));

    preview->findChild<QPushButton*>("cmdPrint")->click();
    // cmdPrint goes through the print dialog once, and no message box is raised on the way.
    QCOMPARE(printers.dialogsShown, 1);
    QVERIFY(pdfText(dir.filePath("printed.pdf")).contains("First"));
    QVERIFY(messages.shown().isEmpty());
    preview->findChild<QPushButton*>("cmdClose")->click();
}

void TestReport::reportEndsOnce() {
    auto report = sampleReport();
    report->end();
    // The second end call must not call terminate again.
    report->end();
    QCOMPARE(report->ends, 1);
    QVERIFY(report->hasEnded());
}

void TestReport::noPrinterOffersAPdf_data() {
    QTest::addColumn<bool>("saveInstead");
    QTest::newRow("yes saves a PDF") << true;
    QTest::newRow("no does nothing") << false;
}

void TestReport::noPrinterOffersAPdf() {
    QFETCH(bool, saveInstead);
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    // TestPrinters with no path stands for a computer with no printer installed.
    TestPrinters none;
    auto report = boundReport({"First"});
    // The answer is queued before printReport, because printReport asks its question
    // synchronously.
    messages.queueAnswer(saveInstead ? MessageAnswer::Yes : MessageAnswer::No);
    if (saveInstead) dialogs.files << FileChoice{dir.filePath("invoice.pdf"), "invoice.pdf"};

    // printReport returns true only when the user agreed and the PDF was saved.
    QCOMPARE(printReport(*report, {messages, dialogs, none}), saveInstead);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.last().title, QString("No Printer Installed"));
    QCOMPARE(messages.last().text,
             QString("No printer is installed on this computer, so \"Sample\" "
                     "cannot be printed.\n\nDo you want to save it as a PDF "
                     "file instead?"));
    QCOMPARE(messages.last().icon, MessageIcon::Question);
    QCOMPARE(messages.last().buttons, MessageButtons::YesNo);
    QCOMPARE(dialogs.saveRequests.size(), saveInstead ? 1 : 0);
    QCOMPARE(filesIn(dir.path()), saveInstead ? QStringList{"invoice.pdf"} : QStringList{});
    if (!saveInstead) return;
    const FileDialogRequest& request = dialogs.saveRequests.first();
    QCOMPARE(request.title, QString("Save Sample as PDF"));
    QCOMPARE(request.defaultSuffix, QString(".pdf"));
    // The suggested file name is documentName plus the .pdf suffix.
    QCOMPARE(request.fileName, QString("Sample.pdf"));
    QVERIFY(request.confirmOverwrite);
    QVERIFY(pdfText(dir.filePath("invoice.pdf")).contains("First"));
}

void TestReport::printsEveryPageOnTheDefaultPrinter() {
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    TestPrinters printers(dir.filePath("printed.pdf"));
    auto report = boundReport({"First", "Second", "Third"});
    QVERIFY(printReport(*report, {messages, dialogs, printers}));
    // Printing goes straight to the default printer, with no dialog.
    QCOMPARE(printers.dialogsShown, 0);
    QVERIFY(messages.shown().isEmpty());
    const QString printed = dir.filePath("printed.pdf");
    QCOMPARE(pdfInfo(printed, "Pages"), QString("2"));
    QCOMPARE(pdfInfo(printed, "Title"), QString("Sample"));
    QCOMPARE(pdfInfo(printed, "Page size"), QString("612 x 792 pts (letter)"));
    // The printer places the page as the PDF does.
    const PdfWord* title = findWord(pdfWords(printed), "Invoice");
    // 9999 + 510 is the centre of the Title label, the same place the PDF test checks.
    QVERIFY(title && qAbs(title->box.center().x() - pointsFromTwips(9999 + 510)) < 0.5);
}

void TestReport::printDialogPrintsThePagesChosen() {
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    TestPrinters printers(dir.filePath("printed.pdf"));
    auto report = boundReport({"First", "Second", "Third"});
    printers.cancelDialog = true;
    // A cancelled dialog prints nothing and writes no file.
    QVERIFY(!printReportWithDialog(*report, {messages, dialogs, printers}, nullptr));
    QVERIFY(filesIn(dir.path()).isEmpty());

    printers.cancelDialog = false;
    // Pages count from 1 here: page 2 is the second page, which holds only the Third record.
    printers.fromPage = printers.toPage = 2;
    QVERIFY(printReportWithDialog(*report, {messages, dialogs, printers}, nullptr));
    QCOMPARE(pdfInfo(dir.filePath("printed.pdf"), "Pages"), QString("1"));
    QVERIFY(pdfText(dir.filePath("printed.pdf")).contains("Third"));
    // The dialog was shown for both calls, the cancelled one included.
    QCOMPARE(printers.dialogsShown, 2);
}

void TestReport::printThatFailsIsTold() {
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    const QString nowhere = dir.filePath("missing/printed.pdf");
    // The output path lies in a folder that does not exist, so printing cannot write its pages.
    TestPrinters printers(nowhere);
    QVERIFY(!printReport(*boundReport({"First"}), {messages, dialogs, printers}));
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.last().title, QString("Print Failed"));
    QCOMPARE(messages.last().text, "\"Sample\" could not be printed: the file \"" + nowhere +
                                       "\" did not take the pages.");
    QCOMPARE(messages.last().icon, MessageIcon::Critical);
}

void TestReport::pdfThatCannotBeWrittenLeavesNothing_data() {
    QTest::addColumn<bool>("folderMissing");
    // How much room the disk has: a few KB, or all but the PDF's last byte, which is only written
    // out when the file is closed. No limit where the folder is missing.
    QTest::addColumn<bool>("lastByteShort");
    QTest::newRow("folder missing") << true << false;
    QTest::newRow("disk full while writing") << false << false;
    QTest::newRow("disk full at the last byte") << false << true;
}

void TestReport::pdfThatCannotBeWrittenLeavesNothing() {
    QFETCH(bool, folderMissing);
    QFETCH(bool, lastByteShort);
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    TestPrinters printers;
    const QString path = dir.filePath(folderMissing ? "missing/invoice.pdf" : "invoice.pdf");
    if (!folderMissing) writeFile(path, "the invoice saved before");
    dialogs.files << FileChoice{path, "invoice.pdf"};
    auto report = boundReport({"First"});
    // The default room is 4096 bytes, far less than any PDF; lastByteShort replaces it below.
    rlim_t room = 4096;
    if (lastByteShort) {
        QString error;
        const QString whole = dir.filePath("whole.pdf");
        QVERIFY2(writeReportPdf(*report, whole, &error), qPrintable(error));
        // A full copy is written first to learn its size; one byte less leaves only the last byte
        // without room.
        room = rlim_t(QFileInfo(whole).size() - 1);
        QVERIFY(QFile::remove(whole));
    }

    // A file may grow no larger than room while the PDF is written, as on a full disk.
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // Past the limit, SIGXFSZ would end the process; ignored, the write fails with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!folderMissing) {
        // The hard limit is kept as it was, so the soft limit can be raised back afterwards.
        const rlimit small{room, unlimited.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    const bool saved = saveReportAsPdf(*report, {messages, dialogs, printers});
    // The limit and the handler are restored before any check, since a failed QVERIFY returns
    // early and would leave them in place.
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.last().title, QString("PDF Not Saved"));
    QVERIFY2(
        messages.last().text.startsWith("The PDF file \"" + path + "\" could not be written: "),
        qPrintable(messages.last().text));
    QVERIFY(messages.last().text.endsWith("\n\nNo file was saved under that name."));
    // With the folder missing nothing appears. Otherwise the earlier invoice.pdf is untouched and
    // no partial file is left beside it.
    if (folderMissing) {
        QVERIFY(filesIn(dir.path()).isEmpty());
    } else {
        QCOMPARE(filesIn(dir.path()), QStringList{"invoice.pdf"});
        QCOMPARE(fileBytes(path), QByteArray("the invoice saved before"));
    }
}

QTEST_MAIN(TestReport)
#include "test_report.moc"
