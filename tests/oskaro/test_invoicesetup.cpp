/*
 * Exercises the company and invoice header editor from end to end through OskaroFixture. Each test
 * seeds settings with setSetting, opens the window, drives its controls, then checks the widgets,
 * the stored settings, the settings snapshot file and the recorded message boxes. Font and colour
 * dialogs are scripted by appending answers to f.dialogs before a click, and the fixture records
 * what each dialog was asked to start from; an empty optional stands for a cancelled dialog.
 * Message boxes take queued answers from f.messages, so tests that expect the save question queue
 * an answer first, usually No, which keeps the editor open.
 */
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/SettingsKeys.h"
#include "oskaro/InvoiceSetup.h"
#include "oskaro/LogoSetup.h"
#include "oskaro/SettingsSnapshot.h"
#include "platform/ui/Twips.h"
#include "tests/oskaro/OskaroFixture.h"

namespace {

// Reads an item back through kInvoiceParametersKey, the read-side key that pairs with
// kInvoiceParametersWriteKey, which the tests write through.
QString stored(const QString& name) { return readSetting(kInvoiceParametersKey, name); }

// Shows the editor through the program's window list, so windows.find and isLoaded in later checks
// report on this same instance.
InvoiceSetup* openInvoiceSetup(OskaroFixture& f) {
    return f.program.windows.show<InvoiceSetup>(InvoiceSetup::kWindowName, f.program);
}

// Each row's colour swatch, named after the stem plus FontColorBox, shows the chosen colour in its
// Window palette role. The tests compare it with the sample box's Text colour from textColor.
QColor fillColor(QWidget* window, const QString& stem) {
    return control(window, stem + "FontColorBox")->palette().color(QPalette::Window);
}

QColor textColor(QWidget* window, const QString& stem) {
    return control(window, stem)->palette().color(QPalette::Text);
}

// Returns an empty list when the snapshot cannot be opened, so the line-count check fails rather
// than crashing. Splitting on CR LF leaves one empty entry after the final line ending, so 80
// written lines give 81 entries.
QStringList snapshotLines() {
    QFile file(SettingsSnapshot::filePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split("\r\n");
}

// The value line that follows a label line of the snapshot.
QString snapshotValue(const QStringList& lines, const QString& label) {
    // indexOf matches whole lines only, so the label Company Name does not match Company Name
    // Font. A label that is missing, or that sits on the last line, yields (missing), which keeps
    // a failed comparison readable.
    const qsizetype at = lines.indexOf(label);
    return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : "(missing)";
}

// Whether the widget found at that place of the window belongs to the panel.
bool isCoveredBy(QWidget* window, QWidget* control, QWidget* panel) {
    // childAt returns the topmost widget at the control's centre. That widget may be the panel
    // itself or one of its labels, and both count as covering the control.
    QWidget* found = window->childAt(control->geometry().center());
    return found == panel || panel->isAncestorOf(found);
}

// Row stems in top-to-bottom order. saveWritesEveryValueAndAsksToClose pairs them by index with
// its texts and item names.
const char* const kStems[] = {"CompanyName", "CompanyAddress", "CompanyPhone", "CompanyWebsite"};

}  // namespace

// Each slot builds its own OskaroFixture and editor. A slot ending in _data gives QTest rows to
// the slot of the same name.
class TestInvoiceSetup : public QObject {
    Q_OBJECT
private slots:
    void looksAsLaidOut();
    void freshRegistryShowsTheDefaults();
    void storedItemShowsInItsRow_data();
    void storedItemShowsInItsRow();
    void fontDialogSetsTheRow_data();
    void fontDialogSetsTheRow();
    void cancelledFontDialogChangesNothing();
    void fontDialogUnchangedKeepsTheStoredFont_data();
    void fontDialogUnchangedKeepsTheStoredFont();
    void colourDialogSetsTheRow_data();
    void colourDialogSetsTheRow();
    void saveWritesEveryValueAndAsksToClose_data();
    void saveWritesEveryValueAndAsksToClose();
    void snapshotTakesTheHeaderFromTheBoxes();
    void saveThatCannotWriteTheRegistrySaysSo();
    void unwritableSnapshotIsToldBeforeTheQuestion();
    void keysCloseWithoutSaving_data();
    void keysCloseWithoutSaving();
    void letterheadNoticeFollowsTheCompanyLogo_data();
    void letterheadNoticeFollowsTheCompanyLogo();
    void letterheadButtonOpensLogoSetupOverTheEditor();
    void helpOpensItsTopic();
};

void TestInvoiceSetup::looksAsLaidOut() {
    OskaroFixture f;
    InvoiceSetup* editor = openInvoiceSetup(f);
    QCOMPARE(editor->windowTitle(), QString("Edit Company/Invoice Information"));
    // Sizes are given in twips and converted by rectFromTwips, the same conversion the layout
    // checks below use.
    QCOMPARE(editor->size(), rectFromTwips(0, 0, 11535, 4695).size());
    QCOMPARE(editor->palette().color(QPalette::Window), QColor(224, 224, 224));
    QCOMPARE(editor->font().family(), QString("Verdana"));
    QVERIFY(editor->font().bold());

    // Every control of a row stands at the row's top; the sample box takes its font from the
    // settings, so only its place is the design's.
    const struct {
        const char* stem;
        int top;
    } rows[] = {
        {"CompanyName", 960},
        {"CompanyAddress", 1695},
        {"CompanyPhone", 2445},
        {"CompanyWebsite", 3195},
    };
    // Row tops step down by 735 or 750 twips. A row's five controls and its swatch all share the
    // row's top, and their x positions run left to right.
    for (const auto& row : rows) {
        const QString stem = row.stem;
        QCOMPARE(control(editor, stem)->geometry(), rectFromTwips(90, row.top, 5025, 390));
        // Control names are built from the stem: a cmd prefix for the Font and Font Color buttons,
        // and Font, FontSize and FontStyle suffixes for the three display boxes. For CompanyName
        // that gives cmdCompanyNameFont, CompanyNameFont, CompanyNameFontSize and so on.
        const QByteArray font = ("cmd" + stem + "Font").toLatin1();
        const QByteArray fontName = (stem + "Font").toLatin1();
        const QByteArray fontSize = (stem + "FontSize").toLatin1();
        const QByteArray fontStyle = (stem + "FontStyle").toLatin1();
        const QByteArray color = ("cmd" + stem + "FontColor").toLatin1();
        const QByteArray colorBox = (stem + "FontColorBox").toLatin1();
        verifyLayout(editor,
                     {
                         {font, "Font", 5160, row.top, 615, 360, "Verdana", 6.75, true},
                         {fontName, "", 5820, row.top, 2025, 360, "Verdana", 8.25},
                         {fontSize, "", 7890, row.top, 870, 360, "Verdana", 8.25},
                         {fontStyle, "", 8805, row.top, 1230, 360, "Verdana", 8.25},
                         {color, "Font Color", 10080, row.top, 900, 360, "Verdana", 6.75, true},
                     });
        QCOMPARE(control(editor, colorBox)->geometry(), rectFromTwips(11025, row.top, 405, 360));
    }
    QCOMPARE(control(editor, "Frame1")->geometry(), rectFromTwips(75, 720, 11370, 2130));

    // The bottom row's buttons, from the left.
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdCompanyLogo", "&Letterhead/Logo"},
        {"cmdViewBlankInvoice", "&View Blank Invoice"},
        {"cmdPrintBlankInvoice", "&Print  Blank Invoice"},
        {"cmdUpdateReg", "&Save/Update"},
        {"cmdHelp", "&Help"},
        {"cmdCancel", "&Close"},
    };
    // Only the top and height of this rectangle are used. The buttons differ in x and width, so
    // the loop checks their order instead of exact positions.
    const QRect bottomRow = rectFromTwips(0, 3975, 0, 540);
    // Starting below any real x lets the first button pass. Each later button must lie strictly to
    // the right of the one before, which proves the listed order.
    int left = -1;
    for (const auto& expected : buttons) {
        auto* button = control<QPushButton>(editor, expected.name);
        QCOMPARE(button->text(), QString(expected.caption));
        QCOMPARE(button->y(), bottomRow.y());
        QCOMPARE(button->height(), bottomRow.height());
        QVERIFY(button->x() > left);
        left = button->x();
        QCOMPARE(button->font().pointSizeF(), 9.75);
        QCOMPARE(button->palette().color(QPalette::Button), QColor(192, 192, 192));
    }
    // Close is the default button. keysCloseWithoutSaving checks that Enter pressed in a text or
    // display box closes the editor.
    QVERIFY(control<QPushButton>(editor, "cmdCancel")->isDefault());
    QCOMPARE(control(editor, "cmdCancel")->toolTip(), QString("Close Company Information Setup"));
    QCOMPARE(control(editor, "CompanyWebsite")->toolTip(),
             QString("Enter your company website address here - This will be used for the "
                     "Invoice Footer"));

