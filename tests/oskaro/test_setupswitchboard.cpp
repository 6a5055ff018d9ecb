/*
 * Tests the setup control panel through OskaroFixture. The tests check its layout in twips, that
 * each editor button swaps the panel for its window and that closing the editor brings back a
 * freshly loaded panel. They also check that Updates opens beside the panel, that Open Tovira asks
 * before launching, and that Exit and the close box end the program. Tests click buttons and then
 * call processDeferredDeletes, so windows that were unloaded are really gone before the checks
 * run. f.messages records message boxes and answers queued questions, and f.ended tells whether
 * the program has ended.
 */
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "common/SettingsKeys.h"
#include "oskaro/HelpModule.h"
#include "oskaro/SetupSwitchboard.h"
#include "platform/ui/Twips.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tools/DemoInstallation.h"

namespace {}  // namespace

class TestSetupSwitchboard : public QObject {
    Q_OBJECT
private slots:
    void looksAsLaidOut();
    void editorButtonsOpenTheirWindowAndComeBack_data();
    void editorButtonsOpenTheirWindowAndComeBack();
    void updatesKeepsTheControlPanelAndShowsOneWindow();
    void openToviraAsksThenStartsTheMainProgram_data();
    void openToviraAsksThenStartsTheMainProgram();
    void openToviraThatCannotStartSaysSoAndStays();
    void exitSetupEndsEveryWindowAtOnce();
    void enterOnAFocusedButtonPressesIt();
    void closeBoxEndsOskaroUnlessUpdatesIsOpen();
    void loadReadsTheSettingsAfresh();
    void helpTopicGoesToTheHelpViewer_data();
    void helpTopicGoesToTheHelpViewer();
};

void TestSetupSwitchboard::looksAsLaidOut() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    // Windows are found by their name; a null result fails the next check.
    auto* panel = f.window<SetupSwitchboard>("SetupSwitchboard");
    QVERIFY(panel);
    QCOMPARE(panel->windowTitle(), QString("Tovira - Setup Control Panel"));
    // Sizes and positions are given in twips and converted by rectFromTwips, so they stay
    // comparable with the layout table below.
    QCOMPARE(panel->size(), rectFromTwips(0, 0, 10425, 4785).size());
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(panel->font().family(), QString("Verdana"));
    QCOMPARE(panel->font().pointSizeF(), 9.75);

    // Frames are placed in the window, buttons in their frames.
    verifyLayout(
        panel,
        {
            {"Frame1", "Main Setup Options", 300, 300, 4785, 2850},
            {"cmdInvoiceSetup", "&Invoice Setup", 240, 390, 4275, 465},
            {"cmdBillingSetup", "&Billing Setup", 240, 945, 4275, 465},
            {"cmdDatabaseSetup", "&Database Backup/Restore/Setup", 240, 1500, 4275, 465},
            {"cmdUpdates", "&Updates", 240, 2055, 4275, 465},
            {"Frame2", "Dropdown List Editors", 5340, 300, 4770, 2850},
            {"cmdWarrantyTypeEditor", "Edit Extended &Warranty Types", 240, 375, 4275, 465},
            {"cmdRequestedServiceTypeEditor", "Edit Requested &Service Types", 240, 930, 4275, 465},
            {"cmdManufacturerEditor", "Edit Equipment &Manufacturers List", 240, 1485, 4275, 465},
            {"cmdRefrigerantEditor", "Edit &Refrigerant Types List", 240, 2040, 4275, 465},
            {"Frame3", "", 300, 3300, 9825, 1140},
            {"cmdTovira", "&Open Tovira", 240, 315, 4275, 585},
            {"cmdExitSetup", "&Exit Setup", 5295, 315, 4275, 585},
        });
    // findChildren also reaches the buttons inside frames, so this checks the face colour of every
    // button on the panel.
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        QCOMPARE(button->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(control<QPushButton>(panel, "cmdUpdates")->toolTip(),
             QString("Click to choose Automatic Update Options"));
    QCOMPARE(control<QPushButton>(panel, "cmdTovira")->toolTip(),
             QString("Click to exit setup and open the main program"));
}

// Each of the seven editors gets two rows, one closed by its own button and one by the window's
// close box, which makes 14 rows in all.
void TestSetupSwitchboard::editorButtonsOpenTheirWindowAndComeBack_data() {
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("closeButton");
    QTest::addColumn<bool>("useCloseBox");
    const struct {
        const char* button;
        const char* window;
        const char* caption;
        const char* close;
    } editors[] = {
        {"cmdInvoiceSetup", "InvoiceSetup", "Edit Company/Invoice Information", "cmdCancel"},
        {"cmdBillingSetup", "BillingRates", "Standard Rate Setup", "cmdCancel"},
        {"cmdDatabaseSetup", "DatabaseSetup", "Database Backup/Restore/ Setup", "cmdExit"},
        {"cmdWarrantyTypeEditor", "ExtendedWarrantyTypeEditor", "Extended Warranty Type Editor",
         "Command3"},
        {"cmdRequestedServiceTypeEditor", "RequestedServiceTypeEditor",
         "Requested Service Type Editor", "Command3"},
        {"cmdManufacturerEditor", "ManufacturersEditor", "Manufacturers List Editor", "Command3"},
        {"cmdRefrigerantEditor", "RefrigerantEditor", "Refrigerant Type Editor", "Command3"},
    };
    for (const auto& e : editors) {
        for (bool closeBox : {false, true}) {
            // Row names read like "InvoiceSetup close box".
            QTest::addRow("%s %s", e.window, closeBox ? "close box" : "close button")
                << e.button << e.window << e.caption << e.close << closeBox;
        }
    }
}

