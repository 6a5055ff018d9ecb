/*
 * Tests the billing-rate window with Qt Test. Each test builds a fresh OskaroFixture, seeds the
 * rate values under the invoice-parameters key and opens the window through the program's window
 * list. It then drives the window by typing, clicking, pressing keys or calling UpdateINI.
 * Afterwards it checks the stored values, the snapshot file, the scripted messages and whether the
 * setup switchboard is shown again. processDeferredDeletes runs after every action that may close
 * the window, so a closed window is really gone before the checks. The helpers share kFields, and
 * the data-driven tests index their rows by its order.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/SettingsKeys.h"
#include "oskaro/BillingRates.h"
#include "oskaro/SettingsSnapshot.h"
#include "platform/ui/Twips.h"
#include "tests/oskaro/OskaroFixture.h"

namespace {

// Each rate box and the registry value it edits, in the window's order.
struct RateField {
    // objectName of the QLineEdit that shows this rate.
    const char* box;
    // Name of the stored value under the invoice-parameters key that the box loads from and saves
    // to.
    const char* valueName;
};
// The order is load-bearing: rateIsStoredAndShownBackExactlyAsTyped_data pairs entry i with
// typed[i], and the snapshot test compares entry i with the value in snapshot pair 34 + i.
const RateField kFields[] = {
    {"ServiceCall", "Service Call"},
    {"AfterHoursServiceCall", "Service Call - After Hours"},
    {"LaborRate", "Labor Rate"},
    {"OvertimeLaborRate", "Overtime Labor Rate"},
    {"RefrigerantRecoveryCharge", "Refrigerant Recovery Charge"},
    {"SalesTaxRate", "Sales Tax Rate"},
};

// Reads through kInvoiceParametersKey while seedOldRates writes through
// kInvoiceParametersWriteKey; the comparisons only hold if both keys reach the same stored values.
QString storedRate(const QString& valueName) {
    return readSetting(kInvoiceParametersKey, valueName);
}

// Gives each value its own text, such as "old Labor Rate", so a rate saved under the wrong name
// shows up as a mismatch.
QString oldRate(const QString& valueName) { return "old " + valueName; }

// Runs before the window opens, so every box loads known text and any value the window overwrites
// can be detected.
void seedOldRates() {
    for (const RateField& field : kFields)
        setSetting(kInvoiceParametersWriteKey, field.valueName, oldRate(field.valueName));
}

// If a QCOMPARE fails here it only returns from this helper, but Qt Test still records the failure
// against the running test.
void verifyRatesUnchanged() {
    for (const RateField& field : kFields)
        QCOMPARE(storedRate(field.valueName), oldRate(field.valueName));
}

// Also used after a close to open a new instance, which shows what the window loads from the
// stored values.
BillingRates* openBillingRates(OskaroFixture& f) {
    return f.program.windows.show<BillingRates>(BillingRates::kWindowName, f.program);
}

// Both conditions are needed: the rates window must be unloaded and the switchboard must be found
// and visible. A still-loaded rates window beside a visible panel does not count as being back.
bool isBackAtTheControlPanel(const OskaroFixture& f) {
    const ProgramWindow* panel = f.program.windows.find("SetupSwitchboard");
    return !f.program.windows.isLoaded(BillingRates::kWindowName) && panel && panel->isVisible();
}

// A missing or unreadable file gives an empty list, so callers such as value(69) get an empty
// string instead of an out-of-range access.
QStringList snapshotLines() {
    QFile file(SettingsSnapshot::filePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split("\r\n");
}

}  // namespace

// Each slot ending in _data supplies rows, and Qt Test runs the slot of the same name once per
// row.
class TestBillingRates : public QObject {
    Q_OBJECT
private slots:
    void looksAsLaidOut();
    void rateIsStoredAndShownBackExactlyAsTyped_data();
    void rateIsStoredAndShownBackExactlyAsTyped();
    void saveAsksWhetherToClose_data();
    void saveAsksWhetherToClose();
    void enterInABoxClosesWithoutSaving_data();
    void enterInABoxClosesWithoutSaving();
    void enterOnTheSaveButtonSaves();
    void snapshotTakesTheRateLinesFromTheBoxes_data();
    void snapshotTakesTheRateLinesFromTheBoxes();
    void failedRegistryWriteSaysSoAndKeepsTheEntries_data();
    void failedRegistryWriteSaysSoAndKeepsTheEntries();
    void unwritableSnapshotStillKeepsTheSavedRates();
    void closingWithoutSavingDropsEditsAndReturns_data();
    void closingWithoutSavingDropsEditsAndReturns();
    void helpOpensTheBillingTopic();
};

// Sizes and positions are given in twips and converted with rectFromTwips, so the window keeps the
// layout of its design.
void TestBillingRates::looksAsLaidOut() {
    OskaroFixture f;
    BillingRates* window = openBillingRates(f);
    QCOMPARE(window->objectName(), QString("BillingRates"));
    QCOMPARE(window->windowTitle(), QString("Standard Rate Setup"));
    QCOMPARE(window->size(), rectFromTwips(0, 0, 6990, 6690).size());
    QCOMPARE(window->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(window->font().family(), QString("Verdana"));
    QCOMPARE(window->font().pointSizeF(), 12.0);
    QVERIFY(window->font().bold());

    // Each row gives a control's name and text, its left, top, width and height in twips, and its
    // font family, point size and boldness.
    verifyLayout(
        window,
        {
            {"Label6", "Billing Rates", 1875, 165, 3180, 330, "Verdana", 12, true},
            {"Label8", "Standard Service Call Charge", 1590, 645, 3735, 240, "Verdana", 9.75, true},
            {"ServiceCall", "", 1875, 930, 3180, 435, "Verdana", 12, true},
            {"Label15", "After Hours Service Call Charge", 1695, 1485, 3510, 240, "Verdana", 9.75,
             true},
            {"AfterHoursServiceCall", "", 1875, 1770, 3180, 435, "Verdana", 12, true},
            {"Label7", "Standard Hourly Labor Rate", 1590, 2355, 3735, 240, "Verdana", 9.75, true},
            {"LaborRate", "", 1875, 2655, 3180, 435, "Verdana", 12, true},
            {"Label1", "Overtime Hourly Labor Rate", 1545, 3225, 3750, 240, "Verdana", 9.75, true},
            {"OvertimeLaborRate", "", 1875, 3525, 3180, 435, "Verdana", 12, true},
            {"Label9", "Refrigerant Recovery Charge", 1545, 4095, 3735, 240, "Verdana", 9.75, true},
            {"RefrigerantRecoveryCharge", "", 1875, 4410, 3180, 435, "Verdana", 12, true},
            {"Label10", "Sales Tax Rate", 2280, 4950, 2235, 240, "Verdana", 9.75, true},
            {"SalesTaxRate", "", 1875, 5250, 3180, 435, "Verdana", 12, true},
            {"cmdUpdateReg", "&Save/Update", 60, 6030, 2265, 540, "Verdana", 9.75, true},
            {"cmdHelp", "&Help", 2355, 6030, 2265, 540, "Verdana", 9.75, true},
            {"cmdCancel", "&Close", 4650, 6030, 2265, 540, "Verdana", 9.75, true},
        });

    const auto heading = control<QLabel>(window, "Label6");
    QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    QCOMPARE(heading->alignment(), Qt::AlignCenter);

    const QString serviceCallTip =
        "Enter your company's standard service call charge here - This will be used for "
        "automatic service call calculation";
    const QString laborTip =
        "Enter your company's standard hourly labor rate here - This will be used for automatic "
        "labor calculation";
    // Pairs each caption with the box beneath it. The two service-call boxes share one tooltip and
    // the two labor boxes share another.
    const struct {
        const char* label;
        const char* box;
        QString toolTip;
    } rows[] = {
        {"Label8", "ServiceCall", serviceCallTip},
        {"Label15", "AfterHoursServiceCall", serviceCallTip},
        {"Label7", "LaborRate", laborTip},
        {"Label1", "OvertimeLaborRate", laborTip},
        {"Label9", "RefrigerantRecoveryCharge",
         "Enter your company's standard refrigerant recovery charge here - This will be used for "
         "automatic refrigerant recovery calculation"},
        {"Label10", "SalesTaxRate",
         "Enter the current sales tax rate percentage for your locality here - This will be used "
         "for automatic sales tax calculation"},
    };
    for (const auto& row : rows) {
        const auto label = control<QLabel>(window, row.label);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x2B, 0x37, 0xA6));

        QLineEdit* edit = control<QLineEdit>(window, row.box);
        QCOMPARE(edit->toolTip(), row.toolTip);
        QVERIFY(!edit->hasFrame());
        QCOMPARE(edit->alignment(), Qt::AlignCenter);
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
    }

    // Only Close is the default button; Save/Update and Help must not be.
    for (const char* name : {"cmdUpdateReg", "cmdHelp", "cmdCancel"}) {
        QPushButton* b = control<QPushButton>(window, name);
        QCOMPARE(b->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(b->isDefault(), QString(name) == "cmdCancel");
    }
}

// Gives one row per box, each with a different kind of text. The point is that nothing is parsed
// or trimmed, for example "  72.50  " must come back with its blanks. typed and kinds must have at
// least as many entries as kFields.
void TestBillingRates::rateIsStoredAndShownBackExactlyAsTyped_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("typed");
    const QString typed[] = {"$65.00", "95 dollars", "  72.50  ", "", "$25.00 flat", "6.25%"};
    const char* kinds[] = {"currency sign", "letters",          "surrounding blanks",
                           "empty",         "sign and letters", "percent sign"};
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        QTest::addRow("%s, %s", kFields[i].box, kinds[i])
            << kFields[i].box << kFields[i].valueName << typed[i];
}

// The Yes answer is queued before the click because a successful save asks whether to close.
void TestBillingRates::rateIsStoredAndShownBackExactlyAsTyped() {
    QFETCH(QString, boxName);
    QFETCH(QString, valueName);
    QFETCH(QString, typed);

    OskaroFixture f;
    seedOldRates();
    BillingRates* window = openBillingRates(f);
    QLineEdit* edit = control<QLineEdit>(window, boxName);
    QCOMPARE(edit->text(), oldRate(valueName));
    typeInto(window, boxName, typed);
    f.messages.queueAnswer(MessageAnswer::Yes);
    control<QPushButton>(window, "cmdUpdateReg")->click();
    processDeferredDeletes();

    // Reads the stored value directly because storedRate returns a plain QString, which cannot
    // tell an empty value from a missing one.
    const auto stored = ReadRegistryString(RootKey::LocalMachine, kInvoiceParametersKey, valueName);
    QVERIFY(stored.has_value());  // an empty box is an empty value, not a missing one
    QCOMPARE(*stored, typed);
    // Only the edited box may change; every other rate must keep its seeded text.
    for (const RateField& other : kFields)
        if (other.valueName != valueName)
            QCOMPARE(storedRate(other.valueName), oldRate(other.valueName));

    QVERIFY(isBackAtTheControlPanel(f));
    // Opening a new window and seeing the typed text shows that the window loads the saved value,
    // not a cached one.
    QCOMPARE(control<QLineEdit>(openBillingRates(f), boxName)->text(), typed);
}

void TestBillingRates::saveAsksWhetherToClose_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("Yes closes") << MessageAnswer::Yes;
    QTest::newRow("No stays") << MessageAnswer::No;
}

// Yes closes the window and returns to the panel. No keeps the same window object, still showing
// the saved text, with the switchboard not loaded.
void TestBillingRates::saveAsksWhetherToClose() {
    QFETCH(MessageAnswer, answer);

    OskaroFixture f;
    seedOldRates();
    BillingRates* window = openBillingRates(f);
    typeInto(window, "ServiceCall", "$80.00");
    f.messages.queueAnswer(answer);
    control<QPushButton>(window, "cmdUpdateReg")->click();
    processDeferredDeletes();

    QCOMPARE(f.messages.shown().size(), 1);
    const Message asked = f.messages.last();
    QCOMPARE(asked.title, QString("Update Complete"));
    QCOMPARE(asked.text, QString("Registry updated... Do you want to close Billing Rate Setup?"));
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, MessageButtons::YesNo);
    QCOMPARE(storedRate("Service Call"), QString("$80.00"));
    QCOMPARE(snapshotLines().value(69), QString("$80.00"));

    if (answer == MessageAnswer::Yes) {
        QVERIFY(isBackAtTheControlPanel(f));
        return;
    }
    QCOMPARE(f.program.windows.find(BillingRates::kWindowName), window);
    QCOMPARE(control<QLineEdit>(window, "ServiceCall")->text(), QString("$80.00"));
    QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));

    // A later close saves nothing more.
    typeInto(window, "ServiceCall", "$99.00");
    // Closing after a save that stayed open writes nothing more and asks nothing, even though the
    // box now holds an unsaved $99.00.
    control<QPushButton>(window, "cmdCancel")->click();
    processDeferredDeletes();
    QCOMPARE(storedRate("Service Call"), QString("$80.00"));
    QCOMPARE(f.messages.shown().size(), 1);
    QVERIFY(isBackAtTheControlPanel(f));
}

// Return is tried in every box, and keypad Enter in the last box, so both keys close the window.
void TestBillingRates::enterInABoxClosesWithoutSaving_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<Qt::Key>("key");
    for (const RateField& field : kFields)
        QTest::addRow("Return in %s", field.box) << field.box << Qt::Key_Return;
    QTest::addRow("keypad Enter in SalesTaxRate") << "SalesTaxRate" << Qt::Key_Enter;
}

// Pressing the key in a box closes the window like Close does. The stored values stay unchanged,
// no message appears and no snapshot file is written.
void TestBillingRates::enterInABoxClosesWithoutSaving() {
    QFETCH(QString, boxName);
    QFETCH(Qt::Key, key);

    OskaroFixture f;
    seedOldRates();
    BillingRates* window = openBillingRates(f);
    QLineEdit* edit = control<QLineEdit>(window, boxName);
    typeInto(window, boxName, "new rate");
    QTest::keyClick(edit, key);
    processDeferredDeletes();

    QVERIFY(isBackAtTheControlPanel(f));
    verifyRatesUnchanged();
    QVERIFY(f.messages.shown().isEmpty());
    QVERIFY(!QFile::exists(SettingsSnapshot::filePath()));
}

// Return on the focused save button saves like a click. The queued No keeps the window loaded.
void TestBillingRates::enterOnTheSaveButtonSaves() {
    OskaroFixture f;
    seedOldRates();
    BillingRates* window = openBillingRates(f);
    typeInto(window, "LaborRate", "$75.00");
    f.messages.queueAnswer(MessageAnswer::No);
    QTest::keyClick(control<QPushButton>(window, "cmdUpdateReg"), Qt::Key_Return);
    processDeferredDeletes();
    QCOMPARE(storedRate("Labor Rate"), QString("$75.00"));
    QVERIFY(f.program.windows.isLoaded(BillingRates::kWindowName));
}

// The first row mixes blanks, an empty box and signs. The second row leaves the application path
// and every box empty.
void TestBillingRates::snapshotTakesTheRateLinesFromTheBoxes_data() {
    QTest::addColumn<QString>("applicationPath");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::newRow("typed rates") << "C:\\Tovira\\" << QStringList{"$65.00", " $95.00 ", "72.50",
                                                                  "",       "$25.00",   "6.25%"};
    QTest::newRow("everything empty") << "" << QStringList{"", "", "", "", "", ""};
}

// Calls UpdateINI directly, without Save/Update, so the only effect should be the snapshot file.
void TestBillingRates::snapshotTakesTheRateLinesFromTheBoxes() {
    QFETCH(QString, applicationPath);
    QFETCH(QStringList, boxTexts);

    OskaroFixture f;
    seedOldRates();
    setSetting(kProductKey, "Application Path", applicationPath);
    BillingRates* window = openBillingRates(f);
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        control<QLineEdit>(window, kFields[i].box)->setText(boxTexts.at(qsizetype(i)));
    window->UpdateINI();

    const QStringList lines = snapshotLines();
    // 80 CR LF-terminated lines split into 81 parts, the last one empty. They form 40 name/value
    // pairs.
    QCOMPARE(lines.size(), 81);  // 80 lines, each ending in CR LF
    QVERIFY(lines.last().isEmpty());
    // These snapshot labels differ from the window's captions, for example "Standard Labor Rate".
    const QStringList rateLabels = {
        "Standard Service Call Charge", "After Hours Service Call Charge", "Standard Labor Rate",
        "Overtime Labor Rate",          "Refrigerant Recovery Charge",     "Sales Tax Rate"};
    QCOMPARE(lines.at(0), QString("Application Path"));
    for (int pair = 0; pair < 40; ++pair) {
        const QString value = lines.at(2 * pair + 1);
        if (pair >= 34) {
            QCOMPARE(lines.at(2 * pair), rateLabels.at(pair - 34));
            QCOMPARE(value, boxTexts.at(pair - 34));
        } else {
            QCOMPARE(value, pair == 0 ? applicationPath : QString());
        }
    }
    verifyRatesUnchanged();  // the snapshot alone writes nothing to the registry
}

// Two ways to make the store unwritable: a folder where the registry.sqlite file belongs, or a
// root path that is an ordinary file.
void TestBillingRates::failedRegistryWriteSaysSoAndKeepsTheEntries_data() {
    QTest::addColumn<bool>("rootIsAFile");
    QTest::newRow("registry store is a folder") << false;
    QTest::newRow("platform root is a file") << true;
}

void TestBillingRates::failedRegistryWriteSaysSoAndKeepsTheEntries() {
    QFETCH(bool, rootIsAFile);

    OskaroFixture f;
    seedOldRates();
    BillingRates* window = openBillingRates(f);
    typeInto(window, "LaborRate", "$70.00");

    // The broken root lies inside the temporary platform root, so the test leaves nothing behind
    // outside it.
    const QString brokenRoot = f.platform.path("broken");
    if (rootIsAFile) {
        QFile file(brokenRoot);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(brokenRoot + "/registry.sqlite"));
    }
    // The root variable points at the broken root only around the click. It is then restored so
    // the later reads see the real store.
    qputenv("TOVIRA_PLATFORM_ROOT", brokenRoot.toLocal8Bit());
    control<QPushButton>(window, "cmdUpdateReg")->click();
    processDeferredDeletes();
    // Checked while the broken root is still in force, so this looks for a snapshot written under
    // that root.
    const bool brokenSnapshotExists = QFile::exists(SettingsSnapshot::filePath());
    qputenv("TOVIRA_PLATFORM_ROOT", f.platform.root().toLocal8Bit());

    // A failed write shows one Critical OK message and skips the close question. The window and
    // its typed text stay, and no snapshot is written under either root.
    QCOMPARE(f.messages.shown().size(), 1);  // no "Registry updated..." question
    const Message told = f.messages.last();
    QCOMPARE(told.buttons, MessageButtons::Ok);
    QCOMPARE(told.icon, MessageIcon::Critical);
    QVERIFY2(told.text.contains("could not be saved"), qPrintable(told.text));
    QCOMPARE(f.program.windows.find(BillingRates::kWindowName), window);
    QCOMPARE(control<QLineEdit>(window, "LaborRate")->text(), QString("$70.00"));
    QVERIFY(!brokenSnapshotExists);
    QVERIFY(!QFile::exists(SettingsSnapshot::filePath()));
    verifyRatesUnchanged();
}

// A folder sits where the snapshot file should go. The rates are still saved, and an Exclamation
// message comes before the usual Update Complete question.
void TestBillingRates::unwritableSnapshotStillKeepsTheSavedRates() {
    OskaroFixture f;
    QVERIFY(QDir().mkpath(SettingsSnapshot::filePath()));  // a folder where the file belongs
    BillingRates* window = openBillingRates(f);
    typeInto(window, "SalesTaxRate", "7%");
    f.messages.queueAnswer(MessageAnswer::Yes);
    control<QPushButton>(window, "cmdUpdateReg")->click();
    processDeferredDeletes();

    QCOMPARE(storedRate("Sales Tax Rate"), QString("7%"));
    QCOMPARE(f.messages.shown().size(), 2);
    QCOMPARE(f.messages.shown().first().icon, MessageIcon::Exclamation);
    QCOMPARE(f.messages.last().title, QString("Update Complete"));
    QVERIFY(isBackAtTheControlPanel(f));
}

// Both the window's close box and the Close button are checked, since they are separate paths to
// the same close.
void TestBillingRates::closingWithoutSavingDropsEditsAndReturns_data() {
    QTest::addColumn<bool>("useCloseBox");
    QTest::newRow("close box") << true;
    QTest::newRow("Close button") << false;
}

// Closing without saving returns to the panel without ending the program (ended stays false). It
// writes and shows nothing, and a new window loads the old rate again.
void TestBillingRates::closingWithoutSavingDropsEditsAndReturns() {
    QFETCH(bool, useCloseBox);

    OskaroFixture f;
    seedOldRates();
    BillingRates* window = openBillingRates(f);
    typeInto(window, "RefrigerantRecoveryCharge", "$30.00");
    if (useCloseBox)
        window->close();
    else
        control<QPushButton>(window, "cmdCancel")->click();
    processDeferredDeletes();

    QVERIFY(isBackAtTheControlPanel(f));
    QVERIFY(!f.ended);
    verifyRatesUnchanged();
    QVERIFY(f.messages.shown().isEmpty());
    QCOMPARE(control<QLineEdit>(openBillingRates(f), "RefrigerantRecoveryCharge")->text(),
             oldRate("Refrigerant Recovery Charge"));
}

void TestBillingRates::helpOpensTheBillingTopic() {
    OskaroFixture f;
    const QString record = installRecordingHelpViewer(f.platform);
    QVERIFY(!record.isEmpty());
    setSetting(kProductKey, "Help Path", "C:\\Tovira\\Help\\");
    BillingRates* window = openBillingRates(f);
    control<QPushButton>(window, "cmdHelp")->click();
    // QTRY_COMPARE keeps retrying because the viewer writes its record some time after the click.
    // The topic string is the saved help path, then the help file name, "::/", and the page.
    QTRY_COMPARE(fileText(record),
                 QString("C:\\Tovira\\Help\\Tovira-Help.chm::/Billing Setup.htm"));
    // Help leaves the rates window open and shows no message.
    QCOMPARE(f.program.windows.find(BillingRates::kWindowName), window);
    QVERIFY(f.messages.shown().isEmpty());
}

// QTEST_MAIN creates the application object. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestBillingRates)
#include "test_billingrates.moc"
