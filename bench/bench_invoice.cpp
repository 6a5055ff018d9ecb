// Times the blank invoice from the header editor's buttons: click to preview painted, and click
// to PDF written (the print button, on a printer that writes PDF), beside the page's own drawing
// time (the page drawn into an image at screen resolution, as the preview shows it at 100 %)
// measured in the same run. The build's database work (dropping and creating the table, the
// blank row, binding the invoice) is the build's time less the settings' load and the invoice's
// construction; the goals are that it is no larger than the page's drawing time, and click to
// preview under 0.3 s. One durable insert by the engine alone into the same file is shown as
// well: the wait for the disk that each saved change needs. Figures are medians over the rounds.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_invoice [folder]
// The database and the PDF are made in the folder (default: a temporary folder); a folder given
// keeps them, with the page as a PNG file beside them.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench/BenchFigures.h"
#include "common/SettingsKeys.h"
#include "oskaro/InvoiceSetup.h"
#include "oskaro/MainInvoice.h"
#include "platform/data/ConnectionString.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Fonts.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"
#include "tools/DemoInstallation.h"

namespace {

constexpr int kRounds = 21;

QString ms(double value) { return QString::number(value, 'f', 1).rightJustified(7) + " ms"; }

// Counts the paintings of the preview's pages, wherever a preview is.
class PagePaints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == "Pages") ++count;
        return false;
    }
};

ReportPreview* openPreview() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<ReportPreview*>(window); preview && preview->isVisible())
            return preview;
    return nullptr;
}

void storeHeader(const QString& databasePath) {
    setSetting(kDatabaseKey, "Tovira Path", databasePath);
    const struct {
        const char* name;
        const char* value;
    } settings[] = {
        {"Company Logo", "None"},
        {"Company Name", "Brellin Heating & Air Conditioning"},
        {"Company Name Font", "Verdana"},
        {"Company Name Font Size", "18"},
        {"Company Name Font Style", "Bold"},
        {"Company Name Font Color", "8388608"},
        {"Company Address", "1234 Main Street, Springfield, IL 62701"},
        {"Company Phone", "(555) 555-1234"},
        {"Company Website", "www.brellin.example"},
        {"Company Website Font", "Verdana"},
        {"Company Website Font Style", "Italic"},
    };
    for (const auto& setting : settings)
        setSetting(kInvoiceParametersKey, setting.name, setting.value);
}

struct Figures {
    QList<double> clickToPreview, clickToPdf, pageDrawing, build, settingsLoad, construction,
        databaseWork, engineCommit;
};

bool timeRound(OskaroFixture& f, InvoiceSetup& editor, PagePaints& paints, const QString& pdfPath,
               Figures& figures) {
    paints.count = 0;
    figures.clickToPreview << milliseconds([&] {
        editor.findChild<QPushButton*>("cmdViewBlankInvoice")->click();
        while (paints.count == 0) QCoreApplication::processEvents();
    });
    ReportPreview* preview = openPreview();
    if (!preview) {
        print("No preview was shown");
        return false;
    }
    preview->close();
    processDeferredDeletes();

    QFile::remove(pdfPath);
    figures.clickToPdf << milliseconds(
        [&] { editor.findChild<QPushButton*>("cmdPrintBlankInvoice")->click(); });
    if (QFileInfo(pdfPath).size() == 0) {
        print("No PDF was written");
        return false;
    }

    std::unique_ptr<MainInvoice> invoice;
    const double build = milliseconds([&] { invoice = editor.BuildBlankInvoice(); });
    if (!invoice) {
        print("The invoice was not built");
        return false;
    }
    const double settingsLoad = milliseconds([&] { LoadSettings(f.program.settings); });
    const double construction = milliseconds(
        [&] { MainInvoice empty(connectionStringForDatabase(f.program.settings.toviraPath)); });
    figures.build << build;
    figures.settingsLoad << settingsLoad;
    figures.construction << construction;
    figures.databaseWork << build - settingsLoad - construction;
    figures.engineCommit << milliseconds(
        [&] { executeSql(f.program.settings.toviraPath, "INSERT INTO BenchCommit VALUES (1)"); });
    figures.pageDrawing << milliseconds([&] { renderReportPageImage(*invoice, 0, 96); });
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    prepareWindowBenchmark();
    QApplication app(argc, argv);
    installFontSubstitutes();
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString databasePath = folder + "/Tovira.mdb";
    const QString pdfPath = folder + "/Service Invoice.pdf";
    QFile::remove(databasePath);
    QString error;
    if (!createMainDatabase(databasePath, true, &error)) {
        print("Cannot make the database: " + error);
        return 1;
    }

    OskaroFixture f;
    storeHeader(databasePath);
    executeSql(databasePath, "CREATE TABLE BenchCommit (n)");
    f.program.printers = std::make_unique<TestPrinters>(pdfPath);
    auto* editor = f.program.windows.show<InvoiceSetup>(InvoiceSetup::kWindowName, f.program);
    PagePaints paints;
    app.installEventFilter(&paints);

    Figures figures;
    for (int round = 0; round < kRounds; ++round)
        if (!timeRound(f, *editor, paints, pdfPath, figures)) return 1;

    if (argc > 1) {
        const std::unique_ptr<MainInvoice> invoice = editor->BuildBlankInvoice();
        renderReportPageImage(*invoice, 0, 150).save(folder + "/Service Invoice.png");
    }
    const double drawing = median(figures.pageDrawing);
    const double databaseWork = median(figures.databaseWork);
    const double clickToPreview = median(figures.clickToPreview);
    print(QString("Blank invoice, medians of %1 rounds (load average %2):")
              .arg(kRounds)
              .arg(loadAverage()));
    print("  click to preview painted     " + ms(clickToPreview) + "   goal: under 300 ms");
    print("  click to PDF written         " + ms(median(figures.clickToPdf)));
    print("  page drawing (96 dpi image)  " + ms(drawing) + "   reference");
    print("  build                        " + ms(median(figures.build)));
    print("    settings load              " + ms(median(figures.settingsLoad)));
    print("    invoice construction       " + ms(median(figures.construction)));
    print("    database work              " + ms(databaseWork) +
          "   goal: at most the page drawing");
    print("  one durable insert (engine)  " + ms(median(figures.engineCommit)));
    print(QString("Goals: preview %1, database work %2")
              .arg(clickToPreview < 300 ? "met" : "missed")
              .arg(databaseWork <= drawing ? "met" : "missed"));
    return 0;
}
