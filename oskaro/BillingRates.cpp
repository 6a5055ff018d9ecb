/*
 * Builds the billing-rates dialog and moves the six rates between its text boxes, the program's
 * shared settings and the registry. The constructor lays out the heading, boxes and buttons, then
 * GetPath rereads the settings and fills the boxes. Save/Update copies the boxes into the settings
 * and writes each rate to the registry. Only after every write succeeds does UpdateINI reread the
 * settings and write a snapshot that carries the boxes' texts. When the window unloads, the
 * program's setup switchboard is shown.
 */
#include "oskaro/BillingRates.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/SettingsKeys.h"
#include "oskaro/HelpModule.h"
#include "oskaro/OskaroProgram.h"
#include "oskaro/SettingsSnapshot.h"
#include "platform/ui/Controls.h"

namespace {

// Colours handed to setTextColor and setBoxColor, in the form those functions take.
constexpr unsigned kNavy = 0x00800000;
constexpr unsigned kFieldLabelColor = 0x00A6372B;
constexpr unsigned kWhite = 0x00FFFFFF;
constexpr unsigned kBlack = 0x00000000;

// The two service-call rows share this tip, as the two labor rows share the next one.
const char kServiceCallTip[] =
    "Enter your company's standard service call charge here - This will be used for automatic "
    "service call calculation";
const char kLaborRateTip[] =
    "Enter your company's standard hourly labor rate here - This will be used for automatic labor "
    "calculation";
const char kRefrigerantRecoveryTip[] =
    "Enter your company's standard refrigerant recovery charge here - This will be used for "
    "automatic refrigerant recovery calculation";
const char kSalesTaxRateTip[] =
    "Enter the current sales tax rate percentage for your locality here - This will be used for "
    "automatic sales tax calculation";

// One rate: its label above, its box below. Listed in the order of kRates.
struct RateRow {
    const char* labelName;
    const char* labelCaption;
    QRect labelTwips;
    const char* boxName;
    const char* toolTip;
    QRect boxTwips;
};

// Indexed by Rate value, so the rows must follow the Rate enum's order; the assertion below checks
// only the count.
constexpr RateRow kRateRows[] = {
    {"Label8",
     "Standard Service Call Charge",
     {1590, 645, 3735, 240},
     "ServiceCall",
     kServiceCallTip,
     {1875, 930, 3180, 435}},
    {"Label15",
     "After Hours Service Call Charge",
     {1695, 1485, 3510, 240},
     "AfterHoursServiceCall",
     kServiceCallTip,
     {1875, 1770, 3180, 435}},
    {"Label7",
     "Standard Hourly Labor Rate",
     {1590, 2355, 3735, 240},
     "LaborRate",
     kLaborRateTip,
     {1875, 2655, 3180, 435}},
    {"Label1",
     "Overtime Hourly Labor Rate",
     {1545, 3225, 3750, 240},
     "OvertimeLaborRate",
     kLaborRateTip,
     {1875, 3525, 3180, 435}},
    {"Label9",
     "Refrigerant Recovery Charge",
     {1545, 4095, 3735, 240},
     "RefrigerantRecoveryCharge",
     kRefrigerantRecoveryTip,
     {1875, 4410, 3180, 435}},
    {"Label10",
     "Sales Tax Rate",
     {2280, 4950, 2235, 240},
     "SalesTaxRate",
     kSalesTaxRateTip,
     {1875, 5250, 3180, 435}},
};
static_assert(std::size(kRateRows) == kRates.size());

QLabel* addCentredLabel(QWidget* parent, const char* name, const QString& caption,
                        const QRect& twips, unsigned color) {
    QLabel* label = addLabel(parent, name, caption, twips, Qt::AlignCenter);
    setTextColor(label, color);
    return label;
}

}  // namespace

BillingRates::BillingRates(OskaroProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    setFixedDialogFrame("Standard Rate Setup", 6990, 6690);
    setWindowLook(this, windowFont("Verdana", 12, true));
    buildHeading();
    buildRateBoxes();
    buildButtons();
    // Last, so every rate box exists before it is filled.
    GetPath();
}