void TestSetupSwitchboard::editorButtonsOpenTheirWindowAndComeBack() {
    QFETCH(QString, buttonName);
    QFETCH(QString, windowName);
    QFETCH(QString, caption);
    QFETCH(QString, closeButton);
    QFETCH(bool, useCloseBox);

    OskaroFixture f;
    const QString database = f.platform.path("Tovira.mdb");
    QString error;
    // A real main database is created and stored as the Tovira Path setting before the panel is
    // shown, so each editor opens against it.
    QVERIFY2(createMainDatabase(database, true, &error), qPrintable(error));
    setSetting(kDatabaseKey, "Tovira Path", database);
    f.program.showSetupSwitchboard();
    // A QPointer becomes null once the panel is destroyed, which lets the later check prove that
    // the panel was unloaded.
    const QPointer<QWidget> panel = f.program.windows.find("SetupSwitchboard");
    control<QPushButton>(panel, qPrintable(buttonName))->click();
    // The editor is checked only after pending deletions have run, so the old panel is really
    // gone.
    processDeferredDeletes();

    ProgramWindow* editor = f.program.windows.find(windowName);
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), caption);
    QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));
    QVERIFY(panel.isNull());  // unloaded, so the one that comes back is loaded afresh

    if (useCloseBox)
        editor->close();
    else
        control<QPushButton>(editor, qPrintable(closeButton))->click();
    processDeferredDeletes();

    QVERIFY(!f.program.windows.isLoaded(windowName));
    ProgramWindow* back = f.program.windows.find("SetupSwitchboard");
    QVERIFY(back);
    QVERIFY(back->isVisible());
    // Coming back from an editor must neither end the program nor show any message.
    QVERIFY(!f.ended);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestSetupSwitchboard::updatesKeepsTheControlPanelAndShowsOneWindow() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    control<QPushButton>(panel, "cmdUpdates")->click();
    QWidget* updates = f.program.windows.find("UpdateOptions");
    QVERIFY(updates);
    QCOMPARE(updates->windowTitle(), QString("Update Options"));
    // A second click must bring forward the same Updates window, not load another one.
    control<QPushButton>(panel, "cmdUpdates")->click();
    processDeferredDeletes();
    QCOMPARE(f.program.windows.find("UpdateOptions"), updates);
    QCOMPARE(f.program.windows.find("SetupSwitchboard"), panel);
    QVERIFY(panel->isVisible());

    // Its OK only unloads it; the control panel stays as it was.
    control<QPushButton>(updates, "cmdOK")->click();
    processDeferredDeletes();
    QVERIFY(!f.program.windows.isLoaded("UpdateOptions"));
    QCOMPARE(f.program.windows.find("SetupSwitchboard"), panel);
}

void TestSetupSwitchboard::openToviraAsksThenStartsTheMainProgram_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("started");
    // The answer is stored as an int and turned back into MessageAnswer when queued.
    QTest::newRow("OK") << int(MessageAnswer::Ok) << true;
    QTest::newRow("Cancel") << int(MessageAnswer::Cancel) << false;
}

void TestSetupSwitchboard::openToviraAsksThenStartsTheMainProgram() {
    QFETCH(int, answer);
    QFETCH(bool, started);

    OskaroFixture f;
    const QString folder = f.platform.path("Tovira") + "/";
    QVERIFY(QDir().mkpath(folder));
    const QString record = f.platform.path("started");
    QVERIFY(makeRecordingProgram(folder + "Tovira.exe", record));
    // The path ends with a separator because Tovira.exe is appended directly to it.
    setSetting(kProductKey, "Application Path", folder);

    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    // The answer is queued before the click, because the question is asked during the click.
    f.messages.queueAnswer(MessageAnswer(answer));
    control<QPushButton>(panel, "cmdTovira")->click();
    processDeferredDeletes();

    QCOMPARE(f.messages.shown().size(), 1);
    const Message asked = f.messages.last();
    QCOMPARE(asked.title, QString("Launch Tovira"));
    QCOMPARE(asked.text, QString("Do you want to close setup and open the main program?"));
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, MessageButtons::OkCancel);

    if (started) {
        // QTRY_VERIFY polls, because the launched program may write its record after the click
        // returns.
        QTRY_VERIFY(QFile::exists(record));
        QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));
        QVERIFY(f.ended);
    } else {
        // The wait gives a wrongly launched program time to write its record before its absence is
        // checked.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(record));
        QCOMPARE(f.program.windows.find("SetupSwitchboard"), panel);
        QVERIFY(!f.ended);
    }
}

