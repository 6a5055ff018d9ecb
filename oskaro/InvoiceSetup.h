#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "oskaro/AppSettings.h"
#include "platform/report/ReportPrinting.h"
#include "platform/ui/WindowLife.h"

class Connection;
class MainInvoice;
class OskaroProgram;
class QFrame;
struct FontChoice;
class QLineEdit;
class QPushButton;
class Recordset;
class Report;

// The company heading of the invoice: the company name, address, telephone number and website,
// each with its font name, size, style and colour.
class InvoiceSetup : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "InvoiceSetup";
    explicit InvoiceSetup(OskaroProgram& program);

    // Fills every control from the settings, read afresh.
    void GetPath();
    // Saves the controls into the settings, the registry and the snapshot, then offers to close.
    void UpdateReg();
    // Shows or hides the notice that a letterhead stands in for the typed name, address and
    // telephone rows.
    void setLetterheadNoticeVisible(bool visible);

    // The blank invoice, built on the temporary invoice table from the saved settings.
    // Drops the table when it is there; tells nothing.
    void DeleteTempTable();
    enum class TableCreation { Created, AlreadyThere, Failed };
    // Creates the table unless it is there; a failure is told.
    TableCreation CreateTable();
    // Gives the invoice's company text boxes the saved fonts, sizes, styles and colours, each
    // line of the heading under the one above it.
    void FormatInvoiceHeaders(Report& invoice);
    // Builds the blank invoice: drops and creates the table, writes the blank row, binds the
    // invoice to it and formats its heading. Null after a failure, which is told.
    std::unique_ptr<MainInvoice> BuildBlankInvoice();

protected:
    void unloadHandling() override;

private:
    // The controls of one header line.
    struct ItemRow {
        QLineEdit* sample = nullptr;
        QLineEdit* fontName = nullptr;
        QLineEdit* fontSize = nullptr;
        QLineEdit* fontStyle = nullptr;
        QFrame* colorBox = nullptr;
    };
    struct ItemLayout;

    void buildItemRow(const ItemLayout& layout);
    void buildButtons();
    void buildNotice();
    void showItem(ItemRow& row, const InvoiceHeaderItem& item, double defaultSize);
    static FontChoice storedFont(const ItemRow& row);
    void chooseFont(ItemRow& row);
    void chooseColor(ItemRow& row);
    InvoiceHeaderItem itemFromRow(const ItemRow& row) const;
    bool writeRegistry();
    void UpdateINI();

    void viewBlankInvoice();
    void printBlankInvoice();
    ReportServices reportServices() const;
    bool companyTextsFit();
    std::unique_ptr<MainInvoice> bindBlankInvoice(TableCreation created);
    void writeRowAndBind(const Connection& connection, TableCreation created, Report& invoice);
    void loadLetterhead(Report& invoice);
    void fillBlankRow(Recordset& row) const;
    QString mainConnectionString() const;

    ItemRow& row(HeaderLine line) { return m_rows[std::size_t(line)]; }

    OskaroProgram& m_program;
    std::array<ItemRow, 4> m_rows;
    QFrame* m_notice = nullptr;
};
