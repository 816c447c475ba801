// Who may see and change a secure report, at every door that finds, opens,
// runs or changes one: the search, the manager, the display control and the
// viewers the program opens, the command line, and the windows that change a
// report's definition. The demo's administrator (position 1) holds the
// grants; the storekeeper (position 14) holds none that is active.
#include "repository/ReportAccess.h"
#include "ManagementFixture.h"
#include "component/ui/ProgramWindows.h"
#include "controls/ui/KelvoSelector.h"
#include "front/KelvoReportGenCls.h"
#include "front/ui/WindowRunner.h"
#include "management/ReportDefinitions.h"
#include "management/ui/FormReportMan.h"
#include "management/ui/FormSearch.h"
#include "parameters/ui/FormRelReport.h"
#include "platform/automation/ComponentRegistry.h"
#include "presentation/ui/FormReportBuilder.h"
#include "presentation/ui/KelvoReport.h"
#include "repository/ReportSearch.h"
#include "support/ProgramRun.h"
#include "support/ReportRuns.h"
#include "support/ScriptedWindowRunner.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>

using namespace kelvo;
using Kind = front::ScriptedPrompter::Kind;

namespace {

constexpr qint32 kSecure = 3; // demo report granted to position 1 only, CanEdit 1
constexpr qint16 kAdministrator = 1;
constexpr qint16 kSharing = 20;     // tied to position 1 by an active same-level link
constexpr qint16 kStorekeeper = 14; // its grant on the secure report is not active

struct ReportAccessDoors : test::ManagementFixture {
    front::ScriptedWindowRunner runner;
    component::ProgramWindows program{prompter, runner, automation::ProcessRegistry()};
    qint32 storeReport = 0; // secure, granted to the storekeeper only, without CanEdit

    ReportAccessDoors()
    {
        db().execute("Update tblKelvoReport Set MakeSecure = 1 Where ID = ?", {kSecure});
        const auto link = [this](int base, int related, int formType, int active) {
            db().execute("Insert Into tblKelvoSamePermLevelPos (BasePositionID, RelatedPositionID, FormTypeID, "
                         "IsActive) Values (?, ?, ?, ?)",
                         {base, related, formType, active});
        };
        link(kSharing, 1, 2302, 1); // followed from its related side too
        link(21, 1, 1101, 1);       // another form type
        link(22, 1, 2302, 0);       // not active
        link(30, 31, 2302, 1);      // a cycle that reaches position 1
        link(31, 30, 2302, 1);
        link(31, 1, 2302, 1);
        const auto grant = [this](qint32 report, int position, int canEdit, int active) {
            db().execute("Insert Into tblKelvoAllowablePositions (FormID, FormTypeID, SecurePositionID, CanEdit, "
                         "IsActive) Values (?, 2302, ?, ?, ?)",
                         {report, position, canEdit, active});
        };
        grant(kSecure, kStorekeeper, 1, 0);
        storeReport = db().execute("Insert Into tblKelvoReport (Title, CreatorID, SQLQuery, IsStoredProcedure, "
                                   "MakeSecure) Values (N'انبار ويژه', 1, 'Select 1 As A', 0, 1)")
                          .lastInsertId.toInt();
        grant(storeReport, kStorekeeper, 0, 1);
        // A grant without an active flag counts as active, as the grant procedure reads it.
        db().execute("Insert Into tblKelvoAllowablePositions (FormID, FormTypeID, SecurePositionID, CanEdit) "
                     "Values (?, 2302, 23, 1)",
                     {kSecure});
    }

    void signInAs(qint16 position) { session.context.CurrentPositionID = position; }
    QString notVisible(qint32 report) const { return repository::NotVisibleMessage(report); }
    QString notChangeable(qint32 report) const { return repository::NotChangeableMessage(report); }
};

} // namespace

