#pragma once

#include <memory>
#include <optional>

#include "platform/ui/WindowLife.h"

class QLabel;
class QProgressBar;
class QPushButton;
class SetupDownload;
class SetupSignature;
class UpdaterProgram;
class WindowTimer;

// Updater's single window: shows the published version, downloads its setup program with a
// progress bar, and starts it once its signature is verified. It stays on top of other windows.
class Main : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "Main";

    explicit Main(UpdaterProgram& program);
    ~Main() override;

    // Downloads strURL into a temporary file for strDestination, showing the progress after every
    // piece; returns when the transfer has ended: true when the whole file came. The file takes
    // its name only once it is verified.
    bool DownloadFile(const QString& strURL, const QString& strDestination);
    // Shows a whole number of percent on the progress bar and in Label2.
    void DownloadProgress(const QString& intPercent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void startDownload();
    std::optional<SetupSignature> fetchSignature(const QString& url, const QString& fileName);
    bool verified(const SetupSignature& signature, const QString& fileName);
    void showProgress(qint64 received, std::optional<qint64> size);
    void showOffering();
    void showDownloading();
    void showStarting();
    void startSetup();
    void confirmCancel();
    void tellDownloadFailed(const QString& fileName, const QString& reason);

    UpdaterProgram& m_program;
    QString m_publishedVersion;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    QPushButton* m_cmdDownload = nullptr;
    QPushButton* m_cmdCancelSetup = nullptr;
    WindowTimer* m_timer1 = nullptr;            // starts the setup program after the download
    SetupDownload* m_running = nullptr;         // the download under way
    std::unique_ptr<SetupDownload> m_verified;  // the download waiting to be started
    bool m_closing = false;
};
