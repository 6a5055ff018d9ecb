/*
 * Carries out the Dialogs interface with Qt's dialogs, each modal over the active window and
 * returning no value on cancel. File requests go through runFileDialog, which turns the request's
 * filter into Qt's form with qtFileFilter and sets up a QFileDialog from the request. It then
 * loops: a chosen path is checked by fileChoiceProblem and, when asked, confirmed for creation. A
 * refusal shows a message and runs the dialog again, and cancelling ends the loop with no value.
 * Colours cross as Windows colour numbers, converted both ways.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/os/Paths.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/WindowsColor.h"

namespace {

// Qt separates patterns with spaces, so each ';' becomes a space: "Pictures" with "*.bmp;*.jpg"
// gives "Pictures (*.bmp *.jpg)". patterns is taken by value, so replace changes only the copy.
QString qtFilterEntry(const QString& description, QString patterns) {
    return description + " (" + patterns.replace(QLatin1Char(';'), QLatin1Char(' ')) + ")";
}

}  // namespace

// Parts are taken in pairs, description then patterns. An odd part left at the end stands for
// both, and an empty last part adds nothing. "A|*.a|B" gives "A (*.a);;B (B)". An empty filter
// splits into one empty part and so gives an empty text.
QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << qtFilterEntry(parts[i], parts[i + 1]);
    if (parts.size() % 2 == 1 && !parts.last().isEmpty())
        entries << qtFilterEntry(parts.last(), parts.last());
    return entries.join(";;");
}

// Qt's own font dialog takes whole sizes only and shows a face it has to substitute by the
// substitute's name, so a font passed through it unchanged would come back changed.
std::optional<FontChoice> QtDialogs::chooseFont(const FontChoice& initial) {
    FontDialog dialog(initial, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

// The folder is the file's absolute parent, so a relative path is checked against the current
// folder. The write check also refuses a writable file that sits in a folder that cannot be
// written to.
QString fileChoiceProblem(const FileDialogRequest& request, const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (request.pathMustExist && !folder.isDir())
        return QStringLiteral("The folder \"%1\" does not exist.").arg(folder.filePath());
    if (request.noReadOnlyReturn &&
        ((file.exists() && !file.isWritable()) || (folder.isDir() && !folder.isWritable())))
        return QStringLiteral("\"%1\" is write-protected. Choose another file.").arg(path);
    return {};
}

std::optional<std::uint32_t> QtDialogs::chooseColor(std::uint32_t initial) {
    const QColor color =
        QColorDialog::getColor(colorFromWindows(initial), QApplication::activeWindow());
    // getColor returns an invalid colour when the user cancels.
    if (!color.isValid()) return std::nullopt;
    return windowsFromColor(color);
}

namespace {

std::optional<FileChoice> runFileDialog(const FileDialogRequest& request,
                                        QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), request.title,
                       nativePath(request.initialFolder), qtFileFilter(request.filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    // Saving may name a new file, while opening accepts only one that exists.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString suffix = request.defaultSuffix;
    // Qt takes the suffix without its dot, so ".pdf" becomes "pdf" and "pdf" stays as it is.
    // suffix is a copy, so the request is left unchanged.
    dialog.setDefaultSuffix(suffix.remove(0, suffix.startsWith(QLatin1Char('.')) ? 1 : 0));
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    // As the system's dialogs do, a refused or unconfirmed choice returns to the dialog.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString path = dialog.selectedFiles().constFirst();
        if (const QString problem = fileChoiceProblem(request, path); !problem.isEmpty()) {
            QMessageBox::warning(&dialog, request.title, problem);
            continue;
        }
        // This is asked only after the flags allow the path. Answering No or closing the question
        // returns to the dialog.
        if (request.confirmCreate && !QFileInfo::exists(path) &&
            QMessageBox::question(
                &dialog, request.title,
                QStringLiteral("\"%1\" does not exist.\nDo you want to create it?").arg(path)) !=
                QMessageBox::Yes) {
            continue;
        }
        // The file name is cut from the full path, so it holds no folder.
        return FileChoice{path, QFileInfo(path).fileName()};
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileChoice> QtDialogs::chooseSaveFile(const FileDialogRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<FileChoice> QtDialogs::chooseOpenFile(const FileDialogRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptOpen);
}
