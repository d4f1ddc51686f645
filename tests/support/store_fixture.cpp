/*
 * Puts a Qt message handler in place that stores each log line as "category: message" and then
 * passes it on to the handler before it. The lines and that earlier handler are shared by the
 * whole process, so two captures must not overlap.
 */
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
        // Held only while the list changes: a previous handler that logs again would otherwise
        // deadlock here.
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

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
int LogCapture::count(const QString &fragment) const
{
    int n = 0;
    for (const QString &line : lines())
        n += line.contains(fragment) ? 1 : 0;
    return n;
}

} // namespace test_support
