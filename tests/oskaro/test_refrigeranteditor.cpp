/*
 * Tests the refrigerant type editor, which keeps each type with a price per pound and per ounce.
 * RefrigerantFixture creates a fresh main database, points the settings at it and opens the
 * editor. Rows go in and come out as "type|pound|ounce" strings, so stored prices can be set
 * beside the listed dollar text. Helpers type into the three boxes, press Tab to leave a box,
 * highlight or double-click list rows, and click Command1 (add), Command2 (remove), Command4
 * (save) and Command3 (exit). The tests show that a double-click makes the type box read-only
 * until Save Changes.
 */
#include <sqlite3.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "oskaro/RefrigerantEditor.h"
#include "oskaro/SetupSwitchboard.h"
#include "platform/ui/Twips.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tests/support/TestDatabase.h"
#include "tools/DemoInstallation.h"

namespace {

// A refrigerant editor over a main database of its own. Rows are written "type|pound|ounce",
// stored prices in ten-thousandths of a dollar or NULL.
struct RefrigerantFixture {
    // Declared before path, whose initialiser uses its platform; members are built in declaration
    // order.
    OskaroFixture f;
    QString path = f.platform.path("Tovira.mdb");

    RefrigerantFixture() {
        QString error;
        if (!createMainDatabase(path, false, &error)) qFatal("%s", qPrintable(error));
        // The editor finds its database through this setting, so it must be set before open().
        f.program.settings.toviraPath = path;
    }

    // Splits each row on '|'. Only the type is quoted, with sqlText; the two prices go into the
    // SQL unquoted, so they must be whole numbers or the word NULL. For example "R-22|95000|5900"
    // stands for $9.50 and $0.59.
    void store(const QStringList& rows) const {
        for (const QString& row : rows) {
            const QStringList values = row.split('|');
            QVERIFY(executeSql(path, QString("INSERT INTO RefrigerantTypeTBL (RefrigerantType, "
                                             "CostPerPound, CostPerOunce) VALUES (%1, %2, %3)")
                                         .arg(sqlText(values[0]), values[1], values[2])));
        }
    }

    // The stored rows in the order they were added.
    QStringList stored() const {
        // Reads through a separate read-only connection, so the check sees the table as stored
        // rather than anything the editor holds.
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        QStringList rows;
        // coalesce turns a NULL column into the text NULL, so an unset price stays distinct from
        // others in the joined string. If opening or preparing fails, an empty list is returned.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "SELECT coalesce(RefrigerantType, 'NULL') || '|' || "
                               "coalesce(CostPerPound, 'NULL') || '|' || "
                               "coalesce(CostPerOunce, 'NULL') FROM RefrigerantTypeTBL ORDER BY ID",
                               -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // sqlite3_finalize and sqlite3_close are no-ops on null handles, so this cleanup is the
        // same whether or not opening and preparing succeeded.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    // The editor has a single fixed window name and takes only the program; a window that does not
    // become active only produces a warning.
    RefrigerantEditor* open() {
        auto* window =
            f.program.windows.show<RefrigerantEditor>(RefrigerantEditor::kWindowName, f.program);
        if (!QTest::qWaitForWindowActive(window)) qWarning("window not active");
        return window;
    }
};

QTreeWidget* listOf(QWidget* window) { return control<QTreeWidget>(window, "ListView1"); }

// The list's rows as "type|pound|ounce".
QStringList listed(QWidget* window) {
    QStringList rows;
    const QTreeWidget* list = listOf(window);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
    }
    return rows;
}

// The three boxes as "type|pound|ounce".
QString inputs(QWidget* window) {
    return control<QLineEdit>(window, "NewItem")->text() + "|" +
           control<QLineEdit>(window, "CostPerPound")->text() + "|" +
           control<QLineEdit>(window, "CostPerOunce")->text();
}

// Moves the focus on to the next control, as Tab does.
void leave(QWidget* window, const char* name) {
    // A Tab key press on the box moves the focus away, as a user would; that is what the price
    // formatting checked below is tied to.
    QTest::keyClick(control<QLineEdit>(window, name), Qt::Key_Tab);
}

QTreeWidgetItem* entry(QWidget* window, int row) { return listOf(window)->topLevelItem(row); }

// Sets the current row directly, without mouse events, so no double-click handling runs.
void highlight(QWidget* window, int row) { listOf(window)->setCurrentItem(entry(window, row)); }

// A real double-click: the first click highlights what is under the mouse.
void doubleClickAt(QWidget* window, QPoint point) {
    // Mouse events go to the viewport, the widget that receives mouse input in a QTreeWidget, at
    // viewport coordinates.
    QWidget* viewport = listOf(window)->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
}

void doubleClick(QWidget* window, int row) {
    // Aims at the centre of the row's rectangle, which visualItemRect gives in viewport
    // coordinates.
    doubleClickAt(window, listOf(window)->visualItemRect(entry(window, row)).center());
}

void doubleClickBelowTheEntries(QWidget* window) {
    // Five pixels above the bottom of the viewport; with the few rows these tests store, that
    // point lies below the last entry and hits no item.
    doubleClickAt(window, QPoint(20, listOf(window)->viewport()->height() - 5));
}

// Always answers Ok, so the removal goes ahead if the editor asks.
void removeEntry(RefrigerantFixture& t, QWidget* window, int row) {
    highlight(window, row);
    t.f.messages.queueAnswer(MessageAnswer::Ok);
    click(window, "Command2");
}

}  // namespace

