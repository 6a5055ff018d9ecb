#pragma once

#include "platform/ui/WindowLife.h"

class QLabel;
class QPushButton;
class VelkinProgram;
class WindowTimer;

// Velkin's single window: counts down ten seconds, then copies the main database over its
// backup copy, asking to retry while the copy fails.
class BackupDatabase : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "BackupDatabase";
    explicit BackupDatabase(VelkinProgram& program);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLabels();
    void buildButtons();
    void buildTimers();

    bool hasBackupPath() const;
    void showBackupPath();
    void showNoBackupPath();
    void countDown();
    void backUp();
    bool copyWithBusyCursor() const;
    void showBackupComplete();
    void showInsteadOfCountdown(const QString& text, double left, int width);
    void askToRetry();
    void restartCountdown();
    void openOskaro();
    void endVelkin();
    void stopTimers();

    VelkinProgram& m_program;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label5 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    WindowTimer* m_timer1 = nullptr;  // the copy
    WindowTimer* m_timer2 = nullptr;  // the countdown
    WindowTimer* m_timer3 = nullptr;  // closing after success
};
