/*
 * Runs the window that lists the refrigerant types of the main database with their prices per
 * pound and per ounce, and lets the user add, remove or reprice them. The constructor builds the
 * instructions, the input boxes, the list and the buttons, then loads the list. An event filter
 * watches the two price boxes for focus leaving them, which formats the price and can derive the
 * ounce price. It also watches the list's viewport for double-clicks, which copy the selected row
 * into the boxes and lock the type box. Each button first validates the focused price box, then
 * runs its action. Database work goes through withMainDatabase, and the list is refilled from the
 * rows afterwards.
 */
#include "oskaro/RefrigerantEditor.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "oskaro/ListEditor.h"
#include "oskaro/MainDatabase.h"
#include "oskaro/OskaroProgram.h"
#include "platform/data/Currency.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Controls.h"

namespace {

// This query has no ORDER BY. It loads the list and opens the table for adding a row, while
// saveChanges refills the list with kTypeOrder.
const QString kTableOrder = "SELECT * FROM RefrigerantTypeTBL";
// Alphabetical, capitals or not, as the main program's lists show them.
const QString kTypeOrder =
    "SELECT * FROM RefrigerantTypeTBL ORDER BY RefrigerantType COLLATE NOCASE";
// The type is a bound value, so any text, quotes included, finds its rows.
const QString kRowsOfType = "SELECT * FROM RefrigerantTypeTBL WHERE RefrigerantType = ?";

const char kEditInstruction[] =
    "To Edit the Pricing for a Refrigerant Type, Double Click a Refrigerant Type in the list and "
    "make your changes in the Cost Fields. Click the Save Changes Button when finished.";
const char kAddInstruction[] =
    "To add a new Refrigerant Type to the Refrigerant Type Dropdown Lists, Type the new  "
    "Refrigerant Type, Cost Per Pound and Cost Per Ounce in the Textboxes and click the Add New "
    "Refrigerant Type Button.";
const char kRemoveInstruction[] =
    "To remove a Refrigerant Type from the Refrigerant Type Dropdown Lists, Highlight the "
    "Refrigerant Type to be removed and click the Remove Selected Refrigerant Type Button.";
const char kPoundTip[] =
    "Enter the price per pound your company charges for the selected refrigerant here";
// validatePoundPrice does the filling in that this tip describes, and only while the ounce box is
// empty.
const char kOunceTip[] =
    "By default this field is auto-completed to 1/16 the price of the cost per pound when the "
    "cost per pound field is completed. If your company charges a different amount per ounce on "
    "sales of less than one pound you can change this amount as required.";

// Every command button shares this left edge, width and height, and only the top differs: 5700,
// 6255, 6810 and 7365, steps of 555 twips.
constexpr int kCommandLeft = 195;
constexpr int kCommandWidth = 8100;
constexpr int kCommandHeight = 450;

QString priceText(const FieldValue& value) {
    // A null column shows as an empty cell, not as a zero price.
    return value.isNull() ? QString() : value.toCurrency().toPriceText();
}

void formatAsPrice(QLineEdit* box) {
    // When formatPriceText gives nothing, the box keeps its text as typed, and pricesAreAmounts
    // later refuses it.
    if (const std::optional<QString> price = formatPriceText(box->text())) box->setText(*price);
}

void addColumnCaption(QWidget* window, const char* name, const QString& caption,
                      const QRect& twips) {
    // Captions are centred horizontally over the boxes beneath them and aligned to the top of
    // their area.
    addLabel(window, name, caption, twips, Qt::AlignHCenter | Qt::AlignTop)
        ->setFont(windowFont("MS Sans Serif", 8.25, true));
}

// Focus that leaves for another control of the window; not a change of the active window or a
// popup menu, after which the focus comes back.
bool movesToAnotherControl(const QFocusEvent* event) {
    // Switching to another application or opening a context menu therefore neither formats the box
    // nor fills in the ounce price while the user is still typing.
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

}  // namespace

RefrigerantEditor::RefrigerantEditor(OskaroProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    setFixedDialogFrame("Refrigerant Type Editor", ListEditor::kWidthTwips,
                        ListEditor::kHeightTwips);
    ListEditor::setWindowLook(this);
    buildInstructions();
    buildInputRow();
    // The list is created after the input row and before the buttons, and loadList runs last so
    // that m_list exists when it is filled.
    m_list = ListEditor::addReportList(this, {195, 2520, 8100, 2940}, {1.55, 5.5, 7.5});
    // A tree widget's mouse events arrive at its viewport, so the double-click filter is put there
    // and not on m_list itself.
    m_list->viewport()->installEventFilter(this);
    buildButtons();
    loadList();
}

void RefrigerantEditor::buildInstructions() {
    ListEditor::addInstruction(this, "Label2", kEditInstruction, {195, 90, 8100, 420});
    ListEditor::addInstruction(this, "Label1", kAddInstruction, {195, 540, 8100, 600});
    ListEditor::addInstruction(this, "Label6", kRemoveInstruction, {195, 1200, 8100, 465});
}

void RefrigerantEditor::buildInputRow() {
    addColumnCaption(this, "Label3", "Refrigerant Type", {2250, 1710, 1515, 240});
    addColumnCaption(this, "Label4", "Cost Per Pound", {5445, 1710, 1365, 240});
    addColumnCaption(this, "Label5", "Cost PerOunce", {6915, 1710, 1365, 240});
    m_newItem = ListEditor::addTextBox(this, "NewItem", {195, 1950, 5160, 450});
    m_costPerPound = ListEditor::addTextBox(this, "CostPerPound", {5445, 1950, 1380, 450});
    m_costPerPound->setToolTip(kPoundTip);
    // Both price boxes are filtered for focus leaving them; see eventFilter.
    m_costPerPound->installEventFilter(this);
    m_costPerOunce = ListEditor::addTextBox(this, "CostPerOunce", {6915, 1950, 1380, 450});
    m_costPerOunce->setToolTip(kOunceTip);
    m_costPerOunce->installEventFilter(this);
}

void RefrigerantEditor::buildButtons() {
    addCommand("Command1", "&Add New Refrigerant Type", 5700, &RefrigerantEditor::addType);
    addCommand("Command2", "&Remove Selected Refrigerant Type", 6255,
               &RefrigerantEditor::removeSelectedType);
    addCommand("Command4", "&Save Changes", 6810, &RefrigerantEditor::saveChanges);
    // Exit only unloads, and unloadHandling then brings the control panel back.
    addCommand("Command3", "&Exit", 7365, &RefrigerantEditor::unload);
}

// A click by access key or by code leaves the focus where it was: the price box it is in is
// validated first, as when a mouse click takes the focus away from it.
void RefrigerantEditor::addCommand(const char* name, const QString& caption, int top,
                                   void (RefrigerantEditor::*action)()) {
    QPushButton* button = ListEditor::addCommand(
        this, name, caption, {kCommandLeft, top, kCommandWidth, kCommandHeight});
    // The lambda captures the member-function pointer, so one form of connection serves all four
    // buttons. Validation runs before the action, so Add and Save see the formatted pound price
    // and any derived ounce price.
    connect(button, &QPushButton::clicked, this, [this, action] {
        validateFocusedPriceBox();
        (this->*action)();
    });
}

// This runs on every unload, whether from Exit or from closing the window. The panel unloaded
// itself when it opened this editor.
void RefrigerantEditor::unloadHandling() { m_program.showSetupSwitchboard(); }

bool RefrigerantEditor::eventFilter(QObject* watched, QEvent* event) {
    // Events are never consumed: after either branch the event still goes on to the base filter.
    const bool priceBox = watched == m_costPerPound || watched == m_costPerOunce;
    if (priceBox && event->type() == QEvent::FocusOut &&
        movesToAnotherControl(static_cast<QFocusEvent*>(event)))
        validate(static_cast<QLineEdit*>(watched));
    else if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick)
        editSelectedType();
    return ProgramWindow::eventFilter(watched, event);
}

