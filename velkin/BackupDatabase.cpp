/*
 * Runs Velkin's one window: a ten-second countdown, then a copy of the database file to the backup
 * path, then a timed close. Three timers drive it. Timer2 decrements the label, Timer1 rereads the
 * settings and copies, and Timer3 unloads the window after a success. A failed copy stops all
 * timers and asks the user: OK restarts the countdown from 10, and Cancel ends the program. A
 * missing backup path stops the countdown and shows the Command2 button, which starts Oskaro
 * instead.
 */
#include "velkin/BackupDatabase.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/data/SafeCopy.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ProgramStart.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowTimer.h"
#include "velkin/VelkinProgram.h"

namespace {

// Window size in twips; the centring below starts from half of the width.
constexpr int kWidthTwips = 6990;
constexpr int kHeightTwips = 2490;
constexpr QRect kLabel1{1230, 435, 2940, 315};
constexpr int kUnableLabel1Width = 3450;
constexpr char kNone[] = "None";
constexpr char kCountdownStart[] = "10";

QLabel* addTextLabel(QWidget* window, const char* name, const QString& caption, const QRect& twips,
                     double points, Qt::Alignment horizontal) {
    QLabel* label = addLabel(window, name, caption, twips, horizontal | Qt::AlignTop);
    label->setFont(windowFont("Verdana", points));
    return label;
}

}  // namespace

BackupDatabase::BackupDatabase(VelkinProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    setFixedDialogFrame("Backing up Database", kWidthTwips, kHeightTwips);
    setWindowLook(this, windowFont("Verdana", 12));
    buildLabels();
    buildButtons();
    buildTimers();

    // Read before the check so that the window opens with the current backup path, and so that an
    // unset path stops both timers before any tick.
    velkin::LoadSettings(m_program.settings);
    if (!hasBackupPath()) showNoBackupPath();
    // Runs in both cases, so Label5 shows "None" when no path is set.
    showBackupPath();
}

void BackupDatabase::buildLabels() {
    m_label1 = addTextLabel(this, "Label1", "Backing up Database in ", kLabel1, 12, Qt::AlignLeft);
    m_label2 =
        addTextLabel(this, "Label2", kCountdownStart, {4200, 435, 360, 315}, 12, Qt::AlignLeft);
    m_label3 = addTextLabel(this, "Label3", "Seconds", {4575, 435, 1035, 315}, 12, Qt::AlignLeft);
    addTextLabel(this, "Label4", "Current Backup Database Location", {60, 825, 6870, 240}, 9.75,
                 Qt::AlignHCenter);
    m_label5 =
        addTextLabel(this, "Label5", QString(), {15, 1080, 6990, 255}, 9.75, Qt::AlignHCenter);
    m_label5->setTextFormat(Qt::PlainText);  // a path shows as it is stored
}

void BackupDatabase::buildButtons() {
    m_command2 = addButton(this, "Command2", "Open &Oskaro Program", {495, 1395, 5940, 435});
    m_command2->hide();
    connect(m_command2, &QPushButton::clicked, this, &BackupDatabase::openOskaro);
    m_command1 = addButton(this, "Command1", "&Cancel", {2520, 1905, 1875, 435});
    connect(m_command1, &QPushButton::clicked, this, &BackupDatabase::endVelkin);
}

void BackupDatabase::buildTimers() {
    // At 10050 the copy fires just after Timer2's tenth 1000 tick, so Label2 has already reached 0
    // when the copy starts.
    m_timer1 = m_program.timers.create(this, "Timer1", 10050, true);
    connect(m_timer1, &WindowTimer::tick, this, &BackupDatabase::backUp);
    m_timer2 = m_program.timers.create(this, "Timer2", 1000, true);
    connect(m_timer2, &WindowTimer::tick, this, &BackupDatabase::countDown);
    // Only showBackupComplete enables it, and its tick unloads the window.
    m_timer3 = m_program.timers.create(this, "Timer3", 3000, false);
    connect(m_timer3, &WindowTimer::tick, this, &ProgramWindow::unload);
}

// An empty or blank path names no file to copy to, just as "None" does.
bool BackupDatabase::hasBackupPath() const {
    const QString& path = m_program.settings.toviraBackupPath;
    return path != kNone && !path.trimmed().isEmpty();
}

