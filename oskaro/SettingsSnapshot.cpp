/*
 * Builds the 40 value lines of the settings snapshot from AppSettings, lets callers overwrite
 * single lines by index, and writes the label and value pairs to a file in the Windows system
 * folder. Lines are addressed by position: indices 0 to 13 come straight from the settings, the
 * header items take five lines each from 14 to 33, and the six rates fill 34 to 39.
 */
#include "oskaro/SettingsSnapshot.h"

#include "platform/os/FileReplacement.h"
#include "platform/os/Paths.h"

namespace {

const std::array<QString, SettingsSnapshot::kLineCount>& labels() {
    // These labels must stay in the same order as m_values, index for index, because contents
    // pairs them by position. The static is built once, on first use.
    static const std::array<QString, SettingsSnapshot::kLineCount> labelLines = {
        "Application Path",
        "Database Path",
        "Backup Database Path",
        "USA Cities Database Path",
        "Help Path",
        "Company Reg Name",
        "Company Reg Street Address",
        "Company Reg City",
        "Company Reg State",
        "Company Reg Zip Code",
        "Company Reg Phone",
        "Company Reg Fax",
        "Company Reg Website",
        "Company Logo",
        "Company Name",
        "Company Name Font",
        "Company Name Font Size",
        "Company Name Font Style",
        "Company Name Font Color",
        "Company Address",
        "Company Address Font",
        "Company Address Font Size",
        "Company Address Font Style",
        "Company Address Font Color",
        "Company Phone",
        "Company Phone Font",
        "Company Phone Font Size",
        "Company Phone Font Style",
        "Company Phone Font Color",
        "Company Website",
        "Company Website Font",
        "Company Website Font Size",
        "Company Website Font Style",
        "Company Website Font Color",
        "Standard Service Call Charge",
        "After Hours Service Call Charge",
        "Standard Labor Rate",
        "Overtime Labor Rate",
        "Refrigerant Recovery Charge",
        "Sales Tax Rate",
    };
    return labelLines;
}

}  // namespace

// The brace list fills indices 0 to 13. The loops below fill the header lines and the rates.
SettingsSnapshot::SettingsSnapshot(const AppSettings& settings)
    : m_values{settings.applicationPath, settings.toviraPath,   settings.toviraBackupPath,
               settings.usaCitiesPath,   settings.helpPath,     settings.companyName,
               settings.companyAddress,  settings.companyCity,  settings.companyState,
               settings.companyZipCode,  settings.companyPhone, settings.companyFax,
               settings.companyWebsite,  settings.companyLogo} {
    for (HeaderLine line : kHeaderLines) setHeaderItem(line, settings.headerItem(line));
    for (Rate rate : kRates) setRate(rate, settings.rate(rate));
}

void SettingsSnapshot::setHeaderItem(HeaderLine line, const InvoiceHeaderItem& item) {
    // A header line's block starts at 14 plus five times its enum value. For example, the header
    // line whose value is 2 starts at 24 and fills 24 to 28, in the order of kHeaderItemSettings.
    int value = FirstHeaderLine + int(kHeaderItemSettings.size()) * int(line);
    for (const HeaderItemSetting& setting : kHeaderItemSettings)
        setValue(value++, item.*setting.field);
}

void SettingsSnapshot::setRate(Rate rate, const QString& value) {
    setValue(FirstRate + int(rate), value);
}

QByteArray SettingsSnapshot::contents() const {
    QByteArray text;
    for (std::size_t i = 0; i < m_values.size(); ++i)
        text += labels()[i].toLocal8Bit() + "\r\n" + m_values[i].toLocal8Bit() + "\r\n";
    return text;
}

QString SettingsSnapshot::filePath() {
    return nativePath(windowsFolder() + "\\System32\\Tovira.ini");
}

bool SettingsSnapshot::write(QString* error) const {
    const QString cause = replaceFileContents(filePath(), contents());
    // The caller may pass null when it does not want the reason. Success is judged by the reason
    // text being empty.
    if (error) *error = cause;
    return cause.isEmpty();
}

QString SettingsSnapshot::colorNumberText(qint64 color) {
    // For example, 255 becomes " 255 " and -1 becomes "-1 ".
    return (color < 0 ? QString::number(color) : " " + QString::number(color)) + " ";
}
