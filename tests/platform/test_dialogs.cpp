/*
 * Tests that QtDialogs turns pipe-separated filter strings into Qt's filter form, shows each font,
 * colour and file request in the dialog it opens, and returns what the user picks, or nothing on
 * cancel. Each test first builds a DialogScript from answerAs steps and then calls QtDialogs. A
 * step acts on the dialog while it is open: it copies what the dialog shows into a local captured
 * by reference, changes boxes as a user would, then accepts or rejects. The assertions run after
 * the call returns and compare the copied view and the result with the request. The helpers find
 * the dialogs' child widgets by object name, so they rely on those names.
 */
#include <functional>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "platform/ui/Dialogs.h"
#include "platform/ui/FontDialog.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestPlatform.h"

namespace {

// What a file dialog showed, read while it was open.
struct ShownFileDialog {
    QString title;
    QString directory;
    QString filter;
    QString fileName;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
    bool saves = false;
};

// Reads the filter and the name from Qt's widget-based dialog through the object names of its type
// combo and its name box; confirmsOverwrite is the inverse of the DontConfirmOverwrite option.
ShownFileDialog readFileDialog(QFileDialog* dialog) {
    return {dialog->windowTitle(),
            dialog->directory().absolutePath(),
            dialog->findChild<QComboBox*>("fileTypeCombo")->currentText(),
            dialog->findChild<QLineEdit*>("fileNameEdit")->text(),
            dialog->defaultSuffix(),
            !dialog->testOption(QFileDialog::DontConfirmOverwrite),
            dialog->acceptMode() == QFileDialog::AcceptSave};
}

// The font dialog's face, style and size boxes.
const char* const kFontBoxes[] = {"FontName", "FontStyle", "FontSize"};

// Returns the texts in kFontBoxes order, so a 12-point bold DejaVu Sans reads {"DejaVu Sans",
// "Bold", "12"}.
QStringList fontBoxTexts(FontDialog* dialog) {
    QStringList texts;
    for (const char* name : kFontBoxes) texts << dialog->findChild<QComboBox*>(name)->currentText();
    return texts;
}

// As the user picks a face and a style and types a size.
void setFontBoxTexts(FontDialog* dialog, const QStringList& texts) {
    // texts[i] goes to kFontBoxes[i], so the list is in face, style, size order; an editable box
    // is cleared and typed into key by key so the dialog reacts as it does to typing.
    for (int box = 0; box < texts.size(); ++box) {
        auto* combo = dialog->findChild<QComboBox*>(kFontBoxes[box]);
        if (combo->isEditable()) {
            combo->lineEdit()->clear();
            QTest::keyClicks(combo->lineEdit(), texts[box]);
        } else {
            combo->setCurrentText(texts[box]);
        }
    }
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void fileFilterForQt_data();
    void fileFilterForQt();
    void fileDialogShowsTheRequestAndReturnsTheChoice_data();
    void fileDialogShowsTheRequestAndReturnsTheChoice();
    void fontAndColourDialogsReturnTheChoice();
    void cancelledDialogReturnsNothing();
    void fontDialogKeepsWhatTheUserLeavesAlone_data();
    void fontDialogKeepsWhatTheUserLeavesAlone();
};

// A filter is pairs of description and pattern joined by pipes; each pair becomes "description
// (patterns)" with semicolons turned into spaces, pairs are joined by ";;", and a string with no
// pipe is both description and pattern, so "Tovira.mdb" gives "Tovira.mdb (Tovira.mdb)".
void TestDialogs::fileFilterForQt_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::newRow("letterhead images") << "Image Files (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"
                                       << "Image Files (*.bmp;*.jpg;*.gif) (*.bmp *.jpg *.gif)";
    QTest::newRow("database") << "Tovira Database (Tovira.mdb)|Tovira.mdb"
                              << "Tovira Database (Tovira.mdb) (Tovira.mdb)";
    QTest::newRow("lone name") << "Tovira.mdb"
                               << "Tovira.mdb (Tovira.mdb)";
    QTest::newRow("two entries") << "Pictures|*.bmp|All Files|*.*"
                                 << "Pictures (*.bmp);;All Files (*.*)";
}

void TestDialogs::fileFilterForQt() {
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(qtFileFilter(filter), qt);
}

