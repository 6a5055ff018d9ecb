/*
 * Builds printers that write PDF: each request gets a new high-resolution printer aimed at the
 * same file, and each dialog call is counted before cancelDialog or the page range applies.
 */
#include "tests/support/TestPrinters.h"

#include <QPrinter>

std::unique_ptr<QPrinter> TestPrinters::defaultPrinter() {
    if (m_pdfPath.isEmpty()) return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_pdfPath);
    return printer;
}

std::unique_ptr<QPrinter> TestPrinters::choosePrinter(QWidget*, int) {
    ++dialogsShown;
    if (cancelDialog) return nullptr;
    auto printer = defaultPrinter();
    if (printer && fromPage > 0) {
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(fromPage, toPage);
    }
    return printer;
}
