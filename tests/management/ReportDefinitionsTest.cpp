// Saving and deleting report definitions on a copy of the demo catalogue.
#include "management/ReportDefinitions.h"
#include "ManagementFixture.h"
#include "platform/db/DbError.h"
#include "repository/ReportStatements.h"
#include "sql/SqlDialect.h"
#include "support/QStringPrinter.h"

using namespace kelvo;
using namespace kelvo::management;
using Kind = front::ScriptedPrompter::Kind;

namespace {

// Expected text of the message a refused duplicate title shows; compared with the prompter's last
// entry after an insert or an edit returns SaveOutcome::DuplicateTitle.
const QString kDuplicate = "عنوان گزارش تكراري است.";
// Expected text when a delete fails on a refused constraint, which DeleteReport reads as another
// row depending on the report.
const QString kDependent = "به اين گزارش وابستگي وجود دارد. امكان حذف آن وجود ندارد.";
// Title of the one question an InsertFrom save asks; the answer queued on the prompter beforehand
// decides whether the layout rows come along with the query.
const QString kCopyTitle = "انتقال اطلاعات گزارش اصلي";

// Adds counting helpers over the demo catalogue to the shared fixture; each test starts from a
// fresh copy, so counts taken before a save can be compared with counts after it.
struct ReportDefinitions : test::ManagementFixture {
    // Counts every report row; tests take it before and after a save or delete to prove that
    // exactly one row or none was added.
    int reports() { return count("tblKelvoReport"); }
    // Counts the rows of a table tied to one report through its ReportID column, so it only suits
    // tables that have that column. The table name goes into the SQL as written.
    int rowsOf(const char* table, int report)
    {
        return count(QString::fromLatin1(table) + " where ReportID=" + QString::number(report));
    }
};

} // namespace

// User 1 of the demo holds every report permission; user 2 holds new, edit and search but not
// delete, as the host's permission procedure reports them.
TEST_F(ReportDefinitions, PermissionFollowsTheHostProcedure)
{
    EXPECT_TRUE(HasPermission(session, PermissionDelete));
    session.context.CurrentUserID = 2; // may create, edit and search, not delete
    EXPECT_TRUE(HasPermission(session, PermissionNew));
    EXPECT_FALSE(HasPermission(session, PermissionDelete));
}

// An insert trims the title, cuts it to 100 characters, keeps single quotes in the texts as
// written, leaves unset fields at their defaults and grants the saver's position CanEdit.
TEST_F(ReportDefinitions, NewReportIsReadBackWithItsTextsAndGrant)
{
    // Spaces at both ends, embedded single quotes and 120 extra letters: after trimming, the title
    // is well past 100 characters, so only its first 100 are expected.
    const QString longTitle = "  گزارش 'ويژه' " + QString(120, u'ب') + "  ";
    repository::ReportHeader h = header(longTitle);
    h.alias = " O'Brien ";
    h.notes = "it's fine";
    h.systemID = 2;
    h.isGeneral = true;
    h.makeTree = true;
    const int before = reports();

    // Insert mode passes -1 for both the report to edit and the report to copy from.
    const SaveResult r = SaveReport(session, prompter, ManagerMode::Insert, -1, -1, h);

    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    // The expected title is the text trimmed first and then cut; cutting first would keep the
    // leading spaces and lose two letters at the end.
    const QString expectedTitle = longTitle.trimmed().left(100);
    EXPECT_EQ(r.title, expectedTitle);
    EXPECT_EQ(r.title.size(), 100);
    EXPECT_EQ(reports(), before + 1);
    // The new report's identifier is the largest in the table, read back after the insert.
    EXPECT_EQ(r.reportID, scalar("select max(ID) from tblKelvoReport").toInt());

    db::Recordset rs = db().openRecordset("select * from tblKelvoReport where ID=" + QString::number(r.reportID));
    EXPECT_EQ(rs.text("Title"), expectedTitle);
    EXPECT_EQ(rs.text("Alias"), "O'Brien");
    EXPECT_EQ(rs.text("Notes"), "it's fine");
    // CreatorID comes from the header's creatorID, which the fixture's header() sets to 1.
    EXPECT_EQ(rs.value("CreatorID").toInt(), 1);
    EXPECT_EQ(rs.text("CreateDate"), "2025-03-21");
    EXPECT_EQ(rs.text("FarsiCreateDate"), "1404/01/01");
    EXPECT_EQ(rs.value("SystemID").toInt(), 2);
    // FormTypeID stays NULL because the header never sets it, while the flags below show the
    // values an insert gives when the header leaves them alone.
    EXPECT_TRUE(rs.isNull("FormTypeID"));
    EXPECT_EQ(rs.value("IsGeneral").toInt(), 1);
    EXPECT_EQ(rs.value("MakeTree").toInt(), 1);
    EXPECT_EQ(rs.value("MakeSecure").toInt(), 0);
    EXPECT_EQ(rs.value("ShowFlatternParameters").toInt(), 1);
    // Exactly one grant: form type 2302, the session's position 1, CanEdit 1. Secure reports are
    // later checked against grants of this kind.
    EXPECT_EQ(count("tblKelvoAllowablePositions where FormTypeID=2302 and CanEdit=1 and SecurePositionID=1 and "
                    "FormID=" +
                    QString::number(r.reportID)),
              1);
    // A save that succeeds asks and tells nothing.
    EXPECT_TRUE(prompter.entries().isEmpty());

    // Blank alias and notes become NULL.
    repository::ReportHeader blank = header("بدون نام مستعار");
    // An alias of spaces only is stored as NULL, and so are notes the header never set.
    blank.alias = "   ";
    const SaveResult second = SaveReport(session, prompter, ManagerMode::Insert, -1, -1, blank);
    EXPECT_TRUE(scalar("select Alias from tblKelvoReport where ID=" + QString::number(second.reportID)).isNull());
    EXPECT_TRUE(scalar("select Notes from tblKelvoReport where ID=" + QString::number(second.reportID)).isNull());
}