void TestDialogs::fileDialogShowsTheRequestAndReturnsTheChoice_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("defaultSuffix");
    QTest::addColumn<bool>("confirmOverwrite");
    // The combo is expected to show only the description part of the Qt filter, without the
    // appended pattern list.
    QTest::addColumn<QString>("shownFilter");
    // Typed into the name box; empty keeps the preset. Only rows without a preset type, as the
    // dialog may select its preset again once the folder is read.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    // No preset name and no default suffix, so the typed "logo.jpg" comes back unchanged.
    QTest::newRow("letterhead") << true << "Select Company Letterhead/Logo Image File"
                                << "Image Files (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"
                                << ""
                                << "" << false << "Image Files (*.bmp;*.jpg;*.gif)"
                                << "logo.jpg"
                                << "logo.jpg";
    QTest::newRow("backup") << true << "Choose Backup Database Location"
                            << "Tovira.mdb"
                            << "Tovira.mdb"
                            << ".mdb" << true << "Tovira.mdb"
                            << ""
                            << "Tovira.mdb";
    // With ".mdb" as default suffix, typing "Backup" comes back as "Backup.mdb".
    QTest::newRow("backup typed without extension") << true << "Choose Backup Database Location"
                                                    << "Tovira.mdb"
                                                    << ""
                                                    << ".mdb" << true << "Tovira.mdb"
                                                    << "Backup"
                                                    << "Backup.mdb";
    // An open request; the preset Tovira.mdb is created in the folder below so the dialog can
    // accept it.
    QTest::newRow("change database") << false << "Change Main Database Path"
                                     << "Tovira Database (Tovira.mdb)|Tovira.mdb"
                                     << "Tovira.mdb"
                                     << "" << false << "Tovira Database (Tovira.mdb)"
                                     << ""
                                     << "Tovira.mdb";
}

void TestDialogs::fileDialogShowsTheRequestAndReturnsTheChoice() {
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, fileName);
    QFETCH(QString, defaultSuffix);
    QFETCH(bool, confirmOverwrite);
    QFETCH(QString, shownFilter);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);

    TestPlatform platform;
    const QString folder = platform.path("Tovira/Company Letterhead");
    QVERIFY(QDir().mkpath(folder));
    // Only the database to open exists: a save never meets a file to overwrite.
    if (!save) {
        QFile existing(folder + "/Tovira.mdb");
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }

    ShownFileDialog shown;
    // The step copies typed and writes into shown by reference, so shown stays empty if no file
    // dialog opens.
    const DialogScript fileDialogAnswer(
        {answerAs<QFileDialog>([&shown, typed](QFileDialog* dialog) {
            shown = readFileDialog(dialog);
            if (!typed.isEmpty()) dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            // As the dialog's Save or Open button does.
            static_cast<QDialog*>(dialog)->accept();
        })});
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    // Settings name folders with backslashes.
    request.initialFolder = platform.path("Tovira") + "\\Company Letterhead";
    request.fileName = fileName;
    request.defaultSuffix = defaultSuffix;
    request.confirmOverwrite = confirmOverwrite;
    QtDialogs dialogs;
    // The same script answers whichever dialog the row asks for.
    const auto choice = save ? dialogs.chooseSaveFile(request) : dialogs.chooseOpenFile(request);

    QCOMPARE(shown.title, title);
    // directory is compared with the slash form, so the backslash in initialFolder must be read as
    // a separator.
    QCOMPARE(shown.directory, folder);
    QCOMPARE(shown.filter, shownFilter);
    QCOMPARE(shown.fileName, fileName);
    // The request may give the suffix with a leading dot, ".mdb", but the dialog holds "mdb"; an
    // empty suffix stays empty.
    QCOMPARE(shown.defaultSuffix, defaultSuffix.mid(defaultSuffix.startsWith('.') ? 1 : 0));
    QCOMPARE(shown.confirmsOverwrite, confirmOverwrite);
    QCOMPARE(shown.saves, save);
    QVERIFY(choice);
    // path joins the folder and the chosen name, while fileName is the bare name.
    QCOMPARE(choice->path, folder + "/" + chosen);
    QCOMPARE(choice->fileName, chosen);
}