// The rule itself: grants of the position, of its descendants and of the
// positions it shares permission with; CanEdit only from its own grant.
TEST_F(ReportAccessDoors, TheRuleFollowsGrantsDescendantsAndSameLevelLinks)
{
    const struct {
        qint32 report;
        qint16 position;
        bool see, change;
    } cases[] = {
        {kSecure, kAdministrator, true, true},
        {kSecure, kSharing, true, false},
        {kSecure, 30, true, false}, // through the cycle 30 ↔ 31 → 1
        {kSecure, 21, false, false},
        {kSecure, 22, false, false},
        {kSecure, 23, true, true},
        {kSecure, kStorekeeper, false, false},
        {kSecure, 4, false, false}, // above the storekeeper, whose grant is not active
        {storeReport, kStorekeeper, true, false},
        {2, kStorekeeper, true, true},    // not secure: open to every position
        {-5, kStorekeeper, false, false}, // no such report: nothing to see or change
    };
    for (const auto& c : cases) {
        const repository::ReportAccess::Rights r = repository::ReportAccess(db(), c.position).rightsOn(c.report);
        EXPECT_EQ(r.see, c.see) << c.report << " at " << c.position;
        EXPECT_EQ(r.change, c.change) << c.report << " at " << c.position;
    }
    // A grant to the storekeeper is seen above it (8, 4, 1) and not beside it.
    for (qint16 above : {8, 4, 1})
        EXPECT_TRUE(repository::ReportAccess(db(), above).maySee(storeReport)) << above;
    for (qint16 beside : {15, 9})
        EXPECT_FALSE(repository::ReportAccess(db(), beside).maySee(storeReport)) << beside;
}

TEST_F(ReportAccessDoors, TheSearchListsOnlyWhatThePositionMaySee)
{
    const auto found = [this](qint16 position) {
        repository::SearchFilters f;
        f.accessCondition = repository::ReportAccess(db(), position).searchCondition();
        QList<qint32> ids;
        for (const repository::FoundReport& r : repository::SearchReports(db(), f))
            ids << r.id;
        return ids;
    };
    EXPECT_TRUE(found(kAdministrator).contains(kSecure));
    EXPECT_TRUE(found(kSharing).contains(kSecure));
    EXPECT_FALSE(found(kStorekeeper).contains(kSecure));
    EXPECT_TRUE(found(kStorekeeper).contains(storeReport));
    EXPECT_TRUE(found(kStorekeeper).contains(2));
    EXPECT_FALSE(found(15).contains(storeReport));

    // The search window is the door users find reports through.
    signInAs(kStorekeeper);
    management::FormSearch window(session, prompter);
    window.show();
    test::Click(window, "cmdSearch");
    QAbstractItemModel* rows = test::Child<QTableView>(window, "FlexSearchResult")->model();
    QList<int> listed;
    for (int r = 0; r < rows->rowCount(); ++r)
        listed << rows->index(r, 5).data().toInt(); // the report number
    EXPECT_EQ(listed, (QList<int>{1, 2, 4, 5, 6, 7, 8, storeReport}));
}