// A title already in use is refused on insert; an edit may keep the title it already has but may
// not take the title of another report.
TEST_F(ReportDefinitions, DuplicateTitleIsRefusedButAnEditMayKeepItsOwn)
{
    const int before = reports();
    const int grants = count("tblKelvoAllowablePositions");
    // fa() writes the text the way the demo stores report 1's title, with the Arabic letters, and
    // the surrounding spaces check that the title is trimmed before it is compared.
    const SaveResult refused =
        SaveReport(session, prompter, ManagerMode::Insert, -1, -1, header(" " + fa("فهرست کارکنان") + " "));
    EXPECT_EQ(refused.outcome, SaveOutcome::DuplicateTitle);
    // Only the error message is shown: no question is asked before the refusal.
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().title, "خطا");
    EXPECT_EQ(prompter.last().text, kDuplicate);
    EXPECT_EQ(reports(), before);
    // A refused insert adds no grant either, so the title check runs before anything is written.
    EXPECT_EQ(count("tblKelvoAllowablePositions"), grants);

    // Report 1 keeps its title and takes a new alias; its creator stays.
    prompter.clear();
    repository::ReportHeader edit = header(fa("فهرست کارکنان"));
    edit.alias = "EmpList2";
    // The header names creator 3, yet the edit keeps creator 1 (see the check below): an edit
    // never rewrites CreatorID.
    edit.creatorID = 3;
    // Editing report 1 under its own title passes, because the duplicate check leaves out the
    // report being edited.
    const SaveResult kept = SaveReport(session, prompter, ManagerMode::Edit, 1, -1, edit);
    EXPECT_EQ(kept.outcome, SaveOutcome::Saved);
    EXPECT_EQ(kept.reportID, 1);
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_EQ(scalar("select Alias from tblKelvoReport where ID=1").toString(), "EmpList2");
    EXPECT_EQ(scalar("select CreatorID from tblKelvoReport where ID=1").toInt(), 1);
    EXPECT_EQ(reports(), before);

    // Taking another report's title in an edit is refused.
    const SaveResult taken = SaveReport(session, prompter, ManagerMode::Edit, 2, -1, header(fa("فهرست کارکنان")));
    EXPECT_EQ(taken.outcome, SaveOutcome::DuplicateTitle);
    // The refused edit leaves report 2's title as the demo stores it.
    EXPECT_EQ(scalar("select Title from tblKelvoReport where ID=2").toString(), fa("فاکتورهای فروش"));
}