void RefrigerantEditor::validate(QLineEdit* priceBox) {
    // Any other line edit, the type box among them, matches neither test and is ignored.
    if (priceBox == m_costPerPound) validatePoundPrice();
    if (priceBox == m_costPerOunce) validateOuncePrice();
}

void RefrigerantEditor::validateFocusedPriceBox() {
    // focusWidget is the control that has the focus inside this window. When it is a button or the
    // list, the cast fails and nothing is validated.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget())) validate(box);
}

// An ounce price already there, typed or brought by a double-click, is never recomputed.
void RefrigerantEditor::validatePoundPrice() {
    // The text is formatted first, so the ounce price is derived from the formatted pound text.
    // For example, a pound price of 12.00 gives formatPrice(0.75) in the ounce box.
    formatAsPrice(m_costPerPound);
    // An empty pound box leaves nothing to derive, and a filled ounce box is kept.
    if (m_costPerPound->text().isEmpty() || !m_costPerOunce->text().isEmpty()) return;
    // A pound text that is no amount leaves nothing to derive; Add and Save refuse it.
    if (const std::optional<Currency> pound = Currency::fromText(m_costPerPound->text()))
        m_costPerOunce->setText(formatPrice(pound->toDouble() / 16));
}

void RefrigerantEditor::validateOuncePrice() { formatAsPrice(m_costPerOunce); }

