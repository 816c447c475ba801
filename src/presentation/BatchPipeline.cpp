/*
 * Moves batches from push to the consumer through a bounded deque guarded by one mutex and one
 * condition variable, which each change of state notifies. m_closed lets the worker end once the
 * deque is empty, m_stopped ends it at once, and m_done tells push and finish that the worker has
 * gone.
 */
#include "presentation/BatchPipeline.h"

namespace kelvo::presentation {

BatchPipeline::BatchPipeline(std::function<void(const Batch&)> consume, bool onWorker) : m_consume(std::move(consume))
{
    if (onWorker)
        m_worker = std::thread([this] { work(); });
}

BatchPipeline::~BatchPipeline()
{
    stop();
}

void BatchPipeline::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_closed = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

bool BatchPipeline::push(Batch batch)
{
    if (!m_worker.joinable()) {
        m_consume(batch);
        return true;
    }
    std::unique_lock lock(m_mutex);
    // With kWaiting (4) batches queued, a fifth push blocks until the worker pops one.
    m_changed.wait(lock, [this] { return m_waiting.size() < kWaiting || m_failure || m_done; });
    if (m_failure || m_done)
        return false;
    m_waiting.push_back(std::move(batch));
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void BatchPipeline::finish()
{
    if (!m_worker.joinable())
        return;
    {
        std::unique_lock lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_done; });
    }
    if (m_worker.joinable())
        m_worker.join();
    // The failure is read only after the join, when the worker can no longer write it.
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void BatchPipeline::work()
{
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closed; });
            // After stop, batches still queued are left untaken; after finish alone the worker
            // drains the deque first.
            if (m_stopped || m_waiting.empty())
                break;
            batch = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        m_changed.notify_all();
        try {
            m_consume(batch);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            break;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
        // A push that is blocked wakes on m_done and returns false instead of queueing.
        m_waiting.clear();
    }
    m_changed.notify_all();
}

} // namespace kelvo::presentation
