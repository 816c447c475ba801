/*
 * Runs a report search dialog: the filter controls are read into repository::SearchFilters, an
 * access condition for the session's current position is added, and repository::SearchReports
 * fills a FoundReportsModel that the table shows and sorts. The constructor wires the commands and
 * installs this dialog as event filter on the filter controls and on the list, so Enter either
 * starts a search or picks a row. Choosing a row stores its report id in m_chosen and accepts the
 * dialog, and callers read chosenReport() after it closes. newSearch runs last in the constructor,
 * so the dialog opens with its default filters and an empty list.
 */
#include "management/ui/FormSearch.h"
#include "controls/ui/KelvoDate.h"

#include "repository/SelectorViews.h"
#include "ui_FormSearch.h"

#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "management/Messages.h"
#include "management/ui/FoundReportsModel.h"
#include "platform/os/KeyboardSwitcher.h"
#include "repository/ReportAccess.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace kelvo::management {

namespace {

// True only for a key press of Return or the keypad Enter. The matching key release and every
// other event give false, so one press acts once.
bool IsEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// An empty selector leaves the filter unset (nullopt) rather than sending an id.
std::optional<qint32> ChosenID(const controls::KelvoSelector& selector)
{
    if (selector.IsEmpty())
        return std::nullopt;
    return selector.ID();
}

} // namespace

FormSearch::FormSearch(front::Session& session, front::Prompter& prompter, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FormSearch>()), m_session(session), m_prompter(prompter),
      m_commands(prompter), m_results(new FoundReportsModel(this))
{
    // Must come first, because every ui-> pointer used below is created here.
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSearch"));
    front::StyleWindow(*this, front::ColoursOf(session.context));
    setUpList();

    // Failures in search() are reported with kSearchFailedMessage through the command runner;
    // newSearch is connected with no message.
    m_commands.connect(
        front::ShowCommand(*ui->cmdSearch), [this] { search(); }, kSearchFailedMessage);
    m_commands.connect(front::ShowCommand(*ui->cmdNewSearch), [this] { newSearch(); });
    // The view's row equals the position in the model's reports(), because the model sorts itself
    // rather than going through a proxy.
    connect(ui->FlexSearchResult, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });

    // Enter in any filter runs the search; the filter sees the key first (a
    // selector settles its code on Enter), the search follows.
    for (QWidget* child : ui->fraFilters->findChildren<QWidget*>())
        child->installEventFilter(this);
    // The list is filtered too, so Enter on it picks the current row instead of searching. Only
    // the filter controls that exist at this point receive the filter; a control added to
    // fraFilters later would not start a search on Enter.
    ui->FlexSearchResult->installEventFilter(this);

    setUpSelectors();
    newSearch();
}

FormSearch::~FormSearch() = default;

void FormSearch::setUpList()
{
    QTableView* list = ui->FlexSearchResult;
    list->setModel(m_results);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->setStretchLastSection(false);
    // One width per model column, indexed by column number, so the array needs ColumnCount
    // entries.
    const int widths[] = {50, 260, 150, 110, 240, 60};
    for (int c = 0; c < FoundReportsModel::ColumnCount; ++c)
        list->setColumnWidth(c, widths[c]);
    list->horizontalHeader()->setSectionResizeMode(FoundReportsModel::ColNotes, QHeaderView::Stretch);
    // A click on a heading sorts the reports found by that column.
    list->horizontalHeader()->setSortIndicator(FoundReportsModel::ColRow, Qt::AscendingOrder);
    list->setSortingEnabled(true);
}

void FormSearch::setUpSelectors()
{
    struct Setup {
        controls::KelvoSelector* selector;
        repository::SelectorViews views;
        QString title;
    };
    const Setup setups[] = {
        {ui->gmpSystem, repository::kSystemViews, QString()},
        {ui->mptFormType, repository::kFormTypeViews, kFormTypesTitle},
        // The host's users, not a view of the kelvo catalogue.
        {ui->gmpCreatorName, {"vwusersMajor", "vwUserMinor"}, QString()},
    };
    for (const Setup& s : setups) {
        // All three selectors read through the DtEn connection. An empty title leaves the
        // selector's own title in place.
        s.selector->setConnection(m_session.DtEn);
        s.selector->setMajorView(QString::fromLatin1(s.views.major));
        s.selector->setMinorView(QString::fromLatin1(s.views.minor));
        if (!s.title.isEmpty())
            s.selector->setTitle(s.title);
        s.selector->setRightToLeft(true);
        // Each Refresh runs under the command runner with a message that names the major view, so
        // a list that cannot be read is reported by its view.
        m_commands.run([&s] { s.selector->Refresh(); },
                       QStringLiteral("فهرست ") + QString::fromLatin1(s.views.major) + QStringLiteral(" خوانده نشد."));
    }
    ui->gmpSystem->setActive(true);
}

