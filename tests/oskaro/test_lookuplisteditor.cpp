/*
 * Drives the three lookup list windows (extended warranty types, requested service types and
 * manufacturers) through the same cases, each over a fresh main database file. ListEditorFixture
 * builds that file, points the program settings at it and opens the window by its layout. Helpers
 * type into NewItem and click Command1 (add), Command2 (remove) and Command3 (exit). They read
 * back both the on-screen ListView1 and the table rows ordered by ID, so what is shown can be
 * compared with what is stored. Data functions add one row per window, so each behaviour is
 * checked against every layout.
 */
#include <sqlite3.h>

#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "oskaro/LookupListEditor.h"
#include "oskaro/SetupSwitchboard.h"
#include "platform/ui/Twips.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tests/support/TestDatabase.h"
#include "tools/DemoInstallation.h"

namespace {

// Finds one of the three static layouts by comparing its windowName. An unknown name ends the
// whole run with qFatal instead of returning, so the reference handed back always refers to one of
// these three.
const LookupListLayout& layoutNamed(const QString& windowName) {
    for (const LookupListLayout* layout :
         {&LookupListEditor::warrantyTypes(), &LookupListEditor::requestedServiceTypes(),
          &LookupListEditor::manufacturers()})
        if (windowName == layout->windowName) return *layout;
    qFatal("no list editor %s", qPrintable(windowName));
}

// Object names of the three windows; each also serves as a data row tag in rowPerWindow and in the
// exit tests.
constexpr const char* kWindows[] = {"ExtendedWarrantyTypeEditor", "RequestedServiceTypeEditor",
                                    "ManufacturersEditor"};

void addWindowColumn() { QTest::addColumn<QString>("window"); }

// The same case for each of the three windows.
void rowPerWindow() {
    addWindowColumn();
    // The row tag and the window column carry the same string, so a failure report names the
    // window that broke.
    for (const char* window : kWindows) QTest::newRow(window) << QString(window);
}

// A lookup list window over a main database of its own, with the table's entries as given.
struct ListEditorFixture {
    // Declared before path, whose initialiser uses its platform; members are built in declaration
    // order, so moving it below path would break the fixture.
    OskaroFixture f;
    // Refers into the editor's static layouts and supplies the table, column and window name used
    // in the SQL and in show().
    const LookupListLayout& layout;
    QString path = f.platform.path("Tovira.mdb");

    // A failed create aborts the whole run with qFatal rather than failing one case, since no
    // later check could mean anything without the file.
    explicit ListEditorFixture(const QString& windowName) : layout(layoutNamed(windowName)) {
        QString error;
        if (!createMainDatabase(path, false, &error)) qFatal("%s", qPrintable(error));
        // The window finds its database through this setting, so it must be set before open() is
        // called.
        f.program.settings.toviraPath = path;
    }

