#pragma once

#include <QString>

#include "platform/ui/WindowLife.h"

class OskaroProgram;
class QLabel;
class QLineEdit;
class QPushButton;

// The letterhead or logo printed at the head of the invoice in place of the typed company name,
// address and telephone number. Opened over the header editor, to which it returns.
class LogoSetup : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "LogoSetup";
    explicit LogoSetup(OskaroProgram& program);

    // Shows the stored letterhead, read afresh.
    void GetPath();

protected:
    void unloadHandling() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildButtons();
    void logoNameChanged(const QString& text);
    void selectLogo();
    void removeLogo();
    // Loads the picture into the preview, centred on the allotted area; false when it cannot.
    bool showPicture(const QString& path);
    void tellWhenLargerThanArea();
    QString letterheadFolder() const;

    OskaroProgram& m_program;
    QLabel* m_preview = nullptr;
    QLineEdit* m_logoName = nullptr;
    QPushButton* m_select = nullptr;
};
