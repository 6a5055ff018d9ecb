/*
 * Shows where the main database and its backup copy lie, and runs whole-file operations on the
 * database: backup, restore from the backup, compaction and a change of the database path. Each
 * copy or compaction goes through runWhileBusy on a worker thread while a nested event loop keeps
 * the window painting. During that work, m_busy (set by setBusy) disables the lower frame's
 * buttons and makes closeEvent refuse to close. Restore and compaction first look for the lock
 * file and stop if it exists. An accepted path is written to the registry first, then shown in its
 * box, and UpdateINI finally writes the settings snapshot from the two boxes.
 */
#include "oskaro/DatabaseSetup.h"

#include <atomic>
#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "common/SettingsKeys.h"
#include "oskaro/HelpModule.h"
#include "oskaro/OskaroProgram.h"
#include "oskaro/SettingsSnapshot.h"
#include "platform/data/Compaction.h"
#include "platform/data/SafeCopy.h"
#include "platform/os/Paths.h"
#include "platform/ui/Controls.h"

namespace {

constexpr unsigned kWindowBackground = 0x00F0F0F0;
constexpr unsigned kPathLabelColor = 0x00A6372B;  // RGB 43, 55, 166
constexpr unsigned kBlack = 0x00000000;
// The text GetPath shows in the backup box when no backup path is stored; isNoBackupPath treats it
// like a blank path.
constexpr char kNone[] = "None";
// The database's own file name, which a new database path must end in.
const QString kDatabaseFileName = QStringLiteral("Tovira.mdb");
// How often, in milliseconds, the window copies the worker's percentage into the progress bar.
constexpr int kProgressIntervalMs = 100;

const char kInUseText[] =
    "Database is in use, Please close all open sessions of Tovira on all workstations before "
    "compacting database.";
const char kCannotRestoreTitle[] = "Cannot Restore Database";
const char kDatabaseTip[] = "Current Path to the Tovira database - where all records are stored";
const char kBackupTip[] =
    "Current Path to the Tovira Backup database - where a copy of the Tovira database is stored";

// A button of the lower frame, in the frame's twips, and what it does.
struct ButtonLayout {
    const char* name;
    const char* caption;
    QRect twips;
    const char* toolTip;
    // The member connected directly to the button's clicked signal in buildButtons; every entry
    // names one.
    void (DatabaseSetup::*action)();
};

constexpr QRect kFrame1{45, -60, 10815, 1845};
constexpr QRect kFrame2{45, 1710, 10815, 2430};
constexpr QRect kShape1{15, 255, 10770, 1485};
// Below the buttons, over the lower frame: shown only while an operation runs.
constexpr QRect kProgressBar{1185, 3975, 8490, 120};

// Heading over a path box: bold, centred, on the same light grey as the shape behind the rows.
QLabel* addPathLabel(QWidget* frame, const char* name, const QString& caption, const QRect& twips,
                     const char* toolTip) {
    QLabel* label = addLabel(frame, name, caption, twips, Qt::AlignCenter);
    label->setFont(windowFont("Verdana", 12, true));
    label->setToolTip(toolTip);
    setTextColor(label, kPathLabelColor);
    setBackgroundColor(label, kLightGrey);
    return label;
}

// Path boxes are read-only and frameless, so a path changes only through the dialogs, never by
// typing.
QLineEdit* addPathBox(QWidget* frame, const char* name, const QRect& twips, const char* toolTip) {
    QLineEdit* box = addTextBox(frame, name, twips, Qt::AlignCenter);
    box->setFont(windowFont("Verdana", 12));
    box->setToolTip(toolTip);
    box->setReadOnly(true);
    box->setFrame(false);
    setTextColor(box, kBlack);
    setBoxColor(box, kLightGrey);
    return box;
}

// True for the placeholder GetPath shows and for a blank or all-space path, so restore refuses
// both.
bool isNoBackupPath(const QString& backupPath) {
    return backupPath == kNone || backupPath.trimmed().isEmpty();
}

// Where the database path dialog starts: the database path without its file name. A path too
// short to end in that name starts in the folder it names, or in the root.
QString initialDatabaseFolder(const QString& databasePath) {
    // Removes as many trailing characters as the file name has, whether or not the path ends with
    // it: "C:\Data\Tovira.mdb" (18 characters) loses 10 and gives "C:\Data\".
    if (databasePath.size() >= kDatabaseFileName.size())
        return databasePath.chopped(kDatabaseFileName.size());
    // The slash is searched in nativePath's form of the path and the text is kept up to and
    // including it; with no slash, the dialog starts in the root.
    const qsizetype separator = nativePath(databasePath).lastIndexOf(QLatin1Char('/'));
    return separator >= 0 ? databasePath.left(separator + 1) : QDir::rootPath();
}

}  // namespace

