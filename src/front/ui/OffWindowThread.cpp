#include "front/ui/OffWindowThread.h"

#include "front/Messages.h"
#include "front/ui/WaitCursor.h"
#include "platform/db/BackgroundWork.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace kelvo::front {

namespace {

// How long work runs before the indicator offers to stop it; until then the
// window takes no input, so that nothing starts over the work.
constexpr int kIndicatorDelayMs = 400;

// Drops the user's input while it lives, so that nothing starts over the
// work (a postponed click would run once the work is done).
class InputDrop final : public QObject {
public:
    InputDrop() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

// Stops the wait when the window is hidden or closed.
class WindowWatch final : public QObject {
public:
    WindowWatch(QWidget& window, std::function<void()> gone) : m_gone(std::move(gone))
    {
        window.installEventFilter(this);
    }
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
    QEventLoop loop;
    // The worker's end reaches the loop while the work object lives, which is
    // no longer than the loop.
    db::BackgroundWork background(
        like, std::move(work), [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    const WaitCursor cursor;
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
    if (!background.isFinished()) {
        const InputDrop dropped;
        loop.exec();
    }
    if (!background.isFinished()) {
        // Past the moment, a modal indicator takes the input and offers to stop.
        QProgressDialog indicator(kDatabaseWorkText, kStopCaption, 0, 0, &window);
        indicator.setObjectName(QStringLiteral("DatabaseWork"));
        indicator.setWindowModality(Qt::ApplicationModal);
        indicator.setMinimumDuration(0);
        indicator.setAutoReset(false);
        indicator.setAutoClose(false);
        QObject::connect(&indicator, &QProgressDialog::canceled, &loop, stop);
        const WindowWatch watch(window, stop);
        indicator.show();
        while (!background.isFinished() && !stopped)
            loop.exec();
    }
    if (!background.isFinished()) {
        background.cancel(); // the worker ends by itself
        throw db::CancelledError(QString());
    }
    background.wait();
}

} // namespace kelvo::front
