#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Answers real modal dialogs as they come, one step for each, while the code under test waits in
// them. Keep the script alive until the last dialog is answered.
class DialogScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;
    explicit DialogScript(QList<Step> steps);
    bool isDone() const { return m_steps.isEmpty(); }

private:
    void answer();

    QList<Step> m_steps;
    QTimer m_poll;
    QPointer<QWidget> m_answered;
};

// A step for a dialog of class D; fails the test when another kind of dialog comes.
template <class D>
DialogScript::Step answerAs(std::function<void(D*)> answer) {
    return [answer](QWidget* shown) {
        auto* dialog = qobject_cast<D*>(shown);
        if (!dialog) {
            QTest::qFail(qPrintable(QStringLiteral("a %1 came instead of a %2")
                                        .arg(shown->metaObject()->className(),
                                             D::staticMetaObject.className())),
                         __FILE__, __LINE__);
            return;
        }
        answer(dialog);
    };
}
