#pragma once

#include <memory>

class QPrinter;
class QWidget;

// The printers of the machine, behind an interface so that tests can stand in for them.
class Printers {
public:
    virtual ~Printers() = default;
    // The default printer; null when no printer is installed.
    virtual std::unique_ptr<QPrinter> defaultPrinter() = 0;
    // The print dialog over parent for pages 1 to pageCount: the printer chosen and set up, with
    // the pages to print; null when the user cancels.
    virtual std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, int pageCount) = 0;
};

// The printers the print system (CUPS) offers.
class SystemPrinters : public Printers {
public:
    std::unique_ptr<QPrinter> defaultPrinter() override;
    std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, int pageCount) override;
};
