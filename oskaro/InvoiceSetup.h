#pragma once

#include <array>
#include <cstdint>

#include "oskaro/AppSettings.h"
#include "platform/ui/WindowLife.h"

class OskaroProgram;
class QFrame;
struct FontChoice;
class QLineEdit;
class QPushButton;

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

    ItemRow& row(HeaderLine line) { return m_rows[std::size_t(line)]; }

    OskaroProgram& m_program;
    std::array<ItemRow, 4> m_rows;
    QFrame* m_notice = nullptr;
};
