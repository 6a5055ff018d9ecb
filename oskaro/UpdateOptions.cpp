/*
 * Builds the update options window, keeps the automatic-check setting in step with its two option
 * buttons, and compares the published version with the installed one. The update button's caption
 * doubles as its mode. checkVersion sets it to the check caption or the update caption, and
 * updateClicked reads it back to decide whether to check again or hand over to Updater.
 */
#include "oskaro/UpdateOptions.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "common/HttpGetText.h"
#include "common/SettingsKeys.h"
#include "common/UpdateServer.h"
#include "common/VersionOrder.h"
#include "oskaro/OskaroProgram.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ProgramStart.h"

namespace {

// These captions are also the modes updateClicked compares against, ampersand included, so editing
// one changes both the button text and the dispatch.
constexpr char kUpdateMode[] = "Get Latest &Update Now";
constexpr char kCheckMode[] = "&Check for Update Now";
constexpr char kAutoCheckSetting[] = "Auto Check for Updates";

QLabel* addBoldLabel(QWidget* window, const char* name, const QString& caption,
                     const QRect& twips) {
    return addOutsideTextLabel(window, name, caption, twips, windowFont("Verdana", 8.25, true));
}

// An option button whose selection writes its value to "Auto Check for Updates". Selecting it in
// code writes just as a click does.
QRadioButton* addAutoCheckOption(QWidget* frame, const char* name, const QString& caption,
                                 const QRect& twips, const QString& value) {
    auto* option = new QRadioButton(caption, frame);
    placeControl(option, name, twips);
    // Only the selected button writes. The two options share a frame and exclude each other, so
    // one change writes once and the deselected button's toggle is ignored. The option is the
    // connection's context, so the slot goes with it.
    QObject::connect(option, &QRadioButton::toggled, option, [value](bool selected) {
        if (selected) writeSetting(kProductKey, kAutoCheckSetting, value);
    });
    return option;
}

}  // namespace

UpdateOptions::UpdateOptions(OskaroProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    setFixedDialogFrame("Update Options", 5535, 3060);
    setWindowLook(this, windowFont("Verdana", 8.25));
    buildControls();

    // Reloads the settings before their version and automatic-check choice are read; the
    // setChecked calls below then write the same choice back through the option slots.
    LoadSettings(m_program.settings);
    m_label1->setText("Tovira Current Version: " + m_program.settings.versionNumber);
    if (m_program.settings.autoCheckForUpdates) {
        m_option2->setChecked(true);
        // With the check enabled, the published version is fetched as the window opens.
        checkVersion();
    } else {
        m_option1->setChecked(true);
        m_label2->setText(QString());
        m_cmdUpdate->setText(kCheckMode);
    }
}

void UpdateOptions::buildControls() {
    m_label1 = addBoldLabel(this, "Label1", "Tovira Current Version:", {0, 180, 5490, 240});
    QGroupBox* frame = addFrame(this, "Frame1", "Automatically Check for Updates at Startup",
                                {420, 660, 4710, 1140});
    m_option1 = addAutoCheckOption(frame, "Option1", "Disabled", {330, 330, 1410, 300}, "False");
    m_option2 = addAutoCheckOption(frame, "Option2", "Enabled", {330, 675, 1410, 300}, "True");
    m_label2 = addBoldLabel(this, "Label2", "Latest Available Version:", {0, 1980, 5490, 240});
    m_cmdUpdate = addButton(this, "cmdUpdate", kUpdateMode, {240, 2520, 2415, 360});
    connect(m_cmdUpdate, &QPushButton::clicked, this, &UpdateOptions::updateClicked);
    QPushButton* ok = addButton(this, "cmdOK", "&OK", {2880, 2520, 2415, 360});
    connect(ok, &QPushButton::clicked, this, &ProgramWindow::unload);
}

void UpdateOptions::checkVersion() {
    const QString published = HttpGetText(versionFileUrl(configuredUpdateServer()));
    const QString& installed = m_program.settings.versionNumber;
    const std::strong_ordering order = compareVersionTexts(published, installed);
    // A published version that ranks below the installed one leaves both the label and the button
    // unchanged. If this happens during the check at opening, the button keeps the update caption
    // set in buildControls.
    if (order == std::strong_ordering::greater) {
        m_label2->setText("Newer Version: " + published + " Available");
        m_cmdUpdate->setText(kUpdateMode);
    } else if (order == std::strong_ordering::equal) {
        m_label2->setText("Latest Version " + installed + " Already Installed");
        m_cmdUpdate->setText(kCheckMode);
    }
}

void UpdateOptions::updateClicked() {
    const QString mode = m_cmdUpdate->text();
    if (mode == kUpdateMode)
        startUpdater();
    else if (mode == kCheckMode)
        checkVersion();
}

// Oskaro ends as Updater starts; an Updater that cannot start is reported, and Oskaro stays.
void UpdateOptions::startUpdater() {
    if (startProgramOrTell(m_program.messages, m_program.settings.updaterCommand))
        m_program.windows.endAtOnce();
}
