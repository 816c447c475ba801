/*
 * The report manager window: it wires each named action to a handler through the command runner,
 * builds the toolbar and the operations menu, and binds three selectors to their views. Its state
 * is the mode, the shown report's id, the source id of a copy and whether the position may change
 * the shown report. setMode stores the mode and then reapplies the enabling table, the per-report
 * and per-permission refusals, the toolbar's exit and the save command, in that order. Headers
 * move between the database and the controls through toControls and fromControls, while saving and
 * deleting are left to SaveReport and DeleteReport.
 */
#include "management/ui/FormReportMan.h"
#include "controls/ui/KelvoDate.h"
#include "front/ReportRights.h"
#include "front/ui/ReportHelp.h"
#include "front/ui/WaitCursor.h"

#include "repository/SelectorViews.h"
#include "ui_FormReportMan.h"

#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/ModeTable.h"
#include "front/ui/OffWindowThread.h"
#include "front/ui/Windows.h"
#include "management/Messages.h"
#include "management/ReportDefinitions.h"
#include "platform/os/KeyboardSwitcher.h"
#include "query/StoredReadings.h"
#include "repository/ManagerRecords.h"
#include "repository/ReportAccess.h"
#include "text/TextPrimitives.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace kelvo::management {

namespace {

// A dynamic property on txtCreatorName holding the creator's user id; a null QVariant means no
// creator, and fromControls turns it back into an empty creatorID.
const char* const kTagProperty = "Tag";

// The enabling table: per control, enabled (or editable) during an entry
// (insert, edit, insert-from), when idle, and in view mode.
enum ModeColumn : std::size_t { EntryColumn, IdleColumn, ViewColumn };
// The number of flags in each table row, one per ModeColumn value in the order entry, idle, view.
constexpr std::size_t kModeColumns = 3;
using Row = front::EnableRow<kModeColumns>;
// Short names so each row of the table reads as three flags, for example {D, E, E}: disabled
// during an entry, enabled when idle and in view.
constexpr bool E = true;  // enabled, or unlocked
constexpr bool D = false; // disabled, or locked
// cmdFinalSave is not listed: updateSaveCommand sets it after the table has been applied. txtID is
// locked in every column, and cmdCancel is the only command enabled during an entry alone.
const std::initializer_list<Row> kEnableTable = {
    {"cmdNew", {D, E, E}},
    {"cmdNewFrom", {D, D, E}},
    {"cmdEdit", {D, D, E}},
    {"cmdDelete", {D, D, E}},
    {"cmdTemplate", {D, D, E}},
    {"cmdDesignReport", {D, D, E}},
    {"cmdRunReport", {D, D, E}},
    {"cmdCancel", {E, D, D}},
    {"cmdExit", {D, E, E}},
    {"mnuExit", {D, E, E}},
    // The menu follows the button: a search chosen during an entry would
    // drop the entry without asking.
    {"cmdSearch", {D, E, E}},
    {"mnuSearch", {D, E, E}},
    {"txtID", {D, D, D}},
    {"txtTitle", {E, D, D}},
    {"txtAlias", {E, D, D}},
    {"txtDesc", {E, D, D}},
    {"chkIsGeneral", {E, D, D}},
    {"chkMakeSecure", {E, D, D}},
    {"chkMakeTree", {E, D, D}},
    {"chkShowFlatternParameters", {E, D, D}},
    {"chkMediaVisible", {E, D, D}},
    {"gmpGroup", {E, D, D}},
    {"gmpSystem", {E, D, D}},
    {"mptFormType", {E, D, D}},
};

// Any mode IsEntryMode accepts maps to the entry column and View to the view column; every other
// mode, Idle included, falls to the idle column.
ModeColumn ColumnOf(ManagerMode mode)
{
    if (IsEntryMode(mode))
        return EntryColumn;
    return mode == ManagerMode::View ? ViewColumn : IdleColumn;
}

// The commands on the toolbar, in order, with their icons; "mnuOperations"
// opens the operations menu.
struct ToolbarButton {
    const char* command;
    QStyle::StandardPixmap icon;
};
// "mnuOperations" has no action of its own; setUpToolbar makes one for it and attaches the
// operations menu, and cmdExit also gets a separate toolbar action.
const ToolbarButton kToolbarButtons[] = {
    {"cmdNew", QStyle::SP_FileIcon},
    {"cmdNewFrom", QStyle::SP_FileLinkIcon},
    {"cmdEdit", QStyle::SP_FileDialogDetailedView},
    {"cmdDelete", QStyle::SP_TrashIcon},
    {"cmdFinalSave", QStyle::SP_DialogSaveButton},
    {"cmdCancel", QStyle::SP_DialogCancelButton},
    {"cmdSearch", QStyle::SP_FileDialogContentsView},
    {"cmdDesignReport", QStyle::SP_DesktopIcon},
    {"mnuOperations", QStyle::SP_FileDialogListView},
    {"cmdExit", QStyle::SP_DialogCloseButton},
};

// An empty selector yields no id, so the header field stays unset instead of carrying whatever
// ID() returns when nothing is chosen.
std::optional<qint32> ChosenID(const controls::KelvoSelector& selector)
{
    return selector.IsEmpty() ? std::nullopt : std::optional<qint32>(selector.ID());
}

} // namespace

