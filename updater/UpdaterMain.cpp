/*
 * Runs Updater's window. The constructor builds hidden progress controls and two buttons, then
 * fetches the published version and shows it. Start Download rereads the settings, derives the
 * setup name, and fetches and reads its signature before downloading with the button relabelled.
 * After a complete download the hash is verified and a timer starts the setup program; otherwise
 * the window offers the download again. m_running lets closeEvent cancel a download under way, and
 * m_verified owns a finished download until it is kept or dropped. m_closing and QPointer checks
 * stop further work once the window closes during events served inside the download.
 */
#include "updater/UpdaterMain.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "common/HttpGetText.h"
#include "common/UpdateServer.h"
#include "platform/net/HttpFetch.h"
#include "platform/os/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ProgramStart.h"
#include "platform/ui/WindowTimer.h"
#include "updater/SetupDownload.h"
#include "updater/SetupNames.h"
#include "updater/SetupSignature.h"
#include "updater/UpdaterProgram.h"

namespace {

constexpr char kStartDownload[] = "Start Download";
constexpr char kDownloading[] = "Downloading...";
constexpr char kDownloadProgress[] = "Download Progress";

// Every bold label and button uses Verdana 9.75 bold, while the window itself uses the plain face.
QLabel* addBoldLabel(QWidget* window, const char* name, const QString& caption,
                     const QRect& twips) {
    return addOutsideTextLabel(window, name, caption, twips, windowFont("Verdana", 9.75, true));
}

QPushButton* addBoldButton(QWidget* window, const char* name, const QString& caption,
                           const QRect& twips) {
    QPushButton* button = addButton(window, name, caption, twips);
    button->setFont(windowFont("Verdana", 9.75, true));
    return button;
}

}  // namespace

Main::Main(UpdaterProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    setFixedDialogFrame("Brellin - Tovira Update Utility", 6525, 3060, TaskbarButton::Shown);
    // The window system keeps it above other windows; no timer has to keep raising it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowLook(this, windowFont("Verdana", 9.75));
    buildControls();

    // Whatever text the version file returns is kept as is; startDownload derives the setup name
    // from it on each click.
    m_publishedVersion = HttpGetText(versionFileUrl(configuredUpdateServer()));
    m_label3->setText("Upgrade Tovira to Version: " + m_publishedVersion);
    m_label3->show();
}

Main::~Main() = default;

void Main::buildControls() {
    m_label3 = addBoldLabel(this, "Label3", "Upgrade Tovira to Version:", {0, 150, 6480, 300});
    m_label1 = addBoldLabel(this, "Label1", kDownloadProgress, {0, 960, 6480, 300});
    m_progressBar1 = new QProgressBar(this);
    placeControl(m_progressBar1, "ProgressBar1", {255, 1275, 6015, 345});
    // Percent scale. showProgress switches to 0..0, which shows a busy bar, when the size is
    // unknown.
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setTextVisible(false);
    m_label2 = addBoldLabel(this, "Label2", QString(), {0, 1710, 6480, 270});
    // These stay hidden until a download starts, so only the version and the buttons show at
    // first.
    for (QWidget* hidden : {static_cast<QWidget*>(m_label3), static_cast<QWidget*>(m_label1),
                            static_cast<QWidget*>(m_progressBar1), static_cast<QWidget*>(m_label2)})
        hidden->hide();

    m_cmdDownload = addBoldButton(this, "cmdDownload", kStartDownload, {255, 2265, 2955, 540});
    connect(m_cmdDownload, &QPushButton::clicked, this, &Main::startDownload);
    m_cmdCancelSetup =
        addBoldButton(this, "cmdCancelSetup", "&Cancel Upgrade", {3300, 2265, 2955, 540});
    connect(m_cmdCancelSetup, &QPushButton::clicked, this, &Main::confirmCancel);

    // Only showStarting enables this timer, and startSetup disables it on its first tick, so each
    // verified download starts the setup at most once.
    m_timer1 = m_program.timers.create(this, "Timer1", 3000, false);
    connect(m_timer1, &WindowTimer::tick, this, &Main::startSetup);
}