// Each slot is one test case; a slot with a _data partner runs once for each row that partner
// adds.
class TestRefrigerantEditor : public QObject {
    Q_OBJECT
private slots:
    void looksAsLaidOut();
    void poundPriceIsFormattedAndGivesTheOuncePrice_data();
    void poundPriceIsFormattedAndGivesTheOuncePrice();
    void ouncePriceAlreadyThereIsLeftAlone();
    void clickRunsThePendingValidationFirst_data();
    void clickRunsThePendingValidationFirst();
    void addWithEmptyTypeChangesNothing();
    void addWithEmptyPricesLeavesThemUnset();
    void listOrderAfterEachOperation_data();
    void listOrderAfterEachOperation();
    void duplicateTypeIsChangedAndRemovedOnce();
    void doubleClickThenAddStoresASecondRowAndKeepsTheLock();
    void typeWithSingleQuoteIsAddedSavedAndRemoved();
    void nothingHighlightedChangesNothing();
    void typeGoneElsewhereChangesNothingElse();
    void priceThatIsNoAmountIsRefused_data();
    void priceThatIsNoAmountIsRefused();
    void missingDatabaseIsNamedAndTheEntryKept();
    void exitAndCloseBoxBringBackTheControlPanel_data();
    void exitAndCloseBoxBringBackTheControlPanel();
    void enterOnAFocusedButtonPressesIt();
};

