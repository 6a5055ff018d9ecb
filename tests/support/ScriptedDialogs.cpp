/*
 * Answers dialog requests from prepared queues: each request is recorded in its list, then the
 * next choice is taken from the front of the queue for its kind. Save and open dialogs share the
 * files queue, so their choices are used in the order the dialogs come, whatever their kind. A
 * file choice is checked against its request, and any problem text fails the test.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QTest>

namespace {

template <class T>
std::optional<T> takeChoice(QList<std::optional<T>>& choices, const char* dialog) {
    if (choices.isEmpty()) {
        QTest::qFail(qPrintable(QString("Unexpected %1 dialog").arg(dialog)), __FILE__, __LINE__);
        // An empty queue fails the test and answers Cancel, so the code under test can go on.
        return std::nullopt;
    }
    return choices.takeFirst();
}

std::optional<FileChoice> takeFileChoice(QList<std::optional<FileChoice>>& choices,
                                         const FileDialogRequest& request, const char* dialog) {
    const std::optional<FileChoice> choice = takeChoice(choices, dialog);
    // Cancel, the empty choice, is never checked against the request.
    const QString problem = choice ? fileChoiceProblem(request, choice->path) : QString();
    if (!problem.isEmpty())
        QTest::qFail(
            qPrintable(
                QString("The %1 dialog refuses the prepared choice: %2").arg(dialog, problem)),
            __FILE__, __LINE__);
    // A refused choice is still returned after the failure is recorded.
    return choice;
}

}  // namespace

std::optional<FontChoice> ScriptedDialogs::chooseFont(const FontChoice& initial) {
    fontRequests.append(initial);
    return takeChoice(fonts, "font");
}

std::optional<std::uint32_t> ScriptedDialogs::chooseColor(std::uint32_t initial) {
    colorRequests.append(initial);
    return takeChoice(colors, "colour");
}

std::optional<FileChoice> ScriptedDialogs::chooseSaveFile(const FileDialogRequest& request) {
    saveRequests.append(request);
    return takeFileChoice(files, request, "save-file");
}

std::optional<FileChoice> ScriptedDialogs::chooseOpenFile(const FileDialogRequest& request) {
    openRequests.append(request);
    return takeFileChoice(files, request, "open-file");
}