repository::SearchFilters FormSearch::filters() const
{
    repository::SearchFilters f;
    // Text boxes are passed untrimmed and dates as the date controls' text. accessCondition is
    // left for search() to add.
    f.notes = ui->txtDesc->text();
    f.title = ui->txtTitle->text();
    f.alias = ui->txtAlias->text();
    f.systemID = ChosenID(*ui->gmpSystem);
    f.formTypeID = ChosenID(*ui->mptFormType);
    f.fromDate = ui->gdcBeginDate->Text();
    f.toDate = ui->gdcEndDate->Text();
    f.tempList = ui->chkTempList->isChecked();
    f.formSearch = ui->chkFormSearch->isChecked();
    f.creatorID = ChosenID(*ui->gmpCreatorName);
    f.isGeneral = ui->chkIsGeneral->isChecked();
    f.isPrivate = ui->chkIsPrivate->isChecked();
    f.makeTree = ui->chkMakeTree->isChecked();
    f.isNotTree = ui->chkIsNotTree->isChecked();
    return f;
}

void FormSearch::search()
{
    // A failed search leaves the list empty rather than showing old results.
    m_results->setReports({});
    // When either date control refuses its entry, RefuseUnreadEntry returns true and the search
    // stops with the list already empty.
    if (controls::RefuseUnreadEntry(*ui->gdcBeginDate, m_prompter) ||
        controls::RefuseUnreadEntry(*ui->gdcEndDate, m_prompter))
        return;
    repository::SearchFilters f = filters();
    // The search is narrowed by the condition that ReportAccess builds from the DtEnSec connection
    // and the current position ID.
    f.accessCondition =
        repository::ReportAccess(m_session.DtEnSec, m_session.context.CurrentPositionID).searchCondition();
    m_results->setReports(repository::SearchReports(m_session.DtEn, f));
    // Exactly one match is chosen at once and closes the dialog; zero or several matches leave it
    // open.
    if (m_results->rowCount() == 1)
        chooseRow(0);
}

void FormSearch::newSearch()
{
    for (QLineEdit* box : {ui->txtTitle, ui->txtAlias, ui->txtDesc})
        box->clear();
    for (controls::KelvoSelector* selector : {ui->gmpSystem, ui->mptFormType, ui->gmpCreatorName})
        selector->setID(-1);
    ui->gdcBeginDate->Clear();
    ui->gdcEndDate->Clear();
    for (QCheckBox* box : {ui->chkIsGeneral, ui->chkIsPrivate, ui->chkMakeTree, ui->chkIsNotTree})
        box->setChecked(true);
    ui->chkTempList->setChecked(false);
    ui->chkFormSearch->setChecked(false);
    m_results->setReports({});
}

void FormSearch::chooseRow(int row)
{
    // Rejects -1, which currentIndex().row() gives when no row is current, and any row past the
    // end.
    if (row < 0 || row >= m_results->rowCount())
        return;
    // The id comes from the displayed, sorted order, so it matches the row the user acted on.
    m_chosen = m_results->reports()[row].id;
    accept();
}

bool FormSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Switches to the configured Farsi layout when the title box gains focus. With no layout name
    // configured nothing changes, and in both cases the event goes on to normal handling.
    if (watched == ui->txtTitle && event->type() == QEvent::FocusIn && !m_session.context.FarsiKeyboardLayout.isEmpty())
        os::LoadKeyboardLayout(m_session.context.FarsiKeyboardLayout);

    if (IsEnter(event)) {
        if (watched == ui->FlexSearchResult) {
            chooseRow(ui->FlexSearchResult->currentIndex().row());
            // Consumed, so the list does not handle the key as well.
            return true;
        }
        // Queued, so the control finishes its own handling of the key first.
        QTimer::singleShot(0, this, [this] { m_commands.run([this] { search(); }, kSearchFailedMessage); });
        // Returning false lets the key reach the control too.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvo::management
