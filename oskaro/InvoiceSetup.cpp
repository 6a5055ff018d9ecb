/*
 * Edits the invoice header lines (company name, address, telephone and website), each a text with
 * its own font and colour, and builds a blank invoice from them. GetPath copies the settings into
 * each row's sample, font and colour boxes. The Font and Font Color buttons change a row through
 * the program's dialogs. UpdateReg copies every row into the settings, writes them to the registry
 * and then the snapshot. A blank invoice uses the reloaded settings: the temporary table is
 * dropped and recreated, given one row of company texts, bound to the report, and its header
 * controls are styled and stacked.
 */
#include "oskaro/InvoiceSetup.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/SettingsKeys.h"
#include "oskaro/HelpModule.h"
#include "oskaro/LogoSetup.h"
#include "oskaro/MainDatabase.h"
#include "oskaro/MainInvoice.h"
#include "oskaro/OskaroProgram.h"
#include "oskaro/SettingsSnapshot.h"
#include "oskaro/TempInvoiceTable.h"
#include "platform/data/Catalog.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Recordset.h"
#include "platform/os/Paths.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinting.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowsColor.h"

// Where and how one header line is shown.
struct InvoiceSetup::ItemLayout {
    HeaderLine line;
    const char* caption;
    const char* toolTip;
    // The top of the row's boxes; the caption and the three headings stand 240 twips above it.
    int top;  // twips
};

namespace {

constexpr unsigned kNavy = 0x00800000;
constexpr unsigned kWhite = 0x00FFFFFF;
constexpr unsigned kLightBlue = 0x00FBF3EC;  // RGB 236, 243, 251
constexpr unsigned kDarkBlue = 0x00A6372B;   // RGB 43, 55, 166
constexpr char kDesignFamily[] = "Verdana";

// A label centred over a box of the given left and width.
void addHeadingOver(QWidget* parent, const QString& caption, int left, int width, int top) {
    // Centred on the box: a box at 5820 with width 2025 gives a heading from 5820 + 1012 - 750 =
    // 6082 to 7582.
    constexpr int kHeadingWidth = 1500;
    QLabel* heading = addLabel(parent, QString(), caption,
                               {left + width / 2 - kHeadingWidth / 2, top, kHeadingWidth, 240},
                               Qt::AlignHCenter | Qt::AlignBottom);
    heading->setFont(windowFont(kDesignFamily, 8.25, true));
}

// The control name part of a header line: "Company Name" gives "CompanyName".
QString controlStem(HeaderLine line) { return headerLineName(line).remove(QLatin1Char(' ')); }

// Points from a size setting; the default when it is empty or no size.
double pointsOrDefault(const QString& text, double defaultSize) {
    bool ok = false;
    const double points = text.toDouble(&ok);
    // "10.5" gives 10.5; "", "Ten", "0" and "-2" all give the default.
    return ok && points > 0 ? points : defaultSize;
}

// The size of a header line while its size setting is empty or no number.
double defaultPoints(HeaderLine line) { return line == HeaderLine::CompanyName ? 20 : 10; }

// The style words only switch bold or italic on.
bool switchesBoldOn(const QString& style) { return style == "Bold" || style == "Bold Italic"; }
bool switchesItalicOn(const QString& style) { return style == "Italic" || style == "Bold Italic"; }

// A colour number from its decimal text; black when it is empty or no number.
std::uint32_t colorNumber(const QString& text) {
    bool ok = false;
    // Trimmed before parsing, so " 255 " gives 255; the cast keeps only the low 32 bits, so "-1"
    // gives 0xFFFFFFFF.
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? std::uint32_t(number) : 0;
}

std::uint32_t fillColor(const QFrame* box) {
    // The colour box's fill, not the sample's text colour, is what itemFromRow saves and what the
    // colour dialog starts from.
    return windowsFromColor(box->palette().color(QPalette::Window));
}

bool isStyleWord(const QString& text) {
    // Only these four exact words count; storedFont keeps the sample's bold and italic for any
    // other text.
    return text == "Regular" || text == "Bold" || text == "Italic" || text == "Bold Italic";
}

QString styleWord(bool bold, bool italic) {
    if (bold && italic) return "Bold Italic";
    if (bold) return "Bold";
    if (italic) return "Italic";
    return "Regular";
}

// The size as the font dialog gives it, a single-precision number: 10.5 stays "10.5".
QString sizeText(double points) { return QString::number(double(float(points)), 'g', 7); }

bool hasLetterhead(const QString& companyLogo) {
    // An empty logo setting and the word None both mean no letterhead.
    return !companyLogo.isEmpty() && companyLogo != "None";
}

}  // namespace