// A price the database could not hold is refused before anything is written, and stays in its
// box to be corrected.
bool RefrigerantEditor::pricesAreAmounts() {
    // The pound box is checked before the ounce box. When both are bad, only the pound box is
    // reported and focused, and the ounce box is reported on the next try.
    const std::pair<QLineEdit*, const char*> boxes[] = {{m_costPerPound, "Cost Per Pound"},
                                                        {m_costPerOunce, "Cost Per Ounce"}};
    for (const auto& [box, caption] : boxes) {
        // An empty box passes here; on Add it leaves its column unset.
        if (box->text().isEmpty() || Currency::fromText(box->text())) continue;
        m_program.messages.tell("Invalid Price",
                                QString("The %1 \"%2\" is not an amount. Please type a price such "
                                        "as $5.00, or leave the box empty.")
                                    .arg(caption, box->text()),
                                MessageIcon::Exclamation);
        box->setFocus();
        return false;
    }
    return true;
}

void RefrigerantEditor::clearInputs() {
    // The read-only state of the type box is not touched, so callers that need the box unlocked do
    // that themselves.
    m_newItem->clear();
    m_costPerPound->clear();
    m_costPerOunce->clear();
}

// A row without a type is left out together with its prices.
void RefrigerantEditor::fillList(Recordset& rows) {
    // The columns in order are type, pound and ounce, matching the indices 0, 1 and 2 that
    // editSelectedType reads back.
    ListEditor::showRows(
        m_list, rows,
        {{"RefrigerantType"}, {"CostPerPound", &priceText}, {"CostPerOunce", &priceText}});
}

void RefrigerantEditor::loadList() {
    const bool shown =
        ListEditor::showList(m_program, kTableOrder, [this](Recordset& rows) { fillList(rows); });
    // After a successful load the first row is highlighted, so Remove has an entry to act on
    // without a click. When loading fails or the table is empty, nothing is selected.
    if (shown && m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));
}

