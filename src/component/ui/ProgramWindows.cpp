/*
 * Opens the program's windows and dialogs for a session, each gated on the rights of the session's
 * position. refusesSight checks that a report may be seen and refusesChange that it may be
 * changed, both inside a CommandRunner with the shared prompter. Viewers, builders and managers
 * are created on the heap with WA_DeleteOnClose and shown through ShowWindow and the runner.
 * Editing dialogs live on the stack and are shown modally or run through their own methods.
 * openViewer and openManager make sure the application exists before building any widget. The last
 * manager opened is remembered in m_lastManager.
 */
#include "component/ui/ProgramWindows.h"

#include "design/ui/FormReportQuery.h"
#include "front/HostContext.h"
#include "front/Messages.h"
#include "front/Prompter.h"
#include "front/ReportRights.h"
#include "front/ui/AppStyle.h"
#include "front/ui/Commands.h"
#include "front/ui/DialogPrompter.h"
#include "front/ui/HostApplication.h"
#include "front/ui/WindowRunner.h"
#include "management/HostComponents.h"
#include "management/Messages.h"
#include "management/ui/FormReportMan.h"
#include "management/ui/FormSearch.h"
#include "parameters/ui/FormButtons.h"
#include "parameters/ui/FormDefineParameter.h"
#include "parameters/ui/FormParameterCreator.h"
#include "parameters/ui/FormRelReport.h"
#include "parameters/ui/FormReportForm.h"
#include "presentation/Scheduler.h"
#include "presentation/ui/FormReportBuilder.h"
#include "presentation/ui/KelvoReport.h"
#include "repository/ReportAccess.h"

#include <QApplication>
#include <QFileDialog>
#include <QScopeGuard>

