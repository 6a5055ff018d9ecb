/*
 * Lets the user choose a picture as the invoice letterhead. The picture is copied into the
 * "Company Letterhead" folder under the application path, and its path is stored as "Company Logo"
 * in the registry and in the program settings. The preview shows it centred on an area as large as
 * the letterhead space on the invoice. The read-only text box shows the stored path or "None", and
 * each change to it shows or hides the notice in an open InvoiceSetup window. Removing stores
 * "None", then unloads the header editor, the setup switchboard and this window.
 */
#include "oskaro/LogoSetup.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "common/SettingsKeys.h"
#include "oskaro/HelpModule.h"
#include "oskaro/InvoiceSetup.h"
#include "oskaro/OskaroProgram.h"
#include "oskaro/SetupSwitchboard.h"
#include "platform/os/FileReplacement.h"
#include "platform/os/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"

namespace {

// The space the letterhead has on the invoice, in twips.
constexpr QRect kArea{1695, 750, 6780, 1530};
constexpr unsigned kDarkNavy = 0x00400000;  // RGB 0, 0, 64
constexpr unsigned kDarkBlue = 0x00A6372B;  // RGB 43, 55, 166
// The system's window background colour.
constexpr unsigned kWindowBackground = 0x00FFFFFF;
constexpr char kNone[] = "None";
constexpr char kNotChangedTitle[] = "Letterhead Not Changed";
constexpr char kLargerText[] =
    "The image you selected is larger than the alotted area for the invoice header, you can use "
    "this image but the edges of the image will be cropped";

// Copies source over destination whole, or leaves destination as it was; the reason on failure.
QString copyReplacing(const QString& source, const QString& destination) {
    QFile in(nativePath(source));
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    // The source is read whole first, so a failed read returns before the destination is touched.
    const QByteArray picture = in.readAll();
    if (in.error() != QFileDevice::NoError) return in.errorString();
    return replaceFileContents(nativePath(destination), picture);
}

bool isSameFile(const QString& first, const QString& second) {
    // canonicalFilePath is empty for a file that does not exist, so the empty check keeps two
    // missing paths from counting as the same file.
    const QString canonical = QFileInfo(nativePath(first)).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(nativePath(second)).canonicalFilePath();
}

// Puts the chosen picture at destination in the letterhead folder, creating the folder when it
// is missing; a picture already there stays as it is. The reason when it cannot.
QString placeInLetterheadFolder(const QString& source, const QString& folder,
                                const QString& destination) {
    QImageReader reader(nativePath(source));
    // Decoding the whole picture proves the file is a readable image before any folder is created
    // or anything is copied.
    if (reader.read().isNull())
        return "The file \"" + nativePath(source) + "\" could not be read as a picture (" +
               reader.errorString() + ").";
    // Without a full installation folder the picture would land wherever Oskaro was started.
    if (QDir::isRelativePath(nativePath(folder)))
        return "The letterhead folder \"" + nativePath(folder) +
               "\" is not a full path: the installation folder (\"Application Path\") is not set.";
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(nativePath(folder)))
        return "The letterhead folder \"" + nativePath(folder) + "\" could not be created.";
    // When the chosen file is already the destination, there is nothing to copy; its path is still
    // stored by the caller.
    if (isSameFile(source, destination)) return {};
    const QString error = copyReplacing(source, destination);
    if (error.isEmpty()) return {};
    return "The picture could not be copied to \"" + nativePath(destination) + "\": " + error;
}

}  // namespace