FormReportMan::FormReportMan(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                             QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::FormReportMan>()), m_session(session), m_prompter(prompter),
      m_windows(windows), m_commands(prompter)
{
    // Order matters here: setUpCommands creates m_mnuOperation, which setUpToolbar attaches, and
    // Clear calls DisableLockComponent, which dereferences m_toolbarExit, so it must come after
    // setUpToolbar.
    ui->setupUi(this);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    setContextMenuPolicy(Qt::NoContextMenu);
    setUpCommands();
    setUpToolbar();
    front::OfferHelpKey(*this, [this] { ShowHelp(); });
    ui->txtTitle->installEventFilter(this);
    ui->txtAlias->installEventFilter(this);
    connect(ui->txtTitle, &QLineEdit::textChanged, this, &FormReportMan::updateSaveCommand);
    connect(ui->gmpSystem, &controls::KelvoSelector::Change, this, &FormReportMan::updateMaintenanceMenu);
    // The check box is only hidden on Oracle; fromControls still reads its state into makeTree.
    ui->chkMakeTree->setVisible(!session.DtEn.isOracle());

    setUpSelectors();
    Clear();
    showStatus();
}

FormReportMan::~FormReportMan() = default;

// ---------------------------------------------------------------- set-up

void FormReportMan::setUpCommands()
{
    // Connects a button's action to a member handler through the command runner; the failure
    // message defaults to kFailedMessage, and the template and form-runner commands pass their
    // own.
    const auto on = [this](QToolButton* button, void (FormReportMan::*handler)(),
                           const QString& failed = front::kFailedMessage) {
        m_commands.connect(
            front::ShowCommand(*button), [this, handler] { (this->*handler)(); }, failed);
    };
    on(ui->cmdNew, &FormReportMan::cmdNew_Click);
    on(ui->cmdNewFrom, &FormReportMan::cmdNewFrom_Click);
    on(ui->cmdEdit, &FormReportMan::cmdEdit_Click);
    on(ui->cmdDelete, &FormReportMan::cmdDelete_Click);
    on(ui->cmdFinalSave, &FormReportMan::cmdFinalSave_Click);
    on(ui->cmdCancel, &FormReportMan::cmdCancel_Click);
    on(ui->cmdExit, &FormReportMan::cmdExit_Click);
    on(ui->cmdSearch, &FormReportMan::cmdSearch_Click);
    on(ui->cmdDesignReport, &FormReportMan::cmdDesignReport_Click);
    on(ui->cmdRunReport, &FormReportMan::cmdRunReport_Click);
    on(ui->cmdUpdateTable, &FormReportMan::cmdUpdateTable_Click);
    on(ui->cmdTemplate, &FormReportMan::cmdTemplate_Click, kTemplateFailedMessage);
    on(ui->cmdFormRunner, &FormReportMan::cmdFormRunner_Click, kFormRunnerFailedMessage);

    // The menu entries run the same handlers as the buttons; mnuInitReport runs the table update.
    m_commands.connect(*ui->mnuSearch, [this] { cmdSearch_Click(); });
    m_commands.connect(*ui->mnuInitReport, [this] { cmdUpdateTable_Click(); });
    m_commands.connect(*ui->mnuPmxReport, [this] { mnuPmxReport_Click(); });
    m_commands.connect(*ui->mnuExit, [this] { cmdExit_Click(); });

    // The menu is parented to the window. addAction(text) makes the fill-readings action a child
    // of the menu, not a direct child of the window.
    m_mnuOperation = new QMenu(this);
    m_mnuOperation->setObjectName(QStringLiteral("mnuOperation"));
    m_mnuOperation->setTitle(kOperationsMenuTitle);
    m_mnuOperation->addAction(ui->mnuSearch);
    m_mnuOperation->addAction(ui->mnuInitReport);
    m_mnuOperation->addAction(ui->mnuPmxReport);
    QAction* fillReadings = m_mnuOperation->addAction(kFillReadingsCaption);
    fillReadings->setObjectName(QStringLiteral("mnuFillReadings"));
    m_commands.connect(*fillReadings, [this] { mnuFillReadings_Click(); });
    m_mnuOperation->addSeparator();
    m_mnuOperation->addAction(ui->mnuExit);
}

