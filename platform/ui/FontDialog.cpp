/*
 * Builds the font dialog from three combo boxes in a grid (face, style and size) above a sample
 * and OK/Cancel buttons. Every change in a box calls showChoice, which reads the boxes through
 * choice() and enables OK only while the face is not empty and the size passes its validator, and
 * then draws the sample. choice() reads the boxes afresh each time, so what OK returns is what
 * they hold at that moment. The style box's index carries bold and italic as its two bits.
 */
#include "platform/ui/FontDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// In the order of their index bits: 1 italic, 2 bold.
const QStringList kStyles = {"Regular", "Italic", "Bold", "Bold Italic"};
// setCurrentIndex and choice() both rely on this order: bold and italic together give 2 | 1 = 3,
// "Bold Italic".
constexpr int kItalicBit = 1;
constexpr int kBoldBit = 2;
const QStringList kSizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                            "20", "22", "24", "26", "28", "36", "48", "72"};
// The size validator allows 1 to 1638 points, with at most two decimals.
constexpr double kSmallestSize = 1;
constexpr double kLargestSize = 1638;
constexpr int kSizeDecimals = 2;

// Sizes are written with a decimal point, as the settings keep them.
QString sizeText(double points) { return points > 0 ? QString::number(points, 'g', 7) : QString(); }

// The caption sits in row 0 above its box in row 1 of the same column. The buddy lets the
// caption's '&' key move the focus to the box.
QComboBox* addBox(QGridLayout* grid, int column, const QString& caption, const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    auto* label = new QLabel(caption);
    label->setBuddy(box);
    grid->addWidget(label, 0, column);
    grid->addWidget(box, 1, column);
    return box;
}

}  // namespace

FontDialog::FontDialog(const FontChoice& initial, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Font");
    auto* grid = new QGridLayout;
    m_name = addBox(grid, 0, "&Font:", "FontName");
    // The box is editable so that a face which is not listed can still be typed and kept. NoInsert
    // keeps typed text out of the list.
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->addItems(QFontDatabase::families());
    // On an editable box this shows the name even when it is not in the list.
    m_name->setCurrentText(initial.name);

    m_style = addBox(grid, 1, "Font st&yle:", "FontStyle");
    m_style->addItems(kStyles);
    // Neither flag gives index 0, "Regular"; bold alone gives 2, "Bold".
    m_style->setCurrentIndex((initial.bold ? kBoldBit : 0) | (initial.italic ? kItalicBit : 0));

    m_size = addBox(grid, 2, "&Size:", "FontSize");
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    m_size->addItems(kSizes);
    auto* sizes = new QDoubleValidator(kSmallestSize, kLargestSize, kSizeDecimals, m_size);
    // The C locale takes '.' as the decimal point whatever the user's locale, matching
    // QLocale::c() in choice(). StandardNotation refuses exponents such as 1e2.
    sizes->setLocale(QLocale::c());
    sizes->setNotation(QDoubleValidator::StandardNotation);
    m_size->setValidator(sizes);
    // A size of 0 or less shows an empty box, which keeps OK disabled until a size is typed.
    m_size->setCurrentText(sizeText(initial.size));

    auto* sampleFrame = new QGroupBox("Sample");
    m_sample = new QLabel("AaBbYyZz", sampleFrame);
    m_sample->setObjectName("Sample");
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(80);
    (new QVBoxLayout(sampleFrame))->addWidget(m_sample);
    grid->addWidget(sampleFrame, 2, 0, 1, 3);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(m_buttons, 3, 0, 1, 3);
    setLayout(grid);

    // The boxes are connected only after they hold the initial font, so showChoice is called once
    // by hand below.
    connect(m_name, &QComboBox::currentTextChanged, this, &FontDialog::showChoice);
    connect(m_style, &QComboBox::currentIndexChanged, this, &FontDialog::showChoice);
    connect(m_size, &QComboBox::currentTextChanged, this, &FontDialog::showChoice);
    showChoice();
}

FontChoice FontDialog::choice() const {
    const int style = m_style->currentIndex();
    // A size text that does not parse gives 0, and trimming drops spaces typed around the face.
    return {m_name->currentText().trimmed(), QLocale::c().toDouble(m_size->currentText()),
            (style & kBoldBit) != 0, (style & kItalicBit) != 0};
}

// The sample in the font the boxes name; OK only while they name a face and a size.
void FontDialog::showChoice() {
    const FontChoice font = choice();
    // hasAcceptableInput asks the validator: "10.5" passes, while "0.5" (below 1) and an empty box
    // do not.
    const bool complete = !font.name.isEmpty() && m_size->lineEdit()->hasAcceptableInput();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(complete);
    if (!complete) return;
    QFont sample;
    // The name goes in as typed. A face that is not installed changes only how the sample is
    // drawn, not the name in the box.
    sample.setFamilies({font.name});
    sample.setPointSizeF(font.size);
    sample.setBold(font.bold);
    sample.setItalic(font.italic);
    m_sample->setFont(sample);
}