LogoSetup::LogoSetup(OskaroProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    setFixedDialogFrame("Letterhead/Logo Setup", 10260, 4515);
    setWindowLook(this, windowFont("Verdana", 9.75, true));

    addOutline(this, "Shape1", kArea);
    // The preview sits 15 twips inside the outline on each side: 1710 is 1695 + 15, and 6750 is
    // 6780 - 30.
    m_preview = addLabel(this, "pb1", QString(), {1710, 765, 6750, 1500});
    setBackgroundColor(m_preview, kWindowBackground);
    m_preview->setToolTip(
        "Displays current company letterhead/logo - Maximum image size without image cropping is "
        "450 pixels x 100 pixels");

    QLabel* current = addLabel(this, "Label1", "Current Letterhead/Logo", {3750, 2895, 2760, 285},
                               Qt::AlignCenter);
    setTextColor(current, kDarkNavy);

    m_logoName = addTextBox(this, "LogoName", {15, 3240, 10215, 315}, Qt::AlignCenter);
    m_logoName->setReadOnly(true);
    m_logoName->setFrame(false);
    m_logoName->setFont(windowFont("Verdana", 8.25, true));
    setTextColor(m_logoName, kDarkBlue);
    setBoxColor(m_logoName, kLightGrey);
    // The filter is installed so the box can hand its focus on (see eventFilter).
    m_logoName->installEventFilter(this);
    // The text box changes both when settings are loaded and when a picture is chosen or removed,
    // so the header editor's notice follows each case.
    connect(m_logoName, &QLineEdit::textChanged, this, &LogoSetup::logoNameChanged);

    buildButtons();
    LoadSettings(m_program.settings);
    GetPath();
}

void LogoSetup::buildButtons() {
    m_select = addButton(this, "cmdSelectLogo", "&Select Letterhead", {40, 3915, 2500, 450});
    m_select->setToolTip(
        "Click to select a company letterhead or logo to be used on the invoice header instead "
        "of  typed company information");
    QPushButton* remove =
        addButton(this, "cmdRemoveLogo", "&Remove Letterhead", {2600, 3915, 2500, 450});
    remove->setToolTip(
        "Click to remove your existing company letterhead or logo and return to using typed "
        "company information on the invoice header");
    QPushButton* help = addButton(this, "cmdHelp", "&Help", {5160, 3915, 2500, 450});
    help->setToolTip("Click for help");
    QPushButton* close = addButton(this, "cmdClose", "&Close", {7720, 3915, 2500, 450});

    connect(m_select, &QPushButton::clicked, this, &LogoSetup::selectLogo);
    connect(remove, &QPushButton::clicked, this, &LogoSetup::removeLogo);
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHelpTopic(m_program, kLetterheadSetupHelp); });
    connect(close, &QPushButton::clicked, this, &ProgramWindow::unload);
}

bool LogoSetup::eventFilter(QObject* watched, QEvent* event) {
    // The letterhead name never keeps the focus.
    if (watched == m_logoName && event->type() == QEvent::FocusIn) m_select->setFocus();
    return ProgramWindow::eventFilter(watched, event);
}

void LogoSetup::GetPath() {
    LoadSettings(m_program.settings);
    const QString& logo = m_program.settings.companyLogo;
    // A picture that cannot be loaded still shows its path.
    if (logo != kNone && !logo.isEmpty()) showPicture(logo);
    // An empty stored value is shown as "None"; the settings themselves keep the empty value.
    m_logoName->setText(logo.isEmpty() ? kNone : logo);
}

void LogoSetup::logoNameChanged(const QString& text) {
    // Only an open header editor is updated; with none open there is nothing to do.
    auto* editor = qobject_cast<InvoiceSetup*>(m_program.windows.find(InvoiceSetup::kWindowName));
    if (!editor) return;
    // "None" hides the notice, and any other text of at least five characters shows it. Shorter
    // texts, such as an empty one, leave the notice as it was.
    if (text == kNone)
        editor->setLetterheadNoticeVisible(false);
    else if (text.size() >= 5)
        editor->setLetterheadNoticeVisible(true);
}

QString LogoSetup::letterheadFolder() const {
    // No separator is added, so applicationPath must end in one. An empty applicationPath gives
    // the relative "Company Letterhead", which placeInLetterheadFolder refuses.
    return m_program.settings.applicationPath + "Company Letterhead";
}