TEST_F(ReportAccessDoors, TheManagerNeitherShowsNorChangesWhatThePositionMayNot)
{
    signInAs(kStorekeeper);
    management::FormReportMan manager(session, prompter, program);
    EXPECT_FALSE(manager.ViewReportInfo(kSecure));
    EXPECT_EQ(prompter.last().text, notVisible(kSecure));
    EXPECT_TRUE(manager.findChild<QLineEdit*>("txtTitle")->text().isEmpty()); // never half-shown
    EXPECT_NE(manager.ReportID(), kSecure);

    // Seen but not changeable: the changing commands stay disabled, and the
    // core refuses an edit's save and a delete.
    ASSERT_TRUE(manager.ViewReportInfo(storeReport));
    for (const char* name : {"cmdEdit", "cmdDelete", "cmdDesignReport", "cmdTemplate"})
        EXPECT_FALSE(manager.findChild<QAction*>(name)->isEnabled()) << name;
    EXPECT_TRUE(manager.findChild<QAction*>("cmdRunReport")->isEnabled());

    repository::ReportHeader header;
    header.title = "تغيير يافته";
    const management::SaveResult saved =
        management::SaveReport(session, prompter, management::ManagerMode::Edit, storeReport, -1, header);
    EXPECT_EQ(saved.outcome, management::SaveOutcome::NotPermitted);
    EXPECT_EQ(prompter.last().text, notChangeable(storeReport));
    EXPECT_EQ(scalar(QStringLiteral("Select Title From tblKelvoReport Where ID = %1").arg(storeReport)).toString(),
              QStringLiteral("انبار ويژه"));

    EXPECT_EQ(management::DeleteReport(session, prompter, storeReport, false), management::DeleteOutcome::NotPermitted);
    EXPECT_EQ(prompter.last().text, notChangeable(storeReport));
    EXPECT_EQ(count(QStringLiteral("tblKelvoReport Where ID = %1").arg(storeReport)), 1);

    // The administrator's own grant says CanEdit: everything is open.
    signInAs(kAdministrator);
    ASSERT_TRUE(manager.ViewReportInfo(kSecure));
    EXPECT_TRUE(manager.findChild<QAction*>("cmdEdit")->isEnabled());

    // A report the storekeeper makes is the storekeeper's to change, after
    // a report it could not change was shown.
    signInAs(kStorekeeper);
    ASSERT_TRUE(manager.ViewReportInfo(storeReport));
    manager.findChild<QAction*>("cmdNew")->trigger();
    manager.findChild<QLineEdit*>("txtTitle")->setText("گزارش تازه انبار");
    manager.findChild<QAction*>("cmdFinalSave")->trigger();
    ASSERT_NE(manager.ReportID(), storeReport);
    for (const char* name : {"cmdEdit", "cmdDelete", "cmdDesignReport"})
        EXPECT_TRUE(manager.findChild<QAction*>(name)->isEnabled()) << name;
}

// A number no report has yet: the manager says it does not exist, and a
// save over it writes neither a header nor a grant that the report made
// later under that number would inherit.
TEST_F(ReportAccessDoors, AReportNumberNotYetUsedOpensNothingAndPlantsNoGrant)
{
    const qint32 next = scalar("Select max(ID) + 1 From tblKelvoReport").toInt();
    signInAs(kStorekeeper);
    management::FormReportMan manager(session, prompter, program);
    EXPECT_FALSE(manager.ViewReportInfo(next));
    EXPECT_EQ(prompter.last().text, repository::NotFoundMessage(next));
    repository::ReportHeader header;
    header.title = "كاشته";
    const management::SaveResult saved =
        management::SaveReport(session, prompter, management::ManagerMode::Edit, next, -1, header);
    EXPECT_NE(saved.outcome, management::SaveOutcome::Saved);
    EXPECT_EQ(count(QStringLiteral("tblKelvoAllowablePositions Where FormID = %1").arg(next)), 0);
}

// "New from" keeps a secure report secure for a position that may only see
// it, and copies nothing it may not see.
TEST_F(ReportAccessDoors, ACopyOfASecureReportStaysSecure)
{
    signInAs(kStorekeeper);
    repository::ReportHeader header;
    header.title = "رونوشت انبار";
    header.makeSecure = false; // the box cleared
    const management::SaveResult copy =
        management::SaveReport(session, prompter, management::ManagerMode::InsertFrom, -1, storeReport, header);
    ASSERT_EQ(copy.outcome, management::SaveOutcome::Saved);
    EXPECT_EQ(scalar(QStringLiteral("Select MakeSecure From tblKelvoReport Where ID = %1").arg(copy.reportID)).toInt(),
              1);
    header.title = "رونوشت محرمانه";
    EXPECT_EQ(
        management::SaveReport(session, prompter, management::ManagerMode::InsertFrom, -1, kSecure, header).outcome,
        management::SaveOutcome::NotPermitted);
    EXPECT_EQ(prompter.last().text, notVisible(kSecure));
    EXPECT_EQ(count("tblKelvoReport Where Title = 'رونوشت محرمانه'"), 0);

    // A position that may change the source decides for itself.
    signInAs(kAdministrator);
    header.title = "رونوشت آزاد";
    const management::SaveResult open =
        management::SaveReport(session, prompter, management::ManagerMode::InsertFrom, -1, kSecure, header);
    ASSERT_EQ(open.outcome, management::SaveOutcome::Saved);
    EXPECT_EQ(scalar(QStringLiteral("Select MakeSecure From tblKelvoReport Where ID = %1").arg(open.reportID)).toInt(),
              0);
}

