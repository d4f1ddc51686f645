#pragma once

// The event loop as tests without widgets drive it: coroutines run to their
// end, and waits last until what is expected holds.
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <functional>

namespace test_support {

// Runs a coroutine to its end on a nested event loop and returns its value.
template <typename T> T run(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}

inline void run(QCoro::Task<> &&task)
{
    QCoro::waitFor(std::move(task));
}

// Spins the event loop until `done` holds or `timeoutMs` passes.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 5000);

// Handles every event already posted and whatever those post in turn, until
// nothing is left to handle (timers not yet due stay waiting), or
// `timeoutMs` passes. What a test then sees has no queued step still to come.
void drainEvents(int timeoutMs = 5000);

} // namespace test_support
