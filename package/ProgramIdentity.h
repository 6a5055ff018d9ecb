#pragma once

// How a program of the suite presents itself: its name (also its window class), what --help says
// of it, and the desktop entry and icon its windows belong to.
struct ProgramIdentity {
    const char* name;
    const char* description;
    const char* icon;       // icon name in the hicolor theme, built into the program too
    const char* desktopId;  // desktop entry without ".desktop"; empty for a program not in menus
};

inline constexpr char kSetupIcon[] = "com.brellin.ToviraSetup";
inline constexpr char kBackupIcon[] = "com.brellin.ToviraBackup";

inline constexpr ProgramIdentity kOskaroIdentity{
    "Oskaro", "Tovira Setup: the control panel of the Tovira settings and main database.",
    kSetupIcon, kSetupIcon};
inline constexpr ProgramIdentity kUpdaterIdentity{
    "Updater", "Tovira Updater: downloads and starts the published setup program of Tovira.",
    kSetupIcon, ""};
inline constexpr ProgramIdentity kVelkinIdentity{
    "Velkin", "Tovira Database Backup: copies the main database to its backup file.", kBackupIcon,
    kBackupIcon};

// Call right after the application object is made: processes the command line (ending the
// process after --help, --version or arguments the program does not take), then sets the window
// icon and the desktop entry of every window.
void presentProgram(const ProgramIdentity& identity);