TEST_F(ReportAccessDoors, ThePublicClassOpensNoManagerOnAReportItMayNotShow)
{
    front::KelvoReportGenCls gen(session, {&program, nullptr});
    gen.setOleConnectionString(catalogue.connectionString());
    gen.setUserID(5);
    gen.setPositionID(kStorekeeper);
    gen.setEmployeeID(14);
    gen.setsystemID(-1);
    QPointer<management::FormReportMan> before = program.lastManager();
    qint32 id = kSecure;
    gen.View(id);
    EXPECT_EQ(program.lastManager(), before.data());
    EXPECT_EQ(prompter.last().text, notVisible(kSecure));
    prompter.clear();
    gen.LimitedView(id);
    EXPECT_EQ(program.lastManager(), before.data());
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, notVisible(kSecure));
}

TEST_F(ReportAccessDoors, TheDisplayControlAndTheViewersItOpensRefuseIt)
{
    presentation::KelvoReport control(prompter, program);
    control.setOleConnectionString(catalogue.connectionString());
    control.setPositionID(kStorekeeper);
    control.RunReport(kSecure);
    test::WaitForRun(control);
    EXPECT_EQ(prompter.last().text, notVisible(kSecure));
    EXPECT_FALSE(control.definition().has_value());

    // A drill-down and the parameterless viewer open no window at all.
    const qsizetype messages = prompter.entries().size();
    program.ShowCalledReport({catalogue.connectionString(), 5, 14, kStorekeeper, kSecure, "گزارش فراخوانده", {}});
    EXPECT_EQ(test::ShownViewer("گزارش فراخوانده"), nullptr);
    program.ShowReport(front::ParameterlessReportRun{catalogue.connectionString(), kStorekeeper, 14, 5, kSecure,
                                                     "caller", "بدون پارامتر"});
    EXPECT_EQ(test::ShownViewer("بدون پارامتر"), nullptr);
    EXPECT_EQ(prompter.entries().size(), messages + 2);

    // The position tied by a same-level link runs it.
    control.setPositionID(kSharing);
    test::RunToEnd(control, kSecure);
    ASSERT_TRUE(control.definition().has_value());
    EXPECT_EQ(control.definition()->id, kSecure);
}

