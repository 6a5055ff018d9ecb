#pragma once

#include <QString>

#include "platform/report/Printers.h"

// Stands in for the machine's printers: with an empty path no printer is installed; otherwise
// the default printer writes each job to that PDF file. The print dialog hands out the same
// printer, with the pages set in fromPage and toPage (0: all), or cancels.
class TestPrinters : public Printers {
public:
    explicit TestPrinters(QString pdfPath = {}) : m_pdfPath(std::move(pdfPath)) {}

    std::unique_ptr<QPrinter> defaultPrinter() override;
    std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, int pageCount) override;

    bool cancelDialog = false;
    int fromPage = 0;
    int toPage = 0;
    int dialogsShown = 0;

private:
    QString m_pdfPath;
};
