// The report manager as a real window (offscreen) over a copy of the demo
// catalogue, with a scripted prompter; the windows and components it opens
// are recorded, not built.
#include "management/ui/FormReportMan.h"
#include "component/ui/ComponentLibrary.h"
#include "component/ui/ProgramWindows.h"
#include "controls/ui/KelvoDate.h"
#include "controls/ui/KelvoSelector.h"
#include "front/HostContext.h"
#include "front/KelvoReportGenCls.h"
#include "front/PublicClasses.h"
#include "front/ui/WindowRunner.h"
#include "management/HostComponents.h"
#include "management/Messages.h"
#include "management/ui/FormSearch.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ComponentRegistry.h"
#include "platform/os/KeyboardSwitcher.h"
#include "repository/ReportSearch.h"
#include "support/ScriptedPrompter.h"
#include "support/ScriptedWindowRunner.h"
#include "support/TempCatalogue.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kelvo;
using front::ScriptedPrompter;
using management::FormReportMan;

// Receives the URLs the help command opens.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // The URLs are kept in the order the desktop services hand them over.
    QList<QUrl> urls;
public Q_SLOTS:
    // This must stay a slot with this signature: setUrlHandler finds it by the name "open" when F1
    // runs.
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

const QString kNotPermitted = management::kNotPermittedMessage;

// A component of the host that records what it is given, by name.
class RecordingComponent final : public automation::Dispatch {
public:
    // Both lists are in the order they were received. The log lives outside the component, so it
    // outlives any component the registry creates and destroys.
    struct Log {
        QList<QPair<QString, QVariant>> puts;
        QList<QPair<QString, QVariantList>> calls;
    };
    // Only a reference is kept, so the log must outlive the component.
    explicit RecordingComponent(Log& log) : m_log(log) {}
    QList<automation::MemberInfo> members() const override { return {}; }
    // Every property read throws memberNotFound. The code under test is expected only to write
    // properties and call members.
    QVariant getProperty(const QString& name) override { throw automation::AutomationError::memberNotFound(name); }
    void putProperty(const QString& name, const QVariant& value) override { m_log.puts.append({name, value}); }
    // Records the name and arguments of each call and returns a null QVariant.
    QVariant call(const QString& name, QVariantList& arguments) override
    {
        m_log.calls.append({name, arguments});
        return {};
    }

private:
    Log& m_log;
};

// A registry with one recording component.
struct RecordingRegistry {
    automation::ComponentRegistry registry;
    RecordingComponent::Log log;
    explicit RecordingRegistry(const QString& progId)
    {
        // The factory captures this pointer, so every component it makes logs into this object's
        // log. The registry must not be copied or moved once it is built.
        registry.registerComponent(progId, [this] { return std::make_unique<RecordingComponent>(log); });
    }
    // The property names in the order they were written, for comparing against an expected
    // sequence.
    QStringList putNames() const
    {
        QStringList names;
        for (const auto& p : log.puts)
            names << p.first;
        return names;
    }
};

// The identity the host passes in. User 1 is the user whose FullName adminName reads. A system of
// -1 is used by the "None" subsystem case, where nothing is expected to be chosen.
struct Identity {
    qint16 user = 1;
    qint16 position = 1;
    qint16 employee = 1;
    qint16 system = -1;
};

struct ManagerTest : ::testing::Test {
    // Each test gets its own copy of the demo catalogue, so writes never leak between tests.
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    front::Session session;
    ScriptedPrompter prompter;
    test::TestWindows windows;
    // The fixture owns the window through this pointer, and TearDown destroys it.
    std::unique_ptr<FormReportMan> form;

    // Every ManagerTest starts with a window open under the default identity. PublicClassTest
    // overrides this to start without one.
    void SetUp() override { open(); }
    void TearDown() override
    {
        // Deletion on close is turned off so that a close during the test cannot queue a deletion
        // of a window the unique_ptr still owns.
        if (form)
            form->setAttribute(Qt::WA_DeleteOnClose, false);
        form.reset();
        // Every scripted answer must have been used by a question; an unused answer means an
        // expected prompt never came.
        EXPECT_EQ(prompter.pendingAnswers(), 0) << "answers left unused";
    }

    // Maps an identity onto the host properties. The connection string always points at this
    // test's catalogue copy.
    front::HostProperties properties(const Identity& id = {}) const
    {
        front::HostProperties p;
        p.OleConnectionString = catalogue.connectionString();
        p.UserID = id.user;
        p.PositionID = id.position;
        p.EmployeeID = id.employee;
        p.systemID = id.system;
        return p;
    }

    void open(const Identity& id = {})
    {
        // The previous window is destroyed before the context is started again and a new window is
        // built on it.
        form.reset();
        front::StartContext(session, properties(id), front::ContextStart::Full);
        form = std::make_unique<FormReportMan>(session, prompter, windows);
        form->show();
        // Lets the events from showing the window run, so the initial focus and state are in place
        // before the test looks at them.
        QApplication::processEvents();
    }

    template <class T = QWidget>
    T* child(const char* name) const
    {
        // Looks a child up by object name, which may be a widget or an action.
        return test::Child<T>(*form, QLatin1String(name));
    }
    QAction* command(const char* name) const { return child<QAction>(name); }
    QToolButton* button(const char* name) const { return child<QToolButton>(name); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    controls::KelvoSelector* selector(const char* name) const { return child<controls::KelvoSelector>(name); }
    void click(const char* name) const { test::Click(*form, QLatin1String(name)); }
    int mode() const { return int(form->mode()); }

    // Reads directly from the catalogue's connection, not the form's, so checks see what was
    // actually stored.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        return test::Scalar(catalogue.connection(), sql, params);
    }
    // The identifier of a demo report.
    qint32 demoReport(int n = 1)
    {
        return scalar(QStringLiteral("Select ID from tblKelvoReport order by ID limit 1 offset %1").arg(n - 1)).toInt();
    }
    QString adminName() { return scalar(QStringLiteral("Select FullName from tblUser where ID = 1")).toString(); }
    QString titleOf(qint32 id)
    {
        return scalar(QStringLiteral("Select Title from tblKelvoReport where ID = ?"), {id}).toString();
    }
    // A new report saved through the window, left in view mode.
    qint32 saveNewReport(const QString& title)
    {
        click("cmdNew");
        box("txtTitle")->setText(title);
        click("cmdFinalSave");
        return form->ReportID();
    }
};

// ------------------------------------------------------------------ modes

