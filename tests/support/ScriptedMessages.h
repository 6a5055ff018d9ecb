#pragma once

#include <QList>
#include <QString>

#include "platform/ui/Messages.h"

// Records every message and answers questions from a queue; a message with only an OK button
// needs no answer. A question with no answer queued fails the test, and so does an answer the
// message's buttons do not offer.
class ScriptedMessages : public Messages {
public:
    MessageAnswer ask(const Message& message) override;

    void queueAnswer(MessageAnswer answer) { m_answers.append(answer); }

    const QList<Message>& shown() const { return m_shown; }
    Message last() const { return m_shown.isEmpty() ? Message{} : m_shown.last(); }
    int unusedAnswers() const { return int(m_answers.size()); }
    void clear() {
        m_shown.clear();
        m_answers.clear();
    }

private:
    QList<Message> m_shown;
    QList<MessageAnswer> m_answers;
};