namespace kelvo::component {

ProgramWindows::ProgramWindows(front::Prompter& prompter, front::WindowRunner& runner,
                               automation::ComponentRegistry& components, front::DialogPrompter* colouredPrompter)
    : m_prompter(prompter), m_runner(runner), m_components(components), m_colouredPrompter(colouredPrompter)
{
}

management::FormReportMan* ProgramWindows::lastManager() const
{
    return m_lastManager.data();
}

int ProgramWindows::show(QWidget& window, bool modal)
{
    return front::ShowWindow(window, modal, m_runner);
}

std::optional<qint32> ProgramWindows::ChooseReport(front::Session& session)
{
    management::FormSearch search(session, m_prompter);
    // The search runs modally, so the choice is read only after it closes.
    m_runner.runModal(search);
    return search.chosenReport();
}

bool ProgramWindows::refusesSight(front::Session& session, qint32 reportID)
{
    // refused starts true and turns false only after requireSee returns, so any failure inside the
    // run leaves the report refused.
    bool refused = true;
    front::CommandRunner(m_prompter).run([&] {
        try {
            repository::ReportAccess(session.DtEnSec, session.context.CurrentPositionID).requireSee(reportID);
            refused = false;
        } catch (const repository::AccessDenied& denied) {
            m_prompter.ShowMessage(front::kErrorTitle, denied.message()); // not there, or not to be seen
        }
    });
    return refused;
}

bool ProgramWindows::refusesChange(front::Session& session, qint32 reportID)
{
    bool refused = true;
    // refused is only lowered when MayChangeReport answers yes, so a throw inside the run leaves
    // it refused.
    front::CommandRunner(m_prompter).run([&] { refused = !front::MayChangeReport(session, m_prompter, reportID); });
    return refused;
}

void ProgramWindows::DesignReport(front::Session& session, qint32 reportID, QWidget* manager, bool run)
{
    // Running a report needs only the right to see it, while designing it needs the right to
    // change it.
    if (run ? refusesSight(session, reportID) : refusesChange(session, reportID))
        return;
    auto* window = new presentation::FormReportBuilder(session, m_prompter, *this, reportID, manager);
    // The Qt::Window flag makes the builder a top-level window even when manager is its parent.
    // WA_DeleteOnClose frees it when it closes.
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (run)
        window->KelvoReport1().RunReport(reportID);
    show(*window, session.context.ModalWindows);
}

bool ProgramWindows::EditReportQuery(front::Session& session, qint32 reportID, QWidget* caller)
{
    bool copying = false;
    // Walks up from caller to the nearest FormReportMan. The editor copies only when that manager
    // is in InsertFrom mode, and with no manager it never copies.
    for (QWidget* w = caller; w; w = w->parentWidget()) {
        if (auto* manager = qobject_cast<management::FormReportMan*>(w)) {
            copying = manager->mode() == management::ManagerMode::InsertFrom;
            break;
        }
    }
    // The editor saves into the report it opened on.
    if (refusesChange(session, reportID))
        return false;
    design::FormReportQuery editor(session, m_prompter, *this, reportID, copying, caller);
    show(editor, true);
    return editor.saved();
}

void ProgramWindows::ShowNDefineParameter(front::Session& session, qint32 reportID, QWidget* caller)
{
    if (refusesChange(session, reportID))
        return;
    parameters::FormDefineParameter dialog(session, m_prompter, *this, caller);
    dialog.ShowNDefineParameter(reportID);
}

bool ProgramWindows::EditReportForm(front::Session& session, qint32 reportID, QWidget* caller)
{
    if (refusesChange(session, reportID))
        return false;
    parameters::FormReportForm dialog(session, m_prompter, *this, caller);
    return dialog.EditReportForm(reportID);
}

bool ProgramWindows::CreateParametersAutomatically(front::Session& session, qint32 reportID, QWidget* caller)
{
    if (refusesChange(session, reportID))
        return false;
    parameters::FormParameterCreator dialog(session, m_prompter, *this, reportID, caller);
    return dialog.CreateParametersAutomatically();
}

void ProgramWindows::EditReportLinks(front::Session& session, qint32 reportID, const QStringList& headings,
                                     QWidget* caller)
{
    if (refusesChange(session, reportID))
        return;
    parameters::FormRelReport dialog(session, m_prompter, *this, reportID, headings, caller);
    show(dialog, true);
}

void ProgramWindows::EditReportButtons(front::Session& session, qint32 reportID, QWidget* caller)
{
    if (refusesChange(session, reportID))
        return;
    parameters::FormButtons dialog(session, m_prompter, *this, reportID, caller);
    show(dialog, true);
}

void ProgramWindows::ShowCalledReport(const front::CalledReportRun& run)
{
    // The viewer is built before the rights check because RefusesSight runs through its own
    // control. A refused viewer was never shown, so it is deleted by hand.
    presentation::FormViewReport& window = openViewer(run.connectionString, run.userID, run.employeeID, run.positionID);
    // A report the position may not see opens no window, not even its title.
    if (window.KelvoReport1().RefusesSight(run.reportID)) {
        delete &window;
        return;
    }
    window.setWindowTitle(run.title);
    window.KelvoReport1().RunCalledReport(run.reportID, run.fed);
    show(window, false);
}

void ProgramWindows::ShowScheduler(front::Session& session, qint32 reportID)
{
    if (refusesSight(session, reportID))
        return;
    presentation::ShowScheduler(m_components, m_prompter, session.context, reportID);
}

std::optional<QString> ProgramWindows::ChooseSaveFile(const QString& title, const QString& suggestedName,
                                                      const QString& filter)
{
    // Returns nullopt when the dialog is cancelled or no file is selected.
    QFileDialog dialog(QApplication::activeWindow(), title, suggestedName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    front::PrepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

presentation::FormViewReport& ProgramWindows::openViewer(const QString& connectionString, qint16 userID,
                                                         qint16 employeeID, qint16 positionID)
{
    front::EnsureApplication();
    auto* window = new presentation::FormViewReport(m_prompter, *this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    presentation::KelvoReport& control = window->KelvoReport1();
    // The order the viewer is given its settings in.
    control.setOleConnectionString(connectionString);
    control.setPositionID(positionID);
    control.setEmployeeID(employeeID);
    control.setUserID(userID);
    return *window;
}

void ProgramWindows::ShowReport(const front::ParameterlessReportRun& run)
{
    // Follows the same order as ShowCalledReport: build the viewer, check sight, and delete it
    // unshown when refused.
    presentation::FormViewReport& window = openViewer(run.connectionString, run.userID, run.employeeID, run.positionID);
    if (window.KelvoReport1().RefusesSight(run.reportID)) {
        delete &window;
        return;
    }
    window.setWindowTitle(run.title);
    window.KelvoReport1().RunReport(run.reportID, run.caller, QString());
    show(window, false);
}

void ProgramWindows::ShowReportTemplate(front::Session& session, qint32 reportID)
{
    if (refusesChange(session, reportID))
        return;
    management::ShowReportTemplate(m_components, session.context, reportID);
}

void ProgramWindows::RunFormGenerator(front::Session& session, qint32 formType, std::optional<qint32> reportID)
{
    // Sight is checked only when a report is given. A run without one is never gated here.
    if (reportID && refusesSight(session, *reportID))
        return;
    management::RunFormGenerator(m_components, m_prompter, session.context, formType, reportID);
}

management::FormReportMan* ProgramWindows::openManager(front::Session& session)
{
    front::EnsureApplication();
    // The coloured prompter takes the session's colours before the manager is built.
    if (m_colouredPrompter)
        m_colouredPrompter->setColours(front::ColoursOf(session.context));
    auto* window = new management::FormReportMan(session, m_prompter, *this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_lastManager = window;
    return window;
}

void ProgramWindows::ShowEmpty(front::Session& session)
{
    openManager(session)->ShowResult();
}

void ProgramWindows::ShowReport(front::Session& session, qint32 id)
{
    management::FormReportMan* window = openManager(session);
    // A failure leaves no manager behind.
    auto dropOnFailure = qScopeGuard([window] { delete window; });
    // The guard deletes the manager if ViewReportInfo throws. After dismiss, a false result is
    // handled by the explicit delete below.
    const bool shown = window->ViewReportInfo(id);
    dropOnFailure.dismiss();
    if (!shown) { // refused, and said so: no manager on a report it may not show
        delete window;
        return;
    }
    window->ShowResult();
}

} // namespace kelvo::component