void LogoSetup::selectLogo() {
    FileDialogRequest request;
    request.title = "Select Company Letterhead/Logo Image File";
    request.filter = "Image Files (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif";
    request.initialFolder = letterheadFolder();
    // A null result means the user cancelled the dialog, and nothing changes.
    const auto chosen = m_program.dialogs.chooseSaveFile(request);
    if (!chosen) return;

    // Nothing changes unless the picture is in the letterhead folder and its path is stored.
    const QString destination = letterheadFolder() + "\\" + chosen->fileName;
    const QString problem = placeInLetterheadFolder(chosen->path, letterheadFolder(), destination);
    if (!problem.isEmpty()) {
        m_program.messages.tell(kNotChangedTitle, problem, MessageIcon::Exclamation);
        return;
    }
    // The registry is written before the settings and the box, so a failed write leaves the stored
    // letterhead unchanged, though the copied picture stays in the folder.
    if (!writeSetting(kInvoiceParametersWriteKey, "Company Logo", destination)) {
        m_program.messages.tell(kNotChangedTitle,
                                "The letterhead could not be saved in the registry.",
                                MessageIcon::Critical);
        return;
    }
    m_program.settings.companyLogo = destination;
    m_logoName->setText(destination);
    // The size warning comes only when the picture loaded; otherwise the box shows the path with
    // no preview.
    if (showPicture(destination)) tellWhenLargerThanArea();
}

bool LogoSetup::showPicture(const QString& path) {
    QPixmap picture;
    if (!picture.load(nativePath(path))) return false;
    m_preview->setPixmap(picture);
    // The picture's size is converted to twips and the preview is centred on the area's middle. A
    // picture 4500 twips wide gets the left edge 1695 + 3390 - 2250 = 2835.
    const double width = picture.width() * kTwipsPerPixel;
    const double height = picture.height() * kTwipsPerPixel;
    // A picture larger than the area reaches past its outline.
    placeInTwips(m_preview, kArea.left() + kArea.width() / 2.0 - width / 2,
                 kArea.top() + kArea.height() / 2.0 - height / 2, width, height);
    return true;
}

void LogoSetup::tellWhenLargerThanArea() {
    // The size is measured back from the preview that showPicture just sized to the picture, and
    // truncated to whole twips.
    const int width = m_preview->width() * kTwipsPerPixel;
    const int height = m_preview->height() * kTwipsPerPixel;
    const char* title = nullptr;
    // Each case needs strict comparisons, so a picture wider than the area but exactly as tall as
    // it matches no case and gets no message.
    if (width > kArea.width() && height > kArea.height())
        title = "Image Larger Than Alotted Space";
    else if (width > kArea.width() && height < kArea.height())
        title = "Image Wider Than Alotted Space";
    else if (height > kArea.height() && width < kArea.width())
        title = "Image Taller Than Alotted Space";
    if (title) m_program.messages.tell(title, kLargerText, MessageIcon::Information);
}

void LogoSetup::removeLogo() {
    // The settings are reloaded so the check sees the value stored now. An empty stored value is
    // not "None", so it still leads to the question.
    LoadSettings(m_program.settings);
    if (m_program.settings.companyLogo == kNone) return;
    const MessageAnswer answer =
        m_program.messages.ask({"Confirm Letterhead Removal",
                                "Are you sure you want to remove your company letterhead/logo?",
                                MessageIcon::Question, MessageButtons::OkCancel});
    if (answer != MessageAnswer::Ok) return;
    // The registry is written first, so a failed write leaves the settings, the box and the
    // preview as they were.
    if (!writeSetting(kInvoiceParametersWriteKey, "Company Logo", kNone)) {
        m_program.messages.tell("Letterhead Not Removed",
                                "The letterhead could not be removed: the registry could not be "
                                "written.",
                                MessageIcon::Critical);
        return;
    }
    m_program.settings.companyLogo = kNone;
    m_logoName->setText(kNone);
    m_preview->clear();
    // The header editor comes back loaded afresh, with its typed rows uncovered.
    if (ProgramWindow* editor = m_program.windows.find(InvoiceSetup::kWindowName)) editor->unload();
    // The setup switchboard is unloaded along with the header editor.
    if (ProgramWindow* panel = m_program.windows.find(SetupSwitchboard::kWindowName))
        panel->unload();
    unload();
}

void LogoSetup::unloadHandling() {
    // When this window unloads, the header editor is shown again through the window list under its
    // window name.
    m_program.windows.show<InvoiceSetup>(InvoiceSetup::kWindowName, m_program);
}