    // The sample boxes are frameless, centred and white, so only the stored font and colour change
    // how the text looks.
    auto* sample = control<QLineEdit>(editor, "CompanyAddress");
    QCOMPARE(sample->alignment(), Qt::AlignCenter);
    QVERIFY(!sample->hasFrame());
    QCOMPARE(sample->palette().color(QPalette::Base), QColor(Qt::white));
    auto* display = control<QLineEdit>(editor, "CompanyAddressFontStyle");
    QVERIFY(display->isReadOnly());
    QCOMPARE(display->palette().color(QPalette::Base), QColor(236, 243, 251));
    QCOMPARE(display->font().pointSizeF(), 8.25);
    QVERIFY(!display->font().bold());
    QVERIFY(!control(editor, "cmdUpdateReg")->font().bold());

    // Frame1 is the letterhead notice. The text comparison below relies on findChildren returning
    // its labels in this order.
    QWidget* notice = control(editor, "Frame1");
    QCOMPARE(notice->palette().color(QPalette::Window), QColor(236, 243, 251));
    QStringList texts;
    for (QLabel* label : notice->findChildren<QLabel*>()) {
        texts << label->text();
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(43, 55, 166));
        QVERIFY(!label->font().bold());
    }
    QCOMPARE(texts, QStringList({
                        "Company Letterhead or Logo is currently set for the Invoice Header.",
                        "To use a typed Header you must first remove the Letterhead/Logo Image.",
                        "To remove the Letterhead/Logo Image click the Letterhead/Logo Button, "
                        "then the Remove Logo Button on the Letterhead window.",
                    }));
}

