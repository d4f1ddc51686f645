#include "support/test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace test_support {

bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // As the application's own loop does: processEvents alone leaves
        // objects deleted later in place when called outside a nested loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void click(
    QWidget *widget, QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const QPointer<QWidget> target(widget);
    deliver([&] {
        if (target)
            QTest::mouseClick(target, button, modifiers, position);
    });
}

void clickWindowAt(QWidget *window, QPoint position)
{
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
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (target)
            QTest::keyClick(target, key, modifiers);
    });
}

} // namespace test_support

#include "support/store_fixture.h"

#include <mutex>

namespace test_support {

namespace {

std::mutex logMutex;
QStringList capturedLines;
QtMessageHandler previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        std::lock_guard lock(logMutex);
        capturedLines << QString::fromLatin1(context.category ? context.category : "")
                + QLatin1String(": ") + message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

LogCapture::LogCapture()
{
    std::lock_guard lock(logMutex);
    capturedLines.clear();
    previousHandler = qInstallMessageHandler(captureMessage);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler);
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(logMutex);
    return capturedLines;
}

int LogCapture::count(const QString &fragment) const
{
    int n = 0;
    for (const QString &line : lines())
        n += line.contains(fragment) ? 1 : 0;
    return n;
}

} // namespace test_support
