#pragma once

// Helpers of the benchmarks that drive screens (built with bench_main_widgets.cpp).
#include "bench_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench_support {

// Turns the event loop until `done` holds or `timeoutMs` passes, deleting
// what was deleted later as the application's own loop would.
inline bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

} // namespace bench_support