// A copy always carries the query columns; layout, transpose, aliases, colours, parameters and the
// layout fields of the header come along only when the question is answered yes; expressions and
// buttons never do.
TEST_F(ReportDefinitions, CopyCarriesTheLayoutOnlyWhenAsked)
{
    // Report 2 gets the rows a copy may carry, and an expression it never does.
    catalogue.run("insert into tblKelvoReportAliases (ReportID, ColFormula, ColAlias) values (2, 'a.x', 'X');"
                  "insert into tblKelvoReportAliases (ReportID, ColFormula, ColAlias) values (2, 'a.y', 'Y');"
                  "insert into tblKelvoReportTranspose (ReportID, ColumnNumber, Alignment, Width, MergeType) "
                  "values (2, 1, 4, 900, 0);"
                  "insert into tblKelvoReportParameter (ReportID, ParameterID, Name, Type) values (2, 1, 'P', 'int');"
                  "insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name) values (2, 6, 'E');"
                  "update tblKelvoReport set MakeTranspose=1 where ID=2");
    // yes is the answer queued for the copy question; each case uses its own title so that neither
    // copy clashes with the other.
    struct Case {
        bool yes;
        const char* title;
    };
    // The same source is copied twice in one test, with yes and then with no.
    for (const Case c : {Case{true, "کپي با چيدمان"}, Case{false, "کپي بدون چيدمان"}}) {
        SCOPED_TRACE(c.yes);
        prompter.clear();
        // The answer has to be queued before the save, since the prompter replays queued answers
        // in order.
        c.yes ? prompter.answerYes() : prompter.answerNo();
        const SaveResult r = SaveReport(session, prompter, ManagerMode::InsertFrom, -1, 2, header(c.title));
        ASSERT_EQ(r.outcome, SaveOutcome::Saved);
        ASSERT_EQ(prompter.entries().size(), 1);
        EXPECT_EQ(prompter.last().title, kCopyTitle);
        const int n = r.reportID;
        // The copy gets a new identifier, so it never overwrites a demo report.
        EXPECT_GT(n, 6);

        // The query always comes along.
        const QString source = "(select %1 from tblKelvoReport where ID=2)";
        // Each of these columns must hold exactly the source value, whatever the answer.
        for (const char* column : {"SQLQuery", "FarsiSQLQuery", "Reserved", "SQLSP", "FarsiSQLSP", "IsStoredProcedure"})
            EXPECT_EQ(count(QString("tblKelvoReport where ID=%1 and %2 is %3").arg(n).arg(column, source.arg(column))),
                      1)
                << column;
        // A non-NULL SQLQuery makes sure the IS comparison above did not pass only because both
        // sides were NULL.
        EXPECT_FALSE(scalar(QString("select SQLQuery from tblKelvoReport where ID=%1").arg(n)).isNull());

        // With yes, the copy holds as many layout rows as the source; with no, none.
        const int layout = c.yes ? rowsOf("tblKelvoReportLayout", 2) : 0;
        // The source must have layout rows, or the comparison below could pass with nothing
        // copied.
        EXPECT_GT(rowsOf("tblKelvoReportLayout", 2), 0);
        EXPECT_EQ(rowsOf("tblKelvoReportLayout", n), layout);
        // Counts follow the rows inserted above: one transpose row, two aliases, one parameter;
        // the single colour row comes from the demo.
        EXPECT_EQ(rowsOf("tblKelvoReportTranspose", n), c.yes ? 1 : 0);
        EXPECT_EQ(rowsOf("tblKelvoReportAliases", n), c.yes ? 2 : 0);
        EXPECT_EQ(rowsOf("tblKelvoReportColor", n), c.yes ? 1 : 0);
        EXPECT_EQ(rowsOf("tblKelvoReportParameter", n), c.yes ? 1 : 0);
        // The expression inserted for report 2 is never copied, and neither are buttons.
        EXPECT_EQ(rowsOf("tblKelvoReportExpression", n), 0);
        EXPECT_EQ(rowsOf("tblKelvoReportButtons", n), 0);
        // Every copied layout row matches a source row on column number, width and alignment.
        EXPECT_EQ(count(QString("tblKelvoReportLayout a where ReportID=%1 and not exists (select 1 from "
                                "tblKelvoReportLayout b where b.ReportID=2 and b.ColumnNumber=a.ColumnNumber and "
                                "b.Width=a.Width and b.Alignment=a.Alignment)")
                            .arg(n)),
                  0);
        // The header's layout fields: MakeTranspose comes from the update above, the others from
        // the demo's values for report 2.
        db::Recordset rs = db().openRecordset(QString("select * from tblKelvoReport where ID=%1").arg(n));
        if (c.yes) {
            EXPECT_EQ(rs.value("MakeTranspose").toInt(), 1);
            EXPECT_EQ(rs.value("ColoryReportColumn").toInt(), 5);
            EXPECT_EQ(rs.value("ColoringType").toInt(), 1);
            EXPECT_EQ(rs.value("ColWidth").toInt(), 4000);
        } else {
            // Without the layout, these header fields stay NULL instead of taking the source's
            // values.
            EXPECT_TRUE(rs.isNull("MakeTranspose"));
            EXPECT_TRUE(rs.isNull("ColoryReportColumn"));
            EXPECT_TRUE(rs.isNull("Cols"));
        }
        // The source keeps its rows.
        EXPECT_EQ(rowsOf("tblKelvoReportAliases", 2), 2);
    }
}

