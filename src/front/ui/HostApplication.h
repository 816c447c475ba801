#pragma once

#include <QWidgetList>

class QApplication;
class QFileDialog;

namespace kelvo::front {

// Right to left, the Persian font and Qt's own texts in Persian for every
// window of the application.
void PrepareApplication(QApplication& application);

// Qt's own file dialog as the system shows it, whatever the desktop: in
// Persian and right to left, the file names only (the details columns
// would speak the desktop's language), the file name box left to right.
void PrepareFileDialog(QFileDialog& dialog);

// The application object the windows need. A host that runs none (a host
// written in C, say) gets one made by the component and prepared; a host that
// runs a QCoreApplication without widgets cannot show windows, which raises
// AutomationError 445.
QApplication& EnsureApplication();

// The application's top-level windows that are shown; none without an
// application.
QWidgetList OpenWindows();

} // namespace kelvo::front