void Main::startDownload() {
    // Settings are reread on every click, so a changed server or key takes effect without
    // reopening the window.
    updater::LoadSettings(m_program.settings);
    const std::optional<QString> fileName = setupFileName(m_publishedVersion);
    // Also a click while a download runs comes this far, and no further.
    if (m_cmdDownload->text() != kStartDownload) return;

    const updater::AppSettings& settings = m_program.settings;
    // Empty when no name could be derived; the url is only used after the fileName check below.
    const QString url = fileName ? setupDownloadUrl(settings.updateServer, *fileName) : QString();
    // A missing server is reported first, before any complaint about the version.
    if (versionFileUrl(settings.updateServer).isEmpty()) {
        m_program.messages.tell("Download Failed",
                                "No update server is configured: the setting \"Update Server\" "
                                "does not hold the address of a web server.",
                                MessageIcon::Critical);
        return;
    }
    // The message shows the raw version text, since no valid name exists.
    if (!fileName) {
        tellDownloadFailed(
            "Tovira-" + m_publishedVersion + "-Setup.exe",
            "the published version \"" + m_publishedVersion + "\" does not name a setup program");
        return;
    }
    const std::optional<SetupSignature> signature = fetchSignature(url, *fileName);
    if (!signature) return;

    // DownloadFile serves events, and the window may be deleted during them; m_closing covers a
    // window that has closed but still exists.
    QPointer<Main> self(this);
    showDownloading();
    const bool downloaded = DownloadFile(url, setupPath(settings.applicationPath, *fileName));
    if (!self || m_closing) return;
    // Verification runs only after a complete download, because verified reads m_verified.
    if (downloaded && verified(*signature, *fileName))
        showStarting();
    else
        showOffering();
}

// The signature comes before the download, so a setup program that could never be verified is
// not fetched at all.
std::optional<SetupSignature> Main::fetchSignature(const QString& url, const QString& fileName) {
    // The signature is published at the setup program's address plus ".minisig".
    const HttpResponse response = fetchWaiting(QUrl(url + ".minisig"), m_program.networkTimeout);
    QString problem;
    std::optional<SetupSignature> signature;
    // Three outcomes: no answer, a non-200 status, or a body that read fails on. Each one leaves
    // problem set and signature empty.
    if (!response.answered)
        problem = "Its signature could not be fetched: " + response.failure + ".";
    else if (response.status != 200)
        problem = QStringLiteral(
                      "Its signature could not be fetched: the server answered with "
                      "status %1.")
                      .arg(response.status);
    else
        signature =
            SetupSignature::read(m_program.settings.updatePublicKey, response.body, &problem);
    if (!signature)
        m_program.messages.tell("Update Not Verified",
                                "The setup program " + fileName + " was not downloaded. " + problem,
                                MessageIcon::Critical);
    return signature;
}

bool Main::DownloadFile(const QString& strURL, const QString& strDestination) {
    QPointer<Main> self(this);
    auto download =
        std::make_unique<SetupDownload>(nativePath(strDestination), m_program.networkTimeout);
    // Set before run, so a close handled while events are served can cancel this download.
    m_running = download.get();
    const bool done = download->run(
        QUrl(strURL),
        [this](qint64 received, std::optional<qint64> size) { showProgress(received, size); });
    // Closed while downloading: the download goes with its temporary file.
    if (!self || m_closing) return false;
    // Cleared only while the window still exists, since the pointer belongs to it.
    m_running = nullptr;
    if (!done) {
        tellDownloadFailed(QFileInfo(strDestination).fileName(), download->failure());
        return false;
    }
    // Ownership moves here, and the temporary file stays until keep or reset.
    m_verified = std::move(download);
    return true;
}

