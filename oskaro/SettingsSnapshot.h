#pragma once

#include <array>

#include <QString>

#include "oskaro/AppSettings.h"

// The plain-text copy of all settings in the Windows system folder: 40 label lines, each
// followed by its value line, every line ending in CR LF. Nothing reads it back.
class SettingsSnapshot {
public:
    // The value lines that a saving window may take from its own boxes instead of the settings.
    enum Line {
        DatabasePath = 1,
        BackupDatabasePath = 2,
        CompanyRegName = 5,
        CompanyRegWebsite = 12,
        FirstHeaderLine = 14,  // "Company Name"; each header line has five value lines
        FirstRate = 34,        // "Standard Service Call Charge"; then the other five rates
    };
    static constexpr int kLineCount = 40;

    // Every value line as the settings hold it.
    explicit SettingsSnapshot(const AppSettings& settings);

    void setValue(int line, const QString& value) { m_values[std::size_t(line)] = value; }
    void setHeaderItem(HeaderLine line, const InvoiceHeaderItem& item);
    void setRate(Rate rate, const QString& value);

    QByteArray contents() const;
    // Replaces the snapshot file whole; false with the reason in error when it cannot.
    bool write(QString* error) const;

    static QString filePath();

    // A colour number as the header editor writes it: a blank (or a minus sign) before the
    // decimal digits and a blank after them.
    static QString colorNumberText(qint64 color);

private:
    std::array<QString, kLineCount> m_values;
};
