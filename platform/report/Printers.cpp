#include "platform/report/Printers.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

std::unique_ptr<QPrinter> SystemPrinters::defaultPrinter() {
    // Without a printer Qt would hand out a PDF printer with no file, which prints nothing.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> SystemPrinters::choosePrinter(QWidget* parent, int pageCount) {
    auto printer = defaultPrinter();
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return printer;
}
