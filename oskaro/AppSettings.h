#pragma once

#include <array>

#include <QString>

// One line of the invoice header: its text and how it is printed.
struct InvoiceHeaderItem {
    QString text;
    QString font;
    QString fontSize;
    QString fontStyle;
    QString fontColor;
};

// The five settings of a header line, in the order they are kept: the suffix of the registry
// name after the line's own name ("", " Font" ...) and the field that holds it.
struct HeaderItemSetting {
    const char* nameSuffix;
    QString InvoiceHeaderItem::*field;
};
inline constexpr std::array<HeaderItemSetting, 5> kHeaderItemSettings = {{
    {"", &InvoiceHeaderItem::text},
    {" Font", &InvoiceHeaderItem::font},
    {" Font Size", &InvoiceHeaderItem::fontSize},
    {" Font Style", &InvoiceHeaderItem::fontStyle},
    {" Font Color", &InvoiceHeaderItem::fontColor},
}};

// The invoice header lines, in the order they are kept.
enum class HeaderLine { CompanyName, CompanyAddress, CompanyPhone, CompanyWebsite };
inline constexpr std::array<HeaderLine, 4> kHeaderLines = {
    HeaderLine::CompanyName, HeaderLine::CompanyAddress, HeaderLine::CompanyPhone,
    HeaderLine::CompanyWebsite};
// The registry name of a header line: "Company Name" ... "Company Website".
QString headerLineName(HeaderLine line);

// The six standard billing rates, in the order they are kept.
enum class Rate {
    ServiceCall,
    AfterHoursServiceCall,
    LaborRate,
    OvertimeLaborRate,
    RefrigerantRecoveryCharge,
    SalesTaxRate
};
inline constexpr std::array<Rate, 6> kRates = {
    Rate::ServiceCall,       Rate::AfterHoursServiceCall,     Rate::LaborRate,
    Rate::OvertimeLaborRate, Rate::RefrigerantRecoveryCharge, Rate::SalesTaxRate};
// The registry name of a rate: "Service Call" ... "Sales Tax Rate".
QString rateName(Rate rate);

// Oskaro's settings, as the registry held them at the last LoadSettings.
struct AppSettings {
    QString versionNumber;
    bool autoCheckForUpdates = false;
    QString applicationPath;
    QString toviraPath;
    QString toviraBackupPath;
    QString usaCitiesPath;
    QString helpPath;
    QString updaterCommand;  // "Application Path" + "Updater.exe"
    // "Company Information"
    QString companyName;
    QString companyAddress;
    QString companyCity;
    QString companyState;
    QString companyZipCode;
    QString companyPhone;
    QString companyFax;
    QString companyWebsite;
    // "Invoice Parameters"
    QString companyLogo;
    std::array<InvoiceHeaderItem, 4> header;
    std::array<QString, 6> rates;

    InvoiceHeaderItem& headerItem(HeaderLine line) { return header[std::size_t(line)]; }
    const InvoiceHeaderItem& headerItem(HeaderLine line) const { return header[std::size_t(line)]; }
    QString& rate(Rate which) { return rates[std::size_t(which)]; }
    const QString& rate(Rate which) const { return rates[std::size_t(which)]; }
};

// Rereads every setting from the registry; a missing value reads as the empty text.
void LoadSettings(AppSettings& settings);

// "True" or "False" in any letter case, or a number (true unless zero); anything else is false.
bool autoCheckFromText(const QString& text);