void FormReportMan::setUpToolbar()
{
    for (const ToolbarButton& b : kToolbarButtons) {
        const QString name = QLatin1String(b.command);
        const QIcon icon = style()->standardIcon(b.icon);
        // InstantPopup makes a click open the menu at once, since the action has nothing else to
        // do.
        if (name == QLatin1String("mnuOperations")) {
            QAction* operations = ui->Toolbar1->addAction(icon, kOperationsMenuTitle);
            operations->setObjectName(QStringLiteral("Toolbar1_mnuOperations"));
            operations->setMenu(m_mnuOperation);
            if (auto* button = qobject_cast<QToolButton*>(ui->Toolbar1->widgetForAction(operations)))
                button->setPopupMode(QToolButton::InstantPopup);
        } else if (name == QLatin1String("cmdExit")) {
            // The toolbar's exit also ends an entry: it cancels an insert or
            // an edit, and is enabled whenever either command is.
            QAction& exit = command("cmdExit");
            // A separate action rather than the cmdExit action, so it can route to cancel. Only
            // Insert and Edit route there; in InsertFrom it runs exit, which asks first because
            // cancel is enabled.
            m_toolbarExit = ui->Toolbar1->addAction(icon, exit.text());
            m_toolbarExit->setObjectName(QStringLiteral("Toolbar1_cmdExit"));
            m_toolbarExit->setToolTip(exit.toolTip());
            m_commands.connect(*m_toolbarExit, [this] {
                if (m_mode == ManagerMode::Insert || m_mode == ManagerMode::Edit)
                    cmdCancel_Click();
                else
                    cmdExit_Click();
            });
        } else {
            // The button's own action is reused, so the enabling table and the refusals disable
            // the toolbar entry together with the button.
            QAction& action = command(b.command);
            action.setIcon(icon);
            ui->Toolbar1->addAction(&action);
        }
    }
}

void FormReportMan::setUpSelectors()
{
    for (controls::KelvoSelector* selector : {ui->gmpSystem, ui->mptFormType, ui->gmpGroup}) {
        selector->setRightToLeft(true);
        selector->setConnection(m_session.DtEn);
    }
    ui->gmpSystem->setMajorView(QString::fromLatin1(repository::kSystemViews.major));
    ui->gmpSystem->setMinorView(QString::fromLatin1(repository::kSystemViews.minor));
    // The context's base path is replaced only when the repository returns one; otherwise it keeps
    // its earlier value.
    if (const std::optional<QString> basePath = repository::ReadBasePath(m_session.DtEn))
        m_session.context.BasePath = *basePath;
    ui->gmpGroup->setTitle(kReportGroupsTitle);
    ui->gmpGroup->setMajorView(QString::fromLatin1(repository::kReportGroupViews.major));
    ui->gmpGroup->setMinorView(QString::fromLatin1(repository::kReportGroupViews.minor));
    ui->gmpGroup->Refresh();
    ui->mptFormType->setTitle(kFormTypesTitle);
    ui->mptFormType->setMajorView(QString::fromLatin1(repository::kFormTypeViews.major));
    ui->mptFormType->setMinorView(QString::fromLatin1(repository::kFormTypeViews.minor));
    ui->mptFormType->Refresh();
    // Each selector is refreshed only after its views and title are set; the subsystem selector is
    // refreshed last.
    ui->gmpSystem->Refresh();
}

QAction& FormReportMan::command(const char* name) const
{
    // FindDirectChildrenOnly reaches only actions parented to the window, so actions owned by the
    // operations menu, such as mnuFillReadings, are not found here.
    QAction* action = findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(action, "FormReportMan::command", name);
    return *action;
}

