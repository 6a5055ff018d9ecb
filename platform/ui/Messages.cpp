/*
 * Shows a message as a modal QMessageBox and turns the clicked button into a MessageAnswer. The
 * message's icon and button set are mapped to Qt's, and an empty title takes the program's title.
 */
#include "platform/ui/Messages.h"

#include <QMessageBox>

namespace {

// None, like any value not listed, gives no icon. Exclamation becomes Qt's Warning.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Ok, and any value not listed, gives a lone OK button.
QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// Closing the box with Esc or its close box counts as its cancelling button.
MessageAnswer answerOf(int clicked, MessageButtons buttons) {
    switch (clicked) {
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            break;
    }
    // A box with only Yes and No has no Cancel, so closing it answers No. Closing a lone OK box
    // answers Ok, and every other set answers Cancel.
    if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace

MessageAnswer QtMessages::ask(const Message& message) {
    const QString title = message.title.isEmpty() ? m_programTitle : message.title;
    QMessageBox box(boxIcon(message.icon), title, message.text, boxButtons(message.buttons));
    // The box has no parent, so ApplicationModal blocks every window of the program while it is
    // open.
    box.setWindowModality(Qt::ApplicationModal);
    // Entries and paths are shown as stored, never read as markup.
    box.setTextFormat(Qt::PlainText);
    return answerOf(box.exec(), message.buttons);
}
