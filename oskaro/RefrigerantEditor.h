#pragma once

#include <QList>
#include <QStringList>

#include "platform/ui/WindowLife.h"

class Connection;
class OskaroProgram;
class QLineEdit;
class QTreeWidget;
class Recordset;

// The refrigerant types of the main database with their prices per pound and per ounce. A type is
// added with its prices, removed after a question, or double-clicked to change its prices; the
// type box stays locked from that double-click until Save Changes.
class RefrigerantEditor : public ProgramWindow {
    Q_OBJECT
public:
    static constexpr char kWindowName[] = "RefrigerantEditor";
    explicit RefrigerantEditor(OskaroProgram& program);

protected:
    void unloadHandling() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInstructions();
    void buildInputRow();
    void buildButtons();
    void addCommand(const char* name, const QString& caption, int top,
                    void (RefrigerantEditor::*action)());

    void loadList();
    void addType();
    void removeSelectedType();
    void editSelectedType();
    void saveChanges();

    // The Validate events of the price boxes.
    void validate(QLineEdit* priceBox);
    void validatePoundPrice();
    void validateOuncePrice();
    void validateFocusedPriceBox();

    bool pricesAreAmounts();
    void clearInputs();
    void fillList(Recordset& rows);

    OskaroProgram& m_program;
    QLineEdit* m_newItem = nullptr;
    QLineEdit* m_costPerPound = nullptr;
    QLineEdit* m_costPerOunce = nullptr;
    QTreeWidget* m_list = nullptr;
};