InvoiceSetup::InvoiceSetup(OskaroProgram& program)
    : ProgramWindow(program.windows, kWindowName), m_program(program) {
    setFixedDialogFrame("Edit Company/Invoice Information", 11535, 4695);
    setWindowLook(this, windowFont(kDesignFamily, 9.75, true));

    QLabel* heading =
        addLabel(this, "lblCompanyInformation", "Company Information", {90, 180, 5070, 330});
    setTextColor(heading, kNavy);
    static const ItemLayout items[] = {
        {HeaderLine::CompanyName, "Company Name",
         "Enter your company name here - This will be used for the Invoice Header", 960},
        {HeaderLine::CompanyAddress, "Company Address",
         "Enter your company address here - This will be used for the Invoice Header", 1695},
        {HeaderLine::CompanyPhone, "Company Telephone Number",
         "Enter your company phone number here - This will be used for the Invoice Header", 2445},
        {HeaderLine::CompanyWebsite, "Company Website",
         "Enter your company website address here - This will be used for the Invoice Footer",
         3195},
    };
    for (const ItemLayout& item : items) buildItemRow(item);
    buildButtons();
    buildNotice();

    LoadSettings(m_program.settings);
    GetPath();
    // The notice spans 720 to 2850 twips, over the first three rows (their boxes end by 2445 + 390
    // = 2835). It leaves the website row at 3195 usable, matching the invoice, which prints the
    // website even under a letterhead.
    setLetterheadNoticeVisible(hasLetterhead(m_program.settings.companyLogo));
}

void InvoiceSetup::buildItemRow(const ItemLayout& layout) {
    const QString stem = controlStem(layout.line);
    const int top = layout.top;
    QLabel* caption = addLabel(this, "lbl" + stem, layout.caption, {90, top - 240, 5025, 240},
                               Qt::AlignLeft | Qt::AlignBottom);
    setTextColor(caption, kNavy);
    addHeadingOver(this, "Font Name", 5820, 2025, top - 240);
    addHeadingOver(this, "Font Size", 7890, 870, top - 240);
    addHeadingOver(this, "Font Style", 8805, 1230, top - 240);

    ItemRow& controls = row(layout.line);
    // The sample box holds the header text itself and shows it in the stored font and colour.
    controls.sample = addTextBox(this, stem, {90, top, 5025, 390}, Qt::AlignCenter);
    controls.sample->setFrame(false);
    controls.sample->setFont(windowFont(kDesignFamily, 8.25, true));
    controls.sample->setToolTip(layout.toolTip);
    setBoxColor(controls.sample, kWhite);

    QPushButton* font = addButton(this, "cmd" + stem + "Font", "Font", {5160, top, 615, 360});
    font->setFont(windowFont(kDesignFamily, 6.75, true));
    controls.fontName = addTextBox(this, stem + "Font", {5820, top, 2025, 360}, Qt::AlignCenter);
    controls.fontSize = addTextBox(this, stem + "FontSize", {7890, top, 870, 360}, Qt::AlignCenter);
    controls.fontStyle =
        addTextBox(this, stem + "FontStyle", {8805, top, 1230, 360}, Qt::AlignCenter);
    // The font boxes are read-only: face, size and style change only through the Font button.
    for (QLineEdit* display : {controls.fontName, controls.fontSize, controls.fontStyle}) {
        display->setReadOnly(true);
        display->setFont(windowFont(kDesignFamily, 8.25));
        setBoxColor(display, kLightBlue);
    }
    QPushButton* color =
        addButton(this, "cmd" + stem + "FontColor", "Font Color", {10080, top, 900, 360});
    color->setFont(windowFont(kDesignFamily, 6.75, true));
    controls.colorBox = addOutline(this, stem + "FontColorBox", {11025, top, 405, 360});
    // Auto fill makes the box paint its palette colour, which fillColor reads back as the stored
    // colour.
    controls.colorBox->setAutoFillBackground(true);

    const HeaderLine line = layout.line;
    // The lambdas hold the header line and look its row up on each click.
    connect(font, &QPushButton::clicked, this, [this, line] { chooseFont(row(line)); });
    connect(color, &QPushButton::clicked, this, [this, line] { chooseColor(row(line)); });
}

