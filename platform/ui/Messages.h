#pragma once

#include <QString>

class QWidget;

// Message boxes and questions. Every message the user sees goes through this interface, so tests
// can record the exact texts and answer the questions.
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    QString title;  // empty: the program's own title
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class Messages {
public:
    virtual ~Messages() = default;
    // Shows the message and returns the button chosen.
    virtual MessageAnswer ask(const Message& message) = 0;

    // A message with only an OK button.
    void tell(const QString& title, const QString& text, MessageIcon icon) {
        ask({title, text, icon, MessageButtons::Ok});
    }
};

// Real message boxes, application-modal, titled with the program's name when the message has none.
class QtMessages : public Messages {
public:
    explicit QtMessages(QString programTitle) : m_programTitle(std::move(programTitle)) {}
    MessageAnswer ask(const Message& message) override;

private:
    QString m_programTitle;
};
