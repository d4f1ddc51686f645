#include "store/serial_worker.h"

#include "store/store_log.h"

#include <pthread.h>

namespace store {

SerialWorker::SerialWorker()
    : thread_([this] { runJobs(); })
{
    // A name makes the thread easy to find in a debugger or in top.
    pthread_setname_np(thread_.native_handle(), "zentil-store");
}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialWorker::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SerialWorker::runJobs()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping only once the queue is empty is what drains it.
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // One failed job must not take the queue, and every job after it, down.
        try {
            job();
        } catch (const std::exception &error) {
            qCCritical(storeLog) << "store job failed:" << error.what();
        } catch (...) {
            qCCritical(storeLog) << "store job failed";
        }
    }
}

} // namespace store