DatabaseSetup::DatabaseSetup(OskaroProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    setFixedDialogFrame("Database Backup/Restore/ Setup", 10890, 4170);
    setWindowLook(this, windowFont("Verdana", 9.75));
    setBackgroundColor(this, kWindowBackground);
    buildPaths();
    buildButtons();
    LoadSettings(m_program.settings);
    GetPath();
}

void DatabaseSetup::buildPaths() {
    QGroupBox* frame = addFrame(this, "Frame1", QString(), kFrame1);
    auto* shape = new QFrame(frame);  // behind the four rows, which follow it
    placeControl(shape, "Shape1", kShape1);
    setBackgroundColor(shape, kLightGrey);
    addPathLabel(frame, "lblDatabasePath", "Main Database Path", {15, 255, 10770, 300},
                 kDatabaseTip);
    m_databasePath = addPathBox(frame, "DatabasePath", {15, 555, 10770, 480}, kDatabaseTip);
    addPathLabel(frame, "lblBackupDatabasePath", "Current Backup Database Path",
                 {15, 1005, 10770, 300}, kBackupTip);
    m_backupDatabasePath =
        addPathBox(frame, "BackupDatabasePath", {15, 1275, 10770, 465}, kBackupTip);
}

void DatabaseSetup::buildButtons() {
    // The buttons are children of this frame, which setBusy relies on to find and disable them
    // all.
    m_buttons = addFrame(this, "Frame2", QString(), kFrame2);
    const ButtonLayout buttons[] = {
        {"cmdBackupDatabase",
         "&Backup Database",
         {1140, 300, 4200, 585},
         "Click to make a backup copy of your Tovira database",
         &DatabaseSetup::backUp},
        {"cmdRestoreDatabase",
         "&Restore Main Database from Backup",
         {1140, 975, 4200, 585},
         "Click to restore the main Tovira Database with the most recent Backup Copy.",
         &DatabaseSetup::restore},
        {"cmdHelp", "&Help", {1140, 1650, 4200, 585}, "Click for help", &DatabaseSetup::showHelp},
        {"cmdCompactDatabase",
         "&Compact Database",
         {5430, 300, 4200, 585},
         nullptr,
         &DatabaseSetup::compact},
        {"cmdChangeDatabasePath",
         "Change Database &Path",
         {5430, 975, 4200, 585},
         nullptr,
         &DatabaseSetup::changeDatabasePath},
        {"cmdExit",
         "&Exit Setup",
         {5430, 1650, 4200, 585},
         "Exit database setup",
         &DatabaseSetup::unload},
    };
    // Tool tips are optional: the compaction and path-change buttons get none.
    for (const ButtonLayout& layout : buttons) {
        QPushButton* button = addButton(m_buttons, layout.name, layout.caption, layout.twips);
        if (layout.toolTip) button->setToolTip(layout.toolTip);
        connect(button, &QPushButton::clicked, this, layout.action);
    }
    // Parented to the window rather than the button frame, and hidden until setBusy shows it.
    m_progress = new QProgressBar(this);
    placeControl(m_progress, "ProgressBar1", kProgressBar);
    m_progress->setTextVisible(false);
    m_progress->hide();
}

void DatabaseSetup::showHelp() { ShowHelpTopic(m_program, kDatabaseSetupHelp); }

// Brings the setup control panel back when this window is unloaded.
void DatabaseSetup::unloadHandling() { m_program.showSetupSwitchboard(); }

// The window stays while an operation on the database runs.
void DatabaseSetup::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    ProgramWindow::closeEvent(event);
}

// Reloads the settings first, so the boxes show what is stored now rather than what the window
// last showed; an empty backup path shows as None.
void DatabaseSetup::GetPath() {
    LoadSettings(m_program.settings);
    m_databasePath->setText(m_program.settings.toviraPath);
    const QString& backupPath = m_program.settings.toviraBackupPath;
    m_backupDatabasePath->setText(backupPath.isEmpty() ? QString(kNone) : backupPath);
}