void TestDialogs::fontAndColourDialogsReturnTheChoice() {
    QtDialogs dialogs;
    QStringList shownFont;
    const DialogScript fontDialogAnswer({answerAs<FontDialog>([&shownFont](FontDialog* dialog) {
        shownFont = fontBoxTexts(dialog);
        setFontBoxTexts(dialog, {"DejaVu Serif", "Italic", "14"});
        dialog->accept();
    })});
    // Name, size, bold, italic: a bold face is shown with the style "Bold", and choosing "Italic"
    // clears bold and sets italic.
    const auto font = dialogs.chooseFont({"DejaVu Sans", 12, true, false});
    QCOMPARE(shownFont, QStringList({"DejaVu Sans", "Bold", "12"}));
    QVERIFY(font);
    QCOMPARE(font->name, QString("DejaVu Serif"));
    QCOMPARE(font->size, 14.0);
    QVERIFY(!font->bold);
    QVERIFY(font->italic);

    QColor shownColor;
    const DialogScript colourDialogAnswer(
        {answerAs<QColorDialog>([&shownColor](QColorDialog* dialog) {
            shownColor = dialog->currentColor();
            dialog->setCurrentColor(Qt::blue);
            dialog->accept();
        })});
    // Colours pass as 0x00BBGGRR: 0x0000FF is shown as red, and picking blue returns 0xFF0000.
    QCOMPARE(dialogs.chooseColor(0x0000FF), std::optional<std::uint32_t>(0xFF0000));
    QCOMPARE(shownColor, QColor(Qt::red));
}

void TestDialogs::cancelledDialogReturnsNothing() {
    QtDialogs dialogs;
    // The steps answer the four dialogs in the order the calls below open them (font, colour,
    // save, open), and each reject makes its call return an empty optional.
    const DialogScript cancelEach(
        {answerAs<FontDialog>([](FontDialog* dialog) { dialog->reject(); }),
         answerAs<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); }),
         answerAs<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); }),
         answerAs<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); })});
    QVERIFY(!dialogs.chooseFont({"DejaVu Sans", 10, false, false}));
    QVERIFY(!dialogs.chooseColor(0x00FF00));
    QVERIFY(
        !dialogs.chooseSaveFile({"Save", "Image Files|*.bmp", QDir::tempPath(), "", "", false}));
    QVERIFY(
        !dialogs.chooseOpenFile({"Open", "Image Files|*.bmp", QDir::tempPath(), "", "", false}));
}

// A size is shown as QString::number(size), for example "14.25"; a size left alone must come back
// exactly, fractions included.
void TestDialogs::fontDialogKeepsWhatTheUserLeavesAlone_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("typedSize");  // empty: the size is left alone
    QTest::addColumn<double>("chosenSize");
    // Verdana is drawn with a substitute on this machine.
    QTest::newRow("substituted face") << "Verdana" << 14.25 << true << false << "" << 14.25;
    QTest::newRow("installed face") << "Liberation Serif" << 12.0 << false << true << "" << 12.0;
    QTest::newRow("10.5 typed") << "DejaVu Sans" << 12.0 << false << false << "10.5" << 10.5;
}

// Whatever the dialog looks like, it shows the face and the size as given, and OK returns what
// the user did not change as it came.
void TestDialogs::fontDialogKeepsWhatTheUserLeavesAlone() {
    QFETCH(QString, name);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, typedSize);
    QFETCH(double, chosenSize);
    QStringList shown;
    // Typed as QDialog so the step works whatever class the font dialog is; it gathers the text of
    // every line edit and types over the box showing the size only when the row gives a new size.
    const DialogScript fontDialogAnswer({answerAs<QDialog>([&](QDialog* dialog) {
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
            shown << box->text();
            if (box->text() != QString::number(size) || typedSize.isEmpty()) continue;
            box->selectAll();
            QTest::keyClicks(box, typedSize);
        }
        dialog->accept();
    })});
    const auto font = QtDialogs().chooseFont({name, size, bold, italic});
    // On failure the message lists every box text joined by " | ".
    QVERIFY2(shown.contains(name) && shown.contains(QString::number(size)),
             qPrintable(shown.join(" | ")));
    QVERIFY(font);
    QCOMPARE(font->name, name);
    QCOMPARE(font->size, chosenSize);
    QCOMPARE(font->bold, bold);
    QCOMPARE(font->italic, italic);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