void FormReportMan::showStatus()
{
    const front::HostContext& c = m_session.context;
    // The three placeholders are filled in order: user name, employee name, position name.
    ui->StatusBar1->showMessage(kStatusText.arg(c.CurrentUserName, c.CurrentEmployeeName, c.CurrentPositionName));
}

// ---------------------------------------------------------------- modes and rules

void FormReportMan::setMode(ManagerMode mode)
{
    m_mode = mode;
    // Every mode change reapplies all enabling rules, so callers that change state, such as
    // m_mayChange, must do so before calling setMode.
    DisableLockComponent();
}

void FormReportMan::DisableLockComponent()
{
    // The table runs first and the overrides follow; run in the other order, the table would
    // re-enable commands the report or the permissions refuse. The secure tooltip is cleared so
    // one set by ShowFormToInsertFrom does not outlive the copy.
    front::ApplyEnableTable(*this, kEnableTable, ColumnOf(m_mode));
    ui->chkMakeSecure->setToolTip({});
    // A shown report the position may not change keeps the commands that
    // change it disabled.
    if (m_mode == ManagerMode::View && !m_mayChange)
        for (const char* name : {"cmdEdit", "cmdDelete", "cmdTemplate", "cmdDesignReport"})
            command(name).setEnabled(false);
    disableRefusedCommands();
    // Derived from the final states. During an entry cancel is enabled; when idle or viewing, exit
    // is.
    m_toolbarExit->setEnabled(command("cmdExit").isEnabled() || command("cmdCancel").isEnabled());
    updateSaveCommand();
}

void FormReportMan::disableRefusedCommands()
{
    // Several commands share one permission; the contains check below reads each permission once,
    // for example PermissionEdit once for all six of its commands.
    static const std::pair<const char*, front::Permission> kCommands[] = {
        {"cmdNew", front::PermissionNew},         {"cmdNewFrom", front::PermissionNew},
        {"cmdEdit", front::PermissionEdit},       {"cmdDesignReport", front::PermissionEdit},
        {"cmdTemplate", front::PermissionEdit},   {"cmdUpdateTable", front::PermissionEdit},
        {"mnuInitReport", front::PermissionEdit}, {"mnuFillReadings", front::PermissionEdit},
        {"mnuPmxReport", front::PermissionEdit},  {"cmdDelete", front::PermissionDelete},
        {"cmdSearch", front::PermissionSearch},   {"mnuSearch", front::PermissionSearch},
    };
    // The cache is stored even when the run stopped part-way, so later mode changes never query
    // the database again.
    if (!m_permissions) {
        QHash<front::Permission, bool> read;
        m_commands.run([&] {
            for (const auto& [name, permission] : kCommands)
                if (!read.contains(permission))
                    read.insert(permission, front::HasPermission(m_session, permission));
        });
        m_permissions = read; // what could not be read stays enabled: its handler asks again
    }
    for (const auto& [name, permission] : kCommands) {
        // A permission missing from the cache counts as granted. If PermissionNew reads false,
        // both cmdNew and cmdNewFrom are disabled and say why.
        if (m_permissions->value(permission, true))
            continue;
        // findChild searches recursively here, so it also reaches actions owned by the operations
        // menu.
        if (QAction* action = findChild<QAction*>(QLatin1String(name))) { // menus' actions too
            action->setEnabled(false);
            action->setToolTip(front::kNotPermittedTip.arg(front::OperationOf(permission)));
        }
    }
}

// Saving needs an entry with a title that is not only blanks.
void FormReportMan::updateSaveCommand()
{
    // Called on every title change as well, so a title of "   " trims to empty and keeps saving
    // disabled even during an entry.
    command("cmdFinalSave").setEnabled(IsEntryMode(m_mode) && !text::TrimBlanks(ui->txtTitle->text()).isEmpty());
}

void FormReportMan::updateMaintenanceMenu()
{
    // Runs on each change of the subsystem selector; the maintenance entry is visible only while
    // that selector holds kMaintenanceSystem.
    ui->mnuPmxReport->setVisible(!ui->gmpSystem->IsEmpty() && ui->gmpSystem->ID() == kMaintenanceSystem);
}

// ---------------------------------------------------------------- the definition and the controls