    // Inserts each entry as its own row, in the given order, so IDs rise with it; sqlText quotes
    // the text as an SQL literal. QVERIFY in a void helper returns only from the helper: a failed
    // insert skips the remaining entries and the calling test goes on.
    void store(const QStringList& entries) const {
        for (const QString& entry : entries)
            QVERIFY(executeSql(path, QString("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(layout.table, layout.column, sqlText(entry))));
    }
    // The stored entries in the order they were added.
    QStringList stored() const {
        // ORDER BY ID gives insertion order, which is independent of the order the window sorts
        // its list into.
        return queryTexts(
            path, QString("SELECT %1 FROM %2 ORDER BY ID").arg(layout.column, layout.table));
    }

    // Opens the editor through the program's window list under the layout's window name, passing
    // the program and the layout on. A window that does not become active only produces a warning,
    // so focus-dependent steps may fail later instead.
    LookupListEditor* open() {
        auto* window =
            f.program.windows.show<LookupListEditor>(layout.windowName, f.program, layout);
        if (!QTest::qWaitForWindowActive(window)) qWarning("window not active");
        return window;
    }
};

QTreeWidget* listOf(QWidget* window) { return control<QTreeWidget>(window, "ListView1"); }

// Collects column 0 of every top-level row in display order, for comparison with the table's order
// or a sorted order.
QStringList listed(QWidget* window) {
    QStringList entries;
    const QTreeWidget* list = listOf(window);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        entries << list->topLevelItem(row)->text(0);
    return entries;
}

// Focuses NewItem and types with real key events, then clicks the add button, so the box's key and
// focus handling runs as it would for a user.
void add(QWidget* window, const QString& text) {
    auto* box = control<QLineEdit>(window, "NewItem");
    box->setFocus();
    QTest::keyClicks(box, text);
    click(window, "Command1");
}

// Makes current the row whose text matches exactly, skipping earlier matches: occurrence is only
// decremented on a match, so with two "  Delta " rows and occurrence 1 the second one is picked.
// If nothing matches, the case is marked failed.
void highlight(QWidget* window, const QString& text, int occurrence = 0) {
    QTreeWidget* list = listOf(window);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(0) == text && occurrence-- == 0)
            return list->setCurrentItem(list->topLevelItem(row));
    QFAIL(qPrintable("not listed: " + text));
}

// Highlights the entry and clicks the remove button, answering the question.
void remove(ListEditorFixture& t, QWidget* window, const QString& text, MessageAnswer answer) {
    highlight(window, text);
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    t.f.messages.queueAnswer(answer);
    click(window, "Command2");
}

QString lastMessageText(const OskaroFixture& f) { return f.messages.last().text; }

}  // namespace

// Each slot is one test case; a slot with a _data partner runs once for each row that partner
// adds.
class TestLookupListEditor : public QObject {
    Q_OBJECT
private slots:
    void looksAsLaidOut_data();
    void looksAsLaidOut();
    void loadListsTheTableInItsOrder_data() { rowPerWindow(); }
    void loadListsTheTableInItsOrder();
    void entryAddedTwiceIsListedTwiceAndRemovedOnce_data() { rowPerWindow(); }
    void entryAddedTwiceIsListedTwiceAndRemovedOnce();
    void removalQuestionShowsTheEntryBetweenBlanks_data();
    void removalQuestionShowsTheEntryBetweenBlanks();
    void cancelledRemovalChangesNothing_data() { rowPerWindow(); }
    void cancelledRemovalChangesNothing();
    void entriesOfOtherWorkstationsAppearAfterEachChange_data() { rowPerWindow(); }
    void entriesOfOtherWorkstationsAppearAfterEachChange();
    void textWithSingleQuoteIsAddedListedAndRemoved_data() { rowPerWindow(); }
    void textWithSingleQuoteIsAddedListedAndRemoved();
    void removalWithNothingHighlightedRemovesNothing();
    void removalOfEntryGoneElsewhereRemovesNothingElse();
    void databaseThatCannotBeUsedIsNamedAndNothingIsLost_data();
    void databaseThatCannotBeUsedIsNamedAndNothingIsLost();
    void lockedDatabaseKeepsTheTypedEntry();
    void lockedDatabaseIsWaitedForWhileTheWindowsLive();
    void exitAndCloseBoxBringBackTheControlPanel_data();
    void exitAndCloseBoxBringBackTheControlPanel();
    void enterOnAFocusedButtonPressesIt_data() { rowPerWindow(); }
    void enterOnAFocusedButtonPressesIt();
};

// One row per window. The first label's left edge and width (in twips) differ between windows.
// Label and button texts are compared exactly, so double blanks inside them must stay as they are.
void TestLookupListEditor::looksAsLaidOut_data() {
    addWindowColumn();
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("label1Left");
    QTest::addColumn<int>("label1Width");
    QTest::addColumn<QString>("label1Text");
    QTest::addColumn<QString>("label2Text");
    QTest::addColumn<QString>("addCaption");
    QTest::addColumn<QString>("removeCaption");
    QTest::newRow("warranty types")
        << "ExtendedWarrantyTypeEditor"
        << "Extended Warranty Type Editor" << 195 << 8100
        << "To add a new Extended Warranty Type to the  Extended Warranty Type Dropdown List, Type "
           "the new item in the Textbox and click the Add New Extended Warranty Type Button."
        << "To remove an  Extended Warranty Type from the Extended Warranty Type Dropdown List, "
           "Highlight the item to be removed and click the Remove Extended Warranty Type Button."
        << "&Add New Extended Warranty Type"
        << "&Remove Selected Extended Warranty Type";
    QTest::newRow("requested services")
        << "RequestedServiceTypeEditor"
        << "Requested Service Type Editor" << 210 << 8070
        << "To add a new Requested Service Type to the Requested Service Type Dropdown List, Type "
           "the new item in the Textbox and click the Add New Requested Service Type Button."
        << "To remove a Requested Service Type from the Requested Service Type Dropdown List, "
           "Highlight the item to be removed and click the Remove Requested Service Type Button."
        << "&Add New Requested Service Type"
        << "&Remove Selected Requested Service Type";
    QTest::newRow("manufacturers")
        << "ManufacturersEditor"
        << "Manufacturers List Editor" << 195 << 8100
        << "To add a new Equipment Manufacturer to the Equipment Make Dropdown Lists, Type the  "
           "Manufacturer's Name in the Textbox and click the Add New Manufacturer Button."
        << "To remove an Equipment Manufacturer from the Equipment Make Dropdown Lists, Highlight "
           "the Manufacturer to be removed and click the Remove Selected Manufacturer Button."
        << "&Add New Manufacturer"
        << "&Remove Selected Manufacturer";
}

// Checks the object name, caption, the size of 8520 by 8085 twips converted by rectFromTwips, and
// the window and button greys. It then checks every control's place and text, and that the list
// has one untitled, enabled column.
void TestLookupListEditor::looksAsLaidOut() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(int, label1Left);
    QFETCH(int, label1Width);
    QFETCH(QString, label1Text);
    QFETCH(QString, label2Text);
    QFETCH(QString, addCaption);
    QFETCH(QString, removeCaption);
    ListEditorFixture t(window);
    QWidget* editor = t.open();
    QCOMPARE(editor->objectName(), window);
    QCOMPARE(editor->windowTitle(), caption);
    QCOMPARE(editor->size(), rectFromTwips(0, 0, 8520, 8085).size());
    QCOMPARE(editor->palette().color(QPalette::Window), QColor(224, 224, 224));

