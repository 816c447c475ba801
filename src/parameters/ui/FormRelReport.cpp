/*
 * Edits which report this report calls and, for each parameter of the called report, where it
 * takes its value. The source list is filled once in the constructor: the caller's result headings
 * first, then the caller's parameters. Choosing a report loads its parameters and their stored
 * mapping. Picking a parameter shows its source, and picking or deleting a source rewrites that
 * parameter's entry. Continue stores the report and every entry; m_parameter, m_calledParameters
 * and m_mapping share indexes.
 */
#include "parameters/ui/FormRelReport.h"

#include "controls/ui/KelvoSelector.h"
#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/LeftToRightText.h"
#include "front/ui/WindowParts.h"
#include "parameters/Messages.h"
#include "repository/ReportAccess.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace kelvo::parameters {

namespace {

// A source entry carrying this much or more is the result column of grid
// column (value - kColumnBase); anything below is a parameter.
constexpr int kColumnBase = 1000;

} // namespace

FormRelReport::FormRelReport(front::Session& session, front::Prompter& prompter, front::Windows&, qint32 callerID,
                             const QStringList& headings, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_commands(prompter), m_callerID(callerID),
      m_report(new controls::KelvoSelector(this)), m_parameter(new QComboBox(this)), m_source(new QComboBox(this))
{
    setObjectName(QStringLiteral("FormRelReport"));
    setWindowTitle(kRelReportTitle);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_report->setObjectName(QStringLiteral("gmpReport"));
    m_report->setConnection(session.DtEn);
    m_report->setMajorView(QStringLiteral("vwkelvoReportMajor"));
    m_report->setMinorView(QStringLiteral("vwkelvoReportMinor"));
    m_report->setRightToLeft(true);
    m_parameter->setObjectName(QStringLiteral("cmbParameter"));
    m_source->setObjectName(QStringLiteral("cmbColumn"));
    // "@Name" reads left to right in the lists.
    for (QComboBox* box : {m_parameter, m_source})
        front::ShowLeftToRightItems(*box->view());
    // Filtered so that the Delete key can clear a source (see eventFilter).
    m_source->installEventFilter(this);

    m_commands.connect(front::MakeCommand(*this, "cmdContinue", kContinueCaption), [this] { save(); });
    m_commands.connect(front::MakeCommand(*this, "cmdDelete", kDeleteCaption), [this] { deleteLinks(); });
    m_commands.connect(front::MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });
    // Runs through m_commands like the buttons do, so a failure in reportChanged, such as a report
    // the position may not see, reaches the same runner.
    connect(m_report, &controls::KelvoSelector::Change, this, [this] { m_commands.run([this] { reportChanged(); }); });
    connect(m_parameter, &QComboBox::currentIndexChanged, this, &FormRelReport::showSource);
    // activated fires only when the user chooses an item, not on showSource's setCurrentIndex, so
    // showing a parameter's source never rewrites its mapping.
    connect(m_source, &QComboBox::activated, this, &FormRelReport::sourceChosen);

    auto* grid = new QGridLayout(this);
    grid->addWidget(front::MakeLabel(*this, kCalledReportLabel), 0, 0);
    grid->addWidget(m_report, 0, 1);
    grid->addWidget(front::MakeLabel(*this, kCalledParameterLabel), 1, 0);
    grid->addWidget(m_parameter, 1, 1);
    grid->addWidget(front::MakeLabel(*this, kSourceLabel), 2, 0);
    grid->addWidget(m_source, 2, 1);
    grid->addLayout(front::ButtonRow(*this, {"cmdContinue", "cmdDelete", "cmdCancel"}), 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(520, 170);

    // Headings come first. The third heading (i = 2) carries 1003, which is above kColumnBase and
    // so tells it apart from a parameter ID.
    for (int i = 0; i < headings.size(); ++i)
        m_source->addItem(headings[i], kColumnBase + i + 1);
    // No report is chosen yet; reportChanged enables Continue once one is.
    findChild<QAction*>(QStringLiteral("cmdContinue"))->setEnabled(false);
    m_commands.run([this] {
        for (const repository::NumberedParameter& p : repository::ParametersByNumber(m_session.DtEn, m_callerID))
            m_source->addItem(u'@' + p.name, p.parameterID);
        m_source->setCurrentIndex(-1);
        // Only the reports the position may see are offered.
        const QString visible =
            repository::ReportAccess(m_session.DtEnSec, m_session.context.CurrentPositionID).visibleReportsFilter();
        m_report->setMajorFilter(visible);
        m_report->setMinorFilter(visible);
        m_report->RefreshFiltered();
        if (const std::optional<qint32> called = repository::LinkedReport(m_session.DtEn, m_callerID))
            m_report->setID(*called);
    });
}

void FormRelReport::reportChanged()
{
    findChild<QAction*>(QStringLiteral("cmdContinue"))->setEnabled(!m_report->IsEmpty());
    if (m_report->IsEmpty())
        return;
    // Refuses a report the position may not see before any of its parameters are read.
    repository::ReportAccess(m_session.DtEnSec, m_session.context.CurrentPositionID).requireSee(m_report->ID());
    m_calledParameters = repository::ParametersByNumber(m_session.DtEn, m_report->ID());
    // Holds one entry per called parameter, in the same order, so an index of m_parameter picks
    // both its parameter and its entry.
    m_mapping = repository::LoadLinkMapping(m_session.DtEn, m_callerID, m_report->ID(), m_calledParameters);
    // Clearing and refilling the list moves its current index to -1 and then to 0, so showSource
    // runs for the first parameter.
    m_parameter->clear();
    for (const repository::NumberedParameter& p : m_calledParameters)
        m_parameter->addItem(u'@' + p.name, p.parameterID);
}

void FormRelReport::showSource()
{
    const int index = m_parameter->currentIndex();
    if (index < 0 || index >= m_mapping.size()) {
        m_source->setCurrentIndex(-1);
        return;
    }
    const repository::LinkMapping& entry = m_mapping[index];
    int found = -1;
    // The first item that matches the entry wins. A heading matches only by its text, and only
    // when the entry has no caller parameter (-1) and a column; a parameter matches by its ID. An
    // entry with callerParameterID 57 selects the item carrying 57; one with -1 and column "Total"
    // selects the heading "Total".
    for (int i = 0; i < m_source->count() && found < 0; ++i) {
        const int carried = m_source->itemData(i).toInt();
        const bool column = carried > kColumnBase;
        if (column ? entry.callerParameterID == -1 && !entry.callerReportColumn.isEmpty() &&
                         m_source->itemText(i) == entry.callerReportColumn
                   : entry.callerParameterID == carried)
            found = i;
    }
    m_source->setCurrentIndex(found);
}

void FormRelReport::sourceChosen()
{
    const int index = m_parameter->currentIndex();
    if (index < 0 || index >= m_mapping.size())
        return;
    repository::LinkMapping& entry = m_mapping[index];
    // Cleared first, so a column replaces an earlier parameter and the reverse; when no source is
    // chosen the entry stays empty.
    entry.clearSource();
    const int chosen = m_source->currentIndex();
    if (chosen < 0)
        return;
    entry.calledParameterID = m_calledParameters[index].parameterID;
    const int carried = m_source->itemData(chosen).toInt();
    // A column is stored by its heading text, not by its position in the list.
    if (carried > kColumnBase)
        entry.callerReportColumn = m_source->itemText(chosen);
    else
        entry.callerParameterID = carried;
}

bool FormRelReport::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in the source list removes the parameter's source.
    if (watched == m_source && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // setCurrentIndex does not emit activated, so sourceChosen is called directly; returning
        // true keeps the key from reaching the list.
        m_source->setCurrentIndex(-1);
        sourceChosen();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FormRelReport::save()
{
    // Nothing is saved while the called report offers no parameters or no report has been chosen.
    if (m_calledParameters.isEmpty()) {
        m_prompter.ShowMessage(kErrorTitle, kNoCalledParametersMessage);
        return;
    }
    // An empty selector stores no called report.
    repository::SaveLinks(m_session.DtEn, m_callerID,
                          m_report->IsEmpty() ? std::nullopt : std::optional<qint32>(m_report->ID()), m_mapping);
    accept();
}

void FormRelReport::deleteLinks()
{
    if (!m_prompter.Confirm(kDeleteLinkTitle, kDeleteLinkQuestion))
        return;
    repository::DeleteLinks(m_session.DtEn, m_callerID);
    // Reloads the mapping so the entries shown follow the deletion; the dialog stays open.
    reportChanged();
}

} // namespace kelvo::parameters
