#pragma once

// What widget, screen and application tests share on top of the event loop:
// mouse and keyboard input as the application receives it.
#include "support/event_loop.h"

#include <QPoint>

class QWidget;

namespace test_support {

// Input as the application receives it: `action` runs from inside a running
// event loop, which then handles what the input posted (deferred deletes,
// queued calls, focus changes) in the order the application would, before
// this returns. Input sent from plain test code skips that order.
void deliver(const std::function<void()> &action);

// Mouse and keyboard through deliver(). A null position is the centre.
void click(QWidget *widget, QPoint position = {}, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {});
// A click at `position` in `window`, on whichever widget a real pointer
// would hit there (widgets transparent for the mouse let it through).
void clickWindowAt(QWidget *window, QPoint position);
void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void typeText(QWidget *widget, const QString &text);
// Ctrl+A, Backspace, then `text`: what the field holds is replaced as a cashier does it.
void retypeText(QWidget *widget, const QString &text);
// The key goes to whatever has the keyboard focus, as a real key press does.
void pressKeyOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

} // namespace test_support
