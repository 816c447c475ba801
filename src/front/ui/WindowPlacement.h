#pragma once

class QWidget;

namespace kelvo::front {

// Where a window opens: where the user last left a window of its name (its
// size and position, kept per user with QSettings), or else centred on the
// window it belongs to, or on the screen for the first. The window's size
// and position are kept again whenever it closes or hides.
// Then it is fitted on the screen.
void PlaceWindow(QWidget& window);

// Makes the window no larger than its screen's free area (as far as its
// contents allow) and moves it wholly onto it.
void FitOnScreen(QWidget& window);

} // namespace kelvo::front