void BackupDatabase::showBackupPath() {
    m_label5->setText(hasBackupPath() ? m_program.settings.toviraBackupPath : QString(kNone));
}

void BackupDatabase::showNoBackupPath() {
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_program.messages.tell(
        "Error Backing Up Database",
        "Unable to Backup Database, No default Database Backup Path Found, Please run the Velkin "
        "Utility Program to configure the Default Backup Path.",
        MessageIcon::Critical);
    // Left is 6990/2.0 - 3450/1.95 ≈ 3495 - 1769.2 = 1725.8 twips, which centres the wider
    // caption.
    showInsteadOfCountdown("Unable to Backup Database",
                           kWidthTwips / 2.0 - kUnableLabel1Width / 1.95, kUnableLabel1Width);
    // Offers to start Oskaro instead, while Cancel stays available.
    m_command2->show();
}

void BackupDatabase::countDown() {
    // Label2's text is the only counter: "10" becomes 9, then 8, and so on.
    m_label2->setText(QString::number(m_label2->text().toInt() - 1));
}

void BackupDatabase::backUp() {
    // Settings changed while the countdown ran take effect now.
    velkin::LoadSettings(m_program.settings);
    showBackupPath();
    if (!hasBackupPath()) {
        showNoBackupPath();
        return;
    }
    // The window goes on painting while the copy waits for the database; the countdown is over.
    m_timer2->setEnabled(false);
    if (copyWithBusyCursor())
        showBackupComplete();
    else
        askToRetry();
}

bool BackupDatabase::copyWithBusyCursor() const {
    // Held until the copy returns, so the busy cursor covers the whole copy.
    const BusyCursor busy;
    const velkin::AppSettings& settings = m_program.settings;
    return copyDatabaseFile(settings.toviraPath, settings.toviraBackupPath).ok;
}

void BackupDatabase::showBackupComplete() {
    // Cancel is off during the three seconds before Timer3 unloads the window.
    m_command1->setEnabled(false);
    m_timer3->setEnabled(true);
    m_timer2->setEnabled(false);
    // Left is 3495 - 2940/2.6 ≈ 3495 - 1130.8 = 2364.2 twips, using Label1's own width.
    showInsteadOfCountdown("Backup Complete", kWidthTwips / 2.0 - kLabel1.width() / 2.6,
                           kLabel1.width());
}

// Label1 alone on the countdown's line, moved towards the middle of the window.
void BackupDatabase::showInsteadOfCountdown(const QString& text, double left, int width) {
    m_label2->hide();
    m_label3->hide();
    placeInTwips(m_label1, left, kLabel1.top(), width, kLabel1.height());
    m_label1->setText(text);
}

void BackupDatabase::askToRetry() {
    // Stopped while the question is open, so no second copy and no second question start
    // behind it.
    stopTimers();
    const MessageAnswer answer = m_program.messages.ask(
        {"Error Copying Main Database",
         "Database File is in use by another workstation. Please close all sessions of Tovira "
         "and Click OK when ready to proceed with Backup, or Cancel to abort the Backup Operation",
         MessageIcon::Information, MessageButtons::OkCancel});
    // Cancel is usable again whichever answer is given.
    m_command1->setEnabled(true);
    if (answer == MessageAnswer::Ok)
        restartCountdown();
    else
        endVelkin();
}

void BackupDatabase::restartCountdown() {
    m_timer1->setEnabled(true);
    m_timer2->setEnabled(true);
    // Resetting the text restarts the count, because countDown subtracts from whatever Label2
    // shows.
    m_label2->setText(kCountdownStart);
}

void BackupDatabase::openOskaro() {
    const QString command = m_program.settings.applicationPath + "Oskaro.exe";
    // When it cannot start, Velkin stays, so the user can still cancel.
    if (startProgramOrTell(m_program.messages, command)) unload();
}

// Both the Cancel button and a Cancel answer to the retry question end the program here.
void BackupDatabase::endVelkin() { m_program.windows.endAtOnce(); }

void BackupDatabase::stopTimers() {
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_timer3->setEnabled(false);
}

// However the window goes, no tick may reach it while it waits to be deleted.
void BackupDatabase::closeEvent(QCloseEvent* event) {
    stopTimers();
    ProgramWindow::closeEvent(event);
}
