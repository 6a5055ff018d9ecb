#pragma once

#include <functional>

#include "platform/data/DatabaseFile.h"
#include "platform/ui/WindowLife.h"

class OskaroProgram;
class QGroupBox;
class QLineEdit;
class QProgressBar;

// Where the main database and its backup copy lie, and the operations on the database file as a
// whole: backup, restore from the backup, compaction and a change of the database path. It takes
// the control panel's place while it is open and brings it back when it is unloaded.
class DatabaseSetup : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "DatabaseSetup";
    explicit DatabaseSetup(OskaroProgram& program);

    // Shows both paths, read afresh from the settings.
    void GetPath();
    // Stores the file chosen for the database as the database path.
    void UpdateReg();
    // The settings snapshot, its two path lines taken from the boxes.
    void UpdateINI();
    // Compacts the database file into the temporary file and puts the result in its place.
    DatabaseFileResult CompactDB(const QString& database, const QString& temporary);

    // Whether an operation on the database file is under way.
    bool isBusy() const { return m_busy; }

protected:
    void unloadHandling() override;
    void closeEvent(QCloseEvent* event) override;

private:
    using FileWork = std::function<DatabaseFileResult(const ProgressReport&)>;

    void buildPaths();
    void buildButtons();
    void backUp();
    void restore();
    void compact();
    void changeDatabasePath();
    void showHelp();

    QString lockFilePath() const;
    bool tellWhenLockFileExists();
    void tellInUse();
    bool confirmRestore();
    // Runs work away from the window, which keeps painting with a busy cursor and its progress
    // shown, and takes no second operation until the work is done.
    DatabaseFileResult runWhileBusy(const FileWork& work);
    void setBusy(bool busy);

    OskaroProgram& m_program;
    QLineEdit* m_databasePath = nullptr;
    QLineEdit* m_backupDatabasePath = nullptr;
    QGroupBox* m_buttons = nullptr;
    QProgressBar* m_progress = nullptr;
    QString m_chosenDatabase;  // the file chosen in the database path dialog
    bool m_busy = false;
};
