#pragma once

#include <QString>

class Dialogs;
class Messages;
class Printers;
class QPrinter;
class QWidget;
class Report;

// What printing and saving a report asks of the program: its messages, dialogs and printers.
struct ReportServices {
    Messages& messages;
    Dialogs& dialogs;
    Printers& printers;
};

// Prints every page on the default printer at once, without a dialog. With no printer installed
// the user is asked whether to save a PDF instead. A failure is told; true when printed or saved.
bool printReport(const Report& report, ReportServices services);
// Prints the pages the user chooses in the print dialog; true when printed.
bool printReportWithDialog(const Report& report, ReportServices services, QWidget* parent);
// Asks where to save the report as PDF and saves it there; true when saved.
bool saveReportAsPdf(const Report& report, ReportServices services);

// Writes the report as a PDF file: the file under that name is replaced only by a complete one,
// and nothing is left behind when writing fails. The reason of a failure goes to error.
bool writeReportPdf(const Report& report, const QString& path, QString* error);
// Prints pages first to last (from 0) on the printer, set up for the report's paper; the reason of
// a failure goes to error.
bool printReportPages(const Report& report, QPrinter& printer, int first, int last, QString* error);
