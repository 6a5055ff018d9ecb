#include <functional>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "platform/ui/Dialogs.h"
#include "tests/support/TestPlatform.h"

namespace {

// Answers the next modal dialog of class D as soon as it is shown.
template <class D>
void whenShown(std::function<void(D*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(10);
}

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

ShownFileDialog readFileDialog(QFileDialog* dialog) {
    return {dialog->windowTitle(),
            dialog->directory().absolutePath(),
            dialog->findChild<QComboBox*>("fileTypeCombo")->currentText(),
            dialog->findChild<QLineEdit*>("fileNameEdit")->text(),
            dialog->defaultSuffix(),
            !dialog->testOption(QFileDialog::DontConfirmOverwrite),
            dialog->acceptMode() == QFileDialog::AcceptSave};
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void fileFilterForQt_data();
    void fileFilterForQt();
    void fileDialogShowsTheRequestAndReturnsTheChoice_data();
    void fileDialogShowsTheRequestAndReturnsTheChoice();
    void fontAndColourDialogsReturnTheChoice();
    void cancelledDialogReturnsNothing();
};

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
    QTest::addColumn<QString>("shownFilter");
    // Typed into the name box; empty keeps the preset. Only rows without a preset type, as the
    // dialog may select its preset again once the folder is read.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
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
    QTest::newRow("backup typed without extension") << true << "Choose Backup Database Location"
                                                    << "Tovira.mdb"
                                                    << ""
                                                    << ".mdb" << true << "Tovira.mdb"
                                                    << "Backup"
                                                    << "Backup.mdb";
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
    whenShown<QFileDialog>([&shown, typed](QFileDialog* dialog) {
        shown = readFileDialog(dialog);
        if (!typed.isEmpty()) dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
        // As the dialog's Save or Open button does.
        static_cast<QDialog*>(dialog)->accept();
    });
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    // Settings name folders with backslashes.
    request.initialFolder = platform.path("Tovira") + "\\Company Letterhead";
    request.fileName = fileName;
    request.defaultSuffix = defaultSuffix;
    request.confirmOverwrite = confirmOverwrite;
    QtDialogs dialogs;
    const auto choice = save ? dialogs.chooseSaveFile(request) : dialogs.chooseOpenFile(request);

    QCOMPARE(shown.title, title);
    QCOMPARE(shown.directory, folder);
    QCOMPARE(shown.filter, shownFilter);
    QCOMPARE(shown.fileName, fileName);
    QCOMPARE(shown.defaultSuffix, defaultSuffix.mid(defaultSuffix.startsWith('.') ? 1 : 0));
    QCOMPARE(shown.confirmsOverwrite, confirmOverwrite);
    QCOMPARE(shown.saves, save);
    QVERIFY(choice);
    QCOMPARE(choice->path, folder + "/" + chosen);
    QCOMPARE(choice->fileName, chosen);
}

void TestDialogs::fontAndColourDialogsReturnTheChoice() {
    QtDialogs dialogs;
    QFont shownFont;
    whenShown<QFontDialog>([&shownFont](QFontDialog* dialog) {
        shownFont = dialog->currentFont();
        QFont font("DejaVu Serif");
        font.setPointSize(14);
        font.setItalic(true);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    const auto font = dialogs.chooseFont({"DejaVu Sans", 12, true, false});
    QCOMPARE(shownFont.family(), QString("DejaVu Sans"));
    QCOMPARE(shownFont.pointSizeF(), 12.0);
    QVERIFY(shownFont.bold());
    QVERIFY(font);
    QCOMPARE(font->name, QString("DejaVu Serif"));
    QCOMPARE(font->size, 14.0);
    QVERIFY(!font->bold);
    QVERIFY(font->italic);

    QColor shownColor;
    whenShown<QColorDialog>([&shownColor](QColorDialog* dialog) {
        shownColor = dialog->currentColor();
        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
    });
    QCOMPARE(dialogs.chooseColor(0x0000FF), std::optional<std::uint32_t>(0xFF0000));
    QCOMPARE(shownColor, QColor(Qt::red));
}

void TestDialogs::cancelledDialogReturnsNothing() {
    QtDialogs dialogs;
    whenShown<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); });
    QVERIFY(!dialogs.chooseFont({"DejaVu Sans", 10, false, false}));
    whenShown<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    QVERIFY(!dialogs.chooseColor(0x00FF00));
    whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QVERIFY(
        !dialogs.chooseSaveFile({"Save", "Image Files|*.bmp", QDir::tempPath(), "", "", false}));
    whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QVERIFY(
        !dialogs.chooseOpenFile({"Open", "Image Files|*.bmp", QDir::tempPath(), "", "", false}));
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