// One copy step that fails is skipped: the report is still saved and every other step still runs.
TEST_F(ReportDefinitions, FailingCopyStepIsSkippedAndTheRestIsKept)
{
    catalogue.run("insert into tblKelvoReportAliases (ReportID, ColFormula, ColAlias) values (2, 'a.x', 'X')");
    // Every alias insert is aborted, so only the alias step fails.
    db().execute("CREATE TRIGGER refuseAlias BEFORE INSERT ON tblKelvoReportAliases "
                 "BEGIN SELECT RAISE(ABORT, 'alias refused'); END");
    prompter.answerYes();
    const SaveResult r = SaveReport(session, prompter, ManagerMode::InsertFrom, -1, 2, header("کپي ناقص"));
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    EXPECT_EQ(rowsOf("tblKelvoReportAliases", r.reportID), 0);
    EXPECT_EQ(rowsOf("tblKelvoReportLayout", r.reportID), rowsOf("tblKelvoReportLayout", 2));
    // Steps after the failing one still run: the colour row is copied.
    EXPECT_EQ(rowsOf("tblKelvoReportColor", r.reportID), 1);
    EXPECT_EQ(count(QString("tblKelvoReport where ID=%1").arg(r.reportID)), 1);
}

// A copy step that fails half way (RAISE(FAIL) keeps the rows a statement
// wrote before failing) is undone alone under its savepoint; a step whose
// failure ends the transaction fails the save whole.
TEST_F(ReportDefinitions, CopyStepsAreUndoneAloneOrFailTheSaveWhole)
{
    // A second colour row on report 2 makes the colour step insert at least two rows.
    catalogue.run("insert into tblKelvoReportColor (ReportID, Value, ForeColor, BackColor) values (2, 'z', 1, 1)");
    ASSERT_GE(rowsOf("tblKelvoReportColor", 2), 2);
    // The trigger lets the first colour of the new report in and fails the second. RAISE(FAIL)
    // keeps the first row, so only a savepoint around the step can remove it.
    db().execute("CREATE TRIGGER secondColourFails BEFORE INSERT ON tblKelvoReportColor "
                 "WHEN (select count(*) from tblKelvoReportColor where ReportID = NEW.ReportID) >= 1 "
                 "BEGIN SELECT RAISE(FAIL, 'second colour refused'); END");
    prompter.answerYes();
    const SaveResult r = SaveReport(session, prompter, ManagerMode::InsertFrom, -1, 2, header("کپي نيمه رنگ"));
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    // No colour at all: the half-done step was rolled back to its savepoint.
    EXPECT_EQ(rowsOf("tblKelvoReportColor", r.reportID), 0); // not the first colour alone
    EXPECT_EQ(rowsOf("tblKelvoReportLayout", r.reportID), rowsOf("tblKelvoReportLayout", 2));
    EXPECT_EQ(rowsOf("tblKelvoReportParameter", r.reportID), rowsOf("tblKelvoReportParameter", 2));

    db().execute("DROP TRIGGER secondColourFails");
    // RAISE(ROLLBACK) ends the whole transaction, so a savepoint cannot help and the save has to
    // fail entirely.
    db().execute("CREATE TRIGGER colourEndsAll BEFORE INSERT ON tblKelvoReportColor "
                 "BEGIN SELECT RAISE(ROLLBACK, 'transaction ended'); END");
    const int before = reports();
    prompter.answerYes();
    // The failure reaches the caller as a DbError and not as an outcome.
    EXPECT_THROW(SaveReport(session, prompter, ManagerMode::InsertFrom, -1, 2, header("کپي از دست رفته")), db::DbError);
    EXPECT_EQ(reports(), before);
    // No layout rows for any report newer than the last good copy: the header and the steps
    // already copied for this save are gone too.
    EXPECT_EQ(count("tblKelvoReportLayout where ReportID > " + QString::number(r.reportID)), 0);
    // The connection is left outside any transaction.
    EXPECT_FALSE(session.DtEn.inTransaction());
}

