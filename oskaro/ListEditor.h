#pragma once

#include <functional>
#include <initializer_list>

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class Connection;
class FieldValue;
class OskaroProgram;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class Recordset;

// What the dropdown list editors share, the refrigerant editor too: their frame, their controls,
// and how their lists show and lose entries.
namespace ListEditor {

inline constexpr double kWidthTwips = 8520;
inline constexpr double kHeightTwips = 8085;

// The window's background and the font of the controls no other font is given for.
void setWindowLook(QWidget* window);
QLabel* addInstruction(QWidget* window, const char* name, const QString& text, const QRect& twips);
QLineEdit* addTextBox(QWidget* window, const char* name, const QRect& twips);
QPushButton* addCommand(QWidget* window, const char* name, const QString& caption,
                        const QRect& twips);
// The list "ListView1" in report view, one column per width; a column is the list's width
// divided by its divisor.
QTreeWidget* addReportList(QWidget* window, const QRect& twips,
                           std::initializer_list<double> widthDivisors);

// The highlighted entry, or null.
QTreeWidgetItem* selectedEntry(const QTreeWidget* list);

// A value as a list shows it, when its column gives no other way.
QString plainText(const FieldValue& value);

// A column of a list: the record set field it shows and how its value is written.
struct ListColumn {
    const char* field;
    QString (*text)(const FieldValue& value) = &plainText;
};

// Refills the list from the record set, run again from its start: one entry per row whose
// first column's field is not Null, in the record set's order. The whole record set is read
// before the list changes, so a failed read leaves the list as it was.
void showRows(QTreeWidget* list, Recordset& rows, std::initializer_list<ListColumn> columns);

// Fills a window's list from the rows of a record set.
using ListFiller = std::function<void(Recordset&)>;

// Refills the list from the query; false when the database failed (the user was told).
bool showList(OskaroProgram& program, const QString& query, const ListFiller& fill);

// How a window removes its highlighted entry.
struct Removal {
    QString messageTail;      // follows the entry's text in the question
    QString rowsOfEntry;      // the entry's rows, the entry's text a bound value
    QString listQuery;        // refills the list afterwards
    QString nothingSelected;  // tells the user to highlight an entry first
    QString failure;          // heads the message of a failed database operation
};

// After the question, deletes the first row holding the highlighted entry's text and refills
// the list. With nothing highlighted, or when the entry is no longer stored, nothing is deleted:
// the user is told and the list refilled.
void removeHighlightedEntry(OskaroProgram& program, const QTreeWidget* list, const Removal& removal,
                            const ListFiller& fill);

// Tells the user that there is no entry to act on.
void tellNothingSelected(OskaroProgram& program, const QString& text);
// Tells the user that an entry is no longer stored, as when another workstation removed it.
void tellEntryGone(OskaroProgram& program, const QString& entry);

}  // namespace ListEditor
