// The help viewer: opens one page of a help file given as "file::/page". The help file is a
// folder of HTML pages.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>

#include "platform/os/Paths.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString topic = QApplication::arguments().value(1);
    const qsizetype separator = topic.indexOf("::/");
    const QString helpFile = nativePath(separator < 0 ? topic : topic.left(separator));
    const QString page = separator < 0 ? QString() : topic.mid(separator + 3);
    const QFileInfo pageFile(helpFile + "/" + page);
    if (page.isEmpty() || !pageFile.isFile()) {
        QMessageBox::critical(nullptr, "Tovira Help",
                              "Cannot open the help topic \"" + topic + "\".");
        return 1;
    }
    QTextBrowser browser;
    browser.setWindowTitle("Tovira Help");
    browser.setSearchPaths({helpFile});
    browser.setSource(QUrl::fromLocalFile(pageFile.absoluteFilePath()));
    browser.resize(640, 520);
    browser.show();
    return QApplication::exec();
}