    // Each entry gives the object name and text, then left, top, width and height in twips, and
    // for some controls a font name and point size.
    verifyLayout(editor,
                 {
                     {"Label1", label1Text, label1Left, 195, label1Width, 510, "Verdana", 8.25},
                     {"NewItem", "", 195, 750, 8100, 450},
                     {"Command1", addCaption, 195, 1320, 8100, 450},
                     {"ListView1", "", 195, 1905, 8100, 4245, "MS Sans Serif", 8.25},
                     {"Label2", label2Text, 195, 6300, 8100, 510, "Verdana", 8.25},
                     {"Command2", removeCaption, 195, 6810, 8100, 450},
                     {"Command3", "&Exit", 195, 7365, 8100, 450},
                 });
    for (QPushButton* button : editor->findChildren<QPushButton*>())
        QCOMPARE(button->palette().color(QPalette::Button), QColor(192, 192, 192));

    QTreeWidget* list = listOf(editor);
    QCOMPARE(list->columnCount(), 1);
    QCOMPARE(list->headerItem()->text(0), QString());
    QCOMPARE(list->columnWidth(0), 490);  // the list's 540 pixels divided by 1.1
    QVERIFY(list->isEnabled());
}

// Rows are stored as Zeta, alpha, Mid plus one NULL row. The window must list them in an order
// that ignores case (alpha, Mid, Zeta), leave out the NULL row, highlight nothing and show no
// message. A case-sensitive order would have put alpha last.
void TestLookupListEditor::loadListsTheTableInItsOrder() {
    QFETCH(QString, window);
    ListEditorFixture t(window);
    t.store({"Zeta", "alpha", "Mid"});
    QVERIFY(executeSql(
        t.path, QString("INSERT INTO %1 (%2) VALUES (NULL)").arg(t.layout.table, t.layout.column)));
    QWidget* editor = t.open();
    QCOMPARE(listed(editor), QStringList({"alpha", "Mid", "Zeta"}));
    QVERIFY(!listOf(editor)->currentItem());
    QVERIFY(t.f.messages.shown().isEmpty());
}

// Adding clears the box and stores the text with its leading and trailing blanks. A second
// identical add makes a second row, and empty text is stored as well. In the list the empty entry
// comes first and the blanks sort before letters. Removing "  Delta " deletes only one of the two
// identical rows.
void TestLookupListEditor::entryAddedTwiceIsListedTwiceAndRemovedOnce() {
    QFETCH(QString, window);
    ListEditorFixture t(window);
    t.store({"Bravo"});
    QWidget* editor = t.open();
    add(editor, "  Delta ");
    QCOMPARE(control<QLineEdit>(editor, "NewItem")->text(), QString());
    add(editor, "  Delta ");
    add(editor, "");
    // Stored and listed exactly as typed, blanks and empty text too, in the column's order.
    QCOMPARE(t.stored(), QStringList({"Bravo", "  Delta ", "  Delta ", ""}));
    QCOMPARE(listed(editor), QStringList({"", "  Delta ", "  Delta ", "Bravo"}));

    remove(t, editor, "  Delta ", MessageAnswer::Ok);
    QCOMPARE(t.stored(), QStringList({"Bravo", "  Delta ", ""}));
    QCOMPARE(listed(editor), QStringList({"", "  Delta ", "Bravo"}));
}

// The question puts one blank on each side of the entry inside the quotes, so "  Delta " appears
// with three blanks before it and two after. Each window names its own list; the requested
// services question says "Requested Service Dropdown List", unlike that window's labels.
void TestLookupListEditor::removalQuestionShowsTheEntryBetweenBlanks_data() {
    addWindowColumn();
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("question");
    QTest::newRow("warranty types")
        << "ExtendedWarrantyTypeEditor"
        << "  Delta "
        << "Are you sure you want to remove '   Delta  ' from the Extended Warranty Type "
           "Dropdown List?";
    QTest::newRow("requested services")
        << "RequestedServiceTypeEditor"
        << "No Heat"
        << "Are you sure you want to remove ' No Heat ' from the Requested Service Dropdown List?";
    QTest::newRow("manufacturers")
        << "ManufacturersEditor"
        << "O'Brien's"
        << "Are you sure you want to remove ' O'Brien's ' from the Equipment Make Dropdown Lists?";
}

// Cancel is answered, so nothing is removed; only the one question shown is inspected for its
// title, text, icon and buttons.
void TestLookupListEditor::removalQuestionShowsTheEntryBetweenBlanks() {
    QFETCH(QString, window);
    QFETCH(QString, entry);
    QFETCH(QString, question);
    ListEditorFixture t(window);
    t.store({entry});
    QWidget* editor = t.open();
    remove(t, editor, entry, MessageAnswer::Cancel);
    QCOMPARE(t.f.messages.shown().size(), 1);
    const Message asked = t.f.messages.last();
    QCOMPARE(asked.title, QString("Confirm Item Removal"));
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, MessageButtons::OkCancel);
}

