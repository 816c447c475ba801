#pragma once

class QDialog;

namespace kelvo::front {

// How every dialog answers the keyboard. Enter on a command presses it;
// Enter that no other control takes (a list, a tree or a text to read keeps
// it) presses the dialog's accepting command (cmdYes, cmdOK, cmdContinue,
// cmdBack or cmdFinalSave), and Escape its cancelling one (cmdCancel,
// cmdExit or btmExit), so that a key does what the button does; a dialog
// without such a command keeps Qt's own answer. Tab moves through the
// controls in reading order, set from the dialog's layouts when it is first
// shown: a row from its reading edge (the right one, right to left), rows
// from the top, and the controls of one part of the dialog together.
void AnswerKeys(QDialog& dialog);

} // namespace kelvo::front