void FormReportMan::toControls(const repository::ReportHeader& h)
{
    // Writes every field, so nothing from the previously shown report survives; a missing id
    // becomes -1, which empties its selector.
    ui->txtID->setText(QString::number(h.id));
    ui->txtDesc->setPlainText(h.notes);
    ui->txtTitle->setText(h.title);
    ui->txtAlias->setText(h.alias);
    ui->chkIsGeneral->setChecked(h.isGeneral);
    ui->chkMakeSecure->setChecked(h.makeSecure);
    ui->chkMediaVisible->setChecked(h.mediaVisible);
    ui->chkMakeTree->setChecked(h.makeTree);
    ui->chkShowFlatternParameters->setChecked(h.showFlatternParameters);
    ui->txtCreatorName->setProperty(kTagProperty, h.creatorID ? QVariant(*h.creatorID) : QVariant());
    ui->txtCreatorName->setText(h.creatorName);
    ui->gdcDate->setValue(h.createDate);
    // A missing subsystem likewise empties the subsystem selector.
    ui->gmpSystem->setID(h.systemID.value_or(-1));
    // A report without a form type or group must not show the previous report's.
    ui->mptFormType->setID(h.formTypeID.value_or(-1));
    ui->gmpGroup->setID(h.groupID.value_or(-1));
}

repository::ReportHeader FormReportMan::fromControls() const
{
    repository::ReportHeader h;
    // The id comes from m_reportID, not from txtID; the title is passed untrimmed, and SaveReport
    // returns the trimmed form.
    h.id = m_reportID;
    h.title = ui->txtTitle->text();
    h.alias = ui->txtAlias->text();
    h.notes = ui->txtDesc->toPlainText();
    h.isGeneral = ui->chkIsGeneral->isChecked();
    h.makeSecure = ui->chkMakeSecure->isChecked();
    h.makeTree = ui->chkMakeTree->isChecked();
    h.showFlatternParameters = ui->chkShowFlatternParameters->isChecked();
    h.mediaVisible = ui->chkMediaVisible->isChecked();
    h.systemID = ChosenID(*ui->gmpSystem);
    h.formTypeID = ChosenID(*ui->mptFormType);
    h.groupID = ChosenID(*ui->gmpGroup);
    const QVariant creator = ui->txtCreatorName->property(kTagProperty);
    // A null tag gives no creator; any other value is read as an int.
    h.creatorID = creator.isNull() ? std::optional<qint32>() : creator.toInt();
    h.createDate = ui->gdcDate->Value();
    h.farsiCreateDate = ui->gdcDate->Text();
    return h;
}

// The boxes, check boxes, creator and date.
void FormReportMan::clearEntryBoxes()
{
    // toControls writes a number into txtID, so the box is cleared afterwards; the date control is
    // cleared explicitly as well.
    toControls(repository::ReportHeader{});
    ui->txtID->clear();
    ui->txtCreatorName->setProperty(kTagProperty, QVariant());
    ui->gdcDate->Clear();
}

void FormReportMan::Clear()
{
    // m_mayChange goes back to true so a view-mode restriction does not carry over;
    // m_sourceReportID is left as it was.
    clearEntryBoxes();
    m_treeFlag = false;
    m_reportID = -1;
    m_mayChange = true;
    setWindowTitle(kManagerCaption);
    setMode(ManagerMode::Idle);
}

void FormReportMan::ClearFrom()
{
    // The two selectors are saved before clearEntryBoxes empties them; the group selector is not
    // restored and ends empty.
    const std::optional<qint32> system = ChosenID(*ui->gmpSystem);
    const std::optional<qint32> formType = ChosenID(*ui->mptFormType);
    clearEntryBoxes();
    // The selectors keep what they hold.
    ui->gmpSystem->setID(system.value_or(-1));
    ui->mptFormType->setID(formType.value_or(-1));
    // The report shown becomes the source of a copy, and -1 marks the definition as not yet saved.
    m_sourceReportID = m_reportID;
    m_reportID = -1;
}

void FormReportMan::FillReportData(qint32 id)
{
    // A header that cannot be found leaves the controls and the caption as they were; m_reportID
    // is not touched here in either case.
    const std::optional<repository::ReportHeader> header = repository::LoadReportHeader(m_session.DtEn, id);
    if (!header)
        return;
    toControls(*header);
    m_treeFlag = header->treeFlag;
    setWindowTitle(kManagerCaption + header->title);
}

