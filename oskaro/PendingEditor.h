#pragma once

#include "platform/ui/WindowLife.h"

class OskaroProgram;

// An editor window whose controls are not built yet: its caption and its close button, which
// closes it as the finished window will.
struct PendingEditorLayout {
    const char* windowName;
    const char* caption;
    const char* closeButtonName;
    const char* closeButtonCaption;
    bool returnsToSetupSwitchboard;
};

class PendingEditor : public ProgramWindow {
    Q_OBJECT
public:
    PendingEditor(OskaroProgram& program, const PendingEditorLayout& layout);

protected:
    void unloadHandling() override;

private:
    OskaroProgram& m_program;
    bool m_returnsToSetupSwitchboard;
};

inline constexpr PendingEditorLayout kUpdateOptionsLayout = {"UpdateOptions", "Update Options",
                                                             "cmdOK", "&OK", false};