struct EnablingCase {
    const char* name;
    // The mode number the window must be in once reach has run.
    int mode;
    std::function<void(ManagerTest&)> reach;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const EnablingCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnablingTable : public ManagerTest, public ::testing::WithParamInterface<EnablingCase> {};

// The enabling table, as rows: enabled (or editable) during an entry, when
// idle, in view mode.
struct ExpectedRow {
    const char* control;
    bool entry, idle, view;
};
// E and D are short names so the table stays readable; each stands for enabled or disabled.
constexpr bool E = true, D = false;
const ExpectedRow kExpectedTable[] = {
    {"cmdNew", D, E, E},
    {"cmdNewFrom", D, D, E},
    {"cmdEdit", D, D, E},
    {"cmdDelete", D, D, E},
    {"cmdTemplate", D, D, E},
    {"cmdDesignReport", D, D, E},
    {"cmdRunReport", D, D, E},
    {"cmdCancel", E, D, D},
    {"cmdExit", D, E, E},
    {"mnuExit", D, E, E},
    {"cmdSearch", D, E, E},
    {"mnuSearch", D, E, E},
    {"txtID", D, D, D},
    {"txtTitle", E, D, D},
    {"txtAlias", E, D, D},
    {"txtDesc", E, D, D},
    {"chkIsGeneral", E, D, D},
    {"chkMakeSecure", E, D, D},
    {"chkMakeTree", E, D, D},
    {"chkShowFlatternParameters", E, D, D},
    {"chkMediaVisible", E, D, D},
    {"gmpGroup", E, D, D},
    {"gmpSystem", E, D, D},
    {"mptFormType", E, D, D},
    // Never in the table: always enabled.
    {"cmdFormRunner", E, E, E},
    {"cmdUpdateTable", E, E, E},
    {"Toolbar1_cmdExit", E, E, E},
};

// reach drives the window into the mode under test, and the assert stops the test if it got
// somewhere else.
TEST_P(EnablingTable, ControlsFollowTheMode)
{
    GetParam().reach(*this);
    ASSERT_EQ(mode(), GetParam().mode);
    const int m = mode();
    for (const ExpectedRow& row : kExpectedTable) {
        // Mode 3 uses the idle column and mode 4 the view column. Every other mode (1, 2 and 6 in
        // the instantiation) uses the entry column; for example, mode 6 reads row.entry.
        const bool expected = m == 3 ? row.idle : m == 4 ? row.view : row.entry;
        // Actions are searched first because a command and its tool button share one object name,
        // and the table states the command's own state.
        QObject* control = form->findChild<QAction*>(row.control);
        if (!control)
            control = child<QWidget>(row.control);
        bool actual = false;
        // Text boxes count as enabled when they are editable, and selectors use Active(). Any
        // other control falls back to QWidget::isEnabled.
        if (auto* action = qobject_cast<QAction*>(control))
            actual = action->isEnabled();
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            actual = !line->isReadOnly();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            actual = !text->isReadOnly();
        else if (auto* choice = qobject_cast<controls::KelvoSelector*>(control))
            actual = choice->Active();
        else
            actual = static_cast<QWidget*>(control)->isEnabled();
        EXPECT_EQ(actual, expected) << row.control;
    }
    // A button shows its command, the toolbar the same command.
    for (const char* name : {"cmdNew", "cmdNewFrom", "cmdEdit", "cmdDelete", "cmdCancel", "cmdSearch",
                             "cmdDesignReport", "cmdFinalSave"}) {
        // Each button must carry its command as the default action, show the same enabled state,
        // and have that command on the toolbar.
        EXPECT_EQ(button(name)->defaultAction(), command(name)) << name;
        EXPECT_EQ(button(name)->isEnabled(), command(name)->isEnabled()) << name;
        EXPECT_TRUE(child<QToolBar>("Toolbar1")->actions().contains(command(name))) << name;
    }
}

// The third argument names each instance after its case, so a failure reads as
// Modes/EnablingTable.ControlsFollowTheMode/Edit.
INSTANTIATE_TEST_SUITE_P(Modes, EnablingTable,
                         ::testing::Values(EnablingCase{"Idle", 3, [](ManagerTest&) {}},
                                           EnablingCase{"View", 4,
                                                        [](ManagerTest& t) { t.form->ViewReportInfo(t.demoReport()); }},
                                           EnablingCase{"Insert", 1, [](ManagerTest& t) { t.click("cmdNew"); }},
                                           EnablingCase{"Edit", 2,
                                                        [](ManagerTest& t) {
                                                            t.form->ViewReportInfo(t.demoReport());
                                                            t.click("cmdEdit");
                                                        }},
                                           EnablingCase{"InsertFrom", 6,
                                                        [](ManagerTest& t) {
                                                            t.form->ViewReportInfo(t.demoReport());
                                                            t.click("cmdNewFrom");
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SaveEnabledCase {
    const char* name;
    std::function<void(ManagerTest&)> reach;
    const char* title;
    bool enabled;
};

void PrintTo(const SaveEnabledCase& c, std::ostream* os)
{
    *os << c.name;
}

class FinalSaveEnabled : public ManagerTest, public ::testing::WithParamInterface<SaveEnabledCase> {};

TEST_P(FinalSaveEnabled, OnlyDuringAnEntryWithATitle)
{
    // The title is typed after reach, so the enabled state reflects the title entered in that
    // mode.
    GetParam().reach(*this);
    box("txtTitle")->setText(QString::fromUtf8(GetParam().title));
    EXPECT_EQ(command("cmdFinalSave")->isEnabled(), GetParam().enabled);
    EXPECT_EQ(button("cmdFinalSave")->isEnabled(), GetParam().enabled);
}

// These cases show the save is enabled only in an entry mode (1, 2 or 6) with a title that is not
// blank once trimmed. " فروش " passes, while "" and four spaces fail.
INSTANTIATE_TEST_SUITE_P(
    Titles, FinalSaveEnabled,
    ::testing::Values(SaveEnabledCase{"IdleWithTitle", [](ManagerTest&) {}, "گزارش", false},
                      SaveEnabledCase{"ViewWithTitle", [](ManagerTest& t) { t.form->ViewReportInfo(t.demoReport()); },
                                      "گزارش", false},
                      SaveEnabledCase{"InsertEmpty", [](ManagerTest& t) { t.click("cmdNew"); }, "", false},
                      SaveEnabledCase{"InsertSpaces", [](ManagerTest& t) { t.click("cmdNew"); }, "    ", false},
                      SaveEnabledCase{"InsertTitle", [](ManagerTest& t) { t.click("cmdNew"); }, " فروش ", true},
                      SaveEnabledCase{"EditTitle",
                                      [](ManagerTest& t) {
                                          t.form->ViewReportInfo(t.demoReport());
                                          t.click("cmdEdit");
                                      },
                                      "x", true},
                      SaveEnabledCase{"InsertFromTitle",
                                      [](ManagerTest& t) {
                                          t.form->ViewReportInfo(t.demoReport());
                                          t.click("cmdNewFrom");
                                      },
                                      "x", true},
                      SaveEnabledCase{"InsertFromEmpty",
                                      [](ManagerTest& t) {
                                          t.form->ViewReportInfo(t.demoReport());
                                          t.click("cmdNewFrom");
                                      },
                                      "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ loading and showing

TEST_F(ManagerTest, LoadsIdleWithTheBasePathAndTheSelectorsFilled)
{
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(form->ReportID(), -1);
    // With no report shown, the title is the prefix followed by a space and nothing more.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("گزارش "));
    // The session's base path is loaded from tblKelvoBasePath when the window opens.
    EXPECT_EQ(session.context.BasePath, scalar("Select BasePath from tblKelvoBasePath").toString());
    EXPECT_FALSE(selector("gmpSystem")->rows().isEmpty());
    EXPECT_FALSE(selector("mptFormType")->rows().isEmpty());
    EXPECT_FALSE(selector("gmpGroup")->rows().isEmpty());
    EXPECT_TRUE(child<QCheckBox>("chkShowFlatternParameters")->isChecked());
    // Relies on the processEvents call in open, which lets the initial focus settle first.
    EXPECT_EQ(form->focusWidget(), button("cmdNew"));
}

// The manager showing a report fits the screen; a picture of it when
// KELVO_SHOTS_DIR names a folder.
TEST_F(ManagerTest, FitsTheScreen)
{
    // The picture is only written when KELVO_SHOTS_DIR is set, as the comment above says;
    // otherwise the window is just shown fitted.
    form->FillReportData(demoReport(2));
    test::ShowFitted(*form, test::PicturesFolder(), "FormReportMan");
}

TEST_F(ManagerTest, ViewShowsTheStoredDefinition)
{
    const qint32 id = demoReport(2);
    // The doubled quote stores it's. IsGeneral = -1 must read as checked, so any nonzero value
    // counts. MediaVisible NULL must read as unchecked. CreateDate is the value expected in
    // gdcDate.
    catalogue.run(QStringLiteral("Update tblKelvoReport set Alias='it''s', Notes='n1', IsGeneral=-1, MakeSecure=1, "
                                 "MakeTree=1, ShowFlatternParameters=0, MediaVisible=NULL, SystemID=16, "
                                 "FormTypeID=1101, SQLSP='spX', FarsiSQLSP=NULL, CreateDate='2024-03-20' "
                                 "Where ID=%1")
                      .arg(id));
    EXPECT_TRUE(form->ViewReportInfo(id));

    EXPECT_EQ(mode(), 4);
    // The current report is kept in the session context as text, not as a number.
    EXPECT_EQ(session.context.CurrentReportID, QString::number(id));
    EXPECT_EQ(box("txtID")->text(), QString::number(id));
    EXPECT_EQ(box("txtTitle")->text(), titleOf(id));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("گزارش ") + titleOf(id));
    EXPECT_EQ(box("txtAlias")->text(), QStringLiteral("it's"));
    EXPECT_EQ(child<QPlainTextEdit>("txtDesc")->toPlainText(), QStringLiteral("n1"));
    EXPECT_TRUE(child<QCheckBox>("chkIsGeneral")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkMakeSecure")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkMakeTree")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkShowFlatternParameters")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkMediaVisible")->isChecked());
    EXPECT_TRUE(form->treeFlag());
    EXPECT_EQ(selector("gmpSystem")->ID(), 16);
    EXPECT_EQ(selector("mptFormType")->ID(), 1101);
    EXPECT_EQ(child<controls::KelvoDate>("gdcDate")->Value(), QDate(2024, 3, 20));
    EXPECT_EQ(box("txtCreatorName")->text(), adminName());

    // The maintenance menu shows only for subsystem 16.
    EXPECT_TRUE(child<QAction>("mnuPmxReport")->isVisible());
    EXPECT_TRUE(child<QAction>("mnuInitReport")->isVisible());
    // Showing the first demo report hides the subsystem-16 menu again. The form type check below
    // then proves the selector was cleared rather than left holding the previous report's value.
    form->ViewReportInfo(demoReport(1));
    EXPECT_FALSE(child<QAction>("mnuPmxReport")->isVisible());
    // A report without a form type does not keep the previous one's.
    EXPECT_TRUE(selector("mptFormType")->IsEmpty());
}

TEST_F(ManagerTest, ACreatorWithoutAUserRowShowsAnEmptyName)
{
    const qint32 orphan = demoReport(1);
    const qint32 noCreator = demoReport(2);
    // 999 is a creator with no matching user row, while the other report gets a NULL creator. Both
    // must show an empty name.
    catalogue.run(QStringLiteral("Update tblKelvoReport set CreatorID=999 Where ID=%1").arg(orphan));
    catalogue.run(QStringLiteral("Update tblKelvoReport set CreatorID=NULL Where ID=%1").arg(noCreator));

    // A report with a known creator is shown first, so an empty box afterwards proves the name was
    // cleared rather than never filled.
    form->ViewReportInfo(demoReport(3));
    ASSERT_FALSE(box("txtCreatorName")->text().isEmpty());
    form->ViewReportInfo(orphan);
    EXPECT_EQ(box("txtCreatorName")->text(), QString());
    form->ViewReportInfo(demoReport(3));
    form->ViewReportInfo(noCreator);
    EXPECT_EQ(box("txtCreatorName")->text(), QString());
    EXPECT_EQ(mode(), 4);
}

// ------------------------------------------------------------------ new, save, cancel

// The report group is saved, shown again, listed by the search and not
// carried over to the next new report.
TEST_F(ManagerTest, TheReportGroupIsSavedShownAndFound)
{
    const qint32 id = saveNewReport(QStringLiteral("گروه دار"));
    click("cmdEdit");
    // The group is set in an edit after the first save, so this path exercises updating an
    // existing row, not inserting a new one.
    selector("gmpGroup")->setID(3);
    click("cmdFinalSave");
    EXPECT_EQ(scalar("Select GroupID from tblKelvoReport where ID = ?", {id}).toInt(), 3);
    form->FillReportData(demoReport(3));
    EXPECT_EQ(selector("gmpGroup")->ID(), 1); // the demo's own
    // A NULL group must leave the selector empty, not keep the group of the report shown before
    // it.
    catalogue.run(QStringLiteral("Update tblKelvoReport set GroupID = NULL where ID = %1").arg(demoReport(3)));
    form->FillReportData(demoReport(3));
    EXPECT_TRUE(selector("gmpGroup")->IsEmpty());
    form->FillReportData(id);
    EXPECT_EQ(selector("gmpGroup")->ID(), 3);
    click("cmdNew");
    EXPECT_TRUE(selector("gmpGroup")->IsEmpty());
    click("cmdCancel");
    // The search is run straight against the catalogue. The found report carries the group's
    // display name, not its ID.
    repository::SearchFilters filters;
    filters.title = QStringLiteral("گروه دار");
    const QList<repository::FoundReport> found = repository::SearchReports(catalogue.connection(), filters);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().group, QStringLiteral("گزارشهاي مالي"));
}

TEST_F(ManagerTest, NewTitleSaveGivesViewModeOnTheNewRow)
{
    click("cmdNew");
    ASSERT_EQ(mode(), 1);
    // A new entry is filled in with the current user as creator and today's date.
    EXPECT_EQ(box("txtCreatorName")->text(), adminName());
    EXPECT_EQ(child<controls::KelvoDate>("gdcDate")->Value(), QDate::currentDate());
    EXPECT_EQ(form->focusWidget(), box("txtTitle"));
    // The leading and trailing spaces are trimmed before saving, as the title checks below show.
    box("txtTitle")->setText(QStringLiteral("  گزارش آزمایشی ماهانه  "));
    box("txtAlias")->setText(QStringLiteral("monthly"));
    selector("gmpSystem")->setID(2);
    click("cmdFinalSave");

    // If the save did not reach view mode, the last prompt's text is printed to explain why.
    ASSERT_EQ(mode(), 4) << (prompter.entries().isEmpty() ? "" : prompter.last().text.toStdString());
    const qint32 id = form->ReportID();
    EXPECT_EQ(box("txtID")->text(), QString::number(id));
    EXPECT_EQ(session.context.CurrentReportID, QString::number(id));
    EXPECT_EQ(box("txtTitle")->text(), QStringLiteral("گزارش آزمایشی ماهانه"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("گزارش گزارش آزمایشی ماهانه"));
    db::Recordset rs = catalogue.connection().openRecordset(
        "Select Title, Alias, SystemID, CreatorID, ShowFlatternParameters from tblKelvoReport where ID = ?", {id});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("Title"), QStringLiteral("گزارش آزمایشی ماهانه"));
    EXPECT_EQ(rs.text("Alias"), QStringLiteral("monthly"));
    EXPECT_EQ(rs.value("SystemID").toInt(), 2);
    EXPECT_EQ(rs.value("CreatorID").toInt(), 1);
    // Stored as 1 because the checkbox is checked by default and was not touched.
    EXPECT_EQ(rs.value("ShowFlatternParameters").toInt(), 1);
    EXPECT_TRUE(command("cmdEdit")->isEnabled());
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(ManagerTest, ADuplicateTitleKeepsTheEntry)
{
    click("cmdNew");
    // The title of an existing report; saving it must be refused.
    box("txtTitle")->setText(titleOf(demoReport()));
    const QVariant before = scalar("Select count(*) from tblKelvoReport");
    click("cmdFinalSave");
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(form->ReportID(), -1);
    // Nothing is inserted: the window stays in insert mode with no ID and shows exactly one
    // message.
    EXPECT_EQ(scalar("Select count(*) from tblKelvoReport"), before);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, QStringLiteral("عنوان گزارش تكراري است."));
}

TEST_F(ManagerTest, ADatabaseFailureWhileSavingIsShownAndTheEntryKept)
{
    // The trigger makes every insert into tblKelvoReport fail with a known message, which must
    // reach the details of the error shown to the user.
    catalogue.connection().execute(
        "CREATE TRIGGER trgRefuse BEFORE INSERT ON tblKelvoReport BEGIN SELECT RAISE(ABORT, 'refused here'); END");
    click("cmdNew");
    box("txtTitle")->setText(QStringLiteral("گزارش تازه"));
    click("cmdFinalSave");
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(command("cmdCancel")->isEnabled());
    ASSERT_EQ(prompter.entriesOf(ScriptedPrompter::Kind::Error).size(), 1);
    EXPECT_TRUE(prompter.last().details.contains(QStringLiteral("refused here")))
        << prompter.last().details.toStdString();
}

TEST_F(ManagerTest, CancellingANewEntryFromAnEmptyWindowGoesIdleWithTheFocusOnExit)
{
    click("cmdNew");
    box("txtTitle")->setText(QStringLiteral("نیمه کاره"));
    // The answer queued here confirms the question that cancel asks.
    prompter.answerYes();
    click("cmdCancel");
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(box("txtTitle")->text(), QString());
    EXPECT_EQ(form->focusWidget(), button("cmdExit"));
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().title, QStringLiteral("انصراف از ثبت گزارش"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("آيا مطمئن هستيد؟"));
}

TEST_F(ManagerTest, CancellingAnEditRereadsTheDefinitionFromTheDatabase)
{
    const qint32 id = demoReport();
    form->ViewReportInfo(id);
    click("cmdEdit");
    box("txtTitle")->setText(QStringLiteral("عنوان تغییر یافته"));
    // The row is changed behind the window, so after a confirmed cancel the title must come from
    // the database, not from memory.
    catalogue.run(QStringLiteral("Update tblKelvoReport set Title='title in the database' Where ID=%1").arg(id));

    // Declining the question keeps the edit and the text typed into it.
    prompter.answerNo();
    click("cmdCancel");
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(box("txtTitle")->text(), QStringLiteral("عنوان تغییر یافته"));

    prompter.answerYes();
    click("cmdCancel");
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(form->ReportID(), id);
    EXPECT_EQ(box("txtTitle")->text(), QStringLiteral("title in the database"));
}

TEST_F(ManagerTest, CancellingACopyReturnsToItsSource)
{
    const qint32 id = demoReport(2);
    form->ViewReportInfo(id);
    // Mode 6 remembers the source report, while the ID and title boxes are cleared for the copy.
    click("cmdNewFrom");
    EXPECT_EQ(mode(), 6);
    EXPECT_EQ(form->SourceReportID(), id);
    EXPECT_EQ(box("txtID")->text(), QString());
    EXPECT_EQ(box("txtTitle")->text(), QString());
    prompter.answerYes();
    click("cmdCancel");
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(form->ReportID(), id);
    EXPECT_EQ(box("txtTitle")->text(), titleOf(id));
}

TEST_F(ManagerTest, ACopyIsSavedAsANewReportWithTheSourceQuery)
{
    const qint32 source = demoReport(2);
    form->ViewReportInfo(source);
    click("cmdNewFrom");
    box("txtTitle")->setText(QStringLiteral("رونوشت گزارش"));
    // The "no" answers the question about carrying over the source report's data. The query is
    // still copied, as the check below shows.
    prompter.answerNo(); // carry over only the query, not the layout
    click("cmdFinalSave");
    ASSERT_EQ(mode(), 4);
    const qint32 copy = form->ReportID();
    EXPECT_NE(copy, source);
    EXPECT_EQ(box("txtID")->text(), QString::number(copy));
    EXPECT_EQ(prompter.last().title, QStringLiteral("انتقال اطلاعات گزارش اصلي"));
    EXPECT_EQ(scalar("Select SQLQuery from tblKelvoReport where ID = ?", {copy}),
              scalar("Select SQLQuery from tblKelvoReport where ID = ?", {source}));
    EXPECT_EQ(titleOf(copy), QStringLiteral("رونوشت گزارش"));
}

struct SubsystemCase {
    const char* name;
    qint16 system;
    // Each case opens the window with its own subsystem in the context.
    int expectedID; // -1: nothing chosen
};

void PrintTo(const SubsystemCase& c, std::ostream* os)
{
    *os << c.name;
}

class NewReportSubsystem : public ManagerTest, public ::testing::WithParamInterface<SubsystemCase> {};

TEST_P(NewReportSubsystem, StartsFromTheContextSubsystem)
{
    Identity id;
    id.system = GetParam().system;
    open(id);
    // Showing a report first puts a subsystem in the selector. A new entry must then replace it
    // with the context's subsystem, or clear it when the context has none.
    form->ViewReportInfo(demoReport()); // a report with a subsystem was shown before
    click("cmdNew");
    ASSERT_EQ(mode(), 1);
    EXPECT_EQ(selector("gmpSystem")->IsEmpty(), GetParam().expectedID == -1);
    EXPECT_EQ(selector("gmpSystem")->ID(), GetParam().expectedID);
}

INSTANTIATE_TEST_SUITE_P(Systems, NewReportSubsystem,
                         ::testing::Values(SubsystemCase{"None", -1, -1}, SubsystemCase{"Sales", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ permissions

struct RefusalCase {
    // needsReport shows a report first, so that commands which need one (such as edit or delete)
    // are disabled only for lack of the permission.
    const char* name;
    const char* command;
    bool needsReport;
    front::Permission permission;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PermissionRefusal : public ManagerTest, public ::testing::WithParamInterface<RefusalCase> {};

// A command the user may not run is disabled and its tool tip names the
// operation; its handler, reached another way, refuses it by name.
TEST_P(PermissionRefusal, AUserWithoutThePermissionIsToldSoAndNothingChanges)
{
    // Adds a user who, going by the expectations below, holds none of the permissions under test.
    catalogue.run("Insert into tblUser (ID, FullName, Alias, EmployeeID, PositionID, IsActive) "
                  "values (50, 'بدون مجوز', 'noperm', 2, 2, 1)");
    Identity id;
    id.user = 50;
    open(id);
    if (GetParam().needsReport)
        form->ViewReportInfo(demoReport());
    const int before = mode();
    QAction* action = child<QAction>(GetParam().command);
    EXPECT_FALSE(action->isEnabled());
    const QString operation = front::OperationOf(GetParam().permission);
    // The disabled command's tool tip names the operation it stands for.
    EXPECT_EQ(action->toolTip(), front::kNotPermittedTip.arg(operation));
    // Clicking a disabled command does nothing and asks nothing.
    click(GetParam().command);
    EXPECT_EQ(mode(), before);
    EXPECT_TRUE(prompter.entries().isEmpty());
    // Reached another way (the menu is a second door to search).
    action->setEnabled(true);
    click(GetParam().command);
    EXPECT_EQ(mode(), before);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().kind, ScriptedPrompter::Kind::Message);
    EXPECT_EQ(prompter.last().title, QStringLiteral("خطا"));
    EXPECT_EQ(prompter.last().text, front::kNotPermittedOperationMessage.arg(operation));
    EXPECT_TRUE(windows.opened.isEmpty());
}

// Copying a report is covered by the New permission, and both Design and UpdateTables by Edit.
INSTANTIATE_TEST_SUITE_P(Commands, PermissionRefusal,
                         ::testing::Values(RefusalCase{"New", "cmdNew", false, front::PermissionNew},
                                           RefusalCase{"Edit", "cmdEdit", true, front::PermissionEdit},
                                           RefusalCase{"NewFrom", "cmdNewFrom", true, front::PermissionNew},
                                           RefusalCase{"Delete", "cmdDelete", true, front::PermissionDelete},
                                           RefusalCase{"Search", "cmdSearch", false, front::PermissionSearch},
                                           RefusalCase{"Design", "cmdDesignReport", true, front::PermissionEdit},
                                           RefusalCase{"UpdateTables", "cmdUpdateTable", false, front::PermissionEdit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, TheDemoStorekeeperMaySearchButNotCreate)
{
    Identity storekeeper;
    // User 5 is the demo's storekeeper. Every command in the loop is disabled for this user, yet
    // search still opens its window without a message.
    storekeeper.user = 5;
    open(storekeeper);
    for (const char* name : {"cmdNew", "cmdNewFrom", "cmdEdit", "cmdDelete", "cmdUpdateTable", "mnuInitReport"})
        EXPECT_FALSE(child<QAction>(name)->isEnabled()) << name;
    click("cmdSearch");
    EXPECT_EQ(windows.opened, QStringList{"ChooseReport"});
    EXPECT_TRUE(prompter.entries().isEmpty());
}

// ------------------------------------------------------------------ delete

TEST_F(ManagerTest, ConfirmedDeleteRemovesTheRowAndGoesIdle)
{
    const qint32 id = saveNewReport(QStringLiteral("برای حذف"));
    ASSERT_EQ(mode(), 4);

    // The first delete is declined, and the row must still be there.
    prompter.answerNo();
    click("cmdDelete");
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(scalar("Select count(*) from tblKelvoReport where ID = ?", {id}).toInt(), 1);

    prompter.answerYes();
    click("cmdDelete");
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(form->ReportID(), -1);
    EXPECT_EQ(box("txtID")->text(), QString());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("گزارش "));
    EXPECT_EQ(scalar("Select count(*) from tblKelvoReport where ID = ?", {id}).toInt(), 0);
    // The last question asked carries the delete confirmation's title.
    EXPECT_EQ(prompter.entriesOf(ScriptedPrompter::Kind::Question).last().title, QStringLiteral("حذف گزارش"));
}

// ------------------------------------------------------------------ search, design, exit

TEST_F(ManagerTest, SearchShowsTheChosenReport)
{
    const qint32 id = demoReport(3);
    // The scripted search window returns the queued ID as the chosen report.
    windows.chosenReports.enqueue(id);
    click("cmdSearch");
    EXPECT_EQ(windows.opened, QStringList{"ChooseReport"});
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(form->ReportID(), id);
    EXPECT_EQ(box("txtTitle")->text(), titleOf(id));

    // Closed without a choice: the window stays as it was.
    click("mnuSearch");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(windows.opened, (QStringList{"ChooseReport", "ChooseReport"}));
    EXPECT_EQ(form->ReportID(), id);
}

TEST_F(ManagerTest, DesignOpensTheDesignWindowOnTheShownReport)
{
    const qint32 id = demoReport();
    form->ViewReportInfo(id);
    click("cmdDesignReport");
    // Each design request records the report, the manager window that opened it, and whether the
    // report should run at once.
    ASSERT_EQ(windows.designed.size(), 1);
    EXPECT_EQ(windows.designed[0].reportID, id);
    EXPECT_EQ(windows.designed[0].manager, form.get());
    EXPECT_FALSE(windows.designed[0].run);
    // The run command opens the same window and runs the report at once.
    click("cmdRunReport");
    ASSERT_EQ(windows.designed.size(), 2);
    EXPECT_EQ(windows.designed[1].reportID, id);
    EXPECT_TRUE(windows.designed[1].run);
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(ManagerTest, ExitAsksOnlyDuringAnEntry)
{
    click("cmdNew");
    // The toolbar's exit button cancels an entry of modes 1 and 2.
    prompter.answerNo();
    // In mode 1 the toolbar's exit acts as cancel and asks the cancel question. Answering no keeps
    // the entry.
    click("Toolbar1_cmdExit");
    EXPECT_EQ(prompter.last().title, QStringLiteral("انصراف از ثبت گزارش"));
    EXPECT_EQ(mode(), 1);

    // A close by the title bar asks whether to leave.
    prompter.answerNo();
    // Closing from the title bar asks a different question. Declining it keeps the window visible.
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompter.last().title, QStringLiteral("خروج از گزارشساز"));

    prompter.answerYes();
    click("cmdCancel");
    ASSERT_EQ(mode(), 3);
    // Once the window is idle, exiting asks nothing, so the number of prompts must not change.
    const int asked = prompter.entries().size();
    click("cmdExit");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompter.entries().size(), asked);
}

TEST_F(ManagerTest, ToolbarButtonsRunTheirCommands)
{
    QToolBar* toolbar = child<QToolBar>("Toolbar1");
    const auto press = [&](QAction* action) {
        // Clicks the tool button the toolbar made for the action, then lets the queued events run.
        static_cast<QToolButton*>(toolbar->widgetForAction(action))->click();
        QApplication::processEvents();
    };
    press(command("cmdNew"));
    EXPECT_EQ(mode(), 1);
    // A disabled command does not run from the toolbar.
    press(command("cmdDelete"));
    EXPECT_EQ(mode(), 1);
    EXPECT_TRUE(prompter.entries().isEmpty());
    QAction* operations = child<QAction>("Toolbar1_mnuOperations");
    EXPECT_EQ(operations->menu(), form->operationMenu());
    // The operations entry opens the window's own operation menu directly when clicked.
    EXPECT_EQ(static_cast<QToolButton*>(toolbar->widgetForAction(operations))->popupMode(), QToolButton::InstantPopup);
}

// ------------------------------------------------------------------ host components and help

TEST_F(ManagerTest, TemplateAndFormRunnerOpenTheHostComponentsOnTheReport)
{
    const qint32 id = demoReport();
    // cmdFormRunner is enabled in every mode. Without a report form type it opens nothing and
    // shows no message.
    click("cmdFormRunner"); // the demo has no form generator for reports
    EXPECT_TRUE(windows.opened.isEmpty());

    form->ViewReportInfo(id);
    click("cmdTemplate");
    EXPECT_EQ(windows.templates, QList<qint32>{id});

    // Adds a form type whose primary table is tblKelvoReport. From here on the form runner finds a
    // generator for reports.
    catalogue.run(
        "Insert into tblKelvoFormType (ID, Name, FileName) values (2305, 'فرم گزارش', "
        "'comFormGenerator.comFormExe.ocx');"
        "Insert into tblKelvoFormTables (FormTypeID, TableName, IsPrimary) values (2305, 'tblKelvoReport', 1)");
    // The first run is made in view mode, so it gets the shown report. The second comes after
    // cmdNew, with no report, and gets nullopt.
    click("cmdFormRunner");
    click("cmdNew");
    click("cmdFormRunner");
    ASSERT_EQ(windows.formGenerators.size(), 2);
    EXPECT_EQ(windows.formGenerators[0].formType, 2305);
    EXPECT_EQ(windows.formGenerators[0].reportID, id);
    EXPECT_EQ(windows.formGenerators[1].reportID, std::nullopt);
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(ManagerTest, TemplateGivesTheComponentTheConnectionUserAndReport)
{
    RecordingRegistry component(management::kTemplateProgId);
    // Called with the recording component in place of the real one, to see exactly what it is
    // given.
    management::ShowReportTemplate(component.registry, session.context, 7);
    // The properties are expected in exactly this order. The two connection properties come first,
    // with the catalogue's connection string as the first value.
    EXPECT_EQ(component.putNames(), (QStringList{"ConnectionString", "OleConnectionString", "UserID", "FormID"}));
    EXPECT_EQ(component.log.puts[0].second.toString(), catalogue.connectionString());
    EXPECT_EQ(component.log.puts[2].second.toInt(), 1);
    EXPECT_EQ(component.log.puts[3].second.toInt(), 12533);
    ASSERT_EQ(component.log.calls.size(), 2);
    // The component is loaded with the report's ID and then shown, in that order.
    EXPECT_EQ(component.log.calls[0].first, QStringLiteral("Load"));
    EXPECT_EQ(component.log.calls[0].second, QVariantList{7});
    EXPECT_EQ(component.log.calls[1].first, QStringLiteral("Show"));

    // Not installed: the program's windows show the failure of the command.
    automation::ComponentRegistry empty;
    front::ScriptedWindowRunner runner;
    component::ProgramWindows program(prompter, runner, empty);
    FormReportMan manager(session, prompter, program);
    manager.ViewReportInfo(demoReport());
    test::Click(manager, "cmdTemplate");
    ASSERT_EQ(prompter.entriesOf(ScriptedPrompter::Kind::Error).size(), 1);
    EXPECT_EQ(prompter.last().title, QStringLiteral("خطاي شماره :  429"));
    EXPECT_EQ(prompter.last().text, management::kTemplateFailedMessage);
}

TEST_F(ManagerTest, FormGeneratorIsGivenTheIdentityAndOpensTheReportForm)
{
    RecordingRegistry generator(QStringLiteral("KelvoFormGenerator.comFormExe"));
    // The identity goes in as four properties, in the order shown.
    management::RunFormGenerator(generator.registry, prompter, session.context, 2305, 9);
    EXPECT_EQ(generator.putNames(), (QStringList{"OleConnectionString", "UserID", "PositionID", "EmployeeID"}));
    management::RunFormGenerator(generator.registry, prompter, session.context, 2305, std::nullopt);
    ASSERT_EQ(generator.log.calls.size(), 2);
    EXPECT_EQ(generator.log.calls[0].first, QStringLiteral("View"));
    // With a report, View is called with the form type, a filter written as "ID=" followed by the
    // report ID, and an empty string. Without a report, ClearShow gets only the form type and an
    // empty string.
    EXPECT_EQ(generator.log.calls[0].second, (QVariantList{2305, QStringLiteral("ID=9"), QString()}));
    EXPECT_EQ(generator.log.calls[1].first, QStringLiteral("ClearShow"));
    EXPECT_EQ(generator.log.calls[1].second, (QVariantList{2305, QString()}));
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(ManagerTest, UpdateTablesAddsTheCatalogueNewTablesToTheDictionary)
{
    catalogue.connection().execute("CREATE TABLE tblNewHostTable (ID int, Name nvarchar(20))");
    ASSERT_EQ(scalar("Select count(*) from tblKelvoTable where Name = 'tblNewHostTable'").toInt(), 0);
    // Counts dictionary rows over both tables and columns. For example, a table added with two
    // columns would add 1 + 2 = 3, and the message must carry that difference.
    const auto rows = [this] {
        return scalar("Select (Select count(*) from tblKelvoTable) + (Select count(*) from tblKelvoColumn)").toInt();
    };
    const int before = rows();
    click("cmdUpdateTable");
    EXPECT_EQ(scalar("Select count(*) from tblKelvoTable where Name = 'tblNewHostTable'").toInt(), 1);
    // It says what it added, never the store's own tables.
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, management::kTablesUpdatedMessage.arg(rows() - before));
    // The dictionary must never list the store's own tblKelvo tables.
    EXPECT_EQ(scalar("Select count(*) from tblKelvoTable where Name like 'tblKelvo%'").toInt(), 0);
}

TEST_F(ManagerTest, MaintenanceMenuRefillsTheSnapshotTables)
{
    // The snapshot table is emptied, so the menu command has to fill it from vwpmxreport.
    catalogue.run("Delete from tblPmxVWREPORT");
    form->ViewReportInfo(demoReport());
    // Choosing subsystem 16 in the selector makes the maintenance menu visible, even though the
    // stored report belongs to another subsystem.
    selector("gmpSystem")->setID(16);
    ASSERT_TRUE(child<QAction>("mnuPmxReport")->isVisible());
    child<QAction>("mnuPmxReport")->trigger();
    EXPECT_EQ(scalar("Select count(*) from tblPmxVWREPORT"), scalar("Select count(*) from vwpmxreport"));
    EXPECT_GT(scalar("Select count(*) from tblPmxVWREPORT").toInt(), 0);
    EXPECT_TRUE(prompter.entries().isEmpty());
}

// The operations menu writes the Persian readings stored reports lack, and
// says how many it wrote.
TEST_F(ManagerTest, OperationsMenuFillsMissingReadings)
{
    const QString stored = scalar("Select FarsiSQLQuery from tblKelvoReport where ID = 2").toString();
    // The Persian reading of report 2 is removed. Filling must write it back identical to the text
    // saved above.
    catalogue.run("Update tblKelvoReport set FarsiSQLQuery = NULL where ID = 2");
    child<QAction>("mnuFillReadings")->trigger();
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, management::kReadingsWrittenMessage.arg(1));
    EXPECT_EQ(scalar("Select FarsiSQLQuery from tblKelvoReport where ID = 2").toString(), stored);
    // A second run finds nothing missing and says so with a different message.
    child<QAction>("mnuFillReadings")->trigger();
    EXPECT_EQ(prompter.last().text, management::kNoReadingMissingMessage);
}

TEST_F(ManagerTest, EnteringTheTitleAndAliasBoxesLoadsTheirKeyboards)
{
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(box("txtAlias"), &in);
    // The alias box asks for a fixed layout whenever it gains focus.
    EXPECT_EQ(os::ProcessKeyboardSwitcher().lastRequested(), QStringLiteral("00000409"));
    // The title box asks for whatever layout the context holds when it gains focus, so the context
    // is changed here before the event is sent.
    session.context.FarsiKeyboardLayout = QStringLiteral("00000429");
    QApplication::sendEvent(box("txtTitle"), &in);
    EXPECT_EQ(os::ProcessKeyboardSwitcher().lastRequested(), QStringLiteral("00000429"));
}

TEST_F(ManagerTest, F1OpensTheHostsHelpFileElseTheGuideAtTheManager)
{
    const QString base = catalogue.folder() + QStringLiteral("/host");
    // Points the base path into the catalogue's folder, where the test controls whether the help
    // file exists.
    catalogue.connection().execute("Update tblKelvoBasePath set BasePath = ?", {base});
    const auto pressF1 = [&] {
        // The window is made active and the title box focused so that the F1 key event reaches the
        // window.
        QApplication::setActiveWindow(form.get());
        box("txtTitle")->setFocus();
        QTest::keyClick(box("txtTitle"), Qt::Key_F1);
        QApplication::processEvents();
    };
    // No help file exists yet, so F1 opens the built-in guide at the manager's page and shows no
    // message.
    pressF1();
    EXPECT_TRUE(prompter.entries().isEmpty());
    QWidget* guide = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible())
            guide = w;
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->findChild<QTextBrowser*>()->source().toLocalFile().endsWith("/manager.html"));
    guide->close();

    // Creating the file at the expected path under the base path makes F1 hand the file to the
    // desktop services instead of opening the guide.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Tivran/Help/tivran help detail")));
    QFile help(base + QStringLiteral("/Tivran/Help/tivran help detail/ReportHelp.chm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    pressF1();
    // The handler is removed right away so it does not outlive the recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].toLocalFile(), QFileInfo(help).absoluteFilePath());
    EXPECT_TRUE(prompter.entries().isEmpty());
}

// ------------------------------------------------------------------ the public class

struct PublicClassTest : ManagerTest {
    // No window is opened here; each test makes its windows through the public class.
    void SetUp() override {}
    // Sets the same identity on the public class as properties() builds for the default Identity.
    void assign(front::KelvoReportGenCls& gen)
    {
        gen.setOleConnectionString(catalogue.connectionString());
        gen.setUserID(1);
        gen.setPositionID(1);
        gen.setEmployeeID(1);
        gen.setsystemID(-1);
    }
};

TEST_F(PublicClassTest, ClearShowAndViewOpenTheManager)
{
    front::ScriptedWindowRunner runner;
    // The program's windows are given the scripted runner, so any window opened modally is
    // recorded instead of shown for real.
    component::ProgramWindows host(prompter, runner, automation::ProcessRegistry());
    front::KelvoReportGenCls gen(session, {&host, nullptr});
    assign(gen);

    gen.ClearShow();
    QPointer<FormReportMan> empty = host.lastManager();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible()); // the demo asks for modeless windows
    EXPECT_EQ(int(empty->mode()), 3);
    EXPECT_EQ(empty->ReportID(), -1);

    qint32 id = demoReport(2);
    // View opens a second window rather than reusing the empty one.
    gen.View(id);
    QPointer<FormReportMan> shown = host.lastManager();
    ASSERT_TRUE(shown);
    EXPECT_NE(shown.data(), empty.data());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(int(shown->mode()), 4);
    EXPECT_EQ(shown->ReportID(), id);
    EXPECT_EQ(shown->findChild<QLineEdit*>("txtTitle")->text(), titleOf(id));

    // Closed windows are deleted.
    empty->close();
    shown->close();
    // Runs the queued deletions, so the QPointers become null once the closed windows are gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(shown);
    // Both windows were opened modeless, so none of them passed through the runner.
    EXPECT_TRUE(runner.opened().isEmpty());
}

TEST_F(PublicClassTest, TheModalFlagShowsTheManagerThroughTheRunner)
{
    // Setting system parameter 123 to '1' is what makes this call open the manager through the
    // runner.
    catalogue.run("Update tblKelvoSystemParameters set Value = '1' where ID = 123");
    front::ScriptedWindowRunner runner;
    component::ProgramWindows host(prompter, runner, automation::ProcessRegistry());
    front::KelvoReportGenCls gen(session, {&host, nullptr});
    assign(gen);
    qint32 id = demoReport();
    int shownMode = 0;
    QString shownID;
    // The callback runs while the runner shows the window, so the test can read the window's mode
    // and ID before it is deleted.
    runner.expect([&](QWidget& window) {
        shownMode = int(static_cast<FormReportMan&>(window).mode());
        shownID = window.findChild<QLineEdit*>("txtID")->text();
    });
    gen.LimitedView(id);
    EXPECT_EQ(runner.opened(), QStringList{"FormReportMan"});
    EXPECT_EQ(shownMode, 4);
    EXPECT_EQ(shownID, QString::number(id));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window opened through the runner is deleted once it has been shown.
    EXPECT_FALSE(host.lastManager());
}

// The program's windows: the manager's design window opens the SQL editor on
// the report, modally through the runner, and the editor saves into it.
TEST_F(PublicClassTest, TheDesignWindowOpensTheSqlEditorOnTheReport)
{
    front::ScriptedWindowRunner runner;
    component::ProgramWindows host(prompter, runner, automation::ProcessRegistry());
    front::KelvoReportGenCls gen(session, {&host, nullptr});
    assign(gen);
    qint32 id = demoReport(2);
    gen.View(id);
    QPointer<FormReportMan> manager = host.lastManager();
    ASSERT_TRUE(manager);
    test::Click(*manager, "cmdDesignReport");
    // The design window is created as a child of the manager and is found by its object name.
    auto* builder = manager->findChild<QMainWindow*>("FormReportBuilder");
    ASSERT_NE(builder, nullptr);
    QString shownFrom;
    // The editor, shown modally through the runner, reads its FROM text and saves. The stored
    // query must then contain that text.
    runner.expect([&](QWidget& editor) {
        shownFrom = editor.findChild<QPlainTextEdit*>("txtEFrom")->toPlainText();
        test::Click(editor, "cmdFinalSave");
    });
    test::Click(*builder, "ShowSQL");
    EXPECT_EQ(runner.opened(), QStringList{"FormReportQuery"});
    EXPECT_FALSE(shownFrom.trimmed().isEmpty());
    EXPECT_TRUE(scalar("select SQLQuery from tblKelvoReport where ID = " + QString::number(id))
                    .toString()
                    .contains(shownFrom.trimmed()));
    manager->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The component library's registry makes public classes that open the
// program's own windows.
TEST_F(PublicClassTest, TheLibraryClassOpensTheProgramsManager)
{
    std::unique_ptr<automation::Dispatch> gen =
        component::LibraryComponents().create(QStringLiteral("KelvoReportGenerator.KelvoReportGenCls"));
    gen->putProperty(QStringLiteral("OleConnectionString"), catalogue.connectionString());
    for (const char* property : {"UserID", "PositionID", "EmployeeID"})
        gen->putProperty(QLatin1String(property), QVariant::fromValue<qint16>(1));
    gen->callWith(QStringLiteral("ClearShow"));
    // LibraryWindows is where a window opened by a library-made class can be found.
    QPointer<FormReportMan> manager = component::LibraryWindows().lastManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isVisible());
    manager->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(manager);
}

} // namespace

#include "FormReportManTest.moc"
