/*
 * Shows the program's three message dialogs for the prompter. Each present method builds its
 * dialog over the active window and fills it, then hands it to run. run styles the dialog with the
 * stored colours and shows it modally through the window runner, with the arrow cursor overriding
 * any other cursor until the dialog closes.
 */
#include "front/ui/DialogPrompter.h"

#include "front/ui/MessageDialogs.h"
#include "front/ui/WindowRunner.h"

#include <QApplication>
#include <QGuiApplication>

namespace kelvo::front {

DialogPrompter::DialogPrompter(WindowRunner& runner, WindowColours colours) : m_runner(runner), m_colours(colours)
{
}

int DialogPrompter::run(QWidget& dialog)
{
    StyleWindow(dialog, m_colours);
    // The override cursor is pushed before the modal run and popped after it, so any cursor set
    // before the dialog comes back once it closes.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = m_runner.runModal(dialog);
    QGuiApplication::restoreOverrideCursor();
    return result;
}

YesNoAnswer DialogPrompter::presentYesNo(const QString& title, const QString& question)
{
    FormYesNo dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setQuestion(question);
    // The modal result is not used: the answer is what the clicked button stored, or Cancel when
    // none was clicked.
    run(dialog);
    return dialog.answer();
}

void DialogPrompter::presentMessage(const QString& title, const QString& message)
{
    FormMsg dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setMessage(message);
    run(dialog);
}

void DialogPrompter::presentError(const ErrorReport& report)
{
    FormError dialog(QApplication::activeWindow());
    dialog.setMessage(report.message);
    dialog.setDetails(report.details);
    dialog.setWindowTitle(report.caption);
    run(dialog);
}

} // namespace kelvo::front
