#include "store/serial_worker.h"

#include "store/store_log.h"

#include <pthread.h>

namespace store {

SerialWorker::SerialWorker()
    : m_thread([this] { runJobs(); })
{
    // A name makes the thread easy to find in a debugger or in top.
    pthread_setname_np(m_thread.native_handle(), "zentil-store");
}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialWorker::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialWorker::runJobs()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping only once the queue is empty is what drains it.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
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
