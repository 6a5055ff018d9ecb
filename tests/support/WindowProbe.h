#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// Finds and checks the controls of a window by their control names, as a user would see them.

// The window's control of that name and class; fails the test and returns null when there is none.
QWidget* findControl(const QWidget* window, const QString& name, const char* className);

template <class Control = QWidget>
Control* control(const QWidget* window, const QString& name) {
    return static_cast<Control*>(findControl(window, name, Control::staticMetaObject.className()));
}

// Clicks the window's button of that name with the mouse.
void click(const QWidget* window, const QString& name);
// Types text into the window's text box of that name in place of what it held, as a user who
// selects everything first; the box keeps the focus.
void typeInto(const QWidget* window, const QString& name, const QString& text);

// What the window's design gives a control: its caption (text of a label, button or box; none
// when empty), its place and size in twips, and its font.
struct ControlLayout {
    const char* name;
    QString caption;
    int left;
    int top;
    int width;
    int height;
    const char* fontName = "Verdana";
    double fontSize = 9.75;
    bool bold = false;
};

// Compares each control against its design, in the window's own twips.
void verifyLayout(const QWidget* window, const QList<ControlLayout>& design);

// Lets deferred deletions run, so unloaded windows are gone.
void processDeferredDeletes();