std::optional<repository::ReportAccess::Rights> FormReportMan::rightsOn(qint32 id)
{
    std::optional<repository::ReportAccess::Rights> rights;
    // A failure is shown by the command runner and leaves the result empty. Rights are read
    // through the secondary connection for the signed-in position.
    m_commands.run([&] {
        rights = repository::ReportAccess(m_session.DtEnSec, m_session.context.CurrentPositionID).rightsOn(id);
    });
    return rights;
}

bool FormReportMan::ViewReportInfo(qint32 id)
{
    // A report the position may not see is not shown at all: no title, no
    // query; the manager keeps what it showed.
    const std::optional<repository::ReportAccess::Rights> rights = rightsOn(id);
    // Rights that could not be read change nothing; the failure was already shown.
    if (!rights)
        return false;
    if (!rights->exists || !rights->see) {
        m_prompter.ShowMessage(front::kErrorTitle,
                               rights->exists ? repository::NotVisibleMessage(id) : repository::NotFoundMessage(id));
        return false;
    }
    // Set before setMode, because DisableLockComponent reads it to disable the changing commands.
    m_mayChange = rights->change;
    m_reportID = id;
    // The context keeps the current report id as text.
    m_session.context.CurrentReportID = QString::number(id);
    FillReportData(id);
    setMode(ManagerMode::View);
    return true;
}

void FormReportMan::showCurrentUserAsCreator()
{
    const qint32 user = m_session.context.CurrentUserID;
    // The creator tag becomes the current user's id, so fromControls hands it to the save together
    // with today's date.
    ui->txtCreatorName->setProperty(kTagProperty, user);
    ui->txtCreatorName->setText(repository::UserFullName(m_session.DtEn, user));
    ui->gdcDate->setValue(QDate::currentDate());
}

void FormReportMan::ShowFormToEdit()
{
    // setMode comes first; the creator and date are written after the controls are enabled for
    // editing.
    setMode(ManagerMode::Edit);
    showCurrentUserAsCreator();
}

void FormReportMan::ShowFormToInsert()
{
    // Clear passes through Idle before Insert is applied. The subsystem is preset from the context
    // unless that holds -1.
    Clear();
    setMode(ManagerMode::Insert);
    showCurrentUserAsCreator();
    const qint16 system = m_session.context.CurrentSystemID;
    if (system != -1)
        ui->gmpSystem->setID(system);
}

void FormReportMan::ShowFormToInsertFrom()
{
    // Only the id, title and alias are cleared; the description, check boxes and selectors keep
    // the source's values as the start of the copy.
    m_sourceReportID = m_reportID;
    m_reportID = -1;
    ui->txtID->clear();
    ui->txtTitle->clear();
    ui->txtAlias->clear();
    // Must come before the secure lock below: the table would re-enable chkMakeSecure, and
    // DisableLockComponent clears its tooltip.
    setMode(ManagerMode::InsertFrom);
    showCurrentUserAsCreator();
    // A copy of a secure report stays secure, unless the position may
    // change the source: then the box is the user's to clear.
    if (const std::optional<repository::ReportAccess::Rights> source = rightsOn(m_sourceReportID);
        source && source->secure && !source->change) {
        ui->chkMakeSecure->setChecked(true);
        ui->chkMakeSecure->setEnabled(false);
        ui->chkMakeSecure->setToolTip(kCopyStaysSecureTip);
    }
}

void FormReportMan::ShowResult()
{
    // Whether the window opens modally follows the context's ModalWindows setting.
    m_windows.show(*this, m_session.context.ModalWindows);
}

// ---------------------------------------------------------------- commands

bool FormReportMan::permitted(Permission permission)
{
    return front::RequirePermission(m_session, m_prompter, permission);
}

void FormReportMan::cmdNew_Click()
{
    if (!permitted(PermissionNew))
        return;
    ShowFormToInsert();
    ui->txtTitle->setFocus();
}

void FormReportMan::cmdEdit_Click()
{
    // Two checks: the general edit permission, then the right to change this report. A failure
    // inside the run is shown and leaves mayChange false, so the mode stays as it was.
    if (!permitted(PermissionEdit))
        return;
    bool mayChange = false;
    m_commands.run([&] { mayChange = front::MayChangeReport(m_session, m_prompter, m_reportID); });
    if (!mayChange)
        return;
    ShowFormToEdit();
    ui->txtTitle->setFocus();
}

