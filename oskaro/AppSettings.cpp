/*
 * Fills AppSettings from the registry through readSetting, so every missing value becomes the
 * empty text. Header lines and rates get their value names from tables indexed by enum value, and
 * the five fields of each header line are filled through kHeaderItemSettings by pointer to member.
 */
#include "oskaro/AppSettings.h"

#include "common/SettingsKeys.h"

QString headerLineName(HeaderLine line) {
    // Indexed by the HeaderLine value, so this order must follow the enum's.
    static const std::array<QString, 4> names = {"Company Name", "Company Address", "Company Phone",
                                                 "Company Website"};
    return names[std::size_t(line)];
}

QString rateName(Rate rate) {
    // Indexed the same way by the Rate value.
    static const std::array<QString, 6> names = {
        "Service Call",        "Service Call - After Hours",  "Labor Rate",
        "Overtime Labor Rate", "Refrigerant Recovery Charge", "Sales Tax Rate"};
    return names[std::size_t(rate)];
}

bool autoCheckFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    // Compared after trimming and ignoring case, so " TRUE " is true.
    if (trimmed.compare("True", Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare("False", Qt::CaseInsensitive) == 0) return false;
    bool isNumber = false;
    // Other text counts only as a number: "0.5" is true, while "0" and "yes" are false.
    const double number = trimmed.toDouble(&isNumber);
    return isNumber && number != 0;
}

namespace {

void readHeaderItem(InvoiceHeaderItem& item, const QString& name) {
    // For "Company Phone", the suffix " Font Size" reads the value "Company Phone Font Size" into
    // item.fontSize.
    for (const HeaderItemSetting& setting : kHeaderItemSettings)
        item.*setting.field = readSetting(kInvoiceParametersKey, name + setting.nameSuffix);
}

}  // namespace

void LoadSettings(AppSettings& settings) {
    settings.applicationPath = readSetting(kProductKey, "Application Path");
    // Joined without a separator, e.g. "C:\App\" gives "C:\App\Updater.exe"; a path without a
    // trailing backslash runs straight into the file name.
    settings.updaterCommand = settings.applicationPath + "Updater.exe";
    settings.versionNumber = readSetting(kProductKey, "Version Number");
    settings.autoCheckForUpdates =
        autoCheckFromText(readSetting(kProductKey, "Auto Check for Updates"));
    settings.toviraPath = readSetting(kDatabaseKey, "Tovira Path");
    settings.toviraBackupPath = readSetting(kDatabaseKey, "Tovira Backup Path");
    settings.usaCitiesPath = readSetting(kDatabaseKey, "USA-Cities Path");
    settings.helpPath = readSetting(kProductKey, "Help Path");

    settings.companyName = readSetting(kCompanyInformationKey, "Company Name");
    settings.companyAddress = readSetting(kCompanyInformationKey, "Company Address");
    settings.companyCity = readSetting(kCompanyInformationKey, "Company City");
    settings.companyState = readSetting(kCompanyInformationKey, "Company State");
    settings.companyZipCode = readSetting(kCompanyInformationKey, "Company Zip Code");
    settings.companyPhone = readSetting(kCompanyInformationKey, "Company Phone");
    settings.companyFax = readSetting(kCompanyInformationKey, "Company Fax");
    settings.companyWebsite = readSetting(kCompanyInformationKey, "Company Website");

    settings.companyLogo = readSetting(kInvoiceParametersKey, "Company Logo");
    for (HeaderLine line : kHeaderLines)
        readHeaderItem(settings.headerItem(line), headerLineName(line));
    for (Rate rate : kRates)
        settings.rate(rate) = readSetting(kInvoiceParametersKey, rateName(rate));
}
