/*
 * Builds one add-and-remove window for each of three single-column lookup tables, all from a
 * LookupListLayout that supplies the table, column, window name and texts. The constructor lays
 * out the controls through the ListEditor helpers and fills the tree from listQuery. Adding and
 * removing each reload the list through fillList, so the tree shows the table as it stands after
 * the last change. Database work in addEntry runs inside withMainDatabase, which reports its own
 * failures; removal is handed to ListEditor::removeHighlightedEntry along with the queries and
 * texts it needs. Closing the window brings back the setup switchboard.
 */
#include "oskaro/LookupListEditor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "oskaro/ListEditor.h"
#include "oskaro/MainDatabase.h"
#include "oskaro/OskaroProgram.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Controls.h"

namespace {

// Shared by the warranty and manufacturer windows, and equal to rowTwips(195, 510); the requested
// service window sets its own rectangle, indented by 15 twips on each side.
constexpr QRect kAddInstruction{195, 195, 8100, 510};

// Fields follow LookupListLayout in order: window name, caption, table, column, tail of the
// removal question, the two button captions, the add instruction and its place, then the remove
// instruction.
constexpr LookupListLayout kWarrantyTypes = {
    "ExtendedWarrantyTypeEditor",
    "Extended Warranty Type Editor",
    "WarrantyTypeTBL",
    "WarrantyType",
    " ' from the Extended Warranty Type Dropdown List?",
    "&Add New Extended Warranty Type",
    "&Remove Selected Extended Warranty Type",
    "To add a new Extended Warranty Type to the  Extended Warranty Type Dropdown List, Type the "
    "new item in the Textbox and click the Add New Extended Warranty Type Button.",
    kAddInstruction,
    "To remove an  Extended Warranty Type from the Extended Warranty Type Dropdown List, "
    "Highlight the item to be removed and click the Remove Extended Warranty Type Button.",
};

constexpr LookupListLayout kRequestedServiceTypes = {
    "RequestedServiceTypeEditor",
    "Requested Service Type Editor",
    "RequestedServiceTBL",
    "RequestedService",
    " ' from the Requested Service Dropdown List?",
    "&Add New Requested Service Type",
    "&Remove Selected Requested Service Type",
    "To add a new Requested Service Type to the Requested Service Type Dropdown List, Type the "
    "new item in the Textbox and click the Add New Requested Service Type Button.",
    {210, 195, 8070, 510},
    "To remove a Requested Service Type from the Requested Service Type Dropdown List, Highlight "
    "the item to be removed and click the Remove Requested Service Type Button.",
};

constexpr LookupListLayout kManufacturers = {
    "ManufacturersEditor",
    "Manufacturers List Editor",
    "ManufacturerTBL",
    "Manufacturer",
    " ' from the Equipment Make Dropdown Lists?",
    "&Add New Manufacturer",
    "&Remove Selected Manufacturer",
    "To add a new Equipment Manufacturer to the Equipment Make Dropdown Lists, Type the  "
    "Manufacturer's Name in the Textbox and click the Add New Manufacturer Button.",
    kAddInstruction,
    "To remove an Equipment Manufacturer from the Equipment Make Dropdown Lists, Highlight the "
    "Manufacturer to be removed and click the Remove Selected Manufacturer Button.",
};

// Every control of the window spans its width.
constexpr QRect rowTwips(int top, int height) { return {195, top, 8100, height}; }

}  // namespace

// Each accessor returns a namespace-scope constant, so the reference kept in m_layout stays valid
// for the life of the program.
const LookupListLayout& LookupListEditor::warrantyTypes() { return kWarrantyTypes; }
const LookupListLayout& LookupListEditor::requestedServiceTypes() { return kRequestedServiceTypes; }
const LookupListLayout& LookupListEditor::manufacturers() { return kManufacturers; }