TEST_F(ReportAccessDoors, TheCommandLineRefusesItAndWritesNothing)
{
    const QString file = catalogue.folder() + "/secure.csv";
    const auto run = [&](qint16 position) {
        return test::RunProgram({"run", "--connection", catalogue.connectionString(), "--report",
                                 QString::number(kSecure), "--position", QString::number(position), "--format", "csv",
                                 "--output", file});
    };
    const test::ProgramOutcome refused = run(kStorekeeper);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(notVisible(kSecure))) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(run(kSharing).exitCode, 0);
    EXPECT_TRUE(QFile::exists(file));

    // Without --position a secure report is never read for the default
    // identity: not run, not translated; the fill-in asks for a position and
    // then writes only what that position may change.
    QFile::remove(file);
    const QString cs = catalogue.connectionString();
    const test::ProgramOutcome anonymous = test::RunProgram(
        {"run", "--connection", cs, "--report", QString::number(kSecure), "--format", "csv", "--output", file});
    EXPECT_EQ(anonymous.exitCode, 1);
    EXPECT_TRUE(anonymous.err.contains("--position")) << anonymous.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(test::RunProgram({"translate", "--connection", cs, "--report", QString::number(kSecure)}).exitCode, 1);
    EXPECT_EQ(test::RunProgram({"translate", "--connection", cs, "--report", QString::number(kSecure), "--position",
                                QString::number(kStorekeeper)})
                  .exitCode,
              1);
    db().execute("update tblKelvoReport set FarsiSQLQuery = NULL");
    EXPECT_EQ(test::RunProgram({"translate", "--connection", cs, "--missing", "--store"}).exitCode, 1);
    EXPECT_EQ(count("tblKelvoReport where FarsiSQLQuery is not null"), 0);
    const test::ProgramOutcome filled = test::RunProgram(
        {"translate", "--connection", cs, "--missing", "--store", "--position", QString::number(kStorekeeper)});
    EXPECT_EQ(filled.exitCode, 0) << filled.err.toStdString();
    EXPECT_TRUE(scalar(QStringLiteral("select FarsiSQLQuery from tblKelvoReport where ID = %1").arg(kSecure)).isNull());
    EXPECT_TRUE(
        scalar(QStringLiteral("select FarsiSQLQuery from tblKelvoReport where ID = %1").arg(storeReport)).isNull());
    EXPECT_GT(count("tblKelvoReport where FarsiSQLQuery is not null"), 0); // the open reports
}

// Every window that changes a report's definition refuses a position without
// CanEdit before it opens; the design window keeps those commands disabled.
TEST_F(ReportAccessDoors, TheChangingWindowsRefuseAPositionWithoutCanEdit)
{
    signInAs(kSharing);
    const QList<std::function<void()>> doors = {
        [&] { program.ShowNDefineParameter(session, kSecure, nullptr); },
        [&] { program.EditReportForm(session, kSecure, nullptr); },
        [&] { program.CreateParametersAutomatically(session, kSecure, nullptr); },
        [&] { program.EditReportLinks(session, kSecure, {}, nullptr); },
        [&] { program.EditReportButtons(session, kSecure, nullptr); },
        [&] { program.EditReportQuery(session, kSecure, nullptr); },
        [&] { program.ShowReportTemplate(session, kSecure); },
        [&] { program.DesignReport(session, kSecure, nullptr, false); },
    };
    for (qsizetype i = 0; i < doors.size(); ++i) {
        doors[i]();
        EXPECT_EQ(prompter.last().text, notChangeable(kSecure)) << "door " << i;
    }
    EXPECT_TRUE(runner.opened().isEmpty()) << runner.opened().join(", ").toStdString();
    EXPECT_EQ(prompter.entries().size(), doors.size());

    presentation::FormReportBuilder builder(session, prompter, program, kSecure);
    for (const char* name :
         {"Merge", "InColumns", "RowColors", "Format", "AddExpr", "ShowDiagram", "RelReport", "Buttons", "ShowSQL"})
        EXPECT_FALSE(builder.findChild<QAction*>(name)->isEnabled()) << name;
    EXPECT_TRUE(builder.findChild<QAction*>("Run")->isEnabled());

    signInAs(kAdministrator);
    presentation::FormReportBuilder own(session, prompter, program, kSecure);
    EXPECT_TRUE(own.findChild<QAction*>("Merge")->isEnabled());

    // A position that may change the report, but a user without the edit
    // permission: every door refuses, naming the operation.
    db().execute("Insert into tblUser (ID, FullName, Alias, EmployeeID, PositionID, IsActive) "
                 "values (50, 'بدون مجوز', 'noperm', 2, 1, 1)");
    session.context.CurrentUserID = 50;
    const qsizetype before = prompter.entries().size();
    for (qsizetype i = 0; i < doors.size(); ++i) {
        doors[i]();
        EXPECT_EQ(prompter.last().text, front::kNotPermittedOperationMessage.arg("ويرايش گزارش")) << "door " << i;
    }
    EXPECT_EQ(prompter.entries().size(), before + doors.size());
    EXPECT_TRUE(runner.opened().isEmpty()) << runner.opened().join(", ").toStdString();
    presentation::FormReportBuilder refused(session, prompter, program, kSecure);
    EXPECT_FALSE(refused.findChild<QAction*>("Merge")->isEnabled());
}

