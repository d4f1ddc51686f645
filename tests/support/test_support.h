#pragma once

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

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

} // namespace test_support