void BillingRates::buildHeading() {
    addCentredLabel(this, "Label6", "Billing Rates", {1875, 165, 3180, 330}, kNavy);
}

void BillingRates::buildRateBoxes() {
    for (Rate rate : kRates) {
        const RateRow& row = kRateRows[std::size_t(rate)];
        // Each rate label gets a smaller font than the window's own.
        addCentredLabel(this, row.labelName, row.labelCaption, row.labelTwips, kFieldLabelColor)
            ->setFont(windowFont("Verdana", 9.75, true));
        QLineEdit* box = addTextBox(this, row.boxName, row.boxTwips, Qt::AlignCenter);
        box->setToolTip(row.toolTip);
        box->setFrame(false);
        setTextColor(box, kBlack);
        setBoxColor(box, kWhite);
        // Kept by rate index for the later reads and writes of the box texts.
        m_rateBoxes[std::size_t(rate)] = box;
    }
}

QPushButton* BillingRates::addCommandButton(const char* name, const QString& caption,
                                            const QRect& twips) {
    QPushButton* button = addButton(this, name, caption, twips);
    button->setFont(windowFont("Verdana", 9.75, true));
    return button;
}

void BillingRates::buildButtons() {
    // The three buttons share one row, and each gets the same font from addCommandButton.
    QPushButton* save = addCommandButton("cmdUpdateReg", "&Save/Update", {60, 6030, 2265, 540});
    connect(save, &QPushButton::clicked, this, &BillingRates::UpdateReg);
    QPushButton* help = addCommandButton("cmdHelp", "&Help", {2355, 6030, 2265, 540});
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHelpTopic(m_program, kBillingSetupHelp); });
    QPushButton* close = addCommandButton("cmdCancel", "&Close", {4650, 6030, 2265, 540});
    connect(close, &QPushButton::clicked, this, &ProgramWindow::unload);
    // Enter in a box closes the window unsaved; no button answers Escape.
    setDefaultButton(close);
}

void BillingRates::unloadHandling() { m_program.showSetupSwitchboard(); }

void BillingRates::GetPath() {
    // Rereads the registry first, so the boxes show what it holds now rather than older shared
    // settings.
    LoadSettings(m_program.settings);
    for (Rate rate : kRates) rateBox(rate)->setText(m_program.settings.rate(rate));
}

bool BillingRates::storeRates() const {
    // all_of stops at the first failed write, so later rates stay unwritten while earlier ones
    // remain stored.
    return std::ranges::all_of(kRates, [this](Rate rate) {
        return writeSetting(kInvoiceParametersWriteKey, rateName(rate),
                            m_program.settings.rate(rate));
    });
}

void BillingRates::UpdateReg() {
    // The settings take the boxes' texts before any write, so after a failure they hold the
    // unsaved entries too.
    for (Rate rate : kRates) m_program.settings.rate(rate) = rateBox(rate)->text();
    if (!storeRates()) {
        // The snapshot would claim rates the registry does not hold, so it is left as it was.
        m_program.messages.tell("Update Failed",
                                "The billing rates could not be saved to the registry. Your "
                                "entries are still in the window; please try again.",
                                MessageIcon::Critical);
        return;
    }
    // Reached only when every rate was stored.
    UpdateINI();
    const MessageAnswer answer = m_program.messages.ask(
        {"Update Complete", "Registry updated... Do you want to close Billing Rate Setup?",
         MessageIcon::Question, MessageButtons::YesNo});
    // Answering No leaves the window open with its entries.
    if (answer == MessageAnswer::Yes) unload();
}

void BillingRates::UpdateINI() {
    // Rereading lets the snapshot carry every other setting as the registry holds it; the rates
    // are then set from the boxes, which hold the texts just stored.
    LoadSettings(m_program.settings);
    SettingsSnapshot snapshot(m_program.settings);
    for (Rate rate : kRates) snapshot.setRate(rate, rateBox(rate)->text());
    m_program.writeSnapshot(snapshot);
}