// After a cancelled question the table and the list are unchanged, and the entry stays
// highlighted.
void TestLookupListEditor::cancelledRemovalChangesNothing() {
    QFETCH(QString, window);
    ListEditorFixture t(window);
    t.store({"Alpha", "Bravo"});
    QWidget* editor = t.open();
    remove(t, editor, "Alpha", MessageAnswer::Cancel);
    QCOMPARE(t.stored(), QStringList({"Alpha", "Bravo"}));
    QCOMPARE(listed(editor), QStringList({"Alpha", "Bravo"}));
    QCOMPARE(listOf(editor)->currentItem()->text(0), QString("Alpha"));
}

// Charlie is stored while the window is open and is not listed until the next change. The add then
// reloads the whole table, and the later removal likewise brings in Able, stored in the meantime.
// So each change reloads from the database rather than editing the list in place.
void TestLookupListEditor::entriesOfOtherWorkstationsAppearAfterEachChange() {
    QFETCH(QString, window);
    ListEditorFixture t(window);
    t.store({"Alpha"});
    QWidget* editor = t.open();
    t.store({"Charlie"});
    QCOMPARE(listed(editor), QStringList({"Alpha"}));
    add(editor, "Bravo");
    QCOMPARE(listed(editor), QStringList({"Alpha", "Bravo", "Charlie"}));
    t.store({"Able"});
    remove(t, editor, "Charlie", MessageAnswer::Ok);
    QCOMPARE(listed(editor), QStringList({"Able", "Alpha", "Bravo"}));
}

// The typed text mixes single quotes with SQL-like text. It must be stored and listed literally,
// and removing it and O'Brien must delete just those two rows, leaving Other.
void TestLookupListEditor::textWithSingleQuoteIsAddedListedAndRemoved() {
    QFETCH(QString, window);
    ListEditorFixture t(window);
    t.store({"O'Brien", "Other"});
    QWidget* editor = t.open();
    add(editor, "Tech's ' OR ''='");
    QCOMPARE(listed(editor), QStringList({"O'Brien", "Other", "Tech's ' OR ''='"}));
    remove(t, editor, "Tech's ' OR ''='", MessageAnswer::Ok);
    remove(t, editor, "O'Brien", MessageAnswer::Ok);
    QCOMPARE(t.stored(), QStringList({"Other"}));
    QCOMPARE(listed(editor), QStringList({"Other"}));
}