// The related-reports window offers only the reports the position may see.
TEST_F(ReportAccessDoors, TheLinkPickerOffersOnlyVisibleReports)
{
    const auto offered = [this](qint16 position) {
        signInAs(position);
        parameters::FormRelReport links(session, prompter, program, 2, {}, nullptr);
        QList<int> ids;
        for (const controls::SelectorRow& row : links.findChild<controls::KelvoSelector*>("gmpReport")->rows())
            ids << row.id;
        return ids;
    };
    EXPECT_FALSE(offered(kStorekeeper).contains(kSecure));
    EXPECT_TRUE(offered(kStorekeeper).contains(storeReport));
    EXPECT_TRUE(offered(kAdministrator).contains(kSecure));
}

// The manager's command that fills missing readings lists only the reports
// the position may see, and writes only those it may change.
TEST_F(ReportAccessDoors, FillingReadingsKeepsToTheRule)
{
    db().execute("Update tblKelvoReport Set FarsiSQLQuery = NULL Where ID In (?, ?, 2)", {kSecure, storeReport});
    const QString secureTitle =
        scalar(QStringLiteral("Select Title From tblKelvoReport Where ID = %1").arg(kSecure)).toString();
    signInAs(kStorekeeper);
    management::FormReportMan manager(session, prompter, program);
    manager.findChild<QAction*>("mnuFillReadings")->trigger();
    ASSERT_FALSE(prompter.entries().isEmpty());
    const QString said = prompter.last().text;
    EXPECT_FALSE(said.contains(secureTitle)) << said.toStdString();
    EXPECT_TRUE(said.contains(notChangeable(storeReport))) << said.toStdString();
    EXPECT_FALSE(scalar("Select FarsiSQLQuery From tblKelvoReport Where ID = 2").toString().isEmpty());
    for (qint32 untouched : {kSecure, storeReport})
        EXPECT_TRUE(scalar(QStringLiteral("Select FarsiSQLQuery From tblKelvoReport Where ID = %1").arg(untouched))
                        .toString()
                        .isEmpty());
}

// While no report is secure, the search needs none of the host's position
// tables.
TEST(ReportAccessOpen, TheSearchNeedsNoPositionTablesWhileNoReportIsSecure)
{
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    catalogue.connection().execute("Drop Table tblPositionChilds");
    repository::SearchFilters filters;
    filters.accessCondition = repository::ReportAccess(catalogue.connection(), kStorekeeper).searchCondition();
    EXPECT_TRUE(filters.accessCondition.isEmpty());
    EXPECT_EQ(repository::SearchReports(catalogue.connection(), filters).size(), 8);
}

// A host that writes True as -1 makes a report secure as 1 does: the search
// keeps it from a position without a grant.
TEST(ReportAccessOpen, AnyValueButZeroMakesAReportSecure)
{
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    catalogue.connection().execute("Update tblKelvoReport Set MakeSecure = -1 Where ID = 3");
    repository::SearchFilters filters;
    filters.accessCondition = repository::ReportAccess(catalogue.connection(), kStorekeeper).searchCondition();
    QList<qint32> ids;
    for (const repository::FoundReport& r : repository::SearchReports(catalogue.connection(), filters))
        ids << r.id;
    EXPECT_FALSE(ids.contains(3));
    EXPECT_TRUE(ids.contains(2));
}
