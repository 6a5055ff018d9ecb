#pragma once

#include <QDialog>

#include "platform/ui/Dialogs.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;

// The font dialog: a face, a style and a size in points, each shown as the caller gives it. A face
// this machine only draws with a substitute keeps its name, the four style words are the ones the
// settings store, and a size may have a decimal part (10.5). OK returns what the boxes hold, so
// OK without a change returns the font given.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(const FontChoice& initial, QWidget* parent = nullptr);

    FontChoice choice() const;

private:
    void showChoice();

    QComboBox* m_name = nullptr;
    QComboBox* m_style = nullptr;
    QComboBox* m_size = nullptr;
    QLabel* m_sample = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
