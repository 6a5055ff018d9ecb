#pragma once

#include <functional>

#include "platform/ui/WindowLife.h"

class OskaroProgram;
class QPushButton;
class QWidget;

// Oskaro's start-up window: opens every editor and starts the main program.
class SetupSwitchboard : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "SetupSwitchboard";
    explicit SetupSwitchboard(OskaroProgram& program);

private:
    void buildMainSetupOptions();
    void buildDropdownListEditors();
    void buildExitButtons();
    // A button that shows an editor in place of the control panel.
    void addEditorButton(QWidget* frame, const char* name, const QString& caption,
                         const QString& toolTip, const QRect& twips,
                         const std::function<void()>& showEditor);
    void openTovira();
    void exitSetup();

    OskaroProgram& m_program;
};
