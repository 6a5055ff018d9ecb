/*
 * Sends a report's pages to a printer or a PDF file and tells the user when that fails.
 * printReport prints every page on the default printer, and printReportWithDialog asks for a
 * printer and page range first. Both turn to a PDF offer when no printer is installed.
 * saveReportAsPdf asks for a file and hands it to writeReportPdf. Both outputs make the whole
 * paper the drawing area, since the renderer places bands from the paper's corner.
 */
#include "platform/report/ReportPrinting.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/report/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"

namespace {

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// pageCount is at least one, so the last page index is never below zero.
int lastPage(const Report& report) { return report.pageCount() - 1; }

QString printerLabel(const QPrinter& printer) {
    // An empty printer name means printing to a file, which is named instead.
    return printer.printerName().isEmpty() ? "the file " + quoted(printer.outputFileName())
                                           : "the printer " + quoted(printer.printerName());
}

bool printAndTell(const Report& report, Messages& messages, QPrinter& printer, int first,
                  int last) {
    QString error;
    if (printReportPages(report, printer, first, last, &error)) return true;
    messages.tell("Print Failed", quoted(report.documentName) + " could not be printed: " + error,
                  MessageIcon::Critical);
    return false;
}

// Nothing goes to a printer that is not there: the user may save the report as PDF instead.
bool offerPdfInstead(const Report& report, ReportServices services) {
    const MessageAnswer answer = services.messages.ask(
        {"No Printer Installed",
         "No printer is installed on this computer, so " + quoted(report.documentName) +
             " cannot be printed.\n\nDo you want to save it as a PDF file instead?",
         MessageIcon::Question, MessageButtons::YesNo});
    // Answering No returns false without asking for a file.
    return answer == MessageAnswer::Yes && saveReportAsPdf(report, services);
}

}  // namespace

bool printReportPages(const Report& report, QPrinter& printer, int first, int last,
                      QString* error) {
    // error must not be null: it is written on every failure.
    printer.setDocName(report.documentName);
    printer.setPageLayout(report.pageLayout);
    // The renderer places everything from the paper's corner, the margins included.
    printer.setFullPage(true);
    // Success needs both the renderer's result and a printer state other than Error.
    if (renderReportPages(report, printer, first, last) &&
        printer.printerState() != QPrinter::Error)
        return true;
    *error = printerLabel(printer) + " did not take the pages.";
    return false;
}

bool printReport(const Report& report, ReportServices services) {
    const std::unique_ptr<QPrinter> printer = services.printers.defaultPrinter();
    // With no default printer, the PDF offer takes over.
    if (!printer) return offerPdfInstead(report, services);
    return printAndTell(report, services.messages, *printer, 0, lastPage(report));
}

bool printReportWithDialog(const Report& report, ReportServices services, QWidget* parent) {
    // Checked before the dialog, so a machine without a printer gets the PDF offer instead of the
    // print dialog.
    if (!services.printers.defaultPrinter()) return offerPdfInstead(report, services);
    const std::unique_ptr<QPrinter> printer =
        services.printers.choosePrinter(parent, report.pageCount());
    // A cancelled dialog returns false with no message.
    if (!printer) return false;
    int first = 0;
    int last = lastPage(report);
    // The dialog counts pages from 1, so the range is shifted to start at 0 and clamped to the
    // report: choosing 2 to 5 in a 3-page report prints indexes 1 to 2.
    if (printer->printRange() == QPrinter::PageRange) {
        first = std::max(printer->fromPage() - 1, first);
        last = std::min(printer->toPage() - 1, last);
    }
    return printAndTell(report, services.messages, *printer, first, last);
}

bool saveReportAsPdf(const Report& report, ReportServices services) {
    FileDialogRequest request;
    request.title = report.pdfDialogTitle;
    request.filter = "PDF Files (*.pdf)|*.pdf";
    request.initialFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.fileName = report.documentName + ".pdf";
    request.defaultSuffix = ".pdf";
    request.confirmOverwrite = true;
    const std::optional<FileChoice> choice = services.dialogs.chooseSaveFile(request);
    // Cancelling the file dialog returns false with no message.
    if (!choice) return false;
    QString error;
    if (writeReportPdf(report, choice->path, &error)) return true;
    services.messages.tell("PDF Not Saved",
                           "The PDF file " + quoted(choice->path) + " could not be written: " +
                               error + "\n\nNo file was saved under that name.",
                           MessageIcon::Critical);
    return false;
}

bool writeReportPdf(const Report& report, const QString& path, QString* error) {
    // Written beside the target and renamed over it once complete and on the disk.
    QSaveFile file(path);
    // When the file cannot be opened, nothing is written and the reason goes to error, which must
    // not be null.
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    writer.setTitle(report.documentName);
    // The renderer places everything from the paper's corner, the margins included.
    QPageLayout paper = report.pageLayout;
    paper.setMargins({});
    writer.setPageLayout(paper);
    if (!renderReportPages(report, writer, 0, lastPage(report))) {
        // cancelWriting discards the partial output, leaving any file already at path as it was.
        file.cancelWriting();
        *error = "The pages could not be drawn.";
        return false;
    }
    // The last buffered bytes meet a full disk here; commit alone would not report it.
    if (!file.flush() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
