// Stands in for the main program, which lies outside this project: it only shows that it started.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window("Tovira has started.");
    window.setWindowTitle("Tovira");
    window.setAlignment(Qt::AlignCenter);
    window.resize(360, 120);
    window.show();
    return QApplication::exec();
}
