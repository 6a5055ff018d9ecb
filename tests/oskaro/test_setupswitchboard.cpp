#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "common/SettingsKeys.h"
#include "oskaro/HelpModule.h"
#include "oskaro/SetupSwitchboard.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tools/DemoInstallation.h"

namespace {

QPushButton* button(QWidget* window, const char* name) {
    auto* found = window->findChild<QPushButton*>(name);
    if (!found) qWarning("no button %s", name);
    return found;
}

}  // namespace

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
    auto* panel = f.window<SetupSwitchboard>("SetupSwitchboard");
    QVERIFY(panel);
    QCOMPARE(panel->windowTitle(), QString("Tovira - Setup Control Panel"));
    QCOMPARE(panel->size(), QSize(695, 319));
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(panel->font().family(), QString("Verdana"));
    QCOMPARE(panel->font().pointSizeF(), 9.75);

    struct Expected {
        const char* name;
        const char* caption;
        QRect pixels;
    };
    const Expected buttons[] = {
        {"cmdInvoiceSetup", "&Invoice Setup", {16, 26, 285, 31}},
        {"cmdBillingSetup", "&Billing Setup", {16, 63, 285, 31}},
        {"cmdDatabaseSetup", "&Database Backup/Restore/Setup", {16, 100, 285, 31}},
        {"cmdUpdates", "&Updates", {16, 137, 285, 31}},
        {"cmdWarrantyTypeEditor", "Edit Extended &Warranty Types", {16, 25, 285, 31}},
        {"cmdRequestedServiceTypeEditor", "Edit Requested &Service Types", {16, 62, 285, 31}},
        {"cmdManufacturerEditor", "Edit Equipment &Manufacturers List", {16, 99, 285, 31}},
        {"cmdRefrigerantEditor", "Edit &Refrigerant Types List", {16, 136, 285, 31}},
        {"cmdTovira", "&Open Tovira", {16, 21, 285, 39}},
        {"cmdExitSetup", "&Exit Setup", {353, 21, 285, 39}},
    };
    for (const Expected& expected : buttons) {
        QPushButton* b = button(panel, expected.name);
        QVERIFY(b);
        QCOMPARE(b->text(), QString(expected.caption));
        QCOMPARE(b->geometry(), expected.pixels);
        QCOMPARE(b->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xC0));
    }
    QCOMPARE(button(panel, "cmdUpdates")->toolTip(),
             QString("Click to choose Automatic Update Options"));
    QCOMPARE(button(panel, "cmdTovira")->toolTip(),
             QString("Click to exit setup and open the main program"));
    QCOMPARE(panel->findChild<QWidget*>("Frame1")->geometry(), QRect(20, 20, 319, 190));
    QCOMPARE(panel->findChild<QWidget*>("Frame2")->geometry(), QRect(356, 20, 318, 190));
    QCOMPARE(panel->findChild<QWidget*>("Frame3")->geometry(), QRect(20, 220, 655, 76));
}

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
    QVERIFY2(createMainDatabase(database, true, &error), qPrintable(error));
    setSetting(kDatabaseKey, "Tovira Path", database);
    f.program.showSetupSwitchboard();
    const QPointer<QWidget> panel = f.program.windows.find("SetupSwitchboard");
    button(panel, qPrintable(buttonName))->click();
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
        button(editor, qPrintable(closeButton))->click();
    processDeferredDeletes();

    QVERIFY(!f.program.windows.isLoaded(windowName));
    ProgramWindow* back = f.program.windows.find("SetupSwitchboard");
    QVERIFY(back);
    QVERIFY(back->isVisible());
    QVERIFY(!f.ended);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestSetupSwitchboard::updatesKeepsTheControlPanelAndShowsOneWindow() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    button(panel, "cmdUpdates")->click();
    QWidget* updates = f.program.windows.find("UpdateOptions");
    QVERIFY(updates);
    QCOMPARE(updates->windowTitle(), QString("Update Options"));
    button(panel, "cmdUpdates")->click();
    processDeferredDeletes();
    QCOMPARE(f.program.windows.find("UpdateOptions"), updates);
    QCOMPARE(f.program.windows.find("SetupSwitchboard"), panel);
    QVERIFY(panel->isVisible());

    // Its OK only unloads it; the control panel stays as it was.
    button(updates, "cmdOK")->click();
    processDeferredDeletes();
    QVERIFY(!f.program.windows.isLoaded("UpdateOptions"));
    QCOMPARE(f.program.windows.find("SetupSwitchboard"), panel);
}

