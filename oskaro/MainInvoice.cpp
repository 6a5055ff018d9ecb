/*
 * Lays out the one-page service invoice as a single detail section 14945 twips tall, with every
 * control at a fixed twip rectangle. The constructor calls the block builders in a fixed order.
 * Each builder adds labels, field-named text boxes and rectangles through one shared Layout, whose
 * counters number labels and shapes across the whole report, so moving a call renames every later
 * control. Builders of ruled grids record each row's extent in a GridRows and draw the cell
 * borders at midpoints between rows, not at fixed lines. The destructor ends the report, and
 * terminate drops the temporary invoice table using the connection string given at construction.
 */
#include "oskaro/MainInvoice.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "oskaro/TempInvoiceTable.h"
#include "platform/report/ReportPreview.h"

namespace {

// Display formats.
constexpr char kPhone[] = "(###) ###-####";
// The quoted dollar sign prints literally before a grouped amount with two decimals, as in
// "$1,234.50".
constexpr char kMoney[] = "\"$\"#,##0.00";
constexpr char kWhole[] = "0";
// The two date formats differ only in the month: kDate1 always gives two digits, while kDate2
// drops a leading zero.
constexpr char kDate1[] = "MM/dd/yy";
constexpr char kDate2[] = "M/dd/yy";

// Used only as a cell fill in checklist, so those cells hide whatever lies beneath them.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight;

// Every font built here is Verdana; bold differs from regular only in the third field. The report
// default and the closing line set their own fonts.
ReportFont regular(double points) { return {"Verdana", points, false, false}; }
ReportFont bold(double points) { return {"Verdana", points, true, false}; }

// The rows of a grid, each from the top of its highest control to the bottom of its lowest.
class GridRows {
public:
    // Growing the list fills every new slot, skipped ones included, with this control's top as
    // both edges; min and max then widen only the row asked for. Example: a heading at top 11625
    // with height 195 makes row 0 run from 11625 to 11820.
    void add(int row, const QRect& place) {
        if (row >= m_rows.size()) m_rows.resize(row + 1, {place.top(), place.top()});
        auto& [top, bottom] = m_rows[row];
        top = std::min(top, place.top());
        bottom = std::max(bottom, place.top() + place.height());
    }
    // The rules between the rows, halfway between each row and the next, with the grid's top
    // and bottom around them.
    QList<int> rules(int top, int bottom) const {
        // The result has one more entry than there are rows. In the labor box, row 0 ends at 11820
        // and row 1 starts at 11865, so the rule between them falls at (11820 + 11865) / 2 = 11842
        // after integer division.
        QList<int> rules{top};
        for (qsizetype row = 1; row < m_rows.size(); ++row)
            rules << (m_rows[row - 1].second + m_rows[row].first) / 2;
        return rules << bottom;
    }
    // The top of the first row, or 0 when no row has been added.
    int top() const { return m_rows.value(0).first; }

private:
    QList<std::pair<int, int>> m_rows;
};

// Adds the controls of the section, naming labels and rectangles by their kind and number.
class Layout {
public:
    // The section is held by reference and must outlive the Layout. A single Layout serves the
    // whole constructor, so numbering runs on from one block to the next.
    explicit Layout(ReportSection& section) : m_section(section) {}

