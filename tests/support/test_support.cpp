/*
 * Sends mouse and key input from inside a short-lived event loop, so its effects have been handled
 * when the helper returns. Each input helper goes through deliver(), directly or by way of another
 * helper.
 */
#include "support/test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace test_support {

void deliver(const std::function<void()> &action)
{
    QEventLoop loop;
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            action();
            // Queued behind everything the input posted, so the loop
            // handles those first, as the application's own loop does.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
    // One more pass for what the handled events posted in turn.
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletes alone, so objects given to deleteLater() are
    // destroyed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void click(
    QWidget *widget, QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Events handled before the queued action may destroy the widget; the input is then dropped.
    const QPointer<QWidget> target(widget);
    deliver([&] {
        if (target)
            QTest::mouseClick(target, button, modifiers, position);
    });
}

void clickWindowAt(QWidget *window, QPoint position)
{
    // childAt() gives null where no child lies, and the window itself is clicked. Otherwise the
    // position is converted: (15, 25) on a child at (10, 20) becomes (5, 5).
    QWidget *hit = window->childAt(position);
    click(hit ? hit : window, hit ? hit->mapFrom(window, position) : position);
}

void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QPointer<QWidget> target(widget);
    deliver([&] {
        if (target)
            QTest::keyClick(target, key, modifiers);
    });
}

void retypeText(QWidget *widget, const QString &text)
{
    pressKey(widget, Qt::Key_A, Qt::ControlModifier);
    pressKey(widget, Qt::Key_Backspace);
    typeText(widget, text);
}

void typeText(QWidget *widget, const QString &text)
{
    const QPointer<QWidget> target(widget);
    deliver([&] {
        if (target)
            QTest::keyClicks(target, text);
    });
}

void pressKeyOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    deliver([&] {
        // Looked up inside the loop, so focus changes handled just before count. Without focus or
        // an active window, nothing is sent.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (target)
            QTest::keyClick(target, key, modifiers);
    });
}

} // namespace test_support