// With nothing stored, every sample box is empty, bold and in Verdana, at 20 points for the name
// row and 10 for the others. Its text and swatch are black, and all display boxes are empty.
void TestInvoiceSetup::freshRegistryShowsTheDefaults() {
    OskaroFixture f;
    InvoiceSetup* editor = openInvoiceSetup(f);
    for (const char* stem : kStems) {
        auto* sample = control<QLineEdit>(editor, stem);
        QCOMPARE(sample->text(), QString());
        QCOMPARE(sample->font().family(), QString("Verdana"));
        QCOMPARE(sample->font().pointSizeF(), QString(stem) == "CompanyName" ? 20.0 : 10.0);
        QVERIFY(sample->font().bold());
        QVERIFY(!sample->font().italic());
        QCOMPARE(textColor(editor, stem), QColor(Qt::black));
        QCOMPARE(fillColor(editor, stem), QColor(Qt::black));
        for (const char* display : {"Font", "FontSize", "FontStyle"})
            QCOMPARE(control<QLineEdit>(editor, stem + QString(display))->text(), QString());
    }
    // With no Company Logo stored the notice stays hidden, just as it does for None or an empty
    // value in letterheadNoticeFollowsTheCompanyLogo.
    QVERIFY(control(editor, "Frame1")->isHidden());
}

void TestInvoiceSetup::storedItemShowsInItsRow_data() {
    // Colour settings are decimal numbers with red in the low byte: 255 shows red, 16711680
    // (0xFF0000) shows blue and 65280 shows green. An empty or non-numeric colour falls back to
    // black.
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("color");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("shown");
    // Bold is the box's design style: no style word switches it off.
    QTest::newRow("Regular, red") << "Arial"
                                  << "10.5"
                                  << "Regular"
                                  << "255" << 10.5 << false << QColor(Qt::red);
    QTest::newRow("Bold, blue") << "Arial"
                                << "12"
                                << "Bold"
                                << "16711680" << 12.0 << false << QColor(Qt::blue);
    QTest::newRow("Italic, black") << "Arial"
                                   << "14"
                                   << "Italic"
                                   << "0" << 14.0 << true << QColor(Qt::black);
    QTest::newRow("Bold Italic") << "Arial"
                                 << "9"
                                 << "Bold Italic"
                                 << "65280" << 9.0 << true << QColor(Qt::green);
    // A face that is not installed stays as the font's first family, while QFontInfo still
    // resolves some installed family, so the box can still draw its text.
    QTest::newRow("font not installed") << "No Such Font Anywhere"
                                        << "16"
                                        << "Regular"
                                        << "" << 16.0 << false << QColor(Qt::black);
    // A size that is not a number falls back to 20 points, the name row's default. An empty style
    // leaves the font upright.
    QTest::newRow("size not a number") << "Arial"
                                       << "big"
                                       << ""
                                       << "nonsense" << 20.0 << false << QColor(Qt::black);
}

void TestInvoiceSetup::storedItemShowsInItsRow() {
    QFETCH(QString, font);
    QFETCH(QString, size);
    QFETCH(QString, style);
    QFETCH(QString, color);
    QFETCH(double, points);
    QFETCH(bool, italic);
    QFETCH(QColor, shown);

    OskaroFixture f;
    // All five name-row items are written before the editor opens, so the checks below see what it
    // loads on opening.
    setSetting(kInvoiceParametersWriteKey, "Company Name", "Brellin Heating");
    setSetting(kInvoiceParametersWriteKey, "Company Name Font", font);
    setSetting(kInvoiceParametersWriteKey, "Company Name Font Size", size);
    setSetting(kInvoiceParametersWriteKey, "Company Name Font Style", style);
    setSetting(kInvoiceParametersWriteKey, "Company Name Font Color", color);
    InvoiceSetup* editor = openInvoiceSetup(f);

    auto* sample = control<QLineEdit>(editor, "CompanyName");
    QCOMPARE(sample->text(), QString("Brellin Heating"));
    // families().value(0) is the requested face even when it is not installed, whereas QFontInfo
    // reports the face actually matched.
    QCOMPARE(sample->font().families().value(0), font);
    QVERIFY(!QFontInfo(sample->font()).family().isEmpty());
    QCOMPARE(sample->font().pointSizeF(), points);
    QVERIFY(sample->font().bold());
    QCOMPARE(sample->font().italic(), italic);
    QCOMPARE(textColor(editor, "CompanyName"), shown);
    // Text colour and swatch must agree in every row, the black fallbacks included.
    QCOMPARE(fillColor(editor, "CompanyName"), shown);
    // The display boxes show the settings as they stand.
    QCOMPARE(control<QLineEdit>(editor, "CompanyNameFont")->text(), font);
    QCOMPARE(control<QLineEdit>(editor, "CompanyNameFontSize")->text(), size);
    QCOMPARE(control<QLineEdit>(editor, "CompanyNameFontStyle")->text(), style);
}

