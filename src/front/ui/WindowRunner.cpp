/*
 * Runs a window modally. A dialog runs through exec(); any other widget is made application-modal,
 * shown, and a local event loop runs until the widget closes, hides or is destroyed. ShowWindow
 * places the window first and then either hands it to a runner or shows it modelessly.
 */
#include "front/ui/WindowRunner.h"

#include "front/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace kelvo::front {

namespace {

// Ends an event loop when the watched window closes or hides.
class CloseWatcher final : public QObject {
public:
    explicit CloseWatcher(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter ends the loop but never consumes the event, so the window still handles it.
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

} // namespace

int ModalLoopRunner::runModal(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        return dialog->exec();
    // The window may be destroyed while the loop runs; the destroyed signal then ends the loop,
    // and the guard keeps the cleanup from touching it.
    QPointer<QWidget> guard(&window);
    QEventLoop loop;
    CloseWatcher watcher(loop);
    window.installEventFilter(&watcher);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The previous modality is restored afterwards so the window is not left application-modal for
    // a later modeless show.
    const Qt::WindowModality previous = window.windowModality();
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(previous);
    }
    // A window that is not a dialog has no result, so 0 is returned.
    return 0;
}

int ShowWindow(QWidget& window, bool modal, WindowRunner& runner)
{
    PlaceWindow(window);
    if (modal)
        return runner.runModal(window);
    window.show();
    return 0;
}

} // namespace kelvo::front