void FormReportMan::cmdNewFrom_Click()
{
    // A copy is a new report: the same permission as "new".
    if (!permitted(PermissionNew))
        return;
    ShowFormToInsertFrom();
    ui->txtTitle->setFocus();
}

void FormReportMan::cmdFinalSave_Click()
{
    // Returns without saving outside an entry, or when the date control refuses its entry.
    if (!IsEntryMode(m_mode) || controls::RefuseUnreadEntry(*ui->gdcDate, m_prompter))
        return;
    front::WaitCursor wait;
    // A db::DbError from SaveReport leaves this handler before any state below changes, so the
    // window stays in its entry mode.
    const SaveResult result = SaveReport(m_session, m_prompter, m_mode, m_reportID, m_sourceReportID, fromControls());
    // Written back on every outcome, so the box shows the title as SaveReport trimmed and cut it.
    ui->txtTitle->setText(result.title);
    if (result.outcome != SaveOutcome::Saved)
        return;
    m_reportID = result.reportID;
    // The saver's grants are written by now: a new report is the saver's to change.
    const std::optional<repository::ReportAccess::Rights> rights = rightsOn(m_reportID);
    // Rights that could not be read are taken as allowing change.
    m_mayChange = !rights || rights->change;
    m_session.context.CurrentReportID = QString::number(m_reportID);
    ui->txtID->setText(QString::number(m_reportID));
    setWindowTitle(kManagerCaption + result.title);
    setMode(ManagerMode::View);
}

void FormReportMan::cmdDelete_Click()
{
    // No permission check here: DeleteReport makes its own and shows the refusal.
    switch (DeleteReport(m_session, m_prompter, m_reportID, ui->chkIsGeneral->isChecked())) {
    case DeleteOutcome::Deleted:
        Clear();
        break;
    case DeleteOutcome::Failed:
        ui->txtTitle->setFocus();
        break;
    case DeleteOutcome::NotPermitted:
    case DeleteOutcome::Declined:
        break;
    }
}

void FormReportMan::cmdCancel_Click()
{
    if (!m_prompter.Confirm(kCancelEntryTitle, kSureQuestion))
        return;
    front::WaitCursor wait;
    // A copy that is abandoned returns to the report it was made from.
    const qint32 shown = m_mode == ManagerMode::InsertFrom && m_reportID == -1 ? m_sourceReportID : m_reportID;
    if (shown == -1) {
        Clear();
        ui->cmdExit->setFocus();
    } else {
        // When the report can no longer be shown, ViewReportInfo returns false without calling
        // setMode and the window keeps its entry mode.
        ViewReportInfo(shown);
    }
}

void FormReportMan::cmdExit_Click()
{
    // The question is asked only while cancel is enabled, that is during an entry; m_exitConfirmed
    // keeps closeEvent from asking a second time.
    if (command("cmdCancel").isEnabled() && !m_prompter.Confirm(kExitTitle, kSureQuestion))
        return;
    m_exitConfirmed = true;
    close();
}

void FormReportMan::cmdSearch_Click()
{
    if (!permitted(PermissionSearch))
        return;
    // Nothing is shown when the user picks no report.
    if (const std::optional<qint32> chosen = m_windows.ChooseReport(m_session))
        ViewReportInfo(*chosen);
}

void FormReportMan::cmdDesignReport_Click()
{
    bool mayChange = false;
    // Design needs the right to change the report; running it below does not.
    m_commands.run([&] { mayChange = front::MayChangeReport(m_session, m_prompter, m_reportID); });
    if (mayChange)
        m_windows.DesignReport(m_session, m_reportID, this);
}

void FormReportMan::cmdRunReport_Click()
{
    m_windows.DesignReport(m_session, m_reportID, this, true);
}

void FormReportMan::cmdUpdateTable_Click()
{
    // It changes the dictionary every report reads: the edit permission.
    if (!permitted(PermissionEdit))
        return;
    // The wait cursor is scoped to the update, so it is restored before the message appears.
    qint64 added = 0;
    {
        front::WaitCursor wait;
        added = repository::UpdateDictionaryTables(m_session.DtEn);
    }
    m_prompter.ShowMessage(kTablesUpdatedTitle, kTablesUpdatedMessage.arg(added));
}

