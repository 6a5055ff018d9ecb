/*
 * Answers message boxes from a queue and checks each answer against the buttons the message
 * offers.
 */
#include "tests/support/ScriptedMessages.h"

#include <QTest>

namespace {

bool offers(MessageButtons buttons, MessageAnswer answer) {
    switch (buttons) {
        case MessageButtons::Ok:
            return answer == MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            return answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
        case MessageButtons::YesNoCancel:
            // YesNoCancel accepts every answer except Ok.
            return answer != MessageAnswer::Ok;
    }
    return false;
}

}  // namespace

MessageAnswer ScriptedMessages::ask(const Message& message) {
    m_shown.append(message);
    // OK-only messages are answered without touching the queue, so queued answers stay for the
    // next question.
    if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable("Unexpected question: " + message.text), __FILE__, __LINE__);
        // An unscripted question fails the test and answers Cancel.
        return MessageAnswer::Cancel;
    }
    const MessageAnswer answer = m_answers.takeFirst();
    if (!offers(message.buttons, answer))
        QTest::qFail(qPrintable("Answer not offered by: " + message.text), __FILE__, __LINE__);
    // An answer the buttons do not offer is still returned after the failure is recorded.
    return answer;
}