// The report stays saved when its grants fail; only the saver's own grant
// failing is told, since the creator would then not find the report.
TEST_F(ReportDefinitions, FailingOwnGrantIsToldAndTheReportKept)
{
    // Every grant except the one to position 1 is refused; the save goes on and says nothing about
    // them.
    db().execute("CREATE TRIGGER otherGrantsFail BEFORE INSERT ON tblKelvoAllowablePositions "
                 "WHEN NEW.SecurePositionID <> 1 BEGIN SELECT RAISE(ABORT, 'other refused'); END");
    SaveResult r = SaveReport(session, prompter, ManagerMode::Insert, -1, -1, header("ساير سمتها"));
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    EXPECT_TRUE(prompter.entries().isEmpty());
    // Only the saver's own grant remains.
    EXPECT_EQ(count("tblKelvoAllowablePositions where FormID=" + QString::number(r.reportID)), 1);

    db().execute("DROP TRIGGER otherGrantsFail");
    // Now only the saver's own grant fails.
    db().execute("CREATE TRIGGER ownGrantFails BEFORE INSERT ON tblKelvoAllowablePositions "
                 "WHEN NEW.SecurePositionID = 1 BEGIN SELECT RAISE(ABORT, 'own grant refused'); END");
    r = SaveReport(session, prompter, ManagerMode::Insert, -1, -1, header("بي دسترسي"));
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    EXPECT_EQ(count("tblKelvoReport where ID=" + QString::number(r.reportID)), 1);
    // Exactly one error: kOwnGrantFailedMessage, with the database's text in its details. The
    // report row is kept anyway.
    ASSERT_EQ(prompter.entriesOf(Kind::Error).size(), 1);
    EXPECT_EQ(prompter.last().text, kOwnGrantFailedMessage);
    EXPECT_TRUE(prompter.last().details.contains("own grant refused"));
}

// On a server whose insert gives no identifier (Oracle through ODBC) the new
// row is read back by its title inside the save's transaction.
TEST(ReportStatements, OracleFormsWritePlainLiteralsAndReadTheNewRowByTitle)
{
    // Only the statement text is built here; nothing touches a database.
    repository::ReportHeader h;
    h.creatorID = 3;
    h.createDate = QDate(2025, 3, 21);
    h.farsiCreateDate = "1404/01/01";
    h.alias = "O'B";
    // Oracle gets plain quoted literals with single quotes doubled, SQL Server gets N'' literals;
    // in both, the create date is a bound parameter.
    EXPECT_EQ(repository::reports::InsertReport(sql::Dialect::Oracle(), "گزارش 'ويژه'", h),
              "Insert into tblKelvoReport (Title, CreatorID, CreateDate, FarsiCreateDate) values ( 'گزارش ''ويژه''', "
              "3, ?, '1404/01/01')");
    EXPECT_EQ(repository::reports::InsertReport(sql::Dialect::SqlServer(), "گزارش", h),
              "Insert into tblKelvoReport (Title, CreatorID, CreateDate, FarsiCreateDate) values ( N'گزارش', "
              "3, ?, N'1404/01/01')");
    // The new row is read back by its title, with the quote doubled inside the literal.
    EXPECT_EQ(repository::reports::ReportIdOfTitle(sql::Dialect::Oracle(), "it's"),
              "Select ID from tblKelvoReport Where Title='it''s'");
    // UpdateHeader quotes the alias the same way: a plain literal for Oracle, an N'' literal for
    // SQL Server.
    EXPECT_TRUE(repository::reports::UpdateHeader(sql::Dialect::Oracle(), "t", h, 9).contains(", Alias ='O''B',"));
    EXPECT_TRUE(repository::reports::UpdateHeader(sql::Dialect::SqlServer(), "t", h, 9).contains(", Alias =N'O''B',"));
}

// A failure while the header rows are written rolls back the insert and its grants, and the
// connection can still be used afterwards.
TEST_F(ReportDefinitions, FailureInTheRowWritesLeavesNothing)
{
    // Any update of a report row is refused; the insert still fails, which shows that saving a new
    // report updates the row it has just inserted.
    db().execute("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON tblKelvoReport "
                 "BEGIN SELECT RAISE(ABORT, 'update refused'); END");
    const int before = reports();
    const int grants = count("tblKelvoAllowablePositions");
    // The error is thrown rather than turned into an outcome.
    EXPECT_THROW(SaveReport(session, prompter, ManagerMode::Insert, -1, -1, header("نيمه کاره")), db::DbError);
    EXPECT_EQ(reports(), before);
    EXPECT_EQ(count("tblKelvoReport where Title='نيمه کاره'"), 0);
    EXPECT_EQ(count("tblKelvoAllowablePositions"), grants);

    // The same for a copy whose query copy fails after the header was written.
    db().execute("DROP TRIGGER refuseUpdate");
    // Only an update of SQLSP fails, which is the query copy of an InsertFrom save after the
    // header is written.
    db().execute("CREATE TRIGGER refuseQueryCopy BEFORE UPDATE OF SQLSP ON tblKelvoReport "
                 "BEGIN SELECT RAISE(ABORT, 'copy refused'); END");
    prompter.answerYes();
    EXPECT_THROW(SaveReport(session, prompter, ManagerMode::InsertFrom, -1, 2, header("کپي نيمه کاره")), db::DbError);
    EXPECT_EQ(reports(), before);
    // No layout rows above report 8, so the copy wrote nothing that stayed.
    EXPECT_EQ(count("tblKelvoReportLayout where ReportID > 8"), 0);
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_FALSE(session.DtEn.inTransaction());
    // Once the trigger is gone, a plain insert on the same connection succeeds.
    db().execute("DROP TRIGGER refuseQueryCopy");
    EXPECT_EQ(SaveReport(session, prompter, ManagerMode::Insert, -1, -1, header("پس از خطا")).outcome,
              SaveOutcome::Saved);
}

