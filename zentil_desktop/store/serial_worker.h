#pragma once

#include <QFuture>
#include <QPromise>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace store {

// Runs jobs one at a time, in the order they were posted, on a thread of its
// own. Destruction runs every job already posted, then stops the thread, so it
// must not happen inside one of those jobs.
class SerialWorker final {
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // Queues job and returns at once.
    void post(std::function<void()> job);

    // Queues job; the future finishes with what it returns once it has run.
    // Awaited with QCoro, the awaiting coroutine resumes on its own thread.
    template <typename Job> auto submit(Job job) -> QFuture<std::invoke_result_t<Job &>>;

private:
    void runJobs();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    // Last, so the queue exists before the thread starts reading it.
    std::thread thread_;
};

template <typename Job> auto SerialWorker::submit(Job job) -> QFuture<std::invoke_result_t<Job &>>
{
    using Result = std::invoke_result_t<Job &>;
    // shared_ptr because QPromise cannot be copied and std::function needs copies.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    post([promise, job = std::move(job)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                job();
            else
                promise->addResult(job());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

} // namespace store
