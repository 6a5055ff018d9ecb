/*
 * Tests the letterhead window that opens over the invoice header editor. They cover its layout,
 * how it shows the stored "Company Logo" setting, the notice frame it drives in the editor, and
 * the select, remove, close and help buttons. Each test builds an OskaroFixture, which provides
 * the platform folder, the settings, scripted dialogs and message answers, and the window
 * registry. Most tests also build an Installation that writes "Application Path", seed the
 * setting, then open the window with openOverHeaderEditor. File choices and message answers must
 * be queued on the fixture before the button that consumes them is clicked. Windows closed by a
 * click are checked only after processDeferredDeletes.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "common/SettingsKeys.h"
#include "oskaro/InvoiceSetup.h"
#include "oskaro/LogoSetup.h"
#include "platform/ui/Twips.h"
#include "tests/oskaro/OskaroFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

// Reads through kInvoiceParametersKey while the tests seed through kInvoiceParametersWriteKey, so
// each comparison also checks that both keys reach the same value.
QString storedLogo() { return readSetting(kInvoiceParametersKey, "Company Logo"); }

// Expected text of every oversize message, whichever of the three titles it carries; the
// comparison is exact, so the wording must match character for character.
const char kLargerText[] =
    "The image you selected is larger than the alotted area for the invoice header, you can use "
    "this image but the edges of the image will be cropped";

// An installation whose "Application Path" is written with backslashes, as the settings hold it.
struct Installation {
    // Creates the installation folder under the fixture's platform path and, unless told not to,
    // its "Company Letterhead" subfolder. Passing false lets a test check that selecting creates
    // the subfolder, or place a file where the subfolder would go.
    explicit Installation(OskaroFixture& fixture, bool withLetterheadFolder = true)
        : f(fixture), folder(fixture.platform.path("Tovira")) {
        QDir().mkpath(folder);
        if (withLetterheadFolder) QDir().mkpath(letterheadFolder());
        setSetting(kProductKey, "Application Path", applicationPath());
    }
    // Ends in a backslash, so the "Company Letterhead" pieces are appended without a separator of
    // their own.
    QString applicationPath() const { return folder + "\\"; }
    // Forward slash because Qt uses this path to reach the real folder, while applicationPath and
    // storedPath keep the backslashed form that is compared against the setting.
    QString letterheadFolder() const { return folder + "/Company Letterhead"; }
    // The path as it is stored: Application Path + "Company Letterhead\" + name.
    QString storedPath(const QString& name) const {
        // For a folder ".../Tovira" and "logo.jpg" this gives ".../Tovira\Company
        // Letterhead\logo.jpg": the stored form mixes separators.
        return applicationPath() + "Company Letterhead\\" + name;
    }

    // Held by reference, so an Installation must not outlive the fixture it was built from.
    OskaroFixture& f;
    QString folder;
};

// Returns the path when the save succeeds and an empty string otherwise, so callers QVERIFY a
// non-empty result. The extension alone picks the file format, because no format is passed to
// save.
QString makePicture(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(43, 55, 166));
    return image.save(path) ? path : QString();
}

// The header editor, with the letterhead window opened over it by its button.
LogoSetup* openOverHeaderEditor(OskaroFixture& f) {
    // The editor is shown through the program's window registry and its cmdCompanyLogo button
    // opens the letterhead window. The lookup returns null if that window never appeared, which
    // looksAsLaidOut checks first.
    auto* editor = f.program.windows.show<InvoiceSetup>(InvoiceSetup::kWindowName, f.program);
    control<QPushButton>(editor, "cmdCompanyLogo")->click();
    return f.window<LogoSetup>("LogoSetup");
}

// The notice is the editor's Frame1; with no editor loaded it counts as not shown.
bool noticeShown(OskaroFixture& f) {
    auto* editor = f.window<InvoiceSetup>("InvoiceSetup");
    return editor && control(editor, "Frame1")->isVisible();
}

}  // namespace

class TestLogoSetup : public QObject {
    Q_OBJECT
private slots:
    void looksAsLaidOut();
    void showsTheStoredLetterhead_data();
    void showsTheStoredLetterhead();
    void letterheadNameDrivesTheNotice_data();
    void letterheadNameDrivesTheNotice();
    void letterheadNamePassesTheFocusOn();
    void selectCopiesThePictureAndStoresItsPath_data();
    void selectCopiesThePictureAndStoresItsPath();
    void cancelledFileDialogChangesNothing();
    void pictureAlreadyInTheFolderIsKept();
    void missingLetterheadFolderIsCreated();
    void selectThatCannotPlaceThePictureChangesNothing_data();
    void selectThatCannotPlaceThePictureChangesNothing();
    void selectThatCannotWriteTheRegistrySaysSo();
    void selectOnAFullDiskKeepsTheOldPictureWhole();
    void removeLetterhead_data();
    void removeLetterhead();
    void closeReturnsToTheHeaderEditor();
    void enterOnAFocusedButtonPressesIt();
    void selectCloseThenSaveKeepsTheLetterhead();
    void helpOpensItsTopic();
};

// Geometry is compared through rectFromTwips so the expected values stay in the twip units of the
// layout rather than in pixels.
void TestLogoSetup::looksAsLaidOut() {
    OskaroFixture f;
    LogoSetup* window = openOverHeaderEditor(f);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Letterhead/Logo Setup"));
    QCOMPARE(window->size(), rectFromTwips(0, 0, 10260, 4515).size());
    QCOMPARE(window->palette().color(QPalette::Window), QColor(224, 224, 224));
    QCOMPARE(window->font().family(), QString("Verdana"));
    QCOMPARE(window->font().pointSizeF(), 9.75);
    QVERIFY(window->font().bold());

    QCOMPARE(control(window, "Shape1")->geometry(), rectFromTwips(1695, 750, 6780, 1530));
    QWidget* preview = control(window, "pb1");
    QCOMPARE(preview->geometry(), rectFromTwips(1710, 765, 6750, 1500));
    QCOMPARE(preview->toolTip(),
             QString("Displays current company letterhead/logo - Maximum image size without "
                     "image cropping is 450 pixels x 100 pixels"));
    auto* current = control<QLabel>(window, "Label1");
    QCOMPARE(current->text(), QString("Current Letterhead/Logo"));
    QCOMPARE(current->pos(), rectFromTwips(3750, 2895, 0, 0).topLeft());
    QCOMPARE(current->palette().color(QPalette::WindowText), QColor(0, 0, 64));

    auto* name = control<QLineEdit>(window, "LogoName");
    QCOMPARE(name->geometry(), rectFromTwips(15, 3240, 10215, 315));
    QVERIFY(name->isReadOnly());
    QVERIFY(!name->hasFrame());
    QCOMPARE(name->alignment(), Qt::AlignCenter);
    QCOMPARE(name->font().pointSizeF(), 8.25);
    QCOMPARE(name->palette().color(QPalette::Text), QColor(43, 55, 166));
    QCOMPARE(name->palette().color(QPalette::Base), QColor(224, 224, 224));

    const struct {
        const char* name;
        const char* caption;
        const char* toolTip;
    } buttons[] = {
        {"cmdSelectLogo", "&Select Letterhead",
         "Click to select a company letterhead or logo to be used on the invoice header instead "
         "of  typed company information"},
        {"cmdRemoveLogo", "&Remove Letterhead",
         "Click to remove your existing company letterhead or logo and return to using typed "
         "company information on the invoice header"},
        {"cmdHelp", "&Help", "Click for help"},
        {"cmdClose", "&Close", ""},
    };
    // Starts below zero so a first button at x 0 still passes; the loop demands that the buttons
    // sit left to right in table order.
    int left = -1;
    for (const auto& expected : buttons) {
        auto* button = control<QPushButton>(window, expected.name);
        QCOMPARE(button->text(), QString(expected.caption));
        QCOMPARE(button->toolTip(), QString(expected.toolTip));
        // Every button shares this top and size; x is not taken from the rect because each
        // button's left edge differs.
        QCOMPARE(button->y(), rectFromTwips(0, 3915, 2500, 450).y());
        QCOMPARE(button->size(), rectFromTwips(0, 3915, 2500, 450).size());
        QVERIFY(button->x() > left);
        left = button->x();
        QCOMPARE(button->palette().color(QPalette::Button), QColor(192, 192, 192));
    }
}

// The preview keeps the 450x100 area at (114, 51) unless a picture is loaded. For the 500x150
// picture the area centre (114+225, 51+50) = (339, 101) gives a top left of (339-250, 101-75) =
// (89, 26).
void TestLogoSetup::showsTheStoredLetterhead_data() {
    QTest::addColumn<QString>("companyLogo");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QRect>("preview");
    QTest::addColumn<bool>("notice");
    QTest::newRow("None") << "None"
                          << "None" << QRect(114, 51, 450, 100) << false;
    QTest::newRow("empty") << ""
                           << "None" << QRect(114, 51, 450, 100) << false;
    // Shown centred on the area, without any size check.
    QTest::newRow("letterhead") << "large.jpg"
                                << "large.jpg" << QRect(89, 26, 500, 150) << true;
    // A stored path whose file is missing still shows its name and the notice, leaves the preview
    // at the default area, and raises no message.
    QTest::newRow("picture gone") << "gone.jpg"
                                  << "gone.jpg" << QRect(114, 51, 450, 100) << true;
}

void TestLogoSetup::showsTheStoredLetterhead() {
    QFETCH(QString, companyLogo);
    QFETCH(QString, shown);
    QFETCH(QRect, preview);
    QFETCH(bool, notice);

    OskaroFixture f;
    Installation installation(f);
    QVERIFY(!makePicture(installation.letterheadFolder() + "/large.jpg", 500, 150).isEmpty());
    // Only the ".jpg" rows are file names to turn into stored paths; "None" and the empty string
    // are written as they are.
    const bool isFile = companyLogo.endsWith(".jpg");
    const QString logo = isFile ? installation.storedPath(companyLogo) : companyLogo;
    setSetting(kInvoiceParametersWriteKey, "Company Logo", logo);
    LogoSetup* window = openOverHeaderEditor(f);

    QCOMPARE(control<QLineEdit>(window, "LogoName")->text(),
             isFile ? installation.storedPath(shown) : shown);
    QCOMPARE(control(window, "pb1")->geometry(), preview);
    QCOMPARE(noticeShown(f), notice);
    // No message on opening, even for an oversize or a missing picture.
    QVERIFY(f.messages.shown().isEmpty());
}

// The rows bound the rule: "None" hides the notice, text of five or more characters shows it, and
// shorter text leaves it as it was, shown or hidden.
void TestLogoSetup::letterheadNameDrivesTheNotice_data() {
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("after");
    QTest::newRow("None hides") << true << "None" << false;
    QTest::newRow("a path shows") << false << "C:\\logo.bmp" << true;
    QTest::newRow("five characters show") << false << "a.bmp" << true;
    QTest::newRow("shorter text keeps it shown") << true << "abcd" << true;
    QTest::newRow("shorter text keeps it hidden") << false << "" << false;
}

void TestLogoSetup::letterheadNameDrivesTheNotice() {
    QFETCH(bool, before);
    QFETCH(QString, text);
    QFETCH(bool, after);

    OskaroFixture f;
    // The starting value sets the notice state before the name is changed, so each row tests a
    // transition.
    setSetting(kInvoiceParametersWriteKey, "Company Logo", before ? "C:\\logo.bmp" : "None");
    LogoSetup* window = openOverHeaderEditor(f);
    QCOMPARE(noticeShown(f), before);
    control<QLineEdit>(window, "LogoName")->setText(text);
    QCOMPARE(noticeShown(f), after);
}

// The read-only name field must not keep the focus: focusing it hands the focus to cmdSelectLogo.
// The window has to be active first, or no focus change would be delivered.
void TestLogoSetup::letterheadNamePassesTheFocusOn() {
    OskaroFixture f;
    LogoSetup* window = openOverHeaderEditor(f);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    control(window, "LogoName")->setFocus();
    QCOMPARE(QApplication::focusWidget(), control(window, "cmdSelectLogo"));
}

// The title names the side that is over the area: both (500x150) gives Larger, width only (500x80)
// gives Wider, height only (400x150) gives Taller. 452x102 is the area itself and gets no message.
void TestLogoSetup::selectCopiesThePictureAndStoresItsPath_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");  // empty: no message
    QTest::newRow("452x102 fits") << "fits.bmp" << QSize(452, 102) << "";
    QTest::newRow("450x100 fits") << "small.jpg" << QSize(450, 100) << "";
    QTest::newRow("500x150 larger")
        << "large.jpg" << QSize(500, 150) << "Image Larger Than Alotted Space";
    QTest::newRow("500x80 wider") << "wide-500x80.gif" << QSize(500, 80)
                                  << "Image Wider Than Alotted Space";
    QTest::newRow("400x150 taller")
        << "tall.bmp" << QSize(400, 150) << "Image Taller Than Alotted Space";
    // The comparisons are strict: a picture exactly as high or as wide as the area gets no
    // message, even when it is larger the other way.
    QTest::newRow("500x102 wider, exactly as high") << "wide.bmp" << QSize(500, 102) << "";
    QTest::newRow("452x150 taller, exactly as wide") << "tall.jpg" << QSize(452, 150) << "";
}

void TestLogoSetup::selectCopiesThePictureAndStoresItsPath() {
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(QString, title);

    OskaroFixture f;
    Installation installation(f);
    // The source lives outside the installation, so the copy into the letterhead folder can be
    // told apart from the original.
    const QString elsewhere = f.platform.path("Pictures");
    QVERIFY(QDir().mkpath(elsewhere));
    const QString source = elsewhere + "/" + fileName;
    // Qt writes no GIF: that one comes from the fixtures.
    if (fileName.endsWith(".gif"))
        QVERIFY(QFile::copy(fixturePath("letterhead/" + fileName), source));
    else
        QVERIFY(!makePicture(source, size.width(), size.height()).isEmpty());
    LogoSetup* window = openOverHeaderEditor(f);
    QVERIFY(!noticeShown(f));

    // The queued choice is consumed by the dialog the click opens; FileChoice carries the full
    // path and the bare file name.
    f.dialogs.files.append(FileChoice{source, fileName});
    control<QPushButton>(window, "cmdSelectLogo")->click();

    // Exactly one dialog request is recorded. Its filter uses the "description|patterns" form, and
    // its initial folder is built from the backslashed Application Path, with no trailing
    // separator.
    QCOMPARE(f.dialogs.saveRequests.size(), 1);
    const FileDialogRequest request = f.dialogs.saveRequests.first();
    QCOMPARE(request.title, QString("Select Company Letterhead/Logo Image File"));
    QCOMPARE(request.filter, QString("Image Files (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"));
    QCOMPARE(request.initialFolder, installation.applicationPath() + "Company Letterhead");

    const QString copy = installation.letterheadFolder() + "/" + fileName;
    // The copy must be byte-identical and the source must remain, so selecting copies rather than
    // moves.
    QCOMPARE(fileBytes(copy), fileBytes(source));
    QVERIFY(QFile::exists(source));
    // The registry value, the program's cached setting and the name field must all hold the same
    // stored path.
    QCOMPARE(storedLogo(), installation.storedPath(fileName));
    QCOMPARE(f.program.settings.companyLogo, installation.storedPath(fileName));
    QCOMPARE(control<QLineEdit>(window, "LogoName")->text(), installation.storedPath(fileName));
    QVERIFY(noticeShown(f));

    // The preview takes the picture's size, centred on the area (113, 50, 452 x 102).
    QWidget* preview = control(window, "pb1");
    QCOMPARE(preview->size(), size);
    // The preview is centred on Shape1 whatever the picture's size, growing past the area for
    // large pictures as in the 500x150 case traced above.
    QCOMPARE(preview->geometry().center(), rectFromTwips(1695, 750, 6780, 1530).center());

    // Rows with no title end here; the rest expect exactly one information message with an OK
    // button.
    if (title.isEmpty()) {
        QVERIFY(f.messages.shown().isEmpty());
        return;
    }
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().title, title);
    QCOMPARE(f.messages.last().text, QString(kLargerText));
    QCOMPARE(f.messages.last().icon, MessageIcon::Information);
    QCOMPARE(f.messages.last().buttons, MessageButtons::Ok);
}

// A nullopt entry stands for a cancelled dialog: the setting stays "None", nothing is copied into
// the empty folder and no message appears.
void TestLogoSetup::cancelledFileDialogChangesNothing() {
    OskaroFixture f;
    Installation installation(f);
    setSetting(kInvoiceParametersWriteKey, "Company Logo", "None");
    LogoSetup* window = openOverHeaderEditor(f);
    f.dialogs.files.append(std::nullopt);
    control<QPushButton>(window, "cmdSelectLogo")->click();

    QCOMPARE(f.dialogs.saveRequests.size(), 1);
    QCOMPARE(storedLogo(), QString("None"));
    QCOMPARE(control<QLineEdit>(window, "LogoName")->text(), QString("None"));
    QVERIFY(QDir(installation.letterheadFolder()).isEmpty());
    QVERIFY(!noticeShown(f));
    QVERIFY(f.messages.shown().isEmpty());
}

// Choosing a picture that already sits in the letterhead folder must not copy it over itself. Its
// bytes stay the same, no second file appears, and at 300x80 it fits the area, so no message is
// raised.
void TestLogoSetup::pictureAlreadyInTheFolderIsKept() {
    OskaroFixture f;
    Installation installation(f);
    const QString picture = installation.letterheadFolder() + "/logo.jpg";
    QVERIFY(!makePicture(picture, 300, 80).isEmpty());
    const QByteArray before = fileBytes(picture);
    LogoSetup* window = openOverHeaderEditor(f);
    f.dialogs.files.append(FileChoice{picture, "logo.jpg"});
    control<QPushButton>(window, "cmdSelectLogo")->click();

    QCOMPARE(fileBytes(picture), before);
    QCOMPARE(QDir(installation.letterheadFolder()).entryList(QDir::Files), QStringList{"logo.jpg"});
    QCOMPARE(storedLogo(), installation.storedPath("logo.jpg"));
    QCOMPARE(control(window, "pb1")->size(), QSize(300, 80));
    QVERIFY(f.messages.shown().isEmpty());
}

// The letterhead subfolder is left out here, so the copy can only succeed if selecting creates it.
void TestLogoSetup::missingLetterheadFolderIsCreated() {
    OskaroFixture f;
    Installation installation(f, false);
    const QString source = makePicture(f.platform.path("logo.bmp"), 200, 50);
    LogoSetup* window = openOverHeaderEditor(f);
    f.dialogs.files.append(FileChoice{source, "logo.bmp"});
    control<QPushButton>(window, "cmdSelectLogo")->click();

    QCOMPARE(fileBytes(installation.letterheadFolder() + "/logo.bmp"), fileBytes(source));
    QCOMPARE(storedLogo(), installation.storedPath("logo.bmp"));
    QVERIFY(f.messages.shown().isEmpty());
}

// Each problem key is acted on in the test function; every row expects a single "Letterhead Not
// Changed" message whose text contains the reason, with the earlier letterhead left in place.
void TestLogoSetup::selectThatCannotPlaceThePictureChangesNothing_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing"
                                  << "could not be read as a picture";
    QTest::newRow("not a picture") << "text"
                                   << "could not be read as a picture";
    QTest::newRow("folder blocked by a file") << "folder"
                                              << "could not be created";
    QTest::newRow("copy cannot be written") << "target"
                                            << "could not be copied";
    // An empty "Application Path" would put the folder wherever Oskaro was started.
    QTest::newRow("no installation folder") << "application path"
                                            << "is not a full path";
}

void TestLogoSetup::selectThatCannotPlaceThePictureChangesNothing() {
    QFETCH(QString, problem);
    QFETCH(QString, reason);

    OskaroFixture f;
    // For the "folder" row the subfolder is not created, so a plain file can take its name below.
    Installation installation(f, problem != "folder");
    const QString previous = installation.storedPath("previous.jpg");
    QVERIFY(!makePicture(installation.folder + "/previous.jpg", 100, 40).isEmpty());
    setSetting(kInvoiceParametersWriteKey, "Company Logo", previous);
    QString source = makePicture(f.platform.path("logo.jpg"), 200, 50);
    // Points the choice at a path that was never written.
    if (problem == "missing") source = f.platform.path("typed name.jpg");
    // Overwrites the freshly saved picture with plain bytes, so the file exists but cannot be read
    // as an image.
    if (problem == "text") {
        QFile text(source);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }
    // A plain file at the subfolder's path makes creating that folder fail.
    if (problem == "folder") {
        QFile blocker(installation.letterheadFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // A directory named like the target file makes the copy impossible to write.
    if (problem == "target") QVERIFY(QDir().mkpath(installation.letterheadFolder() + "/logo.jpg"));
    if (problem == "application path") setSetting(kProductKey, "Application Path", "");

    LogoSetup* window = openOverHeaderEditor(f);
    // Captured before the click so the preview can be shown to be untouched afterwards.
    const QRect preview = control(window, "pb1")->geometry();
    f.dialogs.files.append(FileChoice{source, QFileInfo(source).fileName()});
    control<QPushButton>(window, "cmdSelectLogo")->click();

    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().title, QString("Letterhead Not Changed"));
    QVERIFY2(f.messages.last().text.contains(reason), qPrintable(f.messages.last().text));
    QCOMPARE(storedLogo(), previous);
    QCOMPARE(f.program.settings.companyLogo, previous);
    QCOMPARE(control<QLineEdit>(window, "LogoName")->text(), previous);
    QCOMPARE(control(window, "pb1")->geometry(), preview);
    // Relative to the working directory: with an empty Application Path a folder created here
    // would land wherever the test runs.
    QVERIFY(!QFileInfo::exists("Company Letterhead"));
}

// The registry write fails while the copy succeeds. A Critical message is expected, and the name
// field and notice stay at "None".
void TestLogoSetup::selectThatCannotWriteTheRegistrySaysSo() {
    OskaroFixture f;
    Installation installation(f);
    const QString source = makePicture(f.platform.path("logo.bmp"), 200, 50);
    LogoSetup* window = openOverHeaderEditor(f);
    // The registry store cannot be opened under a file.
    QFile blocker(f.platform.path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("TOVIRA_PLATFORM_ROOT", f.platform.path("blocker/root").toLocal8Bit());
    f.dialogs.files.append(FileChoice{source, "logo.bmp"});
    control<QPushButton>(window, "cmdSelectLogo")->click();
    qputenv("TOVIRA_PLATFORM_ROOT", f.platform.root().toLocal8Bit());

    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.last().icon, MessageIcon::Critical);
    QCOMPARE(storedLogo(), QString());
    QCOMPARE(control<QLineEdit>(window, "LogoName")->text(), QString("None"));
    QVERIFY(!noticeShown(f));
}

// The new picture must replace an existing file of the same name while writes are capped at 4096
// bytes. A 200x50 picture needs 30000 bytes even at three bytes a pixel, so the copy cannot
// complete.
void TestLogoSetup::selectOnAFullDiskKeepsTheOldPictureWhole() {
    OskaroFixture f;
    Installation installation(f);
    const QString placed = installation.letterheadFolder() + "/logo.bmp";
    const QString old = makePicture(placed, 20, 10);
    setSetting(kInvoiceParametersWriteKey, "Company Logo", installation.storedPath("logo.bmp"));
    const QByteArray oldBytes = fileBytes(old);
    const QString source = makePicture(f.platform.path("logo.bmp"), 200, 50);
    LogoSetup* window = openOverHeaderEditor(f);
    f.dialogs.files.append(FileChoice{source, "logo.bmp"});

    // The click and the message checks run inside the limit, and their outcome is handed back as
    // an integer, 0 when all of them held.
    const int told = runWithFileSizeLimit(4096, [&] {
        control<QPushButton>(window, "cmdSelectLogo")->click();
        return f.messages.shown().size() == 1 &&
                       f.messages.last().title == "Letterhead Not Changed" &&
                       f.messages.last().text.contains("File too large")
                   ? 0
                   : 1;
    });
    QCOMPARE(told, 0);
    QCOMPARE(fileBytes(placed), oldBytes);
    // The old picture must be whole and alone in the folder: the copy may not truncate the
    // existing file or leave a partial file beside it.
    QCOMPARE(filesIn(installation.letterheadFolder()), QStringList{"logo.bmp"});
}

// "None" means nothing to remove and asks nothing; an empty value still asks. Cancel keeps the
// letterhead.
void TestLogoSetup::removeLetterhead_data() {
    QTest::addColumn<QString>("companyLogo");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("None: nothing to do") << "None" << false << int(MessageAnswer::Ok) << false;
    QTest::newRow("empty: asks") << "" << true << int(MessageAnswer::Ok) << true;
    QTest::newRow("letterhead: OK") << "logo.jpg" << true << int(MessageAnswer::Ok) << true;
    QTest::newRow("letterhead: Cancel")
        << "logo.jpg" << true << int(MessageAnswer::Cancel) << false;
}

void TestLogoSetup::removeLetterhead() {
    QFETCH(QString, companyLogo);
    QFETCH(bool, asked);
    QFETCH(int, answer);
    QFETCH(bool, removed);

    OskaroFixture f;
    Installation installation(f);
    const QString picture = makePicture(installation.letterheadFolder() + "/logo.jpg", 300, 80);
    const QString logo =
        companyLogo.endsWith(".jpg") ? installation.storedPath(companyLogo) : companyLogo;
    setSetting(kInvoiceParametersWriteKey, "Company Logo", logo);
    LogoSetup* window = openOverHeaderEditor(f);
    // A QPointer turns null when the editor is deleted, which shows that a successful removal
    // reloads the editor rather than reusing it.
    const QPointer<QWidget> editor = f.program.windows.find("InvoiceSetup");
    // The setup switchboard must not be loaded before the click, so the later check shows that
    // removal does not open it either.
    QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));

    if (asked) f.messages.queueAnswer(MessageAnswer(answer));
    control<QPushButton>(window, "cmdRemoveLogo")->click();
    // Lets windows closed by the click be deleted before isLoaded and the QPointer are checked.
    processDeferredDeletes();

    QCOMPARE(f.messages.shown().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(f.messages.last().title, QString("Confirm Letterhead Removal"));
        QCOMPARE(f.messages.last().text,
                 QString("Are you sure you want to remove your company letterhead/logo?"));
        QCOMPARE(f.messages.last().icon, MessageIcon::Question);
        QCOMPARE(f.messages.last().buttons, MessageButtons::OkCancel);
    }
    QCOMPARE(storedLogo(), removed ? QString("None") : logo);
    // In every row the picture file stays on disk; removal only changes the setting.
    QVERIFY(QFile::exists(picture));
    if (!removed) {
        // Without removal, both the letterhead window and the same editor instance stay open.
        QCOMPARE(f.window<LogoSetup>("LogoSetup"), window);
        QCOMPARE(f.program.windows.find("InvoiceSetup"), editor);
        return;
    }
    // Only the header editor is left, loaded afresh with its typed rows uncovered.
    QVERIFY(!f.program.windows.isLoaded("LogoSetup"));
    QVERIFY(!f.program.windows.isLoaded("SetupSwitchboard"));
    auto* fresh = f.window<InvoiceSetup>("InvoiceSetup");
    QVERIFY(fresh);
    QVERIFY(editor.isNull());
    QVERIFY(fresh->isVisible());
    QVERIFY(!noticeShown(f));
    QVERIFY(!f.ended);
}

// Closing returns to the editor already open, without reloading it.
void TestLogoSetup::closeReturnsToTheHeaderEditor() {
    OskaroFixture f;
    LogoSetup* window = openOverHeaderEditor(f);
    QWidget* editor = f.program.windows.find("InvoiceSetup");
    control<QPushButton>(window, "cmdClose")->click();
    processDeferredDeletes();
    QVERIFY(!f.program.windows.isLoaded("LogoSetup"));
    QCOMPARE(f.program.windows.find("InvoiceSetup"), editor);

    // With the header editor closed meanwhile, it is loaded afresh.
    window = openOverHeaderEditor(f);
    f.program.windows.find("InvoiceSetup")->unload();
    processDeferredDeletes();
    QVERIFY(f.program.windows.isLoaded("SetupSwitchboard"));
    window->close();
    processDeferredDeletes();
    QVERIFY(f.program.windows.isLoaded("InvoiceSetup"));
    QVERIFY(!f.ended);
}

// A focused push button must respond to Enter: here Enter on Close unloads the window and leaves
// the editor loaded.
void TestLogoSetup::enterOnAFocusedButtonPressesIt() {
    OskaroFixture f;
    LogoSetup* window = openOverHeaderEditor(f);
    auto* close = control<QPushButton>(window, "cmdClose");
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Enter);
    processDeferredDeletes();
    QVERIFY(!f.program.windows.isLoaded("LogoSetup"));
    QVERIFY(f.program.windows.isLoaded("InvoiceSetup"));
}

// Saving in the editor after a select must keep the chosen letterhead rather than write back a
// value it held from before. The queued No answers the question the save raises.
void TestLogoSetup::selectCloseThenSaveKeepsTheLetterhead() {
    OskaroFixture f;
    Installation installation(f);
    const QString source = makePicture(f.platform.path("logo.jpg"), 452, 102);
    LogoSetup* window = openOverHeaderEditor(f);
    auto* editor = f.window<InvoiceSetup>("InvoiceSetup");
    f.dialogs.files.append(FileChoice{source, "logo.jpg"});
    control<QPushButton>(window, "cmdSelectLogo")->click();
    control<QPushButton>(window, "cmdClose")->click();
    processDeferredDeletes();

    f.messages.queueAnswer(MessageAnswer::No);
    control<QPushButton>(editor, "cmdUpdateReg")->click();
    QCOMPARE(storedLogo(), installation.storedPath("logo.jpg"));
    QVERIFY(noticeShown(f));
}

// The recording viewer writes the help file and topic it was opened with. QTRY_COMPARE polls
// because that record may appear only after the click returns; the window must stay open.
void TestLogoSetup::helpOpensItsTopic() {
    OskaroFixture f;
    const QString record = installRecordingHelpViewer(f.platform);
    LogoSetup* window = openOverHeaderEditor(f);
    control<QPushButton>(window, "cmdHelp")->click();
    QTRY_COMPARE(fileText(record), QString("Tovira-Help.chm::/Letterhead Setup.htm"));
    QCOMPARE(f.window<LogoSetup>("LogoSetup"), window);
}

// Supplies the QApplication the widgets need; the moc include follows because Q_OBJECT is declared
// in this .cpp file.
QTEST_MAIN(TestLogoSetup)
#include "test_logosetup.moc"