void TestInvoiceSetup::fontDialogSetsTheRow_data() {
    // sizeText is the size as the display box and the registry write it: 12.0 becomes 12, while
    // fractions such as 10.5 and 11.25 keep their digits. styleWord follows from bold and italic.
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("styleWord");
    QTest::newRow("Regular 10.5") << 10.5 << false << false << "10.5"
                                  << "Regular";
    QTest::newRow("Bold 12") << 12.0 << true << false << "12"
                             << "Bold";
    QTest::newRow("Italic 9") << 9.0 << false << true << "9"
                              << "Italic";
    QTest::newRow("Bold Italic 11.25") << 11.25 << true << true << "11.25"
                                       << "Bold Italic";
}

void TestInvoiceSetup::fontDialogSetsTheRow() {
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, sizeText);
    QFETCH(QString, styleWord);

    OskaroFixture f;
    InvoiceSetup* editor = openInvoiceSetup(f);
    // One queued choice answers the next font dialog. DejaVu Serif differs from the Verdana
    // default, so the change is visible.
    f.dialogs.fonts.append(FontChoice{"DejaVu Serif", size, bold, italic});
    control<QPushButton>(editor, "cmdCompanyAddressFont")->click();

    // The dialog starts from the sample box's font.
    QCOMPARE(f.dialogs.fontRequests.size(), 1);
    // Verdana at 10 points, bold and upright, is the address row's default from an empty registry.
    const FontChoice initial = f.dialogs.fontRequests.first();
    QCOMPARE(initial.name, QString("Verdana"));
    QCOMPARE(initial.size, 10.0);
    QVERIFY(initial.bold);
    QVERIFY(!initial.italic);

    const QFont font = control(editor, "CompanyAddress")->font();
    QCOMPARE(font.family(), QString("DejaVu Serif"));
    QCOMPARE(font.pointSizeF(), size);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(control<QLineEdit>(editor, "CompanyAddressFont")->text(), QString("DejaVu Serif"));
    QCOMPARE(control<QLineEdit>(editor, "CompanyAddressFontSize")->text(), sizeText);
    QCOMPARE(control<QLineEdit>(editor, "CompanyAddressFontStyle")->text(), styleWord);
    // Accepting the dialog shows no message, whereas cancelling it shows one.
    QVERIFY(f.messages.shown().isEmpty());

    // Answering No to the save question keeps the editor open. The saved face, size text and style
    // word must match the display boxes.
    f.messages.queueAnswer(MessageAnswer::No);
    control<QPushButton>(editor, "cmdUpdateReg")->click();
    QCOMPARE(stored("Company Address Font"), QString("DejaVu Serif"));
    QCOMPARE(stored("Company Address Font Size"), sizeText);
    QCOMPARE(stored("Company Address Font Style"), styleWord);
}

void TestInvoiceSetup::cancelledFontDialogChangesNothing() {
    OskaroFixture f;
    setSetting(kInvoiceParametersWriteKey, "Company Phone Font", "Arial");
    setSetting(kInvoiceParametersWriteKey, "Company Phone Font Size", "11");
    setSetting(kInvoiceParametersWriteKey, "Company Phone Font Style", "Italic");
    InvoiceSetup* editor = openInvoiceSetup(f);
    const QFont before = control(editor, "CompanyPhone")->font();
    // An empty optional makes the scripted dialog report a cancel.
    f.dialogs.fonts.append(std::nullopt);
    control<QPushButton>(editor, "cmdCompanyPhoneFont")->click();

    // A cancel gives exactly one Information box. The sample font and all three display boxes keep
    // the stored Arial, 11, Italic.
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().title, QString("No Change"));
    QCOMPARE(f.messages.last().text, QString("Font change cancelled"));
    QCOMPARE(f.messages.last().icon, MessageIcon::Information);
    QCOMPARE(control(editor, "CompanyPhone")->font(), before);
    QCOMPARE(control<QLineEdit>(editor, "CompanyPhoneFont")->text(), QString("Arial"));
    QCOMPARE(control<QLineEdit>(editor, "CompanyPhoneFontSize")->text(), QString("11"));
    QCOMPARE(control<QLineEdit>(editor, "CompanyPhoneFontStyle")->text(), QString("Italic"));
}

