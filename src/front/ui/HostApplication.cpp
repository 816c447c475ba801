/*
 * Sets up the Qt application for the component's windows. EnsureApplication makes a QApplication
 * when the host has none and prepares it right to left, with the Persian font and Qt's Persian
 * translations; it refuses when the host runs a QCoreApplication. PrepareFileDialog gives Qt's own
 * file dialog the same look. OpenWindows lists the visible top-level widgets.
 */
#include "front/ui/HostApplication.h"

#include "front/ui/AppStyle.h"
#include "platform/automation/AutomationError.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

namespace kelvo::front {

QWidgetList OpenWindows()
{
    QWidgetList open;
    // Without a QApplication (none at all, or only a QCoreApplication) topLevelWidgets is never
    // asked, and the list stays empty.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                open << w;
    return open;
}

void PrepareApplication(QApplication& application)
{
    application.setLayoutDirection(Qt::RightToLeft);
    application.setFont(PersianFont());
    // Qt's own dialogs and buttons (file, colour, print, message boxes, the
    // menus of text boxes) speak Persian too.
    auto* qtTexts = new QTranslator(&application);
    // Looks for the qtbase translation for Persian (Iran) in Qt's translation folder; when none
    // loads, the translator is deleted instead of being installed empty.
    if (qtTexts->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(qtTexts);
    else
        delete qtTexts;
}

void PrepareFileDialog(QFileDialog& dialog)
{
    // Only Qt's own widget dialog has the named child boxes looked up below, so this option comes
    // first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::List);
    // Paths read left to right: "/tmp/reports", not "tmp/reports/".
    for (const char* box : {"fileNameEdit", "lookInCombo"})
        if (auto* widget = dialog.findChild<QWidget*>(QLatin1String(box)))
            widget->setLayoutDirection(Qt::LeftToRight);
}

QApplication& EnsureApplication()
{
    if (!QCoreApplication::instance()) {
        // The arguments must outlive the application object.
        static int argc = 1;
        static char name[] = "kelvoreport";
        static char* argv[] = {name, nullptr};
        // Made on the heap and not deleted here, so it stays for the rest of the process; a later
        // call finds it through QCoreApplication::instance.
        auto* application = new QApplication(argc, argv);
        PrepareApplication(*application);
    }
    // A QApplication that the host made itself is used as it is, without PrepareApplication.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        throw automation::AutomationError(
            automation::ErrNotSupportedAction,
            QStringLiteral("The report manager is a window: the host runs an application without windows "
                           "(a QCoreApplication), so none can be opened."));
    return *application;
}

} // namespace kelvo::front