void DatabaseSetup::backUp() {
    const QString backupPath = m_program.settings.toviraBackupPath;
    FileDialogRequest request;
    request.title = "Choose Backup Database Location";
    request.filter = kDatabaseFileName;
    request.fileName = kDatabaseFileName;
    request.defaultSuffix = ".mdb";
    // With no backup path yet, the dialog starts at the root of the file system.
    request.initialFolder = backupPath == kNone ? QDir::rootPath() : backupPath;
    request.confirmOverwrite = true;
    request.confirmCreate = true;
    // An empty result means the dialog was cancelled, and nothing happens.
    const auto chosen = m_program.dialogs.chooseSaveFile(request);
    if (!chosen) return;

    // Copied into locals so the worker lambda holds its own strings instead of reading the
    // settings from another thread.
    const QString database = m_program.settings.toviraPath;
    const QString backup = chosen->path;
    const DatabaseFileResult copied =
        runWhileBusy([database, backup](const ProgressReport& progress) {
            return copyDatabaseFile(database, backup, progress);
        });
    // A failed backup leaves the stored backup path as it was.
    if (!copied.ok) {
        m_program.messages.tell("Backup Failed",
                                "The database was not backed up, and the backup path stays as "
                                "it was.\n\n" +
                                    copied.error,
                                MessageIcon::Critical);
        return;
    }
    // The registry is written before the in-memory setting and the box, so on failure neither of
    // them claims a backup path the registry does not hold; the copy itself stays on disk.
    if (!writeSetting(kDatabaseWriteKey, "Tovira Backup Path", backup)) {
        m_program.messages.tell("Backup Path Not Saved",
                                "The backup copy \"" + backup +
                                    "\" was made, but its path could not be saved in the "
                                    "registry.",
                                MessageIcon::Exclamation);
        return;
    }
    m_program.settings.toviraBackupPath = backup;
    m_backupDatabasePath->setText(backup);
    // Writes the snapshot with the new backup path taken from the box.
    UpdateINI();
}

void DatabaseSetup::restore() {
    const QString backup = m_program.settings.toviraBackupPath;
    if (isNoBackupPath(backup)) {
        m_program.messages.tell(kCannotRestoreTitle, "No Backup Database Found",
                                MessageIcon::Critical);
        return;
    }
    // An existing lock file stops the restore before the backup is checked or the user is asked.
    if (tellWhenLockFileExists()) return;
    // The backup must be a database before the main one is given up for it.
    if (const QString problem = databaseFileProblem(backup); !problem.isEmpty()) {
        m_program.messages.tell(kCannotRestoreTitle,
                                "The backup copy \"" + backup + "\" cannot be restored: " +
                                    problem + ". The main database stays as it is.",
                                MessageIcon::Critical);
        return;
    }
    // The overwrite warning comes only after the backup has passed the checks.
    if (!confirmRestore()) return;

    const QString database = m_program.settings.toviraPath;
    const DatabaseFileResult restored =
        runWhileBusy([backup, database](const ProgressReport& progress) {
            return copyDatabaseFile(backup, database, progress);
        });
    // A copy refused because the main database is open gets the in-use text rather than the
    // general failure message.
    if (restored.inUse) {
        tellInUse();
    } else if (!restored.ok) {
        m_program.messages.tell(
            "Restore Failed",
            "The main database was not restored and stays as it was.\n\n" + restored.error,
            MessageIcon::Critical);
    } else {
        m_program.messages.tell("Restore Complete", "Database Restored from Backup Copy",
                                MessageIcon::Information);
    }
}

bool DatabaseSetup::confirmRestore() {
    // Only Yes restores; No and Cancel both leave the main database alone.
    return m_program.messages.ask(
               {"Confirm Restore Database From Backup Copy",
                "Are you sure you want to restore the main Tovira Database with the most recent "
                "backup copy of the database?\r\r WARNING: THIS WILL OVERWRITE THE MAIN TOVIRA "
                "DATABASE WITH THE BACKUP COPY!",
                MessageIcon::Critical, MessageButtons::YesNoCancel}) == MessageAnswer::Yes;
}

void DatabaseSetup::compact() {
    // Unlike restore, compaction asks no question and tells nothing on success.
    if (tellWhenLockFileExists()) return;
    const DatabaseFileResult compacted = CompactDB(
        m_program.settings.toviraPath, m_program.settings.applicationPath + "\\Database\\temp.mdb");
    if (compacted.inUse) {
        tellInUse();
    } else if (!compacted.ok) {
        m_program.messages.tell(
            "Compaction Failed",
            "The database was not compacted and stays as it was.\n\n" + compacted.error,
            MessageIcon::Critical);
    }
}

DatabaseFileResult DatabaseSetup::CompactDB(const QString& database, const QString& temporary) {
    return runWhileBusy([database, temporary](const ProgressReport& progress) {
        return compactDatabaseFile(database, temporary, progress);
    });
}

// Looked for in the installation's Database folder, wherever the database lies.
QString DatabaseSetup::lockFilePath() const {
    return m_program.settings.applicationPath + "\\Database\\Tovira.ldb";
}

bool DatabaseSetup::tellWhenLockFileExists() {
    // A lock file is taken to mean that sessions are open; the user sees the same text as for an
    // in-use result from the file work.
    if (!QFileInfo::exists(nativePath(lockFilePath()))) return false;
    tellInUse();
    return true;
}