void InvoiceSetup::buildButtons() {
    const auto bottomButton = [this](const char* name, const QString& caption, int left,
                                     int width) {
        QPushButton* button = addButton(this, name, caption, {left, 3975, width, 540});
        button->setFont(windowFont(kDesignFamily, 9.75));
        return button;
    };
    QPushButton* logo = bottomButton("cmdCompanyLogo", "&Letterhead/Logo", 90, 2010);
    QPushButton* view = bottomButton("cmdViewBlankInvoice", "&View Blank Invoice", 2175, 2310);
    QPushButton* print = bottomButton("cmdPrintBlankInvoice", "&Print  Blank Invoice", 4560, 2310);
    QPushButton* save = bottomButton("cmdUpdateReg", "&Save/Update", 6945, 1725);
    QPushButton* help = bottomButton("cmdHelp", "&Help", 8745, 1305);
    QPushButton* close = bottomButton("cmdCancel", "&Close", 10125, 1320);
    close->setToolTip("Close Company Information Setup");

    // The notice is set only in the constructor, so a logo changed in that window does not change
    // this open window's notice.
    connect(logo, &QPushButton::clicked, this,
            [this] { m_program.windows.show<LogoSetup>(LogoSetup::kWindowName, m_program); });
    connect(view, &QPushButton::clicked, this, &InvoiceSetup::viewBlankInvoice);
    connect(print, &QPushButton::clicked, this, &InvoiceSetup::printBlankInvoice);
    connect(save, &QPushButton::clicked, this, &InvoiceSetup::UpdateReg);
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHelpTopic(m_program, kInvoiceSetupHelp); });
    connect(close, &QPushButton::clicked, this, &ProgramWindow::unload);
    // Enter and Escape close the window unsaved.
    setDefaultButton(close);
    setCancelButton(close);
}