bool Main::verified(const SetupSignature& signature, const QString& fileName) {
    const QString problem = signature.problemWith(m_verified->hash(), fileName);
    if (problem.isEmpty()) return true;
    // Dropping the uncommitted QSaveFile discards its temporary file, which is what the message's
    // "removed" rests on.
    m_verified.reset();
    m_program.messages.tell(
        "Update Not Verified",
        "The setup program " + fileName + " was not started and has been removed. " + problem,
        MessageIcon::Critical);
    return false;
}

void Main::showProgress(qint64 received, std::optional<qint64> size) {
    if (const std::optional<int> percent = progressPercent(received, size)) {
        DownloadProgress(QString::number(*percent));
        return;
    }
    // Without a size the bar only shows that the download goes on.
    m_progressBar1->setRange(0, 0);
    // Integer division, so 2500 bytes shows as 2 KB.
    m_label2->setText(QStringLiteral("%1 KB received, size unknown").arg(received / 1024));
}

void Main::DownloadProgress(const QString& intPercent) {
    // The text is converted through a float and truncated, so "37" gives 37. Label2 shows the
    // bar's value, not the text passed in.
    m_progressBar1->setValue(int(intPercent.toFloat()));
    m_label2->setText(QString::number(m_progressBar1->value()) + "% Complete");
}

void Main::showDownloading() {
    // Once the text changes, startDownload's guard ignores further clicks until showOffering
    // restores it.
    m_cmdDownload->setText(kDownloading);
    m_cmdCancelSetup->setFocus();
    // Resets the range, which an earlier download of unknown size may have left at 0..0.
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->show();
    m_label1->setText(kDownloadProgress);
    m_label1->show();
    m_label2->setText(QString());
    m_label2->show();
}

void Main::showStarting() {
    // The button keeps "Downloading...", so clicks during the timer's wait are still ignored.
    m_label1->setText("Download Complete");
    m_progressBar1->hide();
    m_label2->setText("Starting Setup");
    m_timer1->setEnabled(true);
}

// After a failure the user may try again or cancel.
void Main::showOffering() {
    // Restoring the caption lets startDownload run again on the next click.
    m_cmdDownload->setText(kStartDownload);
    m_label1->hide();
    m_progressBar1->hide();
    m_label2->hide();
}

void Main::startSetup() {
    // Disabled first, so the setup is not started twice.
    m_timer1->setEnabled(false);
    QString error;
    // keep sets the permissions and commits the file. On failure the download is dropped along
    // with its temporary file, and the user can try again.
    if (!m_verified->keep(&error)) {
        tellDownloadFailed(QFileInfo(m_verified->destination()).fileName(),
                           "it could not be saved (" + error + ")");
        m_verified.reset();
        showOffering();
        return;
    }
    // The file started is the one downloaded and verified.
    startProgramOrTell(m_program.messages, m_verified->destination());
    // The window unloads once the setup program has been started or its start has been reported.
    unload();
}

void Main::tellDownloadFailed(const QString& fileName, const QString& reason) {
    m_program.messages.tell(
        "Download Failed",
        "The setup program " + fileName + " could not be downloaded: " + reason + ".",
        MessageIcon::Critical);
}

void Main::confirmCancel() {
    const MessageAnswer answer =
        m_program.messages.ask({"Abort Upgrade", "Are you sure you want to cancel setup?",
                                MessageIcon::Question, MessageButtons::YesNo});
    // Only Yes ends the program; No leaves everything as it was, including a download under way.
    if (answer == MessageAnswer::Yes) m_program.windows.endAtOnce();
}

// However the window goes, a download under way stops and leaves nothing behind.
void Main::closeEvent(QCloseEvent* event) {
    // Set first, so code that returns from served events sees the close even while the object
    // still exists.
    m_closing = true;
    if (m_running) m_running->cancel();
    // Drops a verified download that the timer has not yet kept; the file never takes its name.
    m_verified.reset();
    ProgramWindow::closeEvent(event);
}