void TestInvoiceSetup::fontDialogUnchangedKeepsTheStoredFont_data() {
    // Each row gives the stored face, size and style, the font the dialog is expected to start
    // from, and what a save after an unchanged OK must store.
    QTest::addColumn<QStringList>("storedFont");  // face, size, style
    QTest::addColumn<QString>("initialName");
    QTest::addColumn<double>("initialSize");
    QTest::addColumn<bool>("initialBold");
    QTest::addColumn<bool>("initialItalic");
    QTest::addColumn<QStringList>("savedFont");
    const QStringList substituted{"Verdana", "14.25", "Bold"};
    // Verdana 14.25 Bold starts the dialog bold and round-trips unchanged, with the fraction kept
    // in the size text.
    QTest::newRow("substituted face")
        << substituted << "Verdana" << 14.25 << true << false << substituted;
    // "Regular" shows bold in the sample box, yet the dialog starts regular.
    const QStringList installed{"Liberation Serif", "12", "Regular"};
    QTest::newRow("installed face")
        << installed << "Liberation Serif" << 12.0 << false << false << installed;
    // Nothing stored: the dialog starts from the sample box, and OK stores what it showed.
    QTest::newRow("empty setting") << QStringList{"", "", ""} << "Verdana" << 20.0 << true << false
                                   << QStringList{"Verdana", "20", "Bold"};
    const QStringList halfPoint{"DejaVu Sans", "10.5", "Italic"};
    // A half-point size with the Italic style must survive the round trip, the dialog starting
    // italic and not bold.
    QTest::newRow("10.5 points") << halfPoint << "DejaVu Sans" << 10.5 << false << true
                                 << halfPoint;
}

// The dialog starts from the stored font; OK without a change stores it as it was.
void TestInvoiceSetup::fontDialogUnchangedKeepsTheStoredFont() {
    QFETCH(QStringList, storedFont);
    QFETCH(QString, initialName);
    QFETCH(double, initialSize);
    QFETCH(bool, initialBold);
    QFETCH(bool, initialItalic);
    QFETCH(QStringList, savedFont);
    const QStringList names{"Company Name Font", "Company Name Font Size",
                            "Company Name Font Style"};
    OskaroFixture f;
    // names and storedFont line up by index as face, size, style.
    for (int i = 0; i < names.size(); ++i)
        setSetting(kInvoiceParametersWriteKey, names[i], storedFont[i]);
    InvoiceSetup* editor = openInvoiceSetup(f);
    const FontChoice initial{initialName, initialSize, initialBold, initialItalic};
    f.dialogs.fonts.append(initial);  // OK on the dialog as it was shown
    control<QPushButton>(editor, "cmdCompanyNameFont")->click();
    QCOMPARE(f.dialogs.fontRequests.size(), 1);
    // The dialog's starting font is compared field by field with the row's expectations.
    const FontChoice shown = f.dialogs.fontRequests.first();
    QCOMPARE(shown.name, initial.name);
    QCOMPARE(shown.size, initial.size);
    QCOMPARE(shown.bold, initial.bold);
    QCOMPARE(shown.italic, initial.italic);

    f.messages.queueAnswer(MessageAnswer::No);
    control<QPushButton>(editor, "cmdUpdateReg")->click();
    // The dialog returned exactly what it was shown, so the stored values must equal savedFont.
    // For the empty row that is the sample box's Verdana 20 Bold.
    for (int i = 0; i < names.size(); ++i) QCOMPARE(stored(names[i]), savedFont[i]);
}

void TestInvoiceSetup::colourDialogSetsTheRow_data() {
    QTest::addColumn<QString>("storedColor");
    // chosen is the colour the dialog returns, or empty for a cancel. shown is what the row then
    // displays, and saved is the decimal text stored after saving.
    QTest::addColumn<std::optional<std::uint32_t>>("chosen");
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<QString>("saved");
    // The red row starts from an empty setting; choosing 0x0000FF shows red and saves 255.
    QTest::newRow("red") << "" << std::optional<std::uint32_t>(0x0000FF) << QColor(Qt::red)
                         << "255";
    QTest::newRow("blue") << "255" << std::optional<std::uint32_t>(0xFF0000) << QColor(Qt::blue)
                          << "16711680";
    QTest::newRow("black") << "255" << std::optional<std::uint32_t>(0) << QColor(Qt::black) << "0";
    // A cancelled colour dialog keeps the stored blue and saves it unchanged. Unlike a cancelled
    // font dialog, it shows no message.
    QTest::newRow("cancelled") << "16711680" << std::optional<std::uint32_t>() << QColor(Qt::blue)
                               << "16711680";
}