void InvoiceSetup::buildNotice() {
    m_notice = new QFrame(this);
    placeControl(m_notice, "Frame1", {75, 720, 11370, 2130});
    setBackgroundColor(m_notice, kLightBlue);
    const char* lines[] = {
        "Company Letterhead or Logo is currently set for the Invoice Header.",
        "To use a typed Header you must first remove the Letterhead/Logo Image.",
        "To remove the Letterhead/Logo Image click the Letterhead/Logo Button, then the Remove "
        "Logo Button on the Letterhead window.",
    };
    // Three labels of 480 twips are stacked from 330: their tops are 330, 810 and 1290.
    int top = 330;
    for (const char* line : lines) {
        QLabel* label =
            addLabel(m_notice, QString(), line, {150, top, 11070, 480}, Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(windowFont(kDesignFamily, 8.25));
        setTextColor(label, kDarkBlue);
        top += 480;
    }
    m_notice->hide();
}

void InvoiceSetup::setLetterheadNoticeVisible(bool visible) {
    m_notice->setVisible(visible);
    // Raised above the row controls it covers.
    if (visible) m_notice->raise();
}

void InvoiceSetup::GetPath() {
    // Reloads the settings, so the rows show what is stored and any unsaved edits are dropped.
    LoadSettings(m_program.settings);
    for (HeaderLine line : kHeaderLines)
        showItem(row(line), m_program.settings.headerItem(line), defaultPoints(line));
}

void InvoiceSetup::showItem(ItemRow& controls, const InvoiceHeaderItem& item, double defaultSize) {
    controls.sample->setText(item.text);
    controls.fontName->setText(item.font);
    controls.fontSize->setText(item.fontSize);
    controls.fontStyle->setText(item.fontStyle);

    // The style words only switch bold or italic on; the box is designed bold.
    QFont font = windowFont(kDesignFamily, pointsOrDefault(item.fontSize, defaultSize), true);
    // A font that is not installed gives way to the design font.
    if (!item.font.isEmpty()) font.setFamilies({item.font, kDesignFamily});
    if (switchesBoldOn(item.fontStyle)) font.setBold(true);
    if (switchesItalicOn(item.fontStyle)) font.setItalic(true);
    controls.sample->setFont(font);

    // The text and the colour box both take the colour; an empty or unreadable colour gives black.
    const std::uint32_t color = colorNumber(item.fontColor);
    setTextColor(controls.sample, color);
    setBackgroundColor(controls.colorBox, color);
}

// The stored face, size and style as they stand; what the sample box shows for any of them that
// is not set.
FontChoice InvoiceSetup::storedFont(const ItemRow& controls) {
    const QFont shown = controls.sample->font();
    FontChoice font{controls.fontName->text(), pointsOrDefault(controls.fontSize->text(), 0),
                    shown.bold(), shown.italic()};
    // With empty boxes the dialog opens on the sample's own face and size. "Regular" then clears
    // bold, while an unknown style keeps the sample's bold and italic.
    if (font.name.isEmpty()) font.name = shown.family();
    if (font.size <= 0) font.size = shown.pointSizeF();
    const QString style = controls.fontStyle->text();
    if (isStyleWord(style)) {
        font.bold = style.contains("Bold");
        font.italic = style.contains("Italic");
    }
    return font;
}

void InvoiceSetup::chooseFont(ItemRow& controls) {
    // Kept so that attributes the dialog does not set carry over to the new sample font.
    const QFont current = controls.sample->font();
    const auto chosen = m_program.dialogs.chooseFont(storedFont(controls));
    if (!chosen) {
        m_program.messages.tell("No Change", "Font change cancelled", MessageIcon::Information);
        return;
    }
    QFont font = current;
    // Only the chosen face remains; the design-font fallback that showItem adds is dropped.
    font.setFamilies({chosen->name});
    font.setPointSizeF(chosen->size);
    font.setBold(chosen->bold);
    font.setItalic(chosen->italic);
    controls.sample->setFont(font);
    controls.fontName->setText(chosen->name);
    // 10.55 becomes the float 10.55000019 and is written with seven significant digits as "10.55".
    controls.fontSize->setText(sizeText(chosen->size));
    // The style word follows what the font took, so the box always holds one of the four style
    // words.
    controls.fontStyle->setText(styleWord(font.bold(), font.italic()));
}

void InvoiceSetup::chooseColor(ItemRow& controls) {
    const auto chosen = m_program.dialogs.chooseColor(fillColor(controls.colorBox));
    // Cancel leaves both the sample and the colour box unchanged and, unlike the font dialog,
    // tells nothing.
    if (!chosen) return;
    setTextColor(controls.sample, *chosen);
    setBackgroundColor(controls.colorBox, *chosen);
}

InvoiceHeaderItem InvoiceSetup::itemFromRow(const ItemRow& controls) const {
    // The colour is the decimal text of the colour box's fill, so a colour never changed is
    // written back as it was shown.
    return {controls.sample->text(), controls.fontName->text(), controls.fontSize->text(),
            controls.fontStyle->text(), QString::number(fillColor(controls.colorBox))};
}

void InvoiceSetup::UpdateReg() {
    // The settings take the rows before the registry write, so after a failure they hold the edits
    // even where the registry does not.
    for (HeaderLine line : kHeaderLines)
        m_program.settings.headerItem(line) = itemFromRow(row(line));
    if (!writeRegistry()) {
        m_program.messages.tell("Registry Update Failed",
                                "The company/invoice information could not be saved in the "
                                "registry. Your changes are still shown here; please try again.",
                                MessageIcon::Critical);
        return;
    }
    // The snapshot is written only after every registry write has succeeded.
    UpdateINI();
    const MessageAnswer answer = m_program.messages.ask(
        {"Registry Update Complete", "Registry updated... Do you want to close Invoice Setup?",
         MessageIcon::Question, MessageButtons::YesNo});
    // Any answer but Yes keeps the window open.
    if (answer == MessageAnswer::Yes) unload();
}

bool InvoiceSetup::writeRegistry() {
    bool saved = true;
    const auto write = [&saved](const QString& name, const QString& text) {
        // writeSetting comes first in the &&, so every value is still written after an earlier
        // failure, and any single failure makes the result false.
        saved = writeSetting(kInvoiceParametersWriteKey, name, text) && saved;
    };
    // The logo setting is written back as loaded, since this window does not edit it.
    write("Company Logo", m_program.settings.companyLogo);
    for (HeaderLine line : kHeaderLines) {
        const QString name = headerLineName(line);
        const InvoiceHeaderItem& item = m_program.settings.headerItem(line);
        for (const HeaderItemSetting& setting : kHeaderItemSettings)
            write(name + setting.nameSuffix, item.*setting.field);
    }
    return saved;
}

void InvoiceSetup::UpdateINI() {
    // Reloads the settings, then replaces the company name, the website and every header item with
    // what the rows show.
    LoadSettings(m_program.settings);
    SettingsSnapshot snapshot(m_program.settings);
    snapshot.setValue(SettingsSnapshot::CompanyRegName,
                      row(HeaderLine::CompanyName).sample->text());
    snapshot.setValue(SettingsSnapshot::CompanyRegWebsite,
                      row(HeaderLine::CompanyWebsite).sample->text());
    for (HeaderLine line : kHeaderLines) {
        InvoiceHeaderItem item = itemFromRow(row(line));
        // The colour is rewritten in the snapshot's own number format, replacing the plain decimal
        // text from itemFromRow.
        item.fontColor = SettingsSnapshot::colorNumberText(fillColor(row(line).colorBox));
        snapshot.setHeaderItem(line, item);
    }
    m_program.writeSnapshot(snapshot);
}

void InvoiceSetup::unloadHandling() { m_program.showSetupSwitchboard(); }

namespace {

// The header line whose text a column of the invoice table holds.
std::optional<HeaderLine> headerLineOfColumn(const QString& column) {
    // Relies on each header column of the table being named like its line's control stem; any
    // other column gives nullopt.
    for (HeaderLine line : kHeaderLines)
        if (controlStem(line) == column) return line;
    return std::nullopt;
}

int columnSize(const QString& name) {
    // A name not in the table gives 0, so any non-empty printed text then counts as too long.
    for (const CatalogColumn& column : tempInvoiceTable().columns)
        if (column.name == name) return column.definedSize;
    return 0;
}

// A letterhead stands in for the typed name, address and telephone, not for the website.
bool isPrinted(HeaderLine line, bool letterhead) {
    // With a letterhead, only the website is printed.
    return !letterhead || line == HeaderLine::CompanyWebsite;
}

// One invoice preview at a time: an earlier one closes, and its end drops its table. Each report
// holds its own rows, so a preview left open while the invoice is printed stays as it is.
void closeInvoicePreview() {
    // Matched by the report's object name, so previews of other reports stay open.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<ReportPreview*>(window) &&
            window->objectName() == MainInvoice::kReportName)
            window->close();
}

}  // namespace

