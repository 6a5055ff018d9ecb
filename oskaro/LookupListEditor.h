#pragma once

#include <QRect>
#include <QString>

#include "platform/ui/WindowLife.h"

class OskaroProgram;
class QLineEdit;
class QTreeWidget;
class Recordset;

// What tells the lookup list windows apart: their table, column and texts.
struct LookupListLayout {
    const char* windowName;
    const char* caption;
    const char* table;
    const char* column;
    const char* removalMessageTail;  // follows the entry's text in the removal question
    const char* addCaption;
    const char* removeCaption;
    const char* addInstruction;
    QRect addInstructionTwips;
    const char* removeInstruction;
};

// One window design for the main program's one-column lookup tables: add an entry exactly as
// typed, remove the highlighted one after a question. The list always shows the table as stored,
// in the order of its column, so entries added at other workstations appear after each change.
class LookupListEditor : public ProgramWindow {
    Q_OBJECT
public:
    static const LookupListLayout& warrantyTypes();
    static const LookupListLayout& requestedServiceTypes();
    static const LookupListLayout& manufacturers();

    LookupListEditor(OskaroProgram& program, const LookupListLayout& layout);

protected:
    void unloadHandling() override;

private:
    void buildControls();
    void addEntry();
    void removeSelectedEntry();
    QString listQuery() const;
    void fillList(Recordset& rows);

    OskaroProgram& m_program;
    const LookupListLayout& m_layout;
    QLineEdit* m_newItem = nullptr;
    QTreeWidget* m_list = nullptr;
};