// Checks the caption, the size in twips, the greys, the place and text of every control, the
// centred column captions, the price boxes' tooltips and the list's three columns.
void TestRefrigerantEditor::looksAsLaidOut() {
    RefrigerantFixture t;
    QWidget* editor = t.open();
    QCOMPARE(editor->windowTitle(), QString("Refrigerant Type Editor"));
    QCOMPARE(editor->size(), rectFromTwips(0, 0, 8520, 8085).size());
    QCOMPARE(editor->palette().color(QPalette::Window), QColor(224, 224, 224));

    verifyLayout(
        editor,
        {
            {"Label2",
             "To Edit the Pricing for a Refrigerant Type, Double Click a Refrigerant Type in the "
             "list and make your changes in the Cost Fields. Click the Save Changes Button when "
             "finished.",
             195, 90, 8100, 420, "Verdana", 8.25},
            {"Label1",
             "To add a new Refrigerant Type to the Refrigerant Type Dropdown Lists, Type the new  "
             "Refrigerant Type, Cost Per Pound and Cost Per Ounce in the Textboxes and click the "
             "Add New Refrigerant Type Button.",
             195, 540, 8100, 600, "Verdana", 8.25},
            {"Label6",
             "To remove a Refrigerant Type from the Refrigerant Type Dropdown Lists, Highlight the "
             "Refrigerant Type to be removed and click the Remove Selected Refrigerant Type "
             "Button.",
             195, 1200, 8100, 465, "Verdana", 8.25},
            // The design gives the column captions no height; they take one line.
            {"Label3", "Refrigerant Type", 2250, 1710, 1515, 240, "MS Sans Serif", 8.25, true},
            {"Label4", "Cost Per Pound", 5445, 1710, 1365, 240, "MS Sans Serif", 8.25, true},
            {"Label5", "Cost PerOunce", 6915, 1710, 1365, 240, "MS Sans Serif", 8.25, true},
            {"NewItem", "", 195, 1950, 5160, 450},
            {"CostPerPound", "", 5445, 1950, 1380, 450},
            {"CostPerOunce", "", 6915, 1950, 1380, 450},
            {"ListView1", "", 195, 2520, 8100, 2940, "MS Sans Serif", 8.25},
            {"Command1", "&Add New Refrigerant Type", 195, 5700, 8100, 450},
            {"Command2", "&Remove Selected Refrigerant Type", 195, 6255, 8100, 450},
            {"Command4", "&Save Changes", 195, 6810, 8100, 450},
            {"Command3", "&Exit", 195, 7365, 8100, 450},
        });
    for (QPushButton* button : editor->findChildren<QPushButton*>())
        QCOMPARE(button->palette().color(QPalette::Button), QColor(192, 192, 192));
    for (const char* caption : {"Label3", "Label4", "Label5"})
        QCOMPARE(control<QLabel>(editor, caption)->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(control<QLineEdit>(editor, "CostPerPound")->toolTip(),
             QString("Enter the price per pound your company charges for the selected "
                     "refrigerant here"));
    QCOMPARE(control<QLineEdit>(editor, "CostPerOunce")->toolTip(),
             QString("By default this field is auto-completed to 1/16 the price of the cost per "
                     "pound when the cost per pound field is completed. If your company charges a "
                     "different amount per ounce on sales of less than one pound you can change "
                     "this amount as required."));

    QTreeWidget* list = listOf(editor);
    QCOMPARE(list->columnCount(), 3);
    QCOMPARE(list->headerItem()->text(1), QString());
    // The list's 540 pixels divided by 1.55, 5.5 and 7.5.
    QCOMPARE(list->columnWidth(0), 348);
    // Worked: 540 / 1.55 = 348.4 and 540 / 5.5 = 98.2, both cut to whole pixels, while 540 / 7.5 =
    // 72 exactly.
    QCOMPARE(list->columnWidth(1), 98);
    QCOMPARE(list->columnWidth(2), 72);
}

// The ounce price is a sixteenth of the pound price, rounded to cents. For example, 5 / 16 =
// 0.3125 gives $0.31, 10 / 16 = 0.625 rounds up to $0.63, and 7.50 / 16 = 0.46875 gives $0.47.
// 0.24 / 16 = 0.015 must still give $0.02. A pound price of 2.345 becomes $2.35, giving $0.15.
// Text that is no amount stays as typed and fills no ounce price.
void TestRefrigerantEditor::poundPriceIsFormattedAndGivesTheOuncePrice_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pound");
    QTest::addColumn<QString>("ounce");
    QTest::newRow("5") << "5"
                       << "$5.00"
                       << "$0.31";
    QTest::newRow("10, half a cent up") << "10"
                                        << "$10.00"
                                        << "$0.63";
    QTest::newRow("1") << "1"
                       << "$1.00"
                       << "$0.06";
    QTest::newRow("0.24, 0.015 as a double") << "0.24"
                                             << "$0.24"
                                             << "$0.02";
    QTest::newRow("already formatted") << "$7.50"
                                       << "$7.50"
                                       << "$0.47";
    QTest::newRow("rounded from its own digits") << "2.345"
                                                 << "$2.35"
                                                 << "$0.15";
    QTest::newRow("no amount") << "abc"
                               << "abc"
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

// Typing and then leaving the pound box must format it and fill the ounce box, and no message may
// appear for any row, not even for text that is no amount.
void TestRefrigerantEditor::poundPriceIsFormattedAndGivesTheOuncePrice() {
    QFETCH(QString, typed);
    QFETCH(QString, pound);
    QFETCH(QString, ounce);
    RefrigerantFixture t;
    QWidget* editor = t.open();
    typeInto(editor, "CostPerPound", typed);
    leave(editor, "CostPerPound");
    QCOMPARE(control<QLineEdit>(editor, "CostPerPound")->text(), pound);
    QCOMPARE(control<QLineEdit>(editor, "CostPerOunce")->text(), ounce);
    QVERIFY(t.f.messages.shown().isEmpty());
}

// An ounce price typed first is kept when the pound price is set afterwards. After the
// double-click loads R-22 ($9.50, $0.59), a new pound price of 12 also leaves $0.59, because the
// ounce box is no longer empty.
void TestRefrigerantEditor::ouncePriceAlreadyThereIsLeftAlone() {
    RefrigerantFixture t;
    t.store({"R-22|95000|5900"});
    QWidget* editor = t.open();
    typeInto(editor, "CostPerOunce", "2");
    leave(editor, "CostPerOunce");
    QCOMPARE(control<QLineEdit>(editor, "CostPerOunce")->text(), QString("$2.00"));
    typeInto(editor, "CostPerPound", "5");
    leave(editor, "CostPerPound");
    QCOMPARE(inputs(editor), QString("|$5.00|$2.00"));

    doubleClick(editor, 0);
    QCOMPARE(inputs(editor), QString("R-22|$9.50|$0.59"));
    typeInto(editor, "CostPerPound", "12");
    leave(editor, "CostPerPound");
    QCOMPARE(inputs(editor), QString("R-22|$12.00|$0.59"));
}

// Two ways to press Add while the pound box still holds unformatted text: the mouse click takes
// the focus away from the box, while the Alt+A access key leaves the focus in it.
void TestRefrigerantEditor::clickRunsThePendingValidationFirst_data() {
    QTest::addColumn<bool>("byAccessKey");
    QTest::newRow("mouse click") << false;
    QTest::newRow("access key, the focus stays") << true;
}

// Either way the pending formatting runs before the add: 5 becomes $5.00, the ounce price becomes
// $0.31, they are stored as 50000 and 3100, and the boxes are cleared. QTRY_COMPARE keeps checking
// the table until it matches or times out.
void TestRefrigerantEditor::clickRunsThePendingValidationFirst() {
    QFETCH(bool, byAccessKey);
    RefrigerantFixture t;
    QWidget* editor = t.open();
    typeInto(editor, "NewItem", "R-32");
    typeInto(editor, "CostPerPound", "5");
    if (byAccessKey)
        QTest::keyClick(control<QLineEdit>(editor, "CostPerPound"), Qt::Key_A, Qt::AltModifier);
    else
        click(editor, "Command1");
    QTRY_COMPARE(t.stored(), QStringList({"R-32|50000|3100"}));
    QCOMPARE(listed(editor), QStringList({"R-32|$5.00|$0.31"}));
    QCOMPARE(inputs(editor), QString("||"));
}

// Without a type nothing is stored and no message appears; the boxes keep their formatted prices.
void TestRefrigerantEditor::addWithEmptyTypeChangesNothing() {
    RefrigerantFixture t;
    t.store({"R-22|95000|5900"});
    QWidget* editor = t.open();
    typeInto(editor, "CostPerOunce", "1");
    typeInto(editor, "CostPerPound", "5");
    click(editor, "Command1");
    QCOMPARE(t.stored(), QStringList({"R-22|95000|5900"}));
    QCOMPARE(inputs(editor), QString("|$5.00|$1.00"));
    QVERIFY(t.f.messages.shown().isEmpty());
}

// Empty price boxes store NULL rather than zero, and the list shows empty text for them.
void TestRefrigerantEditor::addWithEmptyPricesLeavesThemUnset() {
    RefrigerantFixture t;
    QWidget* editor = t.open();
    typeInto(editor, "NewItem", "R-1");
    click(editor, "Command1");
    QCOMPARE(t.stored(), QStringList({"R-1|NULL|NULL"}));
    QCOMPARE(listed(editor), QStringList({"R-1||"}));
}

// After load and add the list is in ID order. After remove and save it is sorted by type, ignoring
// case: R-134a, r-22, R-410A, where a case-sensitive order would put r-22 last.
void TestRefrigerantEditor::listOrderAfterEachOperation_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("load: the table's order") << "load" << QStringList{"r-22", "R-410A", "R-134a"};
    QTest::newRow("add: the table's order")
        << "add" << QStringList{"r-22", "R-410A", "R-134a", "A-1"};
    QTest::newRow("remove: by type") << "remove" << QStringList{"R-134a", "r-22"};
    QTest::newRow("save: by type") << "save" << QStringList{"R-134a", "r-22", "R-410A"};
}