QString InvoiceSetup::mainConnectionString() const {
    return connectionStringForDatabase(m_program.settings.toviraPath);
}

std::unique_ptr<MainInvoice> InvoiceSetup::BuildBlankInvoice() {
    // The old table goes first, so CreateTable normally makes a fresh one and writes a new row.
    DeleteTempTable();
    // The invoice uses the reloaded settings rather than the rows on screen, so unsaved edits do
    // not appear on it.
    LoadSettings(m_program.settings);
    // Checked before any table is created, so a text that does not fit stops the build with the
    // table already dropped.
    if (!companyTextsFit()) return nullptr;
    const TableCreation created = CreateTable();
    // Without its table there is nothing to bind, show or print.
    if (created == TableCreation::Failed) return nullptr;
    std::unique_ptr<MainInvoice> invoice = bindBlankInvoice(created);
    // Styled only when binding succeeded.
    if (invoice) FormatInvoiceHeaders(*invoice);
    return invoice;
}

void InvoiceSetup::viewBlankInvoice() {
    closeInvoicePreview();
    std::unique_ptr<MainInvoice> invoice = BuildBlankInvoice();
    // The preview takes ownership of the invoice.
    if (invoice) (new ReportPreview(std::move(invoice), reportServices()))->show();
}

void InvoiceSetup::printBlankInvoice() {
    // The invoice ends once printed, which drops its table.
    if (std::unique_ptr<MainInvoice> invoice = BuildBlankInvoice())
        printReport(*invoice, reportServices());
}