    void label(const QString& caption, const QRect& place, const ReportFont& font,
               Qt::Alignment alignment = kLeft) {
        // The counter is raised before use, so the first label is Label1; shapes count the same
        // way.
        m_section.addLabel(QString("Label%1").arg(++m_labels), caption, place, font, alignment);
    }
    // Text boxes are named after their fields.
    void textBox(const QString& field, const QRect& place, const ReportFont& font,
                 Qt::Alignment alignment = kLeft, const QString& format = {}) {
        // The same string serves as the control's name and as its bound field.
        m_section.addTextBox(field, field, place, font, alignment, format);
    }
    ReportControl& rectangle(const QRect& place) {
        return m_section.addRectangle(QString("Shape%1").arg(++m_shapes), place);
    }
    // A cell for each pair of neighbouring column edges between each pair of row rules; filled
    // with the colour when one is given.
    void cells(const QList<int>& columns, const QList<int>& rules,
               std::optional<std::uint32_t> fill = std::nullopt) {
        // With n column edges and m rules this adds (n − 1) × (m − 1) rectangles, row by row and
        // left to right; fewer than two of either adds none. Example: the checklist's five edges
        // and ten rules make 36 cells.
        for (qsizetype row = 0; row + 1 < rules.size(); ++row)
            for (qsizetype column = 0; column + 1 < columns.size(); ++column)
                rectangle(QRect(columns[column], rules[row], columns[column + 1] - columns[column],
                                rules[row + 1] - rules[row]))
                    .backColor = fill;
    }

private:
    ReportSection& m_section;
    int m_labels = 0;
    int m_shapes = 0;
};

void companyHeading(ReportSection& detail, Layout& layout) {
    // The logo image and the three company text boxes overlap in the same area, 0 to 1500 twips
    // down. The name box (0–480) also overlaps the address box (420–840) by 60 twips.
    detail.addImage("CompanyLogo", {81, 0, 6750, 1500});
    layout.textBox("CompanyName", {0, 0, 6552, 480}, bold(14.25), kCentre);
    layout.textBox("CompanyAddress", {0, 420, 6552, 420}, bold(9.75), kCentre);
    layout.textBox("CompanyPhone", {0, 894, 6552, 420}, bold(9.75), kCentre);
}

void invoiceHeading(Layout& layout) {
    // Both right-aligned captions end at 9750 (7269 + 2481, 8274 + 1476), just left of the value
    // boxes, which start at 9864.
    layout.label("Invoice", {9999, 270, 1020, 285}, bold(9.75), kCentre);
    layout.label("Service Order Number", {7269, 705, 2481, 285}, bold(9.75), kRight);
    layout.textBox("ServiceOrderNumber", {9864, 705, 1440, 240}, bold(9.75));
    layout.label("Invoice Date", {8274, 990, 1476, 285}, bold(9.75), kRight);
    layout.textBox("OrderDate", {9864, 990, 1440, 240}, bold(9.75));
}

// The boxes that frame the blocks, each block's title a strip across the top of its box.
void framedBoxes(Layout& layout) {
    // Entries without a title are bare frames: the labor box at 11595, the parts and totals box at
    // 7580, and the three bottom-right cells.
    const struct {
        QRect box;
        const char* title;
        QRect titleStrip;
    } boxes[] = {
        {{81, 1710, 5535, 1440}, "Service Location Information", {81, 1710, 5532, 240}},
        {{81, 3150, 5535, 1725}, "Billing Information", {81, 3150, 5532, 240}},
        {{81, 4875, 5535, 870}, "Requested Service", {81, 4875, 5535, 240}},
        {{81, 5730, 5535, 4044}, "Details of Service Performed", {81, 5730, 5532, 240}},
        {{81, 9759, 5535, 1865}, "Recommendations", {81, 9759, 5534, 240}},
        {{75, 11595, 5535, 2085}, nullptr, {}},
        {{5616, 1710, 5535, 3660}, "Equipment Information", {5616, 1710, 5535, 240}},
        {{5610, 5370, 5535, 2355}, "Service Checklist", {5616, 5370, 5535, 240}},
        {{5610, 7580, 5535, 6390}, nullptr, {}},
        // The grand total row and the date completed.
        {{5610, 13685, 4620, 285}, nullptr, {}},
        {{5610, 13965, 1734, 285}, nullptr, {}},
        {{7329, 13965, 1425, 285}, nullptr, {}},
    };
    for (const auto& block : boxes) {
        layout.rectangle(block.box);
        // Each title is 8.25-point bold, centred in a 240-twip strip across the top of its box.
        if (block.title) layout.label(block.title, block.titleStrip, bold(8.25), kCentre);
    }
}

void serviceLocationAndBilling(Layout& layout) {
    // Captions are drawn bold and fields regular at the given size; the billing lines at 12 points
    // have no captions.
    const struct {
        const char* caption;  // a label, or null for a text box
        const char* field;
        QRect place;
        double points;
        const char* format;
    } controls[] = {
        {"Name", nullptr, {120, 1980, 636, 240}, 8.25, ""},
        {nullptr, "ServiceSiteContact", {1671, 1995, 3900, 240}, 8.25, ""},
        {"Address", nullptr, {126, 2280, 900, 240}, 8.25, ""},
        {nullptr, "ServiceSiteStreetAddress", {1671, 2280, 3900, 240}, 8.25, ""},
        {"City/State/Zip", nullptr, {126, 2565, 1500, 240}, 8.25, ""},
        {nullptr, "ServiceSiteCity", {1671, 2565, 1884, 240}, 8.25, ""},
        {nullptr, "ServiceSiteState", {3591, 2565, 315, 240}, 8.25, ""},
        {nullptr, "ServiceSiteZipCode", {3936, 2565, 1635, 240}, 8.25, ""},
        {"Contact Phone", nullptr, {126, 2850, 1470, 240}, 8.25, ""},
        {nullptr, "ServiceSitePhone", {1671, 2850, 1884, 240}, 8.25, kPhone},
        {nullptr, "CustomerName", {156, 3435, 5415, 240}, 12, ""},
        {nullptr, "CustomerStreetAddress", {156, 3720, 5415, 240}, 12, ""},
        {nullptr, "CustomerCity", {156, 4005, 3120, 240}, 12, ""},
        {nullptr, "CustomerState", {3306, 4005, 480, 240}, 12, ""},
        {nullptr, "CustomerZipCode", {3846, 4005, 1725, 240}, 12, ""},
        {"Home Phone", nullptr, {126, 4320, 1260, 240}, 8.25, ""},
        {nullptr, "CustomerHomePhone", {1416, 4320, 1500, 240}, 9.75, kPhone},
        {"Cell Phone", nullptr, {2946, 4320, 1080, 240}, 8.25, ""},
        {nullptr, "CustomerCellPhone", {4056, 4320, 1500, 240}, 9.75, kPhone},
        {"Work Phone", nullptr, {126, 4605, 1245, 240}, 8.25, ""},
        {nullptr, "CustomerWorkPhone", {1416, 4605, 1500, 240}, 9.75, kPhone},
        {"Extension", nullptr, {2946, 4605, 1080, 240}, 8.25, ""},
        {nullptr, "CustomerWorkPhoneExtension", {4056, 4605, 1500, 240}, 9.75, ""},
    };
    // A null caption selects the text box branch, which reads field; caption rows leave field
    // null.
    for (const auto& control : controls) {
        if (control.caption)
            layout.label(control.caption, control.place, bold(control.points));
        else
            layout.textBox(control.field, control.place, regular(control.points), kLeft,
                           control.format);
    }
}

void serviceTexts(Layout& layout) {
    layout.textBox("RequestedService", {125, 5160, 5445, 525}, regular(9.75));
    // The description box is 3699 twips tall, filling most of the Details of Service Performed
    // box, which runs from 5730 to 9774.
    layout.textBox("ServiceDescription", {120, 6010, 5445, 3699}, regular(9.75));
    layout.textBox("Recommendations", {120, 10055, 5445, 1530}, regular(9.75));
}

// The labor box: column headings, four rows, the labor total and the technician, ruled into
// cells, with the signature line at its foot.
void labor(Layout& layout) {
    // Grid rows here are 0 for the headings, 1 to 4 for the labor lines and 5 for the total.
    GridRows rows;
    const auto heading = [&](const char* caption, int left, int width, Qt::Alignment alignment) {
        const QRect place(left, 11625, width, 195);
        layout.label(caption, place, bold(8.25), alignment);
        rows.add(0, place);
    };
    heading("HOURS", 85, 690, kLeft);
    heading("LABOR", 1957, 690, kLeft);
    heading("RATE", 3913, 690, kCentre);
    heading("AMOUNT", 4720, 864, kRight);

    // Tops and heights vary by a few twips from column to column. GridRows keeps the extremes, so
    // the rules still fall between the rows.
    const int tops[] = {11870, 12130, 12395, 12650};
    const int rateTops[] = {11865, 12135, 12390, 12650};
    const int rateHeights[] = {225, 215, 215, 215};
    const int amountTops[] = {11865, 12135, 12390, 12645};
    const int amountHeights[] = {215, 210, 210, 225};
    for (int row = 0; row < 4; ++row) {
        const QString n = QString::number(row + 1);
        const QRect places[] = {{105, tops[row], 650, 215},
                                {810, tops[row], 2970, 215},
                                {3840, rateTops[row], 840, rateHeights[row]},
                                {4740, amountTops[row], 840, amountHeights[row]}};
        layout.textBox("Hours" + n, places[0], regular(8.25), kCentre, kWhole);
        layout.textBox("Labor" + n, places[1], regular(8.25));
        layout.textBox("LaborRate" + n, places[2], regular(6.75), kRight, kMoney);
        layout.textBox("LaborLineTotal" + n, places[3], regular(6.75), kRight, kMoney);
        // All four cells join the grid row, so the row spans from the highest top to the lowest
        // bottom among them.
        for (const QRect& place : places) rows.add(row + 1, place);
    }
    const QRect totalCaption(3300, 12915, 1350, 205);
    const QRect total(4740, 12905, 840, 225);
    layout.label("TOTAL LABOR", totalCaption, bold(8.25), kRight);
    layout.textBox("TotalLabor", total, regular(6.75), kRight, kMoney);
    rows.add(5, totalCaption);
    rows.add(5, total);
    layout.label("Technician:", {100, 13445, 900, 210}, bold(6.75));
    layout.textBox("Technician", {1025, 13445, 4555, 215}, regular(9));
    layout.label("I hereby acknowledge the satisfactory completion of the above described work.",
                 {234, 13745, 5181, 165}, regular(6), kCentre);
    layout.label("Customer signature", {100, 13968, 1239, 180}, regular(6));

    // Headings and rows down to the "TOTAL" strip across both columns.
    const QList<int> rules = rows.rules(11595, 13160);
    // rules holds seven values: 11595, five midpoints and 13160. rules.mid(0, 6) rules the
    // headings and the four lines in four columns; rules.mid(5, 2) rules the total row, from the
    // last midpoint to 13160, in two cells.
    layout.cells({75, 780, 3810, 4710, 5610}, rules.mid(0, 6));
    layout.cells({75, 4710, 5610}, rules.mid(5, 2));
    // Below the strip, the technician's row down to the foot of the box.
    layout.cells({75, 1010, 5610}, {13415, 13680});
    // A zero-height rectangle is a horizontal line, here from 135 to 4620 at 13680, the foot of
    // the labor box.
    layout.rectangle({135, 13680, 4485, 0});
}

// Furnaces on the left half, condensing units on the right, four rows each, then the filters;
// each row a caption cell and a value cell.
void equipment(Layout& layout) {
    // Each row holds coordinates for both halves and all three units, indexed [half] and [unit].
    struct Row {
        const char* caption;
        const char* fieldStem;
        int captionLeft[2];  // left half, right half
        int captionWidth;
        int captionTops[3];  // units 1 to 3
        int valueTops[3];
    };
    const Row unitRows[] = {
        {"Make", "Make", {5800, 8550}, 500, {1950, 2940, 3930}, {1920, 2910, 3900}},
        {"Model", "Model", {5800, 8536}, 520, {2200, 3200, 4180}, {2180, 3170, 4160}},
        {"Serial", "Serial", {5790, 8540}, 530, {2450, 3440, 4430}, {2415, 3410, 4390}},
        {"Installed",
         "InstallationDate",
         {5710, 8470},
         660,
         {2700, 3690, 4680},
         {2670, 3660, 4656}},
    };
    const char* units[] = {"Furnace", "CondensingUnit"};
    const int valueLefts[] = {6495, 9255};

    GridRows rows;
    int gridRow = 0;
    // Units are the outer loop and rows the inner one, so the grid row is unit × 4 + row; for
    // example, the third unit's Serial row is grid row 10. The twelve unit rows are followed by
    // two filter rows, 12 and 13.
    for (int unit = 0; unit < 3; ++unit) {
        for (const Row& row : unitRows) {
            for (int half = 0; half < 2; ++half) {
                QRect caption(row.captionLeft[half], row.captionTops[unit], row.captionWidth, 150);
                QRect value(valueLefts[half], row.valueTops[unit], 1860, 195);
                const QString stem = row.fieldStem;
                // Where the design strays from the regular rows.
                if (stem == "Make" && unit == 2 && half == 0) caption = {5805, 3930, 495, 150};
                if (stem == "Make" && unit == 1 && half == 1) caption.setWidth(495);
                if (stem == "Serial" && unit == 2) caption.setHeight(145);
                if (stem == "Serial" && unit == 2) value.setHeight(200);
                if (stem == "InstallationDate" && unit == 0 && half == 1) caption.setHeight(144);
                if (stem == "InstallationDate" && unit == 2) value.setHeight(189);

                // Example: half 1, unit 1 and stem "Serial" give "CondensingUnit2Serial".
                const QString field = units[half] + QString::number(unit + 1) + stem;
                // Only the first furnace's installation date has a format.
                const QString format = field == "Furnace1InstallationDate" ? kDate1 : "";
                layout.label(row.caption, caption, bold(6), kCentre);
                layout.textBox(field, value, regular(8.25), kLeft, format);
                rows.add(gridRow, caption);
                rows.add(gridRow, value);
            }
            ++gridRow;
        }
    }
    const struct {
        int captionTop;
        int valueTop;
        const char* fields[2];
    } filterRows[] = {{4920, 4890, {"AirFilter1", "AirFilter3"}},
                      {5178, 5138, {"AirFilter2", "AirFilter4"}}};
    const int filterCaptionLefts[] = {5790, 8540};
    // The left half holds AirFilter1 and AirFilter2, the right half AirFilter3 and AirFilter4, one
    // of each per row.
    for (const auto& row : filterRows) {
        for (int half = 0; half < 2; ++half) {
            const QRect caption(filterCaptionLefts[half], row.captionTop, 530, 145);
            const QRect value(valueLefts[half], row.valueTop, 1860, 200);
            layout.label("Filter", caption, bold(6), kCentre);
            layout.textBox(row.fields[half], value, regular(8.25));
            rows.add(gridRow, caption);
            rows.add(gridRow, value);
        }
        ++gridRow;
    }
    // Four columns, a caption and a value for each half. The grid runs from the first row's top,
    // 1920 (the first value boxes), down to 5370, the top of the Service Checklist box.
    layout.cells({5616, 6435, 8383, 9195, 11151}, rows.rules(rows.top(), 5370));
}

// Two systems side by side, nine measurements each; each a caption cell and a value cell.
void checklist(Layout& layout) {
    const struct {
        const char* caption;
        int captionTop;
        int captionWidth;
        int valueTop;
        const char* fieldStem;
    } measurements[] = {
        {"Suction Pressure", 5610, 1360, 5585, "SuctionPressure"},
        {"Discharge Pressure", 5850, 1375, 5820, "DischargePressure"},
        {"Compressor Amps", 6090, 1375, 6060, "CompressorAmps"},
        {"Fan Motor Amps", 6330, 1375, 6305, "FanMotorAmps"},
        {"Blower Motor Amps", 6570, 1405, 6540, "BlowerAmps"},
        {"Gas Pressure", 6810, 1375, 6780, "GasPressure"},
        {"CO Level", 7050, 1375, 7025, "COLevel"},
        {"Cooling Delta", 7290, 1375, 7260, "CoolingDelta"},
        {"Heating Delta", 7530, 1360, 7500, "HeatingDelta"},
    };
    // System 1 is on the left and system 2 on the right; each field takes the system number as a
    // suffix, as in "CoolingDelta2".
    const int captionLefts[] = {5630, 8396};
    const int valueLefts[] = {7005, 9780};
    GridRows rows;
    int gridRow = 0;
    for (const auto& measurement : measurements) {
        for (int system = 0; system < 2; ++system) {
            const QRect caption(captionLefts[system], measurement.captionTop,
                                measurement.captionWidth, 150);
            const QRect value(valueLefts[system], measurement.valueTop, 1350, 195);
            layout.label(measurement.caption, caption, bold(6));
            layout.textBox(measurement.fieldStem + QString::number(system + 1), value,
                           regular(8.25));
            rows.add(gridRow, caption);
            rows.add(gridRow, value);
        }
        ++gridRow;
    }
    // The parts box reaches up into this box; the white cells cover its top edge, so that no line
    // runs through the last row.
    layout.cells({5610, 6995, 8375, 9770, 11145}, rows.rules(rows.top(), 7725), kWhite);
}

// Column headings and fifteen part lines, then the totals: each line four cells, each total a
// caption cell and an amount cell, down to the "TOTAL" strip; below it the amounts of the total,
// the sales tax and the grand total, whose captions stand in the strip, the open row and the
// grand total box.
void partsAndTotals(Layout& layout) {
    // Grid rows here are 0 for the headings, 1 to 15 for the part lines and 16 to 20 for the first
    // five totals; the refrigerant controls join rows 19 and 20.
    GridRows rows;
    const auto heading = [&](const char* caption, const QRect& place, const ReportFont& font,
                             Qt::Alignment alignment) {
        layout.label(caption, place, font, alignment);
        rows.add(0, place);
    };
    heading("QTY", {5670, 7750, 510, 195}, bold(6.75), kCentre);
    heading("PARTS/MATERIAL DESCRIPTION", {6405, 7750, 2715, 195}, bold(6.75), kCentre);
    heading("UNIT PRICE", {9345, 7750, 840, 150}, bold(6), kLeft);
    heading("LINE TOTAL", {10275, 7750, 840, 150}, bold(6), kCentre);

    const int tops[] = {7960,  8230,  8490,  8740,  9004,  9260,  9526, 9790,
                        10050, 10300, 10570, 10820, 11080, 11350, 11595};
    for (int line = 0; line < 15; ++line) {
        const QString n = QString::number(line + 1);
        // The fifteenth line sits on the box's lower edge. Its quantity and description start at
        // 5610 and 6135 with height 225, and its amounts start at 11600 instead of the row top,
        // 11595.
        const bool last = line == 14;
        const int textHeight = last ? 225 : 215;
        const int amountTop = last ? 11600 : tops[line];
        const QRect places[] = {
            last ? QRect(5610, tops[line], 525, 225) : QRect(5615, tops[line], 515, 215),
            last ? QRect(6135, tops[line], 3180, 225) : QRect(6140, tops[line], 3170, textHeight),
            {9320, amountTop, 905, 215},
            {10235, amountTop, 900, 215}};
        layout.textBox("Quantity" + n, places[0], regular(8.25), kCentre, kWhole);
        layout.textBox("PartDescription" + n, places[1], regular(8.25));
        layout.textBox("UnitPrice" + n, places[2], regular(6.75), kRight, kMoney);
        layout.textBox("LineAmount" + n, places[3], regular(6.75), kRight, kMoney);
        for (const QRect& place : places) rows.add(line + 1, place);
    }

    const struct {
        const char* caption;
        QRect captionPlace;
        const char* field;
        QRect amount;
    } totals[] = {
        {"PARTS/MATERIALS TOTAL", {7640, 11870, 2565, 205}, "PartsTotal", {10235, 11860, 900, 215}},
        {"SERVICE CALL", {8805, 12150, 1395, 195}, "ServiceCall", {10230, 12135, 900, 225}},
        {"LABOR TOTAL", {8850, 12405, 1350, 195}, "LaborTotal", {10245, 12405, 900, 210}},
        {"REFRIGERANT ADDED",
         {7665, 12660, 2530, 205},
         "RefrigerantTotal",
         {10245, 12660, 900, 210}},
        {"REFRIGERANT RECOVERED",
         {7650, 12910, 2545, 205},
         "RefrigerantRecovery",
         {10245, 12930, 900, 210}},
        {"TOTAL", {9530, 13175, 675, 205}, "Total", {10245, 13185, 900, 210}},
        {"SALES TAX", {9100, 13440, 1095, 205}, "SalesTax", {10245, 13440, 900, 225}},
        {"GRAND TOTAL", {8825, 13715, 1380, 205}, "GrandTotal", {10245, 13710, 900, 225}},
    };
    // The five totals above the strip are rows of the grid; the strip, the open row and the
    // grand total box rule the last three.
    constexpr int kTotalsAboveStrip = 5;
    // All eight totals get a caption and an amount, but only the first five join grid rows 16 to
    // 20. TOTAL, SALES TAX and GRAND TOTAL sit in the fixed cells drawn last.
    for (int index = 0; index < int(std::size(totals)); ++index) {
        const auto& total = totals[index];
        layout.label(total.caption, total.captionPlace, bold(8.25), kRight);
        layout.textBox(total.field, total.amount, regular(6.75), kRight, kMoney);
        if (index >= kTotalsAboveStrip) continue;
        rows.add(16 + index, total.captionPlace);
        rows.add(16 + index, total.amount);
    }

    // The quantity and type of refrigerant added and recovered, at the left of their rows.
    const struct {
        const char* stem;
        int row;
        QRect pounds;
        QRect poundsLabel;
        QRect ounces;
        QRect ouncesLabel;
        QRect type;
    } refrigerants[] = {
        {"Added",
         19,
         {5610, 12665, 381, 225},
         {6000, 12685, 360, 185},
         {6360, 12660, 381, 225},
         {6745, 12685, 351, 185},
         {7110, 12665, 525, 225}},
        {"Recovered",
         20,
         {5610, 12910, 375, 225},
         {6000, 12940, 360, 185},
         {6360, 12910, 375, 225},
         {6735, 12940, 360, 185},
         {7110, 12910, 525, 225}},
    };
    // The pounds, ounces and type boxes join the rows of REFRIGERANT ADDED (19) and REFRIGERANT
    // RECOVERED (20). The LBS and OZS labels do not, so they leave the rules unchanged.
    for (const auto& refrigerant : refrigerants) {
        const QString stem = refrigerant.stem;
        layout.textBox("Pounds" + stem, refrigerant.pounds, regular(8.25), kRight, kWhole);
        layout.label("LBS", refrigerant.poundsLabel, bold(6.75), kCentre);
        layout.textBox("Ounces" + stem, refrigerant.ounces, regular(8.25), kRight, kWhole);
        layout.label("OZS", refrigerant.ouncesLabel, bold(6.75), kCentre);
        layout.textBox("RefrigerantType" + stem, refrigerant.type, regular(8.25), kCentre);
        for (const QRect& place : {refrigerant.pounds, refrigerant.ounces, refrigerant.type})
            rows.add(refrigerant.row, place);
    }

    // From the foot of the checklist box, which covers the top of this box.
    const QList<int> rules = rows.rules(7725, 13160);
    const QList<int> columns{5610, 6135, 9315, 10230, 11145};
    // The 21 rows give 22 rules. rules.mid(0, 17) rules the headings and the fifteen lines in four
    // columns. rules.mid(16, 6) rules the five totals as caption and amount cells, starting from
    // the rule at index 16, which both calls share.
    layout.cells(columns, rules.mid(0, 17));
    layout.cells({5610, 10230, 11145}, rules.mid(16, 6));
    // Three amount cells for TOTAL, SALES TAX and GRAND TOTAL: 13160–13415, 13415–13685 and
    // 13685–13970. They hold the amount boxes at 13185, 13440 and 13710.
    layout.cells({10230, 11145}, {13160, 13415, 13685, 13970});
}

void strips(Layout& layout) {
    // The TOTAL strip spans 75 to 10230 across and 13160 to 13415 down, starting at the bottom
    // rule of both the labor and parts grids. The other two rectangles are rows below the labor
    // box, which ends at 13680; the customer signature label at 13968 lies in the second.
    layout.rectangle({75, 13160, 10155, 255});
    layout.rectangle({81, 13685, 5535, 285});
    layout.rectangle({81, 13965, 5535, 285});
}

void foot(Layout& layout) {
    // The caption and the date fill the two date cells that framedBoxes added at 13965.
    layout.label("Date Completed", {5610, 13980, 1719, 270}, regular(9), kCentre);
    layout.textBox("DateCompleted", {7329, 13980, 1425, 270}, regular(9), kCentre, kDate2);
    // The website and the closing line sit below all the boxes, ending at 14905 and 14877, inside
    // the 14945-twip section.
    layout.textBox("CompanyWebsite", {15, 14485, 9315, 420}, regular(14.25), kCentre);
    layout.label("Thank You!", {9474, 14493, 1446, 384}, {"Brush Script MT", 14.25, false, true},
                 kCentre);
}

}  // namespace

