#pragma once

class QWidget;

namespace kelvo::front {

// How a modal window is run. A window never calls exec() on a child: it
// hands the child to its front::Windows (Windows::show), and the program's
// Windows runs it through a WindowRunner, a ModalLoopRunner. Tests run the
// real child windows with the ScriptedWindowRunner of tests/support, whose
// scripts set a child's controls and press its buttons as a user would, in
// place of a blocking event loop. The same runner serves the modal and
// modeless choice of the ModalWindows flag through ShowWindow().
class WindowRunner {
public:
    virtual ~WindowRunner() = default;
    // Shows the window modally and returns when it is closed: the dialog's
    // result for a QDialog, 0 for another window.
    virtual int runModal(QWidget& window) = 0;
};

// Runs the window in a modal event loop (QDialog::exec for dialogs).
class ModalLoopRunner final : public WindowRunner {
public:
    int runModal(QWidget& window) override;
};

// Shows window modally through runner when modal is true (returning its
// result), else modelessly (returning 0 at once).
int ShowWindow(QWidget& window, bool modal, WindowRunner& runner);

} // namespace kelvo::front