// Saving an existing report again neither adds a grant nor restores a CanEdit flag that was
// cleared.
TEST_F(ReportDefinitions, SecondSaveAddsNoGrantAndKeepsEditFlags)
{
    const SaveResult r = SaveReport(session, prompter, ManagerMode::Insert, -1, -1, header("دو بار ذخيره"));
    const QString grantsOf =
        "tblKelvoAllowablePositions where FormTypeID=2302 and FormID=" + QString::number(r.reportID);
    // The first save has to have written a grant, or the checks below would prove nothing.
    const int granted = count(grantsOf);
    ASSERT_GE(granted, 1);
    // CanEdit is cleared by hand; the edit below must leave it at 0.
    db().execute("update tblKelvoAllowablePositions set CanEdit=0 where FormID=" + QString::number(r.reportID));
    EXPECT_EQ(SaveReport(session, prompter, ManagerMode::Edit, r.reportID, -1, header("دو بار ذخيره")).outcome,
              SaveOutcome::Saved);
    EXPECT_EQ(count(grantsOf), granted);
    EXPECT_EQ(count(grantsOf + " and CanEdit=1"), 0);
}

// ---- delete ----

namespace {

// The first question asked before any delete.
const QString kSure = "آيا مطمئن هستيد؟";
// Asked next when the caller marks the report as general.
const QString kGeneral = "اين گزارش عمومي است و در اجراي نرمافزارها مورد نياز ميباشد. آيا از حذف آن اطمينان داريد؟";
// Asked when another report calls this one through tblKelvoRelatedReports.
const QString kCalled = "اين گزارش توسط ديگر گزارشها فراخواني ميشود. در صورت حذف، امكان فراخواني گزارش در آنها "
                        "از بين ميرود. آيا از حذف آن اطمينان داريد؟";

// Ties report 1 to other reports on both sides (report 2 calls it, it calls report 4) and gives it
// expression, transpose and colour rows, so a delete has dependents to remove.
struct DeleteReports : ReportDefinitions {
    DeleteReports()
    {
        // Report 1 is called by report 2 and calls report 4.
        catalogue.run(
            "insert into tblKelvoRelatedReports (CallerReportID, CalledReportID, CalledParameterID) "
            "values (2, 1, 1);"
            "insert into tblKelvoRelatedReports (CallerReportID, CalledReportID, CalledParameterID) "
            "values (1, 4, 1);"
            "insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name) values (1, 5, 'E');"
            "insert into tblKelvoReportTranspose (ReportID, ColumnNumber, Width) values (1, 1, 500);"
            "insert into tblKelvoReportColor (ReportID, Value, ForeColor, BackColor) values (1, '1', 0, 255)");
    }
    // Counts every row tied to report 1: links where it is caller or called, plus its rows in five
    // detail tables. Tests compare the count before and after.
    int dependentRowsOf1()
    {
        int n = count("tblKelvoRelatedReports where CalledReportID=1 or CallerReportID=1");
        for (const char* table : {"tblKelvoReportLayout", "tblKelvoReportExpression", "tblKelvoReportTranspose",
                                  "tblKelvoReportColor", "tblKelvoReportParameter"})
            n += rowsOf(table, 1);
        return n;
    }
    // The questions asked, in order, each as title and text joined by a bar, so a whole list can
    // be compared at once.
    QStringList questions() const
    {
        QStringList texts;
        for (const auto& e : prompter.entriesOf(Kind::Question))
            texts << e.title + "|" + e.text;
        return texts;
    }
};

} // namespace