MainInvoice::MainInvoice(QString connectionString)
    : Report(kReportName), m_connectionString(std::move(connectionString)) {
    caption = "Brellin - Service Invoice";
    documentName = "Service Invoice";
    pdfDialogTitle = "Save Invoice as PDF";
    // The report's default font; every control added below passes its own font.
    font = {"Arial", 8.25, false, false};

    // The order of the builders fixes the label and shape numbering. checklist must also follow
    // framedBoxes, so that its white cells are added after the parts box frame.
    ReportSection& detail = addSection(kDetail, 14945);
    Layout layout(detail);
    companyHeading(detail, layout);
    invoiceHeading(layout);
    framedBoxes(layout);
    serviceLocationAndBilling(layout);
    serviceTexts(layout);
    labor(layout);
    equipment(layout);
    checklist(layout);
    partsAndTotals(layout);
    strips(layout);
    foot(layout);
}

// end() is called on destruction, so the report is ended however it is released.
MainInvoice::~MainInvoice() { end(); }

void MainInvoice::previewResized(ReportPreview& preview) {
    const int screen = preview.screenHeightInTwips();
    // The preview takes nine tenths of the screen height: a screen of 15000 twips gives 13500.
    preview.setHeightInTwips(qRound(screen - screen / 10.0));
}

// Uses the connection string stored at construction.
void MainInvoice::terminate() { dropTempInvoiceTable(m_connectionString); }