LookupListEditor::LookupListEditor(OskaroProgram& program, const LookupListLayout& layout)
    : ProgramWindow(program.windows, layout.windowName), m_program(program), m_layout(layout) {
    setFixedDialogFrame(layout.caption, ListEditor::kWidthTwips, ListEditor::kHeightTwips);
    ListEditor::setWindowLook(this);
    buildControls();
    // The list can only be filled after buildControls, because fillList writes into m_list, which
    // buildControls creates.
    ListEditor::showList(m_program, listQuery(), [this](Recordset& rows) { fillList(rows); });
}

void LookupListEditor::buildControls() {
    ListEditor::addInstruction(this, "Label1", m_layout.addInstruction,
                               m_layout.addInstructionTwips);
    // Controls stack top to bottom, in twips: text box 750–1200, add button 1320–1770, list
    // 1905–6150, remove instruction 6300–6810, remove button 6810–7260, exit 7365–7815.
    m_newItem = ListEditor::addTextBox(this, "NewItem", rowTwips(750, 450));
    QPushButton* add =
        ListEditor::addCommand(this, "Command1", m_layout.addCaption, rowTwips(1320, 450));
    connect(add, &QPushButton::clicked, this, &LookupListEditor::addEntry);
    m_list = ListEditor::addReportList(this, rowTwips(1905, 4245), {1.1});
    ListEditor::addInstruction(this, "Label2", m_layout.removeInstruction, rowTwips(6300, 510));
    QPushButton* remove =
        ListEditor::addCommand(this, "Command2", m_layout.removeCaption, rowTwips(6810, 450));
    connect(remove, &QPushButton::clicked, this, &LookupListEditor::removeSelectedEntry);
    QPushButton* exit = ListEditor::addCommand(this, "Command3", "&Exit", rowTwips(7365, 450));
    connect(exit, &QPushButton::clicked, this, &ProgramWindow::unload);
}

// However the window is closed, the setup switchboard is shown again.
void LookupListEditor::unloadHandling() { m_program.showSetupSwitchboard(); }

// In alphabetical order, capitals or not, as the main program's lists show them.
QString LookupListEditor::listQuery() const {
    // For the manufacturers layout this gives "SELECT * FROM ManufacturerTBL ORDER BY Manufacturer
    // COLLATE NOCASE"; the table and column come only from the constant layouts, never from typed
    // text.
    return QString("SELECT * FROM %1 ORDER BY %2 COLLATE NOCASE")
        .arg(m_layout.table, m_layout.column);
}

void LookupListEditor::fillList(Recordset& rows) {
    // Only the layout's one column is shown.
    ListEditor::showRows(m_list, rows, {{m_layout.column}});
}

void LookupListEditor::addEntry() {
    // The new row is written through a recordset opened on the full list query, and after update
    // that same recordset is passed to fillList, so no second query is run here. The typed text,
    // even when empty, is stored unchecked.
    withMainDatabase(m_program, "The new entry could not be added to the main database.",
                     [this](const Connection& database) {
                         Recordset rows;
                         rows.open(database, listQuery());
                         rows.addNew();
                         rows.setField(m_layout.column, m_newItem->text());
                         rows.update();
                         // Only a stored entry leaves the box; a failure keeps what was typed.
                         m_newItem->clear();
                         fillList(rows);
                     });
}

void LookupListEditor::removeSelectedEntry() {
    // The entry's text is a bound value, so any text, quotes included, finds its row.
    const ListEditor::Removal removal{
        m_layout.removalMessageTail,
        QString("SELECT * FROM %1 WHERE %2 = ?").arg(m_layout.table, m_layout.column), listQuery(),
        "Please highlight the item to be removed in the list, then click the remove button.",
        "The entry could not be removed from the main database."};
    // The Removal carries the tail of the question, a select with one placeholder that finds the
    // row to delete, the list query used to reload, the prompt shown when nothing is highlighted,
    // and the failure heading.
    ListEditor::removeHighlightedEntry(m_program, m_list, removal,
                                       [this](Recordset& rows) { fillList(rows); });
}
