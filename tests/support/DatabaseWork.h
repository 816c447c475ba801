#pragma once

// Database work a window runs off its thread: stopping it once its
// indicator is offered, and noting that the window's events went on.
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kelvo::test {

// Watches the window for the indicator of database work; once it shows,
// does `then` with it (by default: presses its stop button). Notes whether
// a timer of the window fired meanwhile, that is, whether the window's
// events went on while the work ran.
class WhenDatabaseWorkIsOffered {
public:
    explicit WhenDatabaseWorkIsOffered(QWidget& window, std::function<void(QProgressDialog&)> then = PressStop)
        : m_then(std::move(then))
    {
        QTimer::singleShot(100, &window, [this] { m_eventsWentOn = true; });
        QObject::connect(&m_poll, &QTimer::timeout, &window, [this, &window] {
            auto* indicator = window.findChild<QProgressDialog*>(QStringLiteral("DatabaseWork"));
            if (indicator && indicator->isVisible()) {
                m_poll.stop();
                m_then(*indicator);
            }
        });
        m_poll.start(20);
    }
    bool eventsWentOn() const { return m_eventsWentOn; }

    static void PressStop(QProgressDialog& indicator) { indicator.findChild<QPushButton*>()->click(); }

private:
    std::function<void(QProgressDialog&)> m_then;
    QTimer m_poll;
    bool m_eventsWentOn = false;
};

} // namespace kelvo::test