void FormReportMan::cmdTemplate_Click()
{
    const QString idText = text::TrimBlanks(ui->txtID->text());
    // A box that is empty, not numeric or below 1 returns silently; "12" opens the template of
    // report 12.
    if (!text::IsNumber(idText) || text::LeadingNumber(idText) < 1)
        return;
    m_windows.ShowReportTemplate(m_session, qint32(text::LeadingNumber(idText)));
}

void FormReportMan::cmdFormRunner_Click()
{
    // Without a report form type the command does nothing.
    const std::optional<qint32> formType = repository::ReportFormType(m_session.DtEn);
    if (!formType)
        return;
    // Only Edit and View pass the shown report; Idle, Insert and InsertFrom pass none.
    const bool onReport = m_mode == ManagerMode::Edit || m_mode == ManagerMode::View;
    m_windows.RunFormGenerator(m_session, *formType, onReport ? std::optional<qint32>(m_reportID) : std::nullopt);
}

// Writes the Persian reading of every stored report that lacks one and the
// position may change, on a worker, then says what it did.
void FormReportMan::mnuFillReadings_Click()
{
    if (!permitted(PermissionEdit))
        return;
    // Plain values are captured for the worker lambda instead of references through m_session; the
    // worker opens its own secondary connection from the string.
    const qint32 position = m_session.context.CurrentPositionID;
    const QString secondary = m_session.DtEnSec.connectionString();
    const QList<query::FilledReading> filled =
        front::OffWindowThread(*this, m_session.DtEn, [position, secondary](db::Connection& db) {
            // The access rows are read on a secondary connection of the worker's own.
            db::Connection rights(secondary);
            repository::ReportAccess access(rights, position);
            // A report the position may not see is not even listed.
            return query::FillMissingReadings(db, access.searchCondition(), [&access](qint32 report) {
                // An empty string lets the reading be written; a message refuses that report and
                // is carried back as its error.
                return access.mayChange(report) ? QString() : repository::NotChangeableMessage(report);
            });
        });
    // An empty result means no stored report lacked a reading.
    if (filled.isEmpty()) {
        m_prompter.ShowMessage(kReadingsTitle, kNoReadingMissingMessage);
        return;
    }
    QStringList lines;
    int written = 0;
    // Kept entries are not counted; an entry with no error counts as written, and any other adds a
    // line. For example, one kept, one written and one failed give "1 written" and one line "title
    // (id): error".
    for (const query::FilledReading& r : filled) {
        if (r.kept)
            continue;
        if (r.error.isEmpty())
            ++written;
        else
            lines << QStringLiteral("%1 (%2): %3").arg(r.title).arg(r.reportID).arg(r.error);
    }
    QString message = kReadingsWrittenMessage.arg(written);
    if (!lines.isEmpty())
        message += u'\n' + kReadingsLeftMessage.arg(lines.size()) + u'\n' + lines.join(u'\n');
    m_prompter.ShowMessage(kReadingsTitle, message);
}

void FormReportMan::mnuPmxReport_Click()
{
    if (!permitted(PermissionEdit))
        return;
    front::WaitCursor wait;
    repository::RefillMaintenanceTables(m_session.DtEn);
}

void FormReportMan::ShowHelp()
{
    // Run through the command runner, so a failure to open help is shown rather than propagated.
    m_commands.run([this] { front::ShowReportHelp(m_session.DtEn, m_prompter, *this); });
}

// ---------------------------------------------------------------- events

void FormReportMan::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show after opening resets the exit flag and focuses cmdNew; closeEvent clears
    // m_activated, so a reopened window does this again.
    if (!m_activated) {
        m_activated = true;
        m_exitConfirmed = false;
        ui->cmdNew->setFocus();
    }
}

void FormReportMan::closeEvent(QCloseEvent* event)
{
    // A close by the title bar during an entry asks as the exit command does.
    if (!m_exitConfirmed && command("cmdCancel").isEnabled() && !m_prompter.Confirm(kExitTitle, kSureQuestion)) {
        event->ignore();
        return;
    }
    // Both flags are reset so a reopened window starts fresh.
    m_exitConfirmed = false;
    m_activated = false;
    event->accept();
}

bool FormReportMan::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on these two boxes only: the title switches to the context's Farsi
    // layout and the alias to English. The event is always passed on afterwards.
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->txtTitle)
            os::LoadKeyboardLayout(m_session.context.FarsiKeyboardLayout);
        else if (watched == ui->txtAlias)
            os::LoadKeyboardLayout(QLatin1String(os::kLayoutEnglish));
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kelvo::management