void RefrigerantEditor::addType() {
    // An empty type box does nothing and shows no message. A price that is not an amount is
    // reported by pricesAreAmounts. Nothing here looks for an existing row with the same type.
    if (m_newItem->text().isEmpty() || !pricesAreAmounts()) return;
    withMainDatabase(m_program, "The refrigerant type could not be added to the main database.",
                     [this](const Connection& database) {
                         Recordset rows;
                         // The whole table is opened so that a new row can be appended, and the
                         // same recordset then refills the list.
                         rows.open(database, kTableOrder);
                         rows.addNew();
                         rows.setField(u"RefrigerantType", m_newItem->text());
                         // An empty price box leaves its column unset.
                         if (!m_costPerPound->text().isEmpty())
                             rows.setField(u"CostPerPound", m_costPerPound->text());
                         if (!m_costPerOunce->text().isEmpty())
                             rows.setField(u"CostPerOunce", m_costPerOunce->text());
                         rows.update();
                         clearInputs();  // the lock of the type box stays as it is
                         fillList(rows);
                     });
}

void RefrigerantEditor::removeSelectedType() {
    // The parts, by their text: the end of the confirmation question, the query for the rows of a
    // type, the sorted query for the refill, the message when nothing is highlighted and the
    // message when the database fails.
    const ListEditor::Removal removal{
        " ' from the Refrigerant Type Dropdown Lists?", kRowsOfType, kTypeOrder,
        "Please highlight the refrigerant type to be removed in the list, then click the remove "
        "button.",
        "The refrigerant type could not be removed from the main database."};
    ListEditor::removeHighlightedEntry(m_program, m_list, removal,
                                       [this](Recordset& rows) { fillList(rows); });
}

void RefrigerantEditor::editSelectedType() {
    const QTreeWidgetItem* selected = ListEditor::selectedEntry(m_list);
    if (!selected) {
        ListEditor::tellNothingSelected(
            m_program, "Please double-click the refrigerant type whose prices you want to change.");
        return;
    }
    // The row's shown texts are copied as they appear, the prices in priceText form.
    m_newItem->setText(selected->text(0));
    m_costPerPound->setText(selected->text(1));
    m_costPerOunce->setText(selected->text(2));
    // The lock keeps the type fixed between the double-click and Save, since saveChanges finds the
    // row by that type. It also tells saveChanges that an edit is under way.
    m_newItem->setReadOnly(true);
}

void RefrigerantEditor::saveChanges() {
    if (!pricesAreAmounts()) return;
    const QString type = m_newItem->text();
    // The lock is read before the database work, because a successful save unlocks the box.
    const bool editing = m_newItem->isReadOnly();
    bool saved = false;
    const bool done =
        withMainDatabase(m_program, "The changes could not be saved to the main database.",
                         [&](const Connection& database) {
                             Recordset rows;
                             // The row is looked up only by the type text. A type typed by hand
                             // without a double-click is therefore also saved when it exists, and
                             // the lock only chooses the message when nothing is found.
                             rows.open(database, kRowsOfType, {type});
                             // The first row with the type; the type itself is not changed.
                             saved = !rows.eof();
                             if (saved) {
                                 rows.setField(u"CostPerPound", m_costPerPound->text());
                                 rows.setField(u"CostPerOunce", m_costPerOunce->text());
                                 rows.update();
                                 clearInputs();
                                 m_newItem->setReadOnly(false);
                             }
                             // The list is refilled, sorted by type, whether or not a row was
                             // found, so it matches the table as it now stands.
                             rows.open(database, kTypeOrder);
                             fillList(rows);
                         });
    // A failure keeps the boxes and the lock for another try.
    if (!done || saved) return;
    // Nothing is left to edit once the type is gone, so the type box is free again.
    m_newItem->setReadOnly(false);
    // A locked, non-empty type means the double-clicked row is no longer in the table. Otherwise
    // Save was pressed without a double-click, or with a type that has no row.
    if (editing && !type.isEmpty())
        ListEditor::tellEntryGone(m_program, type);
    else
        ListEditor::tellNothingSelected(
            m_program,
            "To change the prices of a refrigerant type, double-click it in the list, make your "
            "changes in the cost fields and click Save Changes. A new refrigerant type is added "
            "with the Add New Refrigerant Type button.");
}
