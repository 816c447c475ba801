#include "front/ui/OffWindowThread.h"

#include "front/Messages.h"
#include "front/ui/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QEvent>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <thread>

namespace kelvo::front {

namespace {

// How long work runs before the indicator offers to stop it; until then the
// window takes no input, so that nothing starts over the work.
constexpr int kIndicatorDelayMs = 400;

// What the worker and the waiting window share: the worker's connection
// while it works, so that a stop reaches its statement, and the outcome.
struct Shared {
    QMutex mutex;
    db::Connection* running = nullptr;
    bool stopped = false;
    bool done = false;
    std::exception_ptr error;
    QPointer<QEventLoop> waiting; // cleared before the waiting loop goes
};

void Work(const std::shared_ptr<Shared>& shared, const QString& provider, const QString& connectionString,
          const std::function<void(db::Connection&)>& work)
{
    std::exception_ptr error;
    try {
        db::Connection connection;
        connection.setProvider(provider);
        connection.setConnectionString(connectionString);
        struct Detach {
            Shared& s;
            ~Detach()
            {
                QMutexLocker lock(&s.mutex);
                s.running = nullptr;
            }
        } detach{*shared};
        connection.open();
        {
            QMutexLocker lock(&shared->mutex);
            if (shared->stopped)
                throw db::CancelledError(QString());
            shared->running = &connection;
        }
        work(connection);
    } catch (...) {
        error = std::current_exception();
    }
    QMutexLocker lock(&shared->mutex);
    shared->done = true;
    shared->error = error;
    if (shared->waiting)
        QMetaObject::invokeMethod(shared->waiting, &QEventLoop::quit, Qt::QueuedConnection);
}

// Stops the wait when the window is hidden or closed.
class WindowWatch final : public QObject {
public:
    WindowWatch(QWidget& window, std::function<void()> gone) : m_gone(std::move(gone)) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            m_gone();
        return false;
    }

private:
    std::function<void()> m_gone;
};

} // namespace

void RunOffWindowThread(QWidget& window, const db::Connection& like, std::function<void(db::Connection&)> work)
{
    auto shared = std::make_shared<Shared>();
    QEventLoop loop;
    shared->waiting = &loop;
    std::thread(Work, shared, like.provider(), like.connectionString(), std::move(work)).detach();

    const WaitCursor cursor;
    const auto done = [&shared] {
        QMutexLocker lock(&shared->mutex);
        return shared->done;
    };
    bool stopped = false;
    const auto stop = [&] {
        stopped = true;
        loop.quit();
    };
    // At first the window is painted but takes no input.
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &loop, &QEventLoop::quit);
    moment.start(kIndicatorDelayMs);
    if (!done())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::unique_ptr<QProgressDialog> indicator;
    std::unique_ptr<WindowWatch> watch;
    if (!done()) {
        // Past the moment, a modal indicator takes the input and offers to stop.
        indicator = std::make_unique<QProgressDialog>(kDatabaseWorkText, kStopCaption, 0, 0, &window);
        indicator->setObjectName(QStringLiteral("DatabaseWork"));
        indicator->setWindowModality(Qt::ApplicationModal);
        indicator->setMinimumDuration(0);
        indicator->setAutoReset(false);
        indicator->setAutoClose(false);
        QObject::connect(indicator.get(), &QProgressDialog::canceled, &loop, stop);
        watch = std::make_unique<WindowWatch>(window, stop);
        indicator->show();
        while (!done() && !stopped)
            loop.exec();
    }
    {
        QMutexLocker lock(&shared->mutex);
        shared->waiting = nullptr;
        if (!shared->done) {
            shared->stopped = true;
            if (shared->running)
                shared->running->cancel();
        }
    }
    watch.reset();
    indicator.reset();
    QMutexLocker lock(&shared->mutex);
    if (!shared->done)
        throw db::CancelledError(QString());
    if (shared->error)
        std::rethrow_exception(shared->error);
}

} // namespace kelvo::front
