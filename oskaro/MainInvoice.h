#pragma once

#include <QString>

#include "platform/report/Report.h"

// The service invoice: one page in two columns, the customer and service side on the left,
// equipment, checklist, parts and totals on the right, the company heading across the top and the
// website and a "Thank You!" at the foot. Its one section "Detail" repeats once per record of
// the temporary invoice table.
class MainInvoice final : public Report {
public:
    static constexpr char kReportName[] = "MainInvoice";
    static constexpr char kDetail[] = "Detail";

    // The invoice of the main database the connection string names; when the report ends, it
    // drops the temporary invoice table there.
    explicit MainInvoice(QString connectionString);
    ~MainInvoice() override;

    // The preview window keeps nine tenths of the screen's height.
    void previewResized(ReportPreview& preview) override;

protected:
    void terminate() override;

private:
    QString m_connectionString;
};