// Without the delete permission, only a message naming the operation is shown: no question is
// asked and the report stays.
TEST_F(DeleteReports, RefusedWithoutPermission)
{
    session.context.CurrentUserID = 2;
    EXPECT_EQ(DeleteReport(session, prompter, 1, true), DeleteOutcome::NotPermitted);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().kind, Kind::Message);
    EXPECT_EQ(prompter.last().title, "خطا");
    EXPECT_EQ(prompter.last().text, front::kNotPermittedOperationMessage.arg("حذف گزارش"));
    EXPECT_EQ(count("tblKelvoReport where ID=1"), 1);
}

TEST_F(DeleteReports, EachQuestionCanStopIt)
{
    // general is passed to DeleteReport; answers are queued in order; asked lists the questions
    // expected up to the one that stops the delete.
    struct Case {
        qint32 report;
        bool general;
        QList<front::YesNoAnswer> answers;
        QStringList asked;
    };
    const QString first = "حذف گزارش|" + kSure;
    // Report 4 is neither general nor called, so No or Cancel to the first question stops it.
    // Report 1 is general and called by report 2, so it is asked three questions and may be
    // stopped at the second or the third.
    const Case cases[] = {
        {4, false, {front::YesNoAnswer::No}, {first}},
        {4, false, {front::YesNoAnswer::Cancel}, {first}},
        {1, true, {front::YesNoAnswer::Yes, front::YesNoAnswer::No}, {first, "حذف گزارش|" + kGeneral}},
        {1,
         true,
         {front::YesNoAnswer::Yes, front::YesNoAnswer::Yes, front::YesNoAnswer::No},
         {first, "حذف گزارش|" + kGeneral, "حذف گزارش|" + kCalled}},
    };
    const int dependents = dependentRowsOf1();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        prompter.clear();
        for (const front::YesNoAnswer a : c.answers)
            a == front::YesNoAnswer::Yes  ? prompter.answerYes()
            : a == front::YesNoAnswer::No ? prompter.answerNo()
                                          : prompter.answerCancel();
        // Every case declines, shows no message and leaves the report in place.
        EXPECT_EQ(DeleteReport(session, prompter, c.report, c.general), DeleteOutcome::Declined);
        EXPECT_EQ(questions(), c.asked);
        EXPECT_EQ(prompter.entriesOf(Kind::Message).size(), 0);
        EXPECT_EQ(count("tblKelvoReport where ID=" + QString::number(c.report)), 1);
    }
    // No dependent row of report 1 was removed by any declined case.
    EXPECT_EQ(dependentRowsOf1(), dependents);
}

TEST_F(DeleteReports, ConfirmedDeleteRemovesTheReportAndWhatHangsOffIt)
{
    // Precondition: form type 1101 names report 1 as its search report; the delete must clear that
    // link.
    ASSERT_EQ(scalar("select SearchReportID from tblKelvoFormType where ID=1101").toInt(), 1);
    const int othersLayout = count("tblKelvoReportLayout where ReportID<>1");
    // Three yes answers, one for each question a general, called report raises.
    prompter.answerYes();
    prompter.answerYes();
    prompter.answerYes();
    EXPECT_EQ(DeleteReport(session, prompter, 1, true), DeleteOutcome::Deleted);
    EXPECT_EQ(prompter.entriesOf(Kind::Question).size(), 3);
    EXPECT_EQ(count("tblKelvoReport where ID=1"), 0);
    EXPECT_EQ(dependentRowsOf1(), 0);
    // The form type's link is set to NULL, not removed with its row.
    EXPECT_TRUE(scalar("select SearchReportID from tblKelvoFormType where ID=1101").isNull());
    EXPECT_EQ(count("tblKelvoReportLayout where ReportID<>1"), othersLayout);
    // Seven reports remain out of the demo's eight.
    EXPECT_EQ(count("tblKelvoReport"), 7);
}