void TestSetupSwitchboard::openToviraThatCannotStartSaysSoAndStays() {
    OskaroFixture f;
    // The folder does not exist, so the launch fails. The message must show the path with a
    // forward slash and Tovira.exe, for example ".../Nowhere/Tovira.exe".
    setSetting(kProductKey, "Application Path", f.platform.path("Nowhere") + "\\");
    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    f.messages.queueAnswer(MessageAnswer::Ok);
    control<QPushButton>(panel, "cmdTovira")->click();
    processDeferredDeletes();

    // Two messages: the launch question, then the critical error.
    QCOMPARE(f.messages.shown().size(), 2);
    QVERIFY(f.messages.last().text.contains(f.platform.path("Nowhere") + "/Tovira.exe"));
    QCOMPARE(f.messages.last().icon, MessageIcon::Critical);
    QCOMPARE(f.program.windows.find("SetupSwitchboard"), panel);
    QVERIFY(!f.ended);
}

// Exit must end the program at once even with Updates open, unloading both windows.
void TestSetupSwitchboard::exitSetupEndsEveryWindowAtOnce() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    control<QPushButton>(panel, "cmdUpdates")->click();
    QVERIFY(f.program.windows.isLoaded("UpdateOptions"));
    control<QPushButton>(panel, "cmdExitSetup")->click();
    processDeferredDeletes();
    QVERIFY(f.ended);
    QVERIFY(!f.program.windows.isLoaded("UpdateOptions"));
    QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));
}

void TestSetupSwitchboard::enterOnAFocusedButtonPressesIt() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QPushButton* exit =
        control<QPushButton>(f.program.windows.find("SetupSwitchboard"), "cmdExitSetup");
    exit->setFocus();
    // Return on the focused Exit button must act like a click and end the program.
    QTest::keyClick(exit, Qt::Key_Return);
    processDeferredDeletes();
    QVERIFY(f.ended);
}

void TestSetupSwitchboard::closeBoxEndsOskaroUnlessUpdatesIsOpen() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    control<QPushButton>(panel, "cmdUpdates")->click();
    // Closing the panel while Updates is open leaves the program running; closing Updates
    // afterwards ends it.
    panel->close();
    processDeferredDeletes();
    QVERIFY(!f.ended);
    f.program.windows.find("UpdateOptions")->close();
    processDeferredDeletes();
    QVERIFY(f.ended);
}

// Settings are read from the registry again when the panel reloads: helpPath picks up the new
// value, and the in-memory "stale" applicationPath falls back to the registry, where it is absent
// and so empty.
void TestSetupSwitchboard::loadReadsTheSettingsAfresh() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QCOMPARE(f.program.settings.helpPath, QString());
    setSetting(kProductKey, "Help Path", "C:\\Help\\");
    f.program.settings.applicationPath = "stale";
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    control<QPushButton>(panel, "cmdBillingSetup")->click();
    control<QPushButton>(f.program.windows.find("BillingRates"), "cmdCancel")->click();
    processDeferredDeletes();
    QCOMPARE(f.program.settings.helpPath, QString("C:\\Help\\"));
    QCOMPARE(f.program.settings.applicationPath, QString());
}

// An empty help path leaves the bare help file name. A folder path is prefixed as written, with no
// separator added, and the topic follows "::/".
void TestSetupSwitchboard::helpTopicGoesToTheHelpViewer_data() {
    QTest::addColumn<QString>("helpPath");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty help path")
        << "" << kInvoiceSetupHelp << "Tovira-Help.chm::/Invoice Setup.htm";
    QTest::newRow("help folder") << "C:\\Tovira\\Help\\" << kBillingSetupHelp
                                 << "C:\\Tovira\\Help\\Tovira-Help.chm::/Billing Setup.htm";
}

void TestSetupSwitchboard::helpTopicGoesToTheHelpViewer() {
    QFETCH(QString, helpPath);
    QFETCH(QString, topic);
    QFETCH(QString, expected);

    OskaroFixture f;
    // installRecordingHelpViewer returns the file the viewer records into; an empty result means
    // it could not be set up.
    const QString record = installRecordingHelpViewer(f.platform);
    QVERIFY(!record.isEmpty());
    setSetting(kProductKey, "Help Path", helpPath);
    // Settings are loaded after the help path is written, so ShowHelpTopic sees the new value.
    LoadSettings(f.program.settings);
    ShowHelpTopic(f.program, topic);
    // QTRY_COMPARE polls, because the viewer may write its record after ShowHelpTopic returns.
    QTRY_COMPARE(fileText(record), expected);
    // Going to a help topic must show no message box.
    QVERIFY(f.messages.shown().isEmpty());
}

QTEST_MAIN(TestSetupSwitchboard)
#include "test_setupswitchboard.moc"