void TestRefrigerantEditor::listOrderAfterEachOperation() {
    QFETCH(QString, operation);
    QFETCH(QStringList, order);
    RefrigerantFixture t;
    t.store({"r-22|95000|5900", "R-410A|65000|4100", "R-134a|45000|2800"});
    QWidget* editor = t.open();
    // On load the first row is selected.
    QCOMPARE(listOf(editor)->selectedItems(), QList<QTreeWidgetItem*>{entry(editor, 0)});
    if (operation == "add") {
        typeInto(editor, "NewItem", "A-1");
        click(editor, "Command1");
    } else if (operation == "remove") {
        removeEntry(t, editor, 1);
    } else if (operation == "save") {
        // Saves the first row unchanged, only to trigger the reload that follows a save.
        doubleClick(editor, 0);
        click(editor, "Command4");
    }
    QStringList types;
    for (const QString& row : listed(editor)) types << row.section('|', 0, 0);
    QCOMPARE(types, order);
}

// Two rows share the type R-22, and the double-click locks the type box. After the save the boxes
// are cleared, the box is unlocked and no message appears. Removing row 0 asks about R-22 and
// deletes only the row just changed; the other R-22 row stays.
void TestRefrigerantEditor::duplicateTypeIsChangedAndRemovedOnce() {
    RefrigerantFixture t;
    t.store({"R-22|95000|5900", "R-22|80000|5000", "R-410A|65000|4100"});
    QWidget* editor = t.open();
    doubleClick(editor, 0);
    QVERIFY(control<QLineEdit>(editor, "NewItem")->isReadOnly());
    typeInto(editor, "CostPerPound", "12");
    // Empties the ounce box so the save carries no ounce price.
    typeInto(editor, "CostPerOunce", "");
    click(editor, "Command4");
    // Only the first row with the type changes; an emptied price is stored as none.
    QCOMPARE(t.stored(), QStringList({"R-22|120000|NULL", "R-22|80000|5000", "R-410A|65000|4100"}));
    QCOMPARE(listed(editor),
             QStringList({"R-22|$12.00|", "R-22|$8.00|$0.50", "R-410A|$6.50|$0.41"}));
    QCOMPARE(inputs(editor), QString("||"));
    QVERIFY(!control<QLineEdit>(editor, "NewItem")->isReadOnly());
    QVERIFY(t.f.messages.shown().isEmpty());

    removeEntry(t, editor, 0);
    QCOMPARE(t.f.messages.last().text,
             QString("Are you sure you want to remove ' R-22 ' from the Refrigerant Type Dropdown "
                     "Lists?"));
    QCOMPARE(t.stored(), QStringList({"R-22|80000|5000", "R-410A|65000|4100"}));
    QCOMPARE(listed(editor), QStringList({"R-22|$8.00|$0.50", "R-410A|$6.50|$0.41"}));
}