ReportServices InvoiceSetup::reportServices() const {
    return {m_program.messages, m_program.dialogs, *m_program.printers};
}

// The database would refuse a text longer than its column, or cut it; the user hears of it first.
bool InvoiceSetup::companyTextsFit() {
    const bool letterhead = hasLetterhead(m_program.settings.companyLogo);
    QStringList tooLong;
    for (HeaderLine line : kHeaderLines) {
        const QString& text = m_program.settings.headerItem(line).text;
        const int room = columnSize(controlStem(line));
        // A company name of 60 characters against a column of 50 gives one line naming both
        // counts; a line hidden by the letterhead is not checked.
        if (isPrinted(line, letterhead) && text.size() > room)
            tooLong << QString("\"%1\" has %2 characters; the invoice has room for %3.")
                           .arg(headerLineName(line))
                           .arg(text.size())
                           .arg(room);
    }
    if (tooLong.isEmpty()) return true;
    m_program.messages.tell("Invoice Header Too Long",
                            "The blank invoice cannot be built, because a saved company text is "
                            "longer than the invoice has room for:\n\n" +
                                tooLong.join('\n') +
                                "\n\nPlease shorten it here and save it with Save/Update.",
                            MessageIcon::Exclamation);
    return false;
}

void InvoiceSetup::DeleteTempTable() { dropTempInvoiceTable(mainConnectionString()); }

InvoiceSetup::TableCreation InvoiceSetup::CreateTable() {
    try {
        // An error in opening the catalog also reaches the outer handler and gives Failed.
        Catalog catalog(mainConnectionString());
        try {
            // Looking the table up throws when it is absent; only that error leads on to creating
            // it, and any other is rethrown to the outer handler.
            catalog.table(kTempInvoiceTable);
            return TableCreation::AlreadyThere;
        } catch (const DatabaseError& error) {
            if (error.number() != DatabaseErrorNumber::ItemNotFound) throw;
        }
        catalog.appendTable(tempInvoiceTable());
        return TableCreation::Created;
    } catch (const DatabaseError& error) {
        // Reports the error number and description with no title or icon.
        m_program.messages.tell(QString(),
                                "Error " + QString::number(error.number()) + " (" +
                                    error.description() + ") in Function CreateTable",
                                MessageIcon::None);
        return TableCreation::Failed;
    }
}

