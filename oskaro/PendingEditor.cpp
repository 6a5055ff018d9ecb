#include "oskaro/PendingEditor.h"

#include <QPushButton>

#include "oskaro/OskaroProgram.h"
#include "platform/ui/Controls.h"

PendingEditor::PendingEditor(OskaroProgram& program, const PendingEditorLayout& layout)
    : ProgramWindow(program.windows, layout.windowName),
      m_program(program),
      m_returnsToSetupSwitchboard(layout.returnsToSetupSwitchboard) {
    setFixedDialogFrame(layout.caption, 6000, 3000);
    setWindowLook(this, windowFont("Verdana", 9.75));
    QPushButton* close =
        addButton(this, layout.closeButtonName, layout.closeButtonCaption, {2000, 2200, 2000, 465});
    connect(close, &QPushButton::clicked, this, &ProgramWindow::unload);
}

void PendingEditor::unloadHandling() {
    // kUpdateOptionsLayout sets this to false, so that window does not bring the panel back.
    if (m_returnsToSetupSwitchboard) m_program.showSetupSwitchboard();
}
