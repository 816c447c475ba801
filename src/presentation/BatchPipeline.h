#pragma once

#include "presentation/ResultTable.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace kelvo::presentation {

// Hands the batches a reader fetches to a worker thread that shapes and
// writes them, so that reading and writing overlap on two cores. At most
// kWaiting batches wait between them, so memory stays flat. The reader
// keeps its connection on its own thread; the worker touches none. A
// failure of the worker stops the handing on and is rethrown by finish();
// leaving early (the reader failed) stops the worker without more work.
// Without a worker (a consumer that draws with fonts, which only the main
// thread may) each batch is consumed as it is pushed.
class BatchPipeline {
public:
    static constexpr size_t kWaiting = 4;

    BatchPipeline(std::function<void(const Batch&)> consume, bool onWorker);
    ~BatchPipeline();
    BatchPipeline(const BatchPipeline&) = delete;
    BatchPipeline& operator=(const BatchPipeline&) = delete;

    // Hands a batch on, waiting while kWaiting do; false once the worker
    // failed, so that the reader stops.
    bool push(Batch batch);
    // Waits until the worker has taken every batch; rethrows its failure.
    void finish();

private:
    void work();
    void stop();

    std::function<void(const Batch&)> m_consume;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_waiting;
    bool m_closed = false;  // no batch follows
    bool m_stopped = false; // the worker takes no more
    bool m_done = false;    // the worker has ended
    std::exception_ptr m_failure;
    std::thread m_worker;
};

} // namespace kelvo::presentation
