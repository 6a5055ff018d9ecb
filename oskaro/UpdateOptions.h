#pragma once

#include "platform/ui/WindowLife.h"

class OskaroProgram;
class QLabel;
class QPushButton;
class QRadioButton;

// Shows the installed version, checks the version published on the maker's web server, switches
// the automatic check on or off, and hands over to Updater when a newer version is offered.
class UpdateOptions : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "UpdateOptions";
    explicit UpdateOptions(OskaroProgram& program);

private:
    void buildControls();
    void checkVersion();
    void updateClicked();
    void startUpdater();

    OskaroProgram& m_program;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QRadioButton* m_option1 = nullptr;  // "Disabled"
    QRadioButton* m_option2 = nullptr;  // "Enabled"
    QPushButton* m_cmdUpdate = nullptr;
};