// Bravo is stored after the window opens. Remove with nothing highlighted shows only a No Item
// Selected message, yet still reloads the list, which is why Bravo then appears.
void TestLookupListEditor::removalWithNothingHighlightedRemovesNothing() {
    ListEditorFixture t("ManufacturersEditor");
    t.store({"Alpha"});
    QWidget* editor = t.open();
    t.store({"Bravo"});
    click(editor, "Command2");  // nothing highlighted: no question is asked
    QCOMPARE(t.f.messages.shown().size(), 1);
    QCOMPARE(t.f.messages.last().title, QString("No Item Selected"));
    QCOMPARE(t.stored(), QStringList({"Alpha", "Bravo"}));
    QCOMPARE(listed(editor), QStringList({"Alpha", "Bravo"}));
}

// Alpha is deleted from the table directly before it is removed in the window. The window reports
// Item Not Found, deletes nothing else and reloads the list, which then holds Bravo alone.
void TestLookupListEditor::removalOfEntryGoneElsewhereRemovesNothingElse() {
    ListEditorFixture t("ExtendedWarrantyTypeEditor");
    t.store({"Alpha", "Bravo"});
    QWidget* editor = t.open();
    QVERIFY(executeSql(t.path, "DELETE FROM WarrantyTypeTBL WHERE WarrantyType = 'Alpha'"));
    remove(t, editor, "Alpha", MessageAnswer::Ok);
    QCOMPARE(t.f.messages.last().title, QString("Item Not Found"));
    QVERIFY(lastMessageText(t.f).startsWith("' Alpha ' is no longer in the main database"));
    QCOMPARE(t.stored(), QStringList({"Bravo"}));
    QCOMPARE(listed(editor), QStringList({"Bravo"}));
}

// An empty array means a valid database from which the table is dropped; any other content except
// "-" is written as the file's raw bytes. reason is text the error message must contain.
void TestLookupListEditor::databaseThatCannotBeUsedIsNamedAndNothingIsLost_data() {
    QTest::addColumn<QByteArray>("fileContent");  // "-": no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QByteArray("-") << "Could not find file";
    QTest::newRow("not a database") << QByteArray(4096, 'x') << "Unrecognized database format";
    QTest::newRow("no such table") << QByteArray() << "no such table";
}

// The window names the file and the reason, keeps what was typed, and works once the file is
// there again.
void TestLookupListEditor::databaseThatCannotBeUsedIsNamedAndNothingIsLost() {
    QFETCH(QByteArray, fileContent);
    QFETCH(QString, reason);
    ListEditorFixture t("RequestedServiceTypeEditor");
    // The fixture's database is removed first, so each row starts from no file and builds its own
    // case.
    QVERIFY(QFile::remove(t.path));
    if (fileContent.isEmpty()) {
        QVERIFY(createMainDatabase(t.path, false, nullptr));
        QVERIFY(executeSql(t.path, "DROP TABLE RequestedServiceTBL"));
    } else if (fileContent != "-") {
        QFile file(t.path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(fileContent) == fileContent.size());
    }
    // Opening reads the list, so the single Database Error message appears here, naming the file
    // path and the reason.
    QWidget* editor = t.open();
    QCOMPARE(t.f.messages.shown().size(), 1);
    const Message message = t.f.messages.last();
    QCOMPARE(message.title, QString("Database Error"));
    QCOMPARE(message.icon, MessageIcon::Critical);
    QVERIFY2(message.text.startsWith("The list could not be read from the main database."),
             qPrintable(message.text));
    QVERIFY2(message.text.contains("Database: " + t.path), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));

    // Adding to the broken database gives a second message and leaves "Kept" in the box instead of
    // clearing it.
    add(editor, "Kept");
    QCOMPARE(t.f.messages.shown().size(), 2);
    QVERIFY(lastMessageText(t.f).startsWith("The new entry could not be added"));
    QCOMPARE(control<QLineEdit>(editor, "NewItem")->text(), QString("Kept"));

    // Once a usable database exists again, pressing add alone stores the kept text and lists it.
    QFile::remove(t.path);
    QVERIFY(createMainDatabase(t.path, false, nullptr));
    click(editor, "Command1");
    QCOMPARE(t.stored(), QStringList({"Kept"}));
    QCOMPARE(listed(editor), QStringList({"Kept"}));
}

