/*
 * Builds the setup control panel: three frames of buttons. The first frame opens the main setup
 * windows, the second the dropdown list editors, and the third leaves setup. Most editor buttons
 * show their editor through the program's window registry and then unload the panel.
 * RefrigerantEditor, for one, shows the panel again when it unloads, while the Updates button
 * leaves the panel open. The constructor also loads the saved settings into the program's
 * AppSettings, from which openTovira takes the application path.
 */
#include "oskaro/SetupSwitchboard.h"

#include <QGroupBox>
#include <QPushButton>

#include "oskaro/BillingRates.h"
#include "oskaro/DatabaseSetup.h"
#include "oskaro/InvoiceSetup.h"
#include "oskaro/LookupListEditor.h"
#include "oskaro/OskaroProgram.h"
#include "oskaro/RefrigerantEditor.h"
#include "oskaro/UpdateOptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ProgramStart.h"

namespace {

// Rectangles in twips: two frames side by side at the top, and the third spanning the width
// beneath them.
constexpr QRect kFrame1{300, 300, 4785, 2850};
constexpr QRect kFrame2{5340, 300, 4770, 2850};
constexpr QRect kFrame3{300, 3300, 9825, 1140};

}  // namespace

SetupSwitchboard::SetupSwitchboard(OskaroProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    // Unlike the editors built in the files shown, this window is given a taskbar button.
    setFixedDialogFrame("Tovira - Setup Control Panel", 10425, 4785, TaskbarButton::Shown);
    setWindowLook(this, windowFont("Verdana", 9.75));
    buildMainSetupOptions();
    buildDropdownListEditors();
    buildExitButtons();
    // The settings are loaded after the buttons are built, and into the shared program object, so
    // windows opened from here read the same values.
    LoadSettings(m_program.settings);
}

void SetupSwitchboard::addEditorButton(QWidget* frame, const char* name, const QString& caption,
                                       const QString& toolTip, const QRect& twips,
                                       const std::function<void()>& showEditor) {
    QPushButton* button = addButton(frame, name, caption, twips);
    button->setToolTip(toolTip);
    // showEditor is copied into the lambda, because the reference passed in does not outlive this
    // call.
    connect(button, &QPushButton::clicked, this, [this, showEditor] {
        // The editor comes first, so a window of Oskaro is open at every moment.
        showEditor();
        unload();
    });
}

void SetupSwitchboard::buildMainSetupOptions() {
    QGroupBox* frame = addFrame(this, "Frame1", "Main Setup Options", kFrame1);
    // Capturing this local reference by reference binds the lambdas to the OskaroProgram itself,
    // not to the local, so they stay valid after this method returns.
    OskaroProgram& program = m_program;
    addEditorButton(
        frame, "cmdInvoiceSetup", "&Invoice Setup",
        "Click to set up your company information for the invoice header/footer sections",
        {240, 390, 4275, 465},
        [&program] { program.windows.show<InvoiceSetup>(InvoiceSetup::kWindowName, program); });
    addEditorButton(
        frame, "cmdBillingSetup", "&Billing Setup",
        "Click to set up your company's standard billing rates", {240, 945, 4275, 465},
        [&program] { program.windows.show<BillingRates>(BillingRates::kWindowName, program); });
    addEditorButton(frame, "cmdDatabaseSetup", "&Database Backup/Restore/Setup",
                    "Click for initial database setup or to backup your existing Tovira database",
                    {240, 1500, 4275, 465}, [&program] {
                        program.windows.show<DatabaseSetup>(DatabaseSetup::kWindowName, program);
                    });
    QPushButton* updates = addButton(frame, "cmdUpdates", "&Updates", {240, 2055, 4275, 465});
    updates->setToolTip("Click to choose Automatic Update Options");
    // The update window opens beside the control panel, which stays.
    connect(updates, &QPushButton::clicked, this, [&program] {
        program.windows.show<UpdateOptions>(UpdateOptions::kWindowName, program);
    });
}

void SetupSwitchboard::buildDropdownListEditors() {
    QGroupBox* frame = addFrame(this, "Frame2", "Dropdown List Editors", kFrame2);
    OskaroProgram& program = m_program;
    // The returned lambda keeps a reference to the layout, so each layout passed in must live as
    // long as its button.
    const auto showLookupList = [&program](const LookupListLayout& layout) {
        return [&program, &layout] {
            // Each lookup editor window is named from its layout, so each of the three lists opens
            // as a window of its own.
            program.windows.show<LookupListEditor>(layout.windowName, program, layout);
        };
    };
    // The empty {} tool tip leaves these three buttons without one.
    addEditorButton(frame, "cmdWarrantyTypeEditor", "Edit Extended &Warranty Types", {},
                    {240, 375, 4275, 465}, showLookupList(LookupListEditor::warrantyTypes()));
    addEditorButton(frame, "cmdRequestedServiceTypeEditor", "Edit Requested &Service Types", {},
                    {240, 930, 4275, 465},
                    showLookupList(LookupListEditor::requestedServiceTypes()));
    addEditorButton(frame, "cmdManufacturerEditor", "Edit Equipment &Manufacturers List", {},
                    {240, 1485, 4275, 465}, showLookupList(LookupListEditor::manufacturers()));
    addEditorButton(frame, "cmdRefrigerantEditor", "Edit &Refrigerant Types List", {},
                    {240, 2040, 4275, 465}, [&program] {
                        program.windows.show<RefrigerantEditor>(RefrigerantEditor::kWindowName,
                                                                program);
                    });
}

void SetupSwitchboard::buildExitButtons() {
    // The exit frame has no caption.
    QGroupBox* frame = addFrame(this, "Frame3", QString(), kFrame3);
    QPushButton* tovira = addButton(frame, "cmdTovira", "&Open Tovira", {240, 315, 4275, 585});
    tovira->setToolTip("Click to exit setup and open the main program");
    connect(tovira, &QPushButton::clicked, this, &SetupSwitchboard::openTovira);
    QPushButton* exit = addButton(frame, "cmdExitSetup", "&Exit Setup", {5295, 315, 4275, 585});
    exit->setToolTip("Click to exit setup");
    connect(exit, &QPushButton::clicked, this, &SetupSwitchboard::exitSetup);
}

void SetupSwitchboard::openTovira() {
    // The path is joined to "Tovira.exe" with no separator added, so applicationPath must already
    // end in one.
    const QString command = m_program.settings.applicationPath + "Tovira.exe";
    const MessageAnswer answer = m_program.messages.ask(
        {"Launch Tovira", "Do you want to close setup and open the main program?",
         MessageIcon::Question, MessageButtons::OkCancel});
    // Cancel or closing the question leaves the panel open and starts nothing.
    if (answer != MessageAnswer::Ok) return;
    // A start that fails leaves the control panel on the screen.
    if (startProgramOrTell(m_program.messages, command)) unload();
}

void SetupSwitchboard::exitSetup() {
    // Unlike Open Tovira, exiting asks no question. The panel is unloaded first, then the program
    // is ended at once.
    unload();
    m_program.windows.endAtOnce();
}
