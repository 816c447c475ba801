/*
 * Runs database work on a detached thread, over a connection that the thread opens for itself. The
 * owner and the thread share one Shared block by shared pointer, so the block lives as long as
 * either side does. The thread publishes its connection in running only after opening it. When the
 * work ends, it records done and the error, wakes any waiters and calls ended.
 */
#include "platform/db/BackgroundWork.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QWaitCondition>

#include <exception>
#include <thread>

namespace kelvo::db {

// What the worker and the owner share: the worker's connection while the
// work runs, so that a cancel reaches its statement, and the outcome.
struct BackgroundWork::Shared {
    mutable QMutex mutex;
    QWaitCondition endedCondition;
    Connection* running = nullptr;
    // Remembers a cancel that arrived before running was set.
    bool cancelled = false;
    bool done = false;
    std::exception_ptr error;
    std::function<void()> ended; // cleared when the owner goes
};

BackgroundWork::BackgroundWork(const Connection& like, std::function<void(Connection&)> work,
                               std::function<void()> ended)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->ended = std::move(ended);
    // The thread gets its own copies of the shared pointer, the provider, the connection string
    // and the work, so none of them refers to the owner.
    std::thread(&BackgroundWork::run, m_shared, like.provider(), like.connectionString(), std::move(work)).detach();
}

BackgroundWork::~BackgroundWork()
{
    cancel();
    QMutexLocker lock(&m_shared->mutex);
    // Cleared under the same lock the worker holds when it calls ended, so once this returns,
    // ended has either already run or never will.
    m_shared->ended = nullptr;
}

void BackgroundWork::cancel()
{
    QMutexLocker lock(&m_shared->mutex);
    // After done there is no statement left to cancel.
    if (m_shared->done)
        return;
    m_shared->cancelled = true;
    if (m_shared->running)
        m_shared->running->cancel();
}

bool BackgroundWork::isFinished() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->done;
}

void BackgroundWork::wait()
{
    QMutexLocker lock(&m_shared->mutex);
    while (!m_shared->done)
        m_shared->endedCondition.wait(&m_shared->mutex);
    if (m_shared->error)
        std::rethrow_exception(m_shared->error);
}

void BackgroundWork::run(const std::shared_ptr<Shared>& shared, const QString& provider,
                         const QString& connectionString, const std::function<void(Connection&)>& work)
{
    std::exception_ptr error;
    try {
        Connection connection;
        connection.setProvider(provider);
        connection.setConnectionString(connectionString);
        // Declared after connection, so it is destroyed first. running is cleared before the
        // connection dies, even on a throw, and cancel never reaches a destroyed connection.
        struct Detach {
            Shared& s;
            ~Detach()
            {
                QMutexLocker lock(&s.mutex);
                s.running = nullptr;
            }
        } detach{*shared};
        // A login cannot be cancelled: a cancel that comes meanwhile is seen after it.
        connection.open();
        {
            QMutexLocker lock(&shared->mutex);
            if (shared->cancelled)
                throw CancelledError(QString());
            shared->running = &connection;
        }
        work(connection);
    } catch (...) {
        error = std::current_exception();
    }
    QMutexLocker lock(&shared->mutex);
    shared->done = true;
    shared->error = error;
    shared->endedCondition.wakeAll();
    // ended runs with the mutex held, so it must not call cancel, isFinished or wait, which lock
    // the same non-recursive mutex.
    if (shared->ended)
        shared->ended();
}

} // namespace kelvo::db