// lockedByAnotherWorkstation returns a second connection that holds the file locked. With nothing
// releasing the lock, the add gives up with a message containing "locked" and keeps the typed
// text; after the lock ends, a new click stores it.
void TestLookupListEditor::lockedDatabaseKeepsTheTypedEntry() {
    ListEditorFixture t("ManufacturersEditor");
    QWidget* editor = t.open();
    sqlite3* otherWorkstation = lockedByAnotherWorkstation(t.path);
    QVERIFY(otherWorkstation);
    add(editor, "Kept");
    // The lock is ended only after add has returned, so the add must have given up on its own.
    sqlite3_exec(otherWorkstation, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otherWorkstation);
    QVERIFY2(lastMessageText(t.f).contains("locked"), qPrintable(lastMessageText(t.f)));
    QCOMPARE(control<QLineEdit>(editor, "NewItem")->text(), QString("Kept"));
    click(editor, "Command1");
    QCOMPARE(t.stored(), QStringList({"Kept"}));
}

// While the list waits for the database, events go on: a timer of the program runs (and here
// lets the other workstation finish), under the busy cursor.
void TestLookupListEditor::lockedDatabaseIsWaitedForWhileTheWindowsLive() {
    ListEditorFixture t("ManufacturersEditor");
    QWidget* editor = t.open();
    sqlite3* otherWorkstation = lockedByAnotherWorkstation(t.path);
    QVERIFY(otherWorkstation);
    // Filled in from inside the timer, that is, while the add is still waiting; it stays empty if
    // no override cursor is set at that moment.
    std::optional<Qt::CursorShape> cursorWhileWaiting;
    // After 300 ms this runs from the event loop that the waiting window keeps running. It records
    // the cursor, then ends the other connection's transaction so that the waiting add can finish.
    QTimer::singleShot(300, [&] {
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorWhileWaiting = cursor->shape();
        sqlite3_exec(otherWorkstation, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    add(editor, "Kept");
    sqlite3_close(otherWorkstation);

    // The wait cursor was up during the wait, no message appeared, the entry was stored and
    // listed, and the cursor was removed afterwards.
    QCOMPARE(cursorWhileWaiting, std::optional(Qt::WaitCursor));
    QVERIFY(t.f.messages.shown().isEmpty());
    QCOMPARE(t.stored(), QStringList({"Kept"}));
    QCOMPARE(listed(editor), QStringList({"Kept"}));
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Six rows: each of the three windows, closed once by the Exit button and once by the close box.
void TestLookupListEditor::exitAndCloseBoxBringBackTheControlPanel_data() {
    addWindowColumn();
    QTest::addColumn<bool>("byCloseBox");
    for (const bool byCloseBox : {false, true})
        for (const char* window : kWindows)
            QTest::addRow("%s %s", window, byCloseBox ? "close box" : "exit")
                << QString(window) << byCloseBox;
}

// Either way, once deferred deletes have run, the window is no longer loaded, the SetupSwitchboard
// is open again and the program has not ended.
void TestLookupListEditor::exitAndCloseBoxBringBackTheControlPanel() {
    QFETCH(QString, window);
    QFETCH(bool, byCloseBox);
    ListEditorFixture t(window);
    QWidget* editor = t.open();
    if (byCloseBox)
        editor->close();
    else
        click(editor, "Command3");
    // Closing deletes the window later, so deferred deletes must run before isLoaded is checked.
    processDeferredDeletes();
    QVERIFY(!t.f.program.windows.isLoaded(window));
    QVERIFY(t.f.window<SetupSwitchboard>("SetupSwitchboard"));
    QVERIFY(!t.f.ended);
}

// Return on the focused Exit button must close the window just as a click does.
void TestLookupListEditor::enterOnAFocusedButtonPressesIt() {
    QFETCH(QString, window);
    ListEditorFixture t(window);
    auto* exit = control<QPushButton>(t.open(), "Command3");
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    processDeferredDeletes();
    QVERIFY(!t.f.program.windows.isLoaded(window));
    QVERIFY(t.f.window<SetupSwitchboard>("SetupSwitchboard"));
}

// Creates the GUI application that the windows need and runs every slot of the class.
QTEST_MAIN(TestLookupListEditor)
#include "test_lookuplisteditor.moc"