// Add right after a double-click stores the loaded values again as a new row and clears the boxes,
// yet the type box stays read-only.
void TestRefrigerantEditor::doubleClickThenAddStoresASecondRowAndKeepsTheLock() {
    RefrigerantFixture t;
    t.store({"R-22|95000|5900"});
    QWidget* editor = t.open();
    doubleClick(editor, 0);
    click(editor, "Command1");
    QCOMPARE(t.stored(), QStringList({"R-22|95000|5900", "R-22|95000|5900"}));
    QCOMPARE(inputs(editor), QString("||"));
    QVERIFY(control<QLineEdit>(editor, "NewItem")->isReadOnly());
    // Save Changes ends the lock, though there is nothing left to save.
    click(editor, "Command4");
    QVERIFY(!control<QLineEdit>(editor, "NewItem")->isReadOnly());
    // With the boxes cleared, the save finds nothing selected and reports No Item Selected.
    QCOMPARE(t.f.messages.last().title, QString("No Item Selected"));
    QCOMPARE(t.stored(), QStringList({"R-22|95000|5900", "R-22|95000|5900"}));
}

// Row 1 is the new type, since the list keeps ID order after an add. Its ounce price 0.5 is saved
// as 5000 next to the pound price 3 stored as 30000. Removing row 0 then deletes only O'Brien's
// Mix, matched by its quoted type.
void TestRefrigerantEditor::typeWithSingleQuoteIsAddedSavedAndRemoved() {
    RefrigerantFixture t;
    t.store({"O'Brien's Mix|10000|600"});
    QWidget* editor = t.open();
    typeInto(editor, "NewItem", "Tech's ' OR ''='");
    typeInto(editor, "CostPerPound", "3");
    click(editor, "Command1");
    doubleClick(editor, 1);
    typeInto(editor, "CostPerOunce", "0.5");
    click(editor, "Command4");
    QCOMPARE(t.stored(), QStringList({"O'Brien's Mix|10000|600", "Tech's ' OR ''='|30000|5000"}));
    removeEntry(t, editor, 0);
    QCOMPARE(t.stored(), QStringList({"Tech's ' OR ''='|30000|5000"}));
    QCOMPARE(listed(editor), QStringList({"Tech's ' OR ''='|$3.00|$0.50"}));
}