void TestInvoiceSetup::colourDialogSetsTheRow() {
    QFETCH(QString, storedColor);
    QFETCH(std::optional<std::uint32_t>, chosen);
    QFETCH(QColor, shown);
    QFETCH(QString, saved);

    OskaroFixture f;
    setSetting(kInvoiceParametersWriteKey, "Company Website Font Color", storedColor);
    InvoiceSetup* editor = openInvoiceSetup(f);
    f.dialogs.colors.append(chosen);
    control<QPushButton>(editor, "cmdCompanyWebsiteFontColor")->click();
    // colorRequests records the colour each dialog was opened with, and it must be the stored
    // setting.
    QCOMPARE(f.dialogs.colorRequests, QList<std::uint32_t>{storedColor.toUInt()});
    QCOMPARE(textColor(editor, "CompanyWebsite"), shown);
    QCOMPARE(fillColor(editor, "CompanyWebsite"), shown);
    QVERIFY(f.messages.shown().isEmpty());

    f.messages.queueAnswer(MessageAnswer::No);
    control<QPushButton>(editor, "cmdUpdateReg")->click();
    QCOMPARE(stored("Company Website Font Color"), saved);
}

void TestInvoiceSetup::saveWritesEveryValueAndAsksToClose_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Yes closes") << int(MessageAnswer::Yes) << true;
    QTest::newRow("No stays") << int(MessageAnswer::No) << false;
}

void TestInvoiceSetup::saveWritesEveryValueAndAsksToClose() {
    QFETCH(int, answer);
    QFETCH(bool, closes);

    OskaroFixture f;
    // A letterhead path is stored so the test can check that saving leaves Company Logo as it was.
    const QString letterhead = "C:\\Tovira\\Company Letterhead\\logo.jpg";
    setSetting(kInvoiceParametersWriteKey, "Company Logo", letterhead);
    // Only the address size is stored, to show that saving writes the size box as it stands rather
    // than a default.
    setSetting(kInvoiceParametersWriteKey, "Company Address Font Size", "12");
    InvoiceSetup* editor = openInvoiceSetup(f);
    const QString texts[] = {"Brellin Heating & Air", "12 Main Street", "555-0100",
                             "www.brellin.example"};
    // The texts are set with setText, so no key events reach the editor.
    for (int i = 0; i < 4; ++i) control<QLineEdit>(editor, kStems[i])->setText(texts[i]);

    f.messages.queueAnswer(MessageAnswer(answer));
    control<QPushButton>(editor, "cmdUpdateReg")->click();
    // Runs pending deferred deletions, so a window closed by the Yes answer is no longer reported
    // as loaded.
    processDeferredDeletes();

    // Exactly one message appears, the Yes/No question after a successful save, with no separate
    // confirmation.
    QCOMPARE(f.messages.shown().size(), 1);
    const Message asked = f.messages.last();
    QCOMPARE(asked.title, QString("Registry Update Complete"));
    QCOMPARE(asked.text, QString("Registry updated... Do you want to close Invoice Setup?"));
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, MessageButtons::YesNo);

    QCOMPARE(stored("Company Logo"), letterhead);
    const char* items[] = {"Company Name", "Company Address", "Company Phone", "Company Website"};
    // Rows never touched by a dialog save an empty face and style and the colour 0, not the
    // Verdana default that the sample boxes show.
    for (int i = 0; i < 4; ++i) {
        const QString item = items[i];
        QCOMPARE(stored(item), texts[i]);
        QCOMPARE(stored(item + " Font"), QString());
        QCOMPARE(stored(item + " Font Style"), QString());
        QCOMPARE(stored(item + " Font Color"), QString("0"));
    }
    // The size box keeps the setting; it is saved as it stands.
    QCOMPARE(stored("Company Address Font Size"), QString("12"));
    QCOMPARE(stored("Company Name Font Size"), QString());
    // The Company Information values of the same names stay as they were.
    QCOMPARE(readSetting(kCompanyInformationKey, "Company Name"), QString());

    // Yes closes the editor and loads SetupSwitchboard; No keeps the editor loaded with its typed
    // text.
    QCOMPARE(f.program.windows.isLoaded("InvoiceSetup"), !closes);
    QCOMPARE(f.program.windows.isLoaded("SetupSwitchboard"), closes);
    if (!closes) QCOMPARE(control<QLineEdit>(editor, "CompanyPhone")->text(), texts[2]);
}