// Nothing of a deleted report stays behind for a report that re-uses its
// identifier: charts, buttons and their details, distribution, aliases,
// grants; and no form type names it any longer.
TEST_F(DeleteReports, NothingOfTheReportStaysBehind)
{
    // Gives report 1 a row in every other table a delete has to clear, plus a button of report 2
    // that must survive.
    catalogue.run("insert into tblKelvoReportAliases (ReportID, ColFormula, ColAlias) values (1, 'a.x', 'X');"
                  "insert into tblKelvoReportDiagram (ReportID, DiagramTypeID, ChartXColNo) values (1, 3, 1);"
                  "insert into tblKelvoReportDiagramCols (ReportID, ChartYColNo) values (1, 2);"
                  "insert into tblKelvoReportButtons (ID, ReportID, Caption, SPName) values (900, 1, 'b', 'spX');"
                  "insert into tblKelvoReportButtonsDetail (ButtonID, Seq, ParName, Type) values (900, 1, 'p', 'int');"
                  "insert into tblKelvoReportButtons (ID, ReportID, Caption, SPName) values (901, 2, 'b', 'spX');"
                  "insert into tblKelvoReportButtonsDetail (ButtonID, Seq, ParName, Type) values (901, 1, 'p', 'int');"
                  "insert into tblKelvoReportDistributionDetail (ReportID, Value, Sequence) values (1, 'v', 1);"
                  "update tblKelvoFormType set ReportID = 1 where ID = 1101;"
                  "insert into tblKelvoAllowablePositions (FormID, FormTypeID, SecurePositionID, CanEdit) "
                  "values (1, 2302, 1, 1)");
    const QString grantsOf1 = "tblKelvoAllowablePositions where FormTypeID=2302 and FormID=1";
    // Grants that are not report 1's stay untouched.
    const int otherGrants = count("tblKelvoAllowablePositions") - count(grantsOf1);
    for (int i = 0; i < 3; ++i)
        prompter.answerYes();
    ASSERT_EQ(DeleteReport(session, prompter, 1, true), DeleteOutcome::Deleted);
    for (const char* table : {"tblKelvoReportAliases", "tblKelvoReportDiagram", "tblKelvoReportDiagramCols",
                              "tblKelvoReportButtons", "tblKelvoReportDistributionDetail"})
        EXPECT_EQ(rowsOf(table, 1), 0) << table;
    EXPECT_EQ(count("tblKelvoReportButtonsDetail where ButtonID=900"), 0);
    // Button details are removed through the report's own buttons, so the detail of report 2's
    // button 901 stays.
    EXPECT_EQ(count("tblKelvoReportButtonsDetail where ButtonID=901"), 1); // another report's button stays
    EXPECT_EQ(count(grantsOf1), 0);
    EXPECT_EQ(count("tblKelvoAllowablePositions"), otherGrants);
    EXPECT_TRUE(scalar("select ReportID from tblKelvoFormType where ID=1101").isNull());
}

// Only a refused constraint means that something depends on the report; a
// failure of another kind is shown with the database's own message.
TEST_F(DeleteReports, OtherFailuresShowTheDatabaseMessage)
{
    // Dropping a table the delete writes to makes one statement fail with an error that is not a
    // constraint.
    db().execute("DROP TABLE tblKelvoReportDistributionDetail");
    for (int i = 0; i < 3; ++i)
        prompter.answerYes();
    // The outcome is Failed with an error entry naming the table, and not the dependent-report
    // message.
    EXPECT_EQ(DeleteReport(session, prompter, 1, true), DeleteOutcome::Failed);
    EXPECT_TRUE(prompter.entriesOf(Kind::Message).isEmpty());
    ASSERT_EQ(prompter.entriesOf(Kind::Error).size(), 1);
    EXPECT_TRUE(prompter.last().details.contains("tblKelvoReportDistributionDetail"));
    EXPECT_EQ(count("tblKelvoReport where ID=1"), 1);
}

TEST_F(DeleteReports, FailingStatementRollsTheWholeDeleteBack)
{
    // A RAISE(ABORT) in a trigger reaches SQLite as a constraint failure, so the delete reports it
    // with the dependent-report message.
    db().execute("CREATE TRIGGER refuseColourDelete BEFORE DELETE ON tblKelvoReportColor "
                 "BEGIN SELECT RAISE(ABORT, 'colour rows are kept'); END");
    const int dependents = dependentRowsOf1();
    prompter.answerYes();
    prompter.answerYes();
    prompter.answerYes();
    // All three questions are answered yes, so the failure comes from the database and not from a
    // decline.
    EXPECT_EQ(DeleteReport(session, prompter, 1, true), DeleteOutcome::Failed);
    ASSERT_EQ(prompter.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(prompter.last().title, "خطا");
    EXPECT_EQ(prompter.last().text, kDependent);
    // The statements before the failing one (related reports, layout,
    // expressions, transpose) are undone as well.
    EXPECT_EQ(dependentRowsOf1(), dependents);
    // The report row and the form type's link survive because the whole delete runs in one
    // transaction that was rolled back.
    EXPECT_EQ(count("tblKelvoReport where ID=1"), 1);
    EXPECT_EQ(scalar("select SearchReportID from tblKelvoFormType where ID=1101").toInt(), 1);
    // The rollback leaves no transaction open on the connection.
    EXPECT_FALSE(session.DtEn.inTransaction());
}
