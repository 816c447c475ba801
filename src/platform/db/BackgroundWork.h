#pragma once

#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

namespace kelvo::db {

class Connection;

// Work on the database on a worker thread over a connection of its own (the
// provider and connection string of the one given), so that the calling
// thread stays free. cancel() reaches the running statement from any
// thread; the work then fails with CancelledError. Nothing ever waits for
// the worker against its will: an owner that goes first cancels the work
// and leaves the worker to end by itself (the connection and what the work
// captured are the worker's own).
class BackgroundWork {
public:
    // `ended` is called on the worker when the work has ended, however it
    // ended, unless the owner is gone by then.
    BackgroundWork(const Connection& like, std::function<void(Connection&)> work, std::function<void()> ended = {});
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void cancel();
    bool isFinished() const;
    // Waits for the work to end; rethrows what it threw.
    void wait();

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared, const QString& provider, const QString& connectionString,
                    const std::function<void(Connection&)>& work);
    std::shared_ptr<Shared> m_shared;
};

} // namespace kelvo::db
