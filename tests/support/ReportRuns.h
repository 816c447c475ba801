#pragma once

// Waiting for a run of the report display control and finding the viewers
// it opens, for the tests of windows that run reports.
#include "presentation/ui/FormReportBuilder.h"
#include "presentation/ui/KelvoReport.h"
#include "support/ScriptedPrompter.h"
#include "support/TempCatalogue.h"
#include "support/WindowFixture.h"

#include <QApplication>

#include <QEventLoop>
#include <QTimer>

namespace kelvo::test {

// Returns when the control's run has ended (ten seconds at most).
inline void WaitForRun(presentation::KelvoReport& control)
{
    if (!control.isRunning())
        return;
    QEventLoop loop;
    QObject::connect(&control, &presentation::KelvoReport::runEnded, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The report display control on a copy of the demo catalogue, signed in as
// the first user and shown.
struct DemoDisplayControl {
    TempCatalogue catalogue = TempCatalogue::demo();
    front::ScriptedPrompter prompter;
    TestWindows windows;
    presentation::KelvoReport control{prompter, windows};

    DemoDisplayControl()
    {
        control.setOleConnectionString(catalogue.connectionString());
        control.setUserID(1);
        control.setEmployeeID(1);
        control.setPositionID(1);
        control.resize(900, 600);
        control.show();
    }
};

// Runs the report and waits until its run has ended.
inline void RunToEnd(presentation::KelvoReport& control, qint32 reportID)
{
    control.RunReport(reportID);
    WaitForRun(control);
}

// The viewer window shown with this caption; null when none is.
// The viewer shown under this title (followed by its run's values, if any).
inline presentation::FormViewReport* ShownViewer(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormViewReport") && w->isVisible() &&
            (w->windowTitle() == title || w->windowTitle().startsWith(title + QStringLiteral(" — "))))
            return static_cast<presentation::FormViewReport*>(w);
    return nullptr;
}

} // namespace kelvo::test