void TestInvoiceSetup::snapshotTakesTheHeaderFromTheBoxes() {
    OskaroFixture f;
    // Application Path, Company Information values and the Service Call parameter are stored
    // before opening, so the snapshot can be checked for values from each source alongside the
    // header boxes.
    setSetting(kProductKey, "Application Path", "C:\\Tovira\\");
    setSetting(kCompanyInformationKey, "Company Name", "Registered Name");
    setSetting(kCompanyInformationKey, "Company Address", "1 Registered Road");
    setSetting(kCompanyInformationKey, "Company Website", "registered.example");
    setSetting(kInvoiceParametersWriteKey, "Company Logo", "None");
    setSetting(kInvoiceParametersWriteKey, "Service Call", "65.00");
    InvoiceSetup* editor = openInvoiceSetup(f);
    control<QLineEdit>(editor, "CompanyName")->setText("Header Name");
    control<QLineEdit>(editor, "CompanyWebsite")->setText("footer.example");
    // The name row gets a colour and then a font, each answered by one queued dialog result.
    f.dialogs.colors.append(0x0000FF);
    control<QPushButton>(editor, "cmdCompanyNameFontColor")->click();
    f.dialogs.fonts.append(FontChoice{"DejaVu Sans", 10.5, true, true});
    control<QPushButton>(editor, "cmdCompanyNameFont")->click();
    f.messages.queueAnswer(MessageAnswer::No);
    control<QPushButton>(editor, "cmdUpdateReg")->click();

    const QStringList lines = snapshotLines();
    QCOMPARE(lines.size(), 81);  // 80 lines, each ending in CR LF
    QCOMPARE(snapshotValue(lines, "Application Path"), QString("C:\\Tovira\\"));
    // The header's name and website stand in for the registered ones.
    QCOMPARE(snapshotValue(lines, "Company Reg Name"), QString("Header Name"));
    QCOMPARE(snapshotValue(lines, "Company Reg Website"), QString("footer.example"));
    // The address box was left empty, and the snapshot keeps the registered street address.
    QCOMPARE(snapshotValue(lines, "Company Reg Street Address"), QString("1 Registered Road"));
    QCOMPARE(snapshotValue(lines, "Company Logo"), QString("None"));
    QCOMPARE(snapshotValue(lines, "Company Name"), QString("Header Name"));
    QCOMPARE(snapshotValue(lines, "Company Name Font"), QString("DejaVu Sans"));
    QCOMPARE(snapshotValue(lines, "Company Name Font Size"), QString("10.5"));
    QCOMPARE(snapshotValue(lines, "Company Name Font Style"), QString("Bold Italic"));
    // Colour numbers are written with a blank either side; the registry holds the bare number.
    QCOMPARE(snapshotValue(lines, "Company Name Font Color"), QString(" 255 "));
    QCOMPARE(stored("Company Name Font Color"), QString("255"));
    // No colour was chosen for the website row, so its colour is written as 0 with the same
    // blanks.
    QCOMPARE(snapshotValue(lines, "Company Website Font Color"), QString(" 0 "));
    QCOMPARE(snapshotValue(lines, "Company Website"), QString("footer.example"));
    // The Service Call parameter appears under the label Standard Service Call Charge.
    QCOMPARE(snapshotValue(lines, "Standard Service Call Charge"), QString("65.00"));
}

void TestInvoiceSetup::saveThatCannotWriteTheRegistrySaysSo() {
    OskaroFixture f;
    InvoiceSetup* editor = openInvoiceSetup(f);
    control<QLineEdit>(editor, "CompanyName")->setText("Unsaved Name");
    // The registry store cannot be opened under a file.
    QFile blocker(f.platform.path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Pointing TOVIRA_PLATFORM_ROOT below a plain file means no folder can be made there, so the
    // save fails.
    qputenv("TOVIRA_PLATFORM_ROOT", f.platform.path("blocker/root").toLocal8Bit());
    control<QPushButton>(editor, "cmdUpdateReg")->click();
    // The root is restored straight after the click, before any assertion can return early and
    // leave it pointing at the broken path.
    qputenv("TOVIRA_PLATFORM_ROOT", f.platform.root().toLocal8Bit());

    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().title, QString("Registry Update Failed"));
    QCOMPARE(f.messages.last().icon, MessageIcon::Critical);
    QCOMPARE(f.messages.last().buttons, MessageButtons::Ok);
    // A failed registry write shows one Critical box with only OK, and writes no snapshot. The
    // editor stays open with its unsaved text.
    QVERIFY(!QFile::exists(SettingsSnapshot::filePath()));
    QCOMPARE(f.program.windows.find("InvoiceSetup"), editor);
    QCOMPARE(control<QLineEdit>(editor, "CompanyName")->text(), QString("Unsaved Name"));
}

void TestInvoiceSetup::unwritableSnapshotIsToldBeforeTheQuestion() {
    OskaroFixture f;
    QVERIFY(QDir().mkpath(SettingsSnapshot::filePath()));  // a folder where the file belongs
    InvoiceSetup* editor = openInvoiceSetup(f);
    control<QLineEdit>(editor, "CompanyName")->setText("Saved Name");
    f.messages.queueAnswer(MessageAnswer::No);
    control<QPushButton>(editor, "cmdUpdateReg")->click();

    // The registry is still written, although the snapshot is not.
    QCOMPARE(readSetting(kInvoiceParametersKey, "Company Name"), QString("Saved Name"));
    // Two messages appear in order: an Exclamation warning that names Tovira.ini, then the usual
    // completion question.
    QCOMPARE(f.messages.shown().size(), 2);
    QCOMPARE(f.messages.shown().first().icon, MessageIcon::Exclamation);
    QVERIFY2(f.messages.shown().first().text.contains("Tovira.ini"),
             qPrintable(f.messages.shown().first().text));
    QCOMPARE(f.messages.last().title, QString("Registry Update Complete"));
}