// With an empty table the window opens with no message. Remove with nothing highlighted reports No
// Item Selected yet reloads the list, so R-22, stored meanwhile, appears. A double-click on empty
// space reports the same and leaves the boxes empty and the type box editable.
void TestRefrigerantEditor::nothingHighlightedChangesNothing() {
    RefrigerantFixture t;
    QWidget* editor = t.open();
    QCOMPARE(listOf(editor)->topLevelItemCount(), 0);
    QVERIFY(t.f.messages.shown().isEmpty());

    t.store({"R-22|95000|5900"});
    click(editor, "Command2");
    QCOMPARE(t.f.messages.shown().size(), 1);
    QCOMPARE(t.f.messages.last().title, QString("No Item Selected"));
    QCOMPARE(t.stored(), QStringList({"R-22|95000|5900"}));
    QCOMPARE(listed(editor), QStringList({"R-22|$9.50|$0.59"}));

    doubleClickBelowTheEntries(editor);
    QCOMPARE(t.f.messages.shown().size(), 2);
    QCOMPARE(t.f.messages.last().title, QString("No Item Selected"));
    QCOMPARE(inputs(editor), QString("||"));
    QVERIFY(!control<QLineEdit>(editor, "NewItem")->isReadOnly());
}

// R-22 is loaded for editing and then deleted directly in the table. The save reports Item Not
// Found, changes no other row, reloads the list sorted by type and unlocks the type box. Next,
// R-410A is deleted the same way and then removed in the window at row 1 of R-134a, R-410A, with
// the same message and no other change.
void TestRefrigerantEditor::typeGoneElsewhereChangesNothingElse() {
    RefrigerantFixture t;
    t.store({"R-22|95000|5900", "R-410A|65000|4100", "R-134a|45000|2800"});
    QWidget* editor = t.open();
    doubleClick(editor, 0);
    typeInto(editor, "CostPerPound", "12");
    QVERIFY(executeSql(t.path, "DELETE FROM RefrigerantTypeTBL WHERE RefrigerantType = 'R-22'"));
    click(editor, "Command4");
    QCOMPARE(t.f.messages.last().title, QString("Item Not Found"));
    QVERIFY(t.f.messages.last().text.startsWith("' R-22 ' is no longer in the main database"));
    QCOMPARE(t.stored(), QStringList({"R-410A|65000|4100", "R-134a|45000|2800"}));
    QCOMPARE(listed(editor), QStringList({"R-134a|$4.50|$0.28", "R-410A|$6.50|$0.41"}));
    QCOMPARE(inputs(editor), QString("R-22|$12.00|$0.59"));  // kept, to be added again at will
    QVERIFY(!control<QLineEdit>(editor, "NewItem")->isReadOnly());

    QVERIFY(executeSql(t.path, "DELETE FROM RefrigerantTypeTBL WHERE RefrigerantType = 'R-410A'"));
    removeEntry(t, editor, 1);
    QCOMPARE(t.f.messages.last().title, QString("Item Not Found"));
    QCOMPARE(t.stored(), QStringList({"R-134a|45000|2800"}));
    QCOMPARE(listed(editor), QStringList({"R-134a|$4.50|$0.28"}));
}

