#include "front/ui/Commands.h"

#include "front/Messages.h"
#include "front/Prompter.h"
#include "platform/db/DbError.h"

#include <QAction>
#include <QToolButton>

#include <new>

namespace kelvo::front {

void CommandRunner::run(const std::function<void()>& handler, const QString& failedMessage) const
{
    try {
        handler();
    } catch (const db::CancelledError&) {
        // The user stopped the work: nothing went wrong.
    } catch (const Failure& e) {
        // A refusal is told as its message; a failure with details in the
        // error dialog, under its own message or the failed work's.
        if (e.details().isEmpty() && !e.message().isEmpty())
            m_prompter.ShowMessage(kErrorTitle, e.message());
        else
            m_prompter.DisplayError(e, e.message().isEmpty() ? failedMessage : e.message());
    } catch (const std::bad_alloc& e) {
        // A value too large for memory (a stored count, a huge result):
        // the command fails, the window and the host go on.
        m_prompter.DisplayError(e, kOutOfMemoryMessage);
    } catch (const std::exception& e) {
        m_prompter.DisplayError(e, failedMessage);
    }
}

void CommandRunner::connect(QAction& action, std::function<void()> handler, const QString& failedMessage) const
{
    QObject::connect(&action, &QAction::triggered, &action,
                     [this, handler = std::move(handler), failedMessage] { run(handler, failedMessage); });
}

QAction& ShowCommand(QToolButton& button)
{
    auto* action = new QAction(button.text(), button.window());
    action->setObjectName(button.objectName());
    action->setToolTip(button.toolTip());
    button.setDefaultAction(action);
    button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    button.window()->addAction(action);
    return *action;
}

} // namespace kelvo::front