void TestInvoiceSetup::keysCloseWithoutSaving_data() {
    // Each row names the control holding focus, the key pressed, and whether the editor should
    // close.
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc while typing") << "CompanyName" << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter while typing") << "CompanyName" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter in a display box")
        << "CompanyPhoneFontSize" << int(Qt::Key_Enter) << true;
    QTest::newRow("Esc on a button") << "cmdUpdateReg" << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter on Close") << "cmdCancel" << int(Qt::Key_Return) << true;
    // Enter on another button presses that button.
    QTest::newRow("Enter on Save/Update") << "cmdUpdateReg" << int(Qt::Key_Return) << false;
}

void TestInvoiceSetup::keysCloseWithoutSaving() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(bool, closes);

    OskaroFixture f;
    InvoiceSetup* editor = openInvoiceSetup(f);
    // Typing first makes an unsaved change, so a close that skips saving leaves Company Name empty
    // in the registry.
    QTest::keyClicks(control(editor, "CompanyName"), "Typed");
    // Only the Save/Update row reaches the save question, so only it needs a queued No.
    if (!closes) f.messages.queueAnswer(MessageAnswer::No);
    // The key is carried through the data table as an int and cast back to Qt::Key.
    QTest::keyClick(control(editor, focused), Qt::Key(key));
    processDeferredDeletes();

    QCOMPARE(f.program.windows.isLoaded("InvoiceSetup"), !closes);
    QCOMPARE(f.program.windows.isLoaded("SetupSwitchboard"), closes);
    QCOMPARE(stored("Company Name"), closes ? QString() : QString("Typed"));
    // A close by key shows no message, so nothing asks about the unsaved text.
    QCOMPARE(f.messages.shown().size(), closes ? 0 : 1);
}

void TestInvoiceSetup::letterheadNoticeFollowsTheCompanyLogo_data() {
    QTest::addColumn<QString>("companyLogo");
    QTest::addColumn<bool>("shown");
    // The notice shows only for a stored logo other than None or empty.
    QTest::newRow("None") << "None" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a letterhead") << "C:\\Tovira\\Company Letterhead\\logo.jpg" << true;
}

void TestInvoiceSetup::letterheadNoticeFollowsTheCompanyLogo() {
    QFETCH(QString, companyLogo);
    QFETCH(bool, shown);

    OskaroFixture f;
    setSetting(kInvoiceParametersWriteKey, "Company Logo", companyLogo);
    InvoiceSetup* editor = openInvoiceSetup(f);
    // The notice is found by its control name, Frame1.
    QWidget* notice = control(editor, "Frame1");
    QCOMPARE(notice->isVisible(), shown);
    if (!shown) return;
    // It covers the name, address and telephone rows; the website row stays usable.
    for (const char* stem : {"CompanyName", "CompanyAddress", "CompanyPhone"})
        QVERIFY(isCoveredBy(editor, control(editor, stem), notice));
    QVERIFY(!isCoveredBy(editor, control(editor, "CompanyWebsite"), notice));
}

void TestInvoiceSetup::letterheadButtonOpensLogoSetupOverTheEditor() {
    OskaroFixture f;
    InvoiceSetup* editor = openInvoiceSetup(f);
    // The Letterhead/Logo button opens LogoSetup without closing or hiding the editor beneath it.
    control<QPushButton>(editor, "cmdCompanyLogo")->click();
    auto* letterhead = f.window<LogoSetup>("LogoSetup");
    QVERIFY(letterhead);
    QVERIFY(letterhead->isVisible());
    QCOMPARE(f.program.windows.find("InvoiceSetup"), editor);
    QVERIFY(editor->isVisible());
}

void TestInvoiceSetup::helpOpensItsTopic() {
    OskaroFixture f;
    // installRecordingHelpViewer returns the file that the recording viewer writes its requested
    // topic into.
    const QString record = installRecordingHelpViewer(f.platform);
    setSetting(kProductKey, "Help Path", "C:\\Tovira\\Help\\");
    InvoiceSetup* editor = openInvoiceSetup(f);
    control<QPushButton>(editor, "cmdHelp")->click();
    // QTRY_COMPARE retries until the record matches or the timeout ends, which allows for the
    // viewer writing after the click returns. The expected text is the Help Path setting, then
    // Tovira-Help.chm, then the topic Invoice Setup.htm.
    QTRY_COMPARE(fileText(record),
                 QString("C:\\Tovira\\Help\\Tovira-Help.chm::/Invoice Setup.htm"));
    QCOMPARE(f.program.windows.find("InvoiceSetup"), editor);
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot. The moc
// include supplies the meta-object code for the Q_OBJECT class in this file.
QTEST_MAIN(TestInvoiceSetup)
#include "test_invoicesetup.moc"