// The invoice bound to the table's rows; null when the database fails, which is told.
std::unique_ptr<MainInvoice> InvoiceSetup::bindBlankInvoice(TableCreation created) {
    auto invoice = std::make_unique<MainInvoice>(mainConnectionString());
    // A false result from withMainDatabase discards the invoice and returns null.
    const bool bound = withMainDatabase(
        m_program, "The blank invoice could not be built.",
        [&](const Connection& connection) { writeRowAndBind(connection, created, *invoice); });
    if (!bound) return nullptr;
    return invoice;
}

// A table just created first gets the blank row, and the invoice its letterhead.
void InvoiceSetup::writeRowAndBind(const Connection& connection, TableCreation created,
                                   Report& invoice) {
    Recordset rows;
    rows.open(connection, "SELECT * FROM TempInvoiceTBL");
    // A table that was already there keeps its rows and gets no new row, and the invoice gets no
    // letterhead picture.
    if (created == TableCreation::Created) {
        rows.addNew();
        if (hasLetterhead(m_program.settings.companyLogo)) loadLetterhead(invoice);
        fillBlankRow(rows);
        rows.update();
    }
    Recordset source;
    // A second recordset, opened after the new row is saved, is the one the invoice reads from.
    source.open(connection, "Select * FROM TempInvoiceTBL");
    invoice.setDataSource(&source);
}

void InvoiceSetup::loadLetterhead(Report& invoice) {
    const QString& path = m_program.settings.companyLogo;
    QImage picture;
    // A picture that cannot be loaded leaves the invoice without a letterhead but still built.
    if (picture.load(nativePath(path))) {
        invoice.section(MainInvoice::kDetail)->control("CompanyLogo")->picture = picture;
        return;
    }
    m_program.messages.tell("Letterhead Not Shown",
                            "The letterhead picture \"" + path +
                                "\" could not be loaded, so the invoice has no letterhead.",
                            MessageIcon::Exclamation);
}

// The saved company texts and empty text elsewhere; the refrigerant columns stay unset.
void InvoiceSetup::fillBlankRow(Recordset& row) const {
    const bool letterhead = hasLetterhead(m_program.settings.companyLogo);
    for (const CatalogColumn& column : tempInvoiceTable().columns) {
        // Columns marked to stay unset are skipped.
        if (blankRowLeavesUnset(column.name)) continue;
        const std::optional<HeaderLine> line = headerLineOfColumn(column.name);
        // Columns of no header line get an empty text; a header column hidden by the letterhead
        // gets no value at all.
        if (!line)
            row.setField(column.name, QString());
        else if (isPrinted(*line, letterhead))
            row.setField(column.name, m_program.settings.headerItem(*line).text);
    }
}

void InvoiceSetup::FormatInvoiceHeaders(Report& invoice) {
    ReportSection& detail = *invoice.section(MainInvoice::kDetail);
    const ReportControl* above = nullptr;
    for (HeaderLine line : kHeaderLines) {
        // Each report control is named by its line's control stem.
        ReportControl& box = *detail.control(controlStem(line));
        // Lines follow kHeaderLines order, so each one moves under the line before it: a name box
        // at top 600 with height 400 puts the address at 1010.
        const InvoiceHeaderItem& item = m_program.settings.headerItem(line);
        // The address and telephone stand under the line above; the website keeps its place.
        if (above && line != HeaderLine::CompanyWebsite)
            box.place.moveTop(above->place.top() + above->place.height() + 10);
        // A font that is not installed gives way to the nearest one installed.
        if (!item.font.isEmpty()) box.font.name = item.font;
        // The size falls back as it does in the window: 20 points for the company name, 10 for the
        // others.
        box.font.size = pointsOrDefault(item.fontSize, defaultPoints(line));
        // Style words only switch bold or italic on, leaving whatever the report control already
        // had.
        if (switchesBoldOn(item.fontStyle)) box.font.bold = true;
        if (switchesItalicOn(item.fontStyle)) box.font.italic = true;
        // An empty or unreadable colour gives black.
        box.foreColor = colorNumber(item.fontColor);
        // Kept as the line the next one is placed under.
        above = &box;
    }
}