// Both adding and saving must check the prices first.
void TestRefrigerantEditor::priceThatIsNoAmountIsRefused_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("add") << "Command1";
    QTest::newRow("save") << "Command4";
}

// The double-click fills the boxes with R-22 at $9.50 and $0.59; the ounce price is then replaced
// by "ten". Either button must refuse it with one Invalid Price message quoting the text, store
// nothing and keep all three boxes as they are.
void TestRefrigerantEditor::priceThatIsNoAmountIsRefused() {
    QFETCH(QString, button);
    RefrigerantFixture t;
    t.store({"R-22|95000|5900"});
    QWidget* editor = t.open();
    doubleClick(editor, 0);
    typeInto(editor, "CostPerOunce", "ten");
    click(editor, qPrintable(button));
    QCOMPARE(t.f.messages.shown().size(), 1);
    QCOMPARE(t.f.messages.last().title, QString("Invalid Price"));
    QVERIFY(t.f.messages.last().text.contains("\"ten\""));
    QCOMPARE(t.stored(), QStringList({"R-22|95000|5900"}));
    QCOMPARE(inputs(editor), QString("R-22|$9.50|ten"));
}

// Without the file, opening shows one Database Error naming the path and the reason. Adding then
// shows a second message with the path, keeps the formatted boxes, and the attempt creates no
// file.
void TestRefrigerantEditor::missingDatabaseIsNamedAndTheEntryKept() {
    RefrigerantFixture t;
    QVERIFY(QFile::remove(t.path));
    QWidget* editor = t.open();
    QCOMPARE(t.f.messages.shown().size(), 1);
    QCOMPARE(t.f.messages.last().title, QString("Database Error"));
    QVERIFY(t.f.messages.last().text.contains("Database: " + t.path));
    QVERIFY(t.f.messages.last().text.contains("Could not find file"));

    typeInto(editor, "NewItem", "R-32");
    typeInto(editor, "CostPerPound", "5");
    click(editor, "Command1");
    QCOMPARE(t.f.messages.shown().size(), 2);
    QVERIFY(t.f.messages.last().text.contains(t.path));
    QCOMPARE(inputs(editor), QString("R-32|$5.00|$0.31"));
    QVERIFY(!QFile::exists(t.path));
}

// Two rows: closing by the Exit button and by the close box.
void TestRefrigerantEditor::exitAndCloseBoxBringBackTheControlPanel_data() {
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("exit") << false;
    QTest::newRow("close box") << true;
}

// Either way, once deferred deletes have run, the editor is no longer loaded and the
// SetupSwitchboard is open again.
void TestRefrigerantEditor::exitAndCloseBoxBringBackTheControlPanel() {
    QFETCH(bool, byCloseBox);
    RefrigerantFixture t;
    QWidget* editor = t.open();
    if (byCloseBox)
        editor->close();
    else
        click(editor, "Command3");
    // Closing deletes the window later, so deferred deletes must run before isLoaded is checked.
    processDeferredDeletes();
    QVERIFY(!t.f.program.windows.isLoaded(RefrigerantEditor::kWindowName));
    QVERIFY(t.f.window<SetupSwitchboard>("SetupSwitchboard"));
}

// Return on the focused Exit button must close the editor just as a click does.
void TestRefrigerantEditor::enterOnAFocusedButtonPressesIt() {
    RefrigerantFixture t;
    auto* exit = control<QPushButton>(t.open(), "Command3");
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    processDeferredDeletes();
    QVERIFY(!t.f.program.windows.isLoaded(RefrigerantEditor::kWindowName));
    QVERIFY(t.f.window<SetupSwitchboard>("SetupSwitchboard"));
}

// Creates the GUI application that the editor needs and runs every slot of the class.
QTEST_MAIN(TestRefrigerantEditor)
#include "test_refrigeranteditor.moc"
