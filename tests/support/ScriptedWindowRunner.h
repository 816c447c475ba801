#pragma once

#include "front/ui/WindowRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QQueue>
#include <QStringList>

#include <functional>

namespace kelvo::front {

// A window runner for tests: each window handed to runModal is shown,
// recorded by its objectName, and given to the next queued script, which
// acts on it as a user would (set controls, click buttons). A window the
// script leaves open, or that finds no script, is closed as by its title bar.
class ScriptedWindowRunner final : public WindowRunner {
public:
    using Script = std::function<void(QWidget& window)>;

    void expect(Script script) { m_scripts.enqueue(std::move(script)); }
    int runModal(QWidget& window) override
    {
        QPointer<QWidget> guard(&window);
        m_opened.append(window.objectName());
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        if (m_scripts.isEmpty()) {
            ++m_unexpected;
        } else {
            Script script = m_scripts.dequeue();
            script(window);
        }
        QApplication::processEvents();
        if (guard && guard->isVisible())
            guard->close();
        if (!guard)
            return 0;
        if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
            return dialog->result();
        return 0;
    }

    // objectName of every window run, in order.
    const QStringList& opened() const { return m_opened; }
    int pendingScripts() const { return int(m_scripts.size()); }
    // Windows that found no script.
    int unexpectedWindows() const { return m_unexpected; }

private:
    QQueue<Script> m_scripts;
    QStringList m_opened;
    int m_unexpected = 0;
};

} // namespace kelvo::front