void DatabaseSetup::tellInUse() {
    // No title and no icon: the message is the in-use text alone.
    m_program.messages.tell(QString(), kInUseText, MessageIcon::None);
}

void DatabaseSetup::changeDatabasePath() {
    FileDialogRequest request;
    request.title = "Change Main Database Path";
    request.filter = "Tovira Database (Tovira.mdb)|Tovira.mdb";
    request.fileName = kDatabaseFileName;
    request.defaultSuffix = kDatabaseFileName;
    // The dialog starts from the folder of the path shown in the box.
    request.initialFolder = initialDatabaseFolder(m_databasePath->text());
    request.pathMustExist = true;
    request.noReadOnlyReturn = true;
    const auto chosen = m_program.dialogs.chooseOpenFile(request);
    if (!chosen) return;

    const QString path = chosen->path;
    // The chosen file must end with Tovira.mdb; "D:\x\Other.mdb" is refused before the file is
    // examined.
    if (!path.endsWith(kDatabaseFileName)) {
        m_program.messages.tell("Incorrect Filename", "Selected File must be Tovira.mdb",
                                MessageIcon::Critical);
        return;
    }
    // databaseFileProblem gives an empty text for a usable database and a reason otherwise.
    if (const QString problem = databaseFileProblem(path); !problem.isEmpty()) {
        m_program.messages.tell("Cannot Change Database Path",
                                "\"" + path + "\" is not a Tovira database: " + problem +
                                    ". The database path stays as it is.",
                                MessageIcon::Critical);
        return;
    }
    const MessageAnswer answer = m_program.messages.ask(
        {"Confirm Change Database Path",
         "Are you sure you want to change the Main Tovira Database path to " + path +
             " and update the registry to point to this new Database location?",
         MessageIcon::Exclamation, MessageButtons::OkCancel});
    // Only Ok goes on; the path is kept in m_chosenDatabase because UpdateReg reads it from there.
    if (answer != MessageAnswer::Ok) return;
    m_chosenDatabase = path;
    UpdateReg();
}

void DatabaseSetup::UpdateReg() {
    // On failure the box keeps the old path, so it still matches the registry.
    if (!writeSetting(kDatabaseWriteKey, "Tovira Path", m_chosenDatabase)) {
        m_program.messages.tell("Update Failed",
                                "The database path could not be saved in the registry; it stays "
                                "as it was.",
                                MessageIcon::Critical);
        return;
    }
    m_databasePath->setText(m_chosenDatabase);
    // The in-memory database path is not set here; UpdateINI reloads the settings and takes the
    // path line from the box.
    UpdateINI();
}

void DatabaseSetup::UpdateINI() {
    // The snapshot starts from freshly loaded settings, and only its two path lines come from the
    // boxes, so the backup line holds the None placeholder when no backup is stored.
    LoadSettings(m_program.settings);
    SettingsSnapshot snapshot(m_program.settings);
    snapshot.setValue(SettingsSnapshot::DatabasePath, m_databasePath->text());
    snapshot.setValue(SettingsSnapshot::BackupDatabasePath, m_backupDatabasePath->text());
    m_program.writeSnapshot(snapshot);
}

DatabaseFileResult DatabaseSetup::runWhileBusy(const FileWork& work) {
    // Set before the thread starts, so the buttons stay disabled and closing is refused for the
    // whole run.
    setBusy(true);
    // Written by the worker through the progress callback and read by the timer on the window's
    // thread, hence atomic.
    std::atomic<int> percent = 0;
    DatabaseFileResult result;
    QEventLoop loop;
    const std::unique_ptr<QThread> worker(
        QThread::create([&] { result = work([&percent](int reached) { percent = reached; }); }));
    // finished reaches the loop as a queued call, so a worker that ends before exec starts still
    // makes exec return at once.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer progressShown;
    connect(&progressShown, &QTimer::timeout, m_progress,
            [this, &percent] { m_progress->setValue(percent); });
    progressShown.start(kProgressIntervalMs);
    worker->start();
    // Runs the window's events, so it keeps painting and the timer keeps firing until the worker
    // ends.
    loop.exec();
    // Makes sure the thread has fully stopped before result is read and the QThread is destroyed.
    worker->wait();
    setBusy(false);
    return result;
}

void DatabaseSetup::setBusy(bool busy) {
    m_busy = busy;
    // Every button in the lower frame follows the busy state, the Exit button among them.
    for (QPushButton* button : m_buttons->findChildren<QPushButton*>()) button->setEnabled(!busy);
    m_progress->setValue(0);
    m_progress->setVisible(busy);
    // Each setBusy(true) pushes one wait cursor and each setBusy(false) pops it, so the calls must
    // pair as they do in runWhileBusy.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
