/*
 * Tests the checks QtDialogs makes after a file is picked: pathMustExist, noReadOnlyReturn and
 * confirmCreate. Each test queues DialogScript steps in the order the windows open: the file
 * dialog, then a message box, then the file dialog again. A refused or declined choice must be
 * reported in a QMessageBox and the file dialog reopened, and isDone confirms every queued step
 * was used.
 */
#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/ui/Dialogs.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestPlatform.h"

namespace {

// Types a name into the file dialog and presses its Save or Open button.
DialogScript::Step typeAndAccept(const QString& name) {
    // Sets the name box directly, so the name may hold a relative path such as
    // "Missing/Tovira.mdb".
    return answerAs<QFileDialog>([name](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Records the message box's text and presses one of its buttons.
DialogScript::Step answerMessage(QString* text, QMessageBox::StandardButton button) {
    // The text is copied before the click closes the box; text must outlive the dialog call.
    return answerAs<QMessageBox>([text, button](QMessageBox* box) {
        *text = box->text();
        box->button(button)->click();
    });
}

DialogScript::Step cancel() {
    // Not tied to a dialog class: it casts whatever window is shown next to QDialog and rejects
    // it.
    return [](QWidget* shown) { qobject_cast<QDialog*>(shown)->reject(); };
}

}  // namespace

class TestFileDialogFlags : public QObject {
    Q_OBJECT
private slots:
    void refusedChoiceIsToldAndTheDialogShownAgain_data();
    void refusedChoiceIsToldAndTheDialogShownAgain();
    void createPromptAsksBeforeANewFile();
};

void TestFileDialogFlags::refusedChoiceIsToldAndTheDialogShownAgain_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("told");
    // The open dialog itself wants an existing file, so a missing folder is met on saving.
    QTest::newRow("path must exist") << false << "Missing/Tovira.mdb"
                                     << "Missing\" does not exist.";
    // The folder is made read-only, so the existing Tovira.mdb is refused on open with a
    // "write-protected" message.
    QTest::newRow("no read-only return") << true << "Tovira.mdb"
                                         << "Tovira.mdb\" is write-protected.";
}

// The refused choice is told; the dialog comes back, where the user chooses another file (a
// missing folder) or cancels (a folder that stays read-only).
void TestFileDialogFlags::refusedChoiceIsToldAndTheDialogShownAgain() {
    QFETCH(bool, readOnly);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    TestPlatform platform;
    const QString folder = platform.path("Database");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/Tovira.mdb", "database");
    // Held in an optional so the folder is locked only for the read-only row.
    std::optional<ReadOnlyFolder> locked;
    if (readOnly && !locked.emplace(folder).isReadOnly())
        QSKIP("no read-only folder on this file system");

    QString text;
    const DialogScript script({typeAndAccept(typed), answerMessage(&text, QMessageBox::Ok),
                               readOnly ? cancel() : typeAndAccept("Tovira.mdb")});
    FileDialogRequest request{"Change Main Database Path", "Tovira.mdb", folder, "", ""};
    request.pathMustExist = true;
    request.noReadOnlyReturn = true;
    QtDialogs dialogs;
    const auto choice =
        readOnly ? dialogs.chooseOpenFile(request) : dialogs.chooseSaveFile(request);

    QVERIFY2(text.contains(told), qPrintable(text));
    QVERIFY(script.isDone());
    // Only the missing-folder row ends with a choice; the read-only row ends cancelled.
    QCOMPARE(choice.has_value(), !readOnly);
    if (choice) QCOMPARE(choice->path, folder + "/Tovira.mdb");
}

void TestFileDialogFlags::createPromptAsksBeforeANewFile() {
    TestPlatform platform;
    QString declined;
    QString accepted;
    // New.mdb is declined with No, the dialog reopens, and Other.mdb is accepted with Yes.
    const DialogScript script({typeAndAccept("New.mdb"), answerMessage(&declined, QMessageBox::No),
                               typeAndAccept("Other.mdb"),
                               answerMessage(&accepted, QMessageBox::Yes)});
    FileDialogRequest request{"Choose Backup Database Location", "Tovira.mdb", platform.root(),
                              "Tovira.mdb", ".mdb"};
    request.confirmCreate = true;
    const auto choice = QtDialogs().chooseSaveFile(request);

    // The prompt quotes the full path, then "does not exist.", a newline and the question.
    QCOMPARE(declined,
             "\"" + platform.path("New.mdb") + "\" does not exist.\nDo you want to create it?");
    QVERIFY(accepted.startsWith("\"" + platform.path("Other.mdb")));
    QVERIFY(choice);
    QCOMPARE(choice->path, platform.path("Other.mdb"));
    QVERIFY(script.isDone());
}

QTEST_MAIN(TestFileDialogFlags)
#include "test_filedialogflags.moc"
