/*
 * Builds the controls shared by the list editor windows, each with its own font, and fills and
 * trims their lists from the main database. showList opens a record set for a query inside
 * withMainDatabase and hands it to the window's filler, which can pass it to showRows.
 * removeHighlightedEntry asks first, deletes at most one matching row, then reopens the list query
 * on the same connection, so the list shows what is stored whether or not a row went.
 */
#include "oskaro/ListEditor.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "oskaro/MainDatabase.h"
#include "oskaro/OskaroProgram.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Controls.h"

namespace ListEditor {

void setWindowLook(QWidget* window) { ::setWindowLook(window, windowFont("MS Sans Serif", 8.25)); }

QLabel* addInstruction(QWidget* window, const char* name, const QString& text, const QRect& twips) {
    QLabel* label = addLabel(window, name, text, twips, Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(windowFont("Verdana", 8.25));
    return label;
}

QLineEdit* addTextBox(QWidget* window, const char* name, const QRect& twips) {
    QLineEdit* box = ::addTextBox(window, name, twips);
    box->setFont(windowFont("Verdana", 9.75));
    return box;
}

QPushButton* addCommand(QWidget* window, const char* name, const QString& caption,
                        const QRect& twips) {
    QPushButton* button = addButton(window, name, caption, twips);
    button->setFont(windowFont("Verdana", 9.75));
    return button;
}

// Each column width is the list's width at this point divided by its divisor and truncated: a list
// 600 pixels wide with divisors {2, 4} gets columns of 300 and 150.
QTreeWidget* addReportList(QWidget* window, const QRect& twips,
                           std::initializer_list<double> widthDivisors) {
    auto* list = new QTreeWidget(window);
    placeControl(list, "ListView1", twips);
    list->setColumnCount(int(widthDivisors.size()));
    // One empty header label per column, so the header shows no text.
    list->setHeaderLabels(QStringList(qsizetype(widthDivisors.size()), QString()));
    // Without this the last column would stretch to fill the rest and lose its computed width.
    list->header()->setStretchLastSection(false);
    int column = 0;
    for (const double divisor : widthDivisors)
        list->setColumnWidth(column++, int(list->width() / divisor));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QTreeWidgetItem* selectedEntry(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // The list allows a single selection, so the first selected item is the only one.
    return selected.isEmpty() ? nullptr : selected.first();
}

QString plainText(const FieldValue& value) { return value.toString(); }

// The columns must not be empty: the first column is read through columns.begin() without a check.
void showRows(QTreeWidget* list, Recordset& rows, std::initializer_list<ListColumn> columns) {
    QList<QTreeWidgetItem*> items;
    try {
        // Running the query again starts from the first row and picks up changes stored since it
        // was opened.
        rows.requery();
        for (; !rows.eof(); rows.moveNext()) {
            const FieldValue& first = rows.field(columns.begin()->field);
            // Only the first column is checked for Null; Null values in later columns still reach
            // their column's text function.
            if (first.isNull()) continue;
            auto* item = new QTreeWidgetItem;
            items.append(item);
            int index = 0;
            for (const ListColumn& column : columns) {
                // The first column's value is already read, so only the later columns are fetched
                // from the row.
                const FieldValue& value = index == 0 ? first : rows.field(column.field);
                item->setText(index++, column.text(value));
            }
        }
    } catch (...) {
        // The items are not yet owned by the list, so they are deleted here before the error is
        // passed on, and the list keeps its old entries.
        qDeleteAll(items);
        throw;
    }
    // The old entries are removed only after every row was read.
    list->clear();
    list->addTopLevelItems(items);
}

bool showList(OskaroProgram& program, const QString& query, const ListFiller& fill) {
    return withMainDatabase(program, "The list could not be read from the main database.",
                            [&](const Connection& database) {
                                Recordset rows;
                                rows.open(database, query);
                                fill(rows);
                            });
}

void removeHighlightedEntry(OskaroProgram& program, const QTreeWidget* list, const Removal& removal,
                            const ListFiller& fill) {
    const QTreeWidgetItem* selected = selectedEntry(list);
    if (!selected) {
        tellNothingSelected(program, removal.nothingSelected);
        // With nothing highlighted the list is still refilled, which shows any change made since
        // it was last read.
        showList(program, removal.listQuery, fill);
        return;
    }
    const QString entry = selected->text(0);
    const MessageAnswer answer = program.messages.ask(
        {"Confirm Item Removal", "Are you sure you want to remove ' " + entry + removal.messageTail,
         MessageIcon::Question, MessageButtons::OkCancel});
    // Cancel, or any answer other than Ok, leaves the database and the list untouched.
    if (answer != MessageAnswer::Ok) return;
    bool removed = false;
    const bool done = withMainDatabase(program, removal.failure, [&](const Connection& database) {
        Recordset rows;
        rows.open(database, removal.rowsOfEntry, {entry});
        // One row only, also when several hold the same text.
        removed = !rows.eof();
        if (removed) rows.deleteCurrentRow();
        // The same record set is reopened on the list query, so the list is refilled whether a row
        // was deleted or not.
        rows.open(database, removal.listQuery);
        fill(rows);
    });
    // When done is false, withMainDatabase has already told the user of the failure; the entry is
    // reported gone only when the database worked but held no matching row.
    if (done && !removed) tellEntryGone(program, entry);
}

void tellNothingSelected(OskaroProgram& program, const QString& text) {
    program.messages.tell("No Item Selected", text, MessageIcon::Information);
}

void tellEntryGone(OskaroProgram& program, const QString& entry) {
    program.messages.tell("Item Not Found",
                          "' " + entry +
                              " ' is no longer in the main database; it may have been removed at "
                              "another workstation. The list now shows the entries as they are "
                              "stored.",
                          MessageIcon::Information);
}

}  // namespace ListEditor