void TestSetupSwitchboard::openToviraAsksThenStartsTheMainProgram_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("started");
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
    setSetting(kProductKey, "Application Path", folder);

    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    f.messages.queueAnswer(MessageAnswer(answer));
    button(panel, "cmdTovira")->click();
    processDeferredDeletes();

    QCOMPARE(f.messages.shown().size(), 1);
    const Message asked = f.messages.last();
    QCOMPARE(asked.title, QString("Launch Tovira"));
    QCOMPARE(asked.text, QString("Do you want to close setup and open the main program?"));
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, MessageButtons::OkCancel);

    if (started) {
        QTRY_VERIFY(QFile::exists(record));
        QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));
        QVERIFY(f.ended);
    } else {
        QTest::qWait(200);
        QVERIFY(!QFile::exists(record));
        QCOMPARE(f.program.windows.find("SetupSwitchboard"), panel);
        QVERIFY(!f.ended);
    }
}

void TestSetupSwitchboard::openToviraThatCannotStartSaysSoAndStays() {
    OskaroFixture f;
    setSetting(kProductKey, "Application Path", f.platform.path("Nowhere") + "\\");
    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    f.messages.queueAnswer(MessageAnswer::Ok);
    button(panel, "cmdTovira")->click();
    processDeferredDeletes();

    QCOMPARE(f.messages.shown().size(), 2);
    QVERIFY(f.messages.last().text.contains(f.platform.path("Nowhere") + "/Tovira.exe"));
    QCOMPARE(f.messages.last().icon, MessageIcon::Critical);
    QCOMPARE(f.program.windows.find("SetupSwitchboard"), panel);
    QVERIFY(!f.ended);
}

void TestSetupSwitchboard::exitSetupEndsEveryWindowAtOnce() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    button(panel, "cmdUpdates")->click();
    QVERIFY(f.program.windows.isLoaded("UpdateOptions"));
    button(panel, "cmdExitSetup")->click();
    processDeferredDeletes();
    QVERIFY(f.ended);
    QVERIFY(!f.program.windows.isLoaded("UpdateOptions"));
    QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));
}

void TestSetupSwitchboard::enterOnAFocusedButtonPressesIt() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QPushButton* exit = button(f.program.windows.find("SetupSwitchboard"), "cmdExitSetup");
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    processDeferredDeletes();
    QVERIFY(f.ended);
}

void TestSetupSwitchboard::closeBoxEndsOskaroUnlessUpdatesIsOpen() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    button(panel, "cmdUpdates")->click();
    panel->close();
    processDeferredDeletes();
    QVERIFY(!f.ended);
    f.program.windows.find("UpdateOptions")->close();
    processDeferredDeletes();
    QVERIFY(f.ended);
}

void TestSetupSwitchboard::loadReadsTheSettingsAfresh() {
    OskaroFixture f;
    f.program.showSetupSwitchboard();
    QCOMPARE(f.program.settings.helpPath, QString());
    setSetting(kProductKey, "Help Path", "C:\\Help\\");
    f.program.settings.applicationPath = "stale";
    QWidget* panel = f.program.windows.find("SetupSwitchboard");
    button(panel, "cmdBillingSetup")->click();
    button(f.program.windows.find("BillingRates"), "cmdCancel")->click();
    processDeferredDeletes();
    QCOMPARE(f.program.settings.helpPath, QString("C:\\Help\\"));
    QCOMPARE(f.program.settings.applicationPath, QString());
}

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
    const QString record = installRecordingHelpViewer(f.platform);
    QVERIFY(!record.isEmpty());
    setSetting(kProductKey, "Help Path", helpPath);
    LoadSettings(f.program.settings);
    ShowHelpTopic(f.program, topic);
    QTRY_COMPARE(fileText(record), expected);
    QVERIFY(f.messages.shown().isEmpty());
}

QTEST_MAIN(TestSetupSwitchboard)
#include "test_setupswitchboard.moc"
