/*
 * Tests the keyboard handling of ProgramWindow. Return and keypad Enter press the focused button,
 * or the default button when focus is elsewhere, and Escape presses the cancel button. KeyWindow
 * builds a window with a line edit, three buttons and a fourth inside a QGroupBox, and appends
 * each clicked button's name to pressed. Each case therefore compares that list with what it
 * expects. A data table drives keysPressTheirButtons through combinations of default and cancel
 * button, focused widget and key. Two further tests cover a disabled default button and whether
 * the default mark survives focus moving between buttons.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/Controls.h"
#include "platform/ui/WindowLife.h"

namespace {

// A window with a text box, three buttons and a fourth inside a frame; it records every press.
class KeyWindow : public ProgramWindow {
public:
    // withDefault makes Close the default button and withCancel makes Cancel the cancel button;
    // without them Return and Escape have nothing to fall back on outside a button.
    KeyWindow(WindowLife& life, bool withDefault, bool withCancel) : ProgramWindow(life, "Keys") {
        (new QLineEdit(this))->setObjectName("Box");
        for (const char* name : {"Save", "Close", "Cancel"}) addRecordedButton(this, name);
        // The QGroupBox makes this button a grandchild of the window; findChild searches
        // recursively by default, so button("Framed") still finds it.
        addRecordedButton(new QGroupBox(this), "Framed");
        if (withDefault) setDefaultButton(button("Close"));
        if (withCancel) setCancelButton(button("Cancel"));
    }

    // Returns nullptr for a name that no button carries.
    QPushButton* button(const QString& name) const { return findChild<QPushButton*>(name); }
    QStringList pressed;

private:
    void addRecordedButton(QWidget* parent, const QString& name) {
        QPushButton* added = addButton(parent, name, name, {});
        // name is captured by value, so each button appends its own name after the loop variable
        // is gone.
        connect(added, &QPushButton::clicked, this, [this, name] { pressed.append(name); });
    }
};

}  // namespace

class TestProgramWindow : public QObject {
    Q_OBJECT
private slots:
    void keysPressTheirButtons_data();
    void keysPressTheirButtons();
    void disabledDefaultButtonIsNotPressed();
    void defaultButtonStaysMarkedWhileOthersHaveTheFocus();
};

void TestProgramWindow::keysPressTheirButtons_data() {
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("pressed");
    // Expected list for rows where the key must press no button at all.
    const QStringList none;
    QTest::newRow("Return in a box")
        << true << true << "Box" << int(Qt::Key_Return) << QStringList{"Close"};
    QTest::newRow("keypad Enter in a box")
        << true << true << "Box" << int(Qt::Key_Enter) << QStringList{"Close"};
    QTest::newRow("Escape in a box")
        << true << true << "Box" << int(Qt::Key_Escape) << QStringList{"Cancel"};
    // On a focused button Return presses that button rather than the default one.
    QTest::newRow("Return on another button presses that one")
        << true << true << "Save" << int(Qt::Key_Return) << QStringList{"Save"};
    QTest::newRow("Return on the default button")
        << true << true << "Close" << int(Qt::Key_Return) << QStringList{"Close"};
    QTest::newRow("Return on a button in a frame")
        << true << false << "Framed" << int(Qt::Key_Enter) << QStringList{"Framed"};
    // Escape goes to the cancel button even when another button has the focus.
    QTest::newRow("Escape on another button")
        << true << true << "Save" << int(Qt::Key_Escape) << QStringList{"Cancel"};
    QTest::newRow("Return on a button of a window without default or cancel button")
        << false << false << "Save" << int(Qt::Key_Return) << QStringList{"Save"};
    QTest::newRow("keypad Enter on a framed button, no default button")
        << false << false << "Framed" << int(Qt::Key_Enter) << QStringList{"Framed"};
    // Return from the box presses nothing without a default button, although a cancel button
    // exists.
    QTest::newRow("Return without a default button")
        << false << true << "Box" << int(Qt::Key_Return) << none;
    QTest::newRow("Escape without a cancel button")
        << true << false << "Box" << int(Qt::Key_Escape) << none;
    QTest::newRow("other keys press nothing") << true << true << "Box" << int(Qt::Key_F1) << none;
}

void TestProgramWindow::keysPressTheirButtons() {
    QFETCH(bool, withDefault);
    QFETCH(bool, withCancel);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(QStringList, pressed);

    WindowLife life({});
    // The window is never shown; keyClick delivers the key events straight to the widget named in
    // the row.
    auto* window = new KeyWindow(life, withDefault, withCancel);
    // Guards the table itself: Close is marked default exactly when the row asks for it.
    QCOMPARE(window->button("Close")->isDefault(), withDefault);
    QTest::keyClick(window->findChild<QWidget*>(focused), Qt::Key(key));
    QCOMPARE(window->pressed, pressed);
}

void TestProgramWindow::disabledDefaultButtonIsNotPressed() {
    WindowLife life({});
    auto* window = new KeyWindow(life, true, true);
    window->button("Close")->setEnabled(false);
    // Return with a disabled default button must not fall through to any other button either.
    QTest::keyClick(window->findChild<QWidget*>("Box"), Qt::Key_Return);
    QVERIFY(window->pressed.isEmpty());
}

void TestProgramWindow::defaultButtonStaysMarkedWhileOthersHaveTheFocus() {
    WindowLife life({});
    auto* window = new KeyWindow(life, true, true);
    // The window must be shown and active, because a widget reports hasFocus only inside the
    // active window.
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Focus visits the default button, another button and the framed one, then goes back to the
    // box; after all that, Close must still carry the default mark.
    for (const char* name : {"Close", "Save", "Framed"}) {
        window->button(name)->setFocus(Qt::TabFocusReason);
        QVERIFY(window->button(name)->hasFocus());
    }
    window->findChild<QWidget*>("Box")->setFocus(Qt::TabFocusReason);
    QVERIFY(window->button("Close")->isDefault());
}

QTEST_MAIN(TestProgramWindow)
#include "test_programwindow.moc"
