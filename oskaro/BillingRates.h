#pragma once

#include <array>

#include "oskaro/AppSettings.h"
#include "platform/ui/WindowLife.h"

class OskaroProgram;
class QLineEdit;
class QPushButton;

// The six standard billing rates, each kept as free text exactly as typed. It takes the control
// panel's place while it is open and brings it back when it is unloaded.
class BillingRates : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "BillingRates";
    explicit BillingRates(OskaroProgram& program);

    // The stored rates into the boxes.
    void GetPath();
    // The boxes into the settings and the registry, then the snapshot and the closing question.
    void UpdateReg();
    // The settings snapshot, its rate lines taken from the boxes.
    void UpdateINI();

protected:
    void unloadHandling() override;

private:
    void buildHeading();
    void buildRateBoxes();
    void buildButtons();
    QPushButton* addCommandButton(const char* name, const QString& caption, const QRect& twips);
    QLineEdit* rateBox(Rate rate) const { return m_rateBoxes[std::size_t(rate)]; }
    bool storeRates() const;

    OskaroProgram& m_program;
    std::array<QLineEdit*, kRates.size()> m_rateBoxes{};
};
