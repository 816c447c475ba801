// Drill-down links and action buttons: their dialogs, and what the display
// control does with them while a report is shown.
#include "front/ui/LeftToRightText.h"
#include "support/DesignFixture.h"
#include "support/ReportRuns.h"
#include "support/ScriptedWindowRunner.h"

#include "component/ui/ProgramWindows.h"
#include "controls/ui/KelvoSelector.h"
#include "front/ui/WindowRunner.h"
#include "parameters/Messages.h"
#include "parameters/ui/FormButtons.h"
#include "parameters/ui/FormRelReport.h"
#include "platform/automation/ComponentRegistry.h"
#include "presentation/Messages.h"
#include "presentation/ResultModel.h"
#include "presentation/RowActions.h"
#include "presentation/ui/FormReportBuilder.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "repository/ReportButtons.h"
#include "repository/ReportLinks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kelvo;
using test::Child;
using test::Click;
using Kind = front::ScriptedPrompter::Kind;

using kelvo::Decimal;

namespace {

// The demo's reports: the customer summary calls the invoices of one
// customer; the invoices carry the settle button.
constexpr qint32 kInvoices = 2;
// The caller in the link tests: its stored link calls kCustomerInvoices.
constexpr qint32 kCustomerSummary = 3;
// Has a single parameter, @DepartmentID; it is used both as a second called report and as its own
// caller.
constexpr qint32 kDepartmentEmployees = 4;
constexpr qint32 kCustomerInvoices = 7;

struct Links : test::DesignFixture {
    // Counts rows of tblKelvoRelatedReports. An empty condition counts them all; the condition
    // text is pasted into the statement as given.
    int links(const QString& where = {})
    {
        const QString condition = where.isEmpty() ? QString() : " where " + where;
        return test::Scalar(db(), "select count(*) from tblKelvoRelatedReports" + condition).toInt();
    }
    void addSecondary()
    {
        // A secondary link from the summary to the department report. The tests use it to see
        // which rows a save or a delete leaves.
        db().execute("insert into tblKelvoRelatedReports (CallerReportID, CalledReportID, CalledParameterID, "
                     "CallerReportColumn, isSecondary) values (?, ?, 1, 'x', 1)",
                     {kCustomerSummary, kDepartmentEmployees});
    }
    // The summary's result headings in column order; the dialog numbers them as sources from 1001.
    const QStringList headings{fa("مشتری"), fa("تعداد فاکتور"), fa("جمع مبلغ")};
};

} // namespace

TEST_F(Links, TheDialogShowsTheStoredLinkAndItsSources)
{
    // The dialog loads the summary's stored link: report 7, with @CustomerName as its only
    // parameter.
    parameters::FormRelReport dialog(session, prompter, windows, kCustomerSummary, headings);
    auto& report = *Child<controls::KelvoSelector>(dialog, "gmpReport");
    auto& parameter = *Child<QComboBox>(dialog, "cmbParameter");
    auto& source = *Child<QComboBox>(dialog, "cmbColumn");
    EXPECT_EQ(report.ID(), kCustomerInvoices);
    ASSERT_EQ(parameter.count(), 1);
    EXPECT_EQ(parameter.itemText(0), "@CustomerName");
    parameter.setCurrentIndex(0);
    // Choosing the parameter shows its stored source, the first heading.
    EXPECT_EQ(source.currentText(), fa("مشتری"));
    // The sources: the headings carrying 1001 on, then the caller's parameters (none).
    ASSERT_EQ(source.count(), 3);
    // Heading i (counting from 0) carries 1001 + i, so the first is 1001 and the third is 1003.
    EXPECT_EQ(source.itemData(0).toInt(), 1001);
    EXPECT_EQ(source.itemData(2).toInt(), 1003);

    // Delete in the source list removes the source; saving then writes nothing.
    dialog.show();
    test::PressKey(source, Qt::Key_Delete);
    // Delete leaves no current item, and the parameter's mapping loses its source.
    EXPECT_EQ(source.currentIndex(), -1);
    EXPECT_FALSE(dialog.mapping()[0].hasSource());
    addSecondary();
    Click(dialog, "cmdContinue");
    // The save removed the stored primary link and wrote no new one, because its parameter had no
    // source.
    EXPECT_EQ(links(), 1); // the secondary row survives the save
    EXPECT_EQ(links("isSecondary = 1"), 1);
}

TEST_F(Links, SavingStoresTheHeadingOrTheParameterAndRefusesAReportWithoutParameters)
{
    // The department report called from the demo's parameter report itself:
    // its one parameter fed by the caller's parameter.
    {
        // Report 4 as its own caller, with one heading.
        parameters::FormRelReport dialog(session, prompter, windows, kDepartmentEmployees, {fa("کد پرسنلی")});
        Child<controls::KelvoSelector>(dialog, "gmpReport")->setID(kDepartmentEmployees);
        auto& source = *Child<QComboBox>(dialog, "cmbColumn");
        Child<QComboBox>(dialog, "cmbParameter")->setCurrentIndex(0);
        // A caller parameter is chosen instead of a heading. It is stored as CallerParameterID 1
        // with a null column.
        choose(source, "@DepartmentID");
        Click(dialog, "cmdContinue");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(links("CallerReportID = 4 and CallerParameterID = 1 and CallerReportColumn is null"), 1);
    }
    // A called report without parameters cannot be saved; the links stay.
    parameters::FormRelReport dialog(session, prompter, windows, kCustomerSummary, headings);
    Child<controls::KelvoSelector>(dialog, "gmpReport")->setID(kInvoices);
    // The invoices report has no parameters, so nothing can be mapped.
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbParameter")->count(), 0);
    Click(dialog, "cmdContinue");
    EXPECT_EQ(prompter.last().text, parameters::kNoCalledParametersMessage);
    // The refused save left the summary's one existing link in place.
    EXPECT_EQ(links("CallerReportID = 3"), 1);

    // A heading is stored as its text; a new choice replaces the old links.
    Child<controls::KelvoSelector>(dialog, "gmpReport")->setID(kCustomerInvoices);
    Child<QComboBox>(dialog, "cmbParameter")->setCurrentIndex(0);
    choose(*Child<QComboBox>(dialog, "cmbColumn"), fa("جمع مبلغ"));
    Click(dialog, "cmdContinue");
    // The heading is stored as its text, not as its 1001-based number.
    EXPECT_EQ(
        test::Scalar(db(), "select CallerReportColumn from tblKelvoRelatedReports where CallerReportID = 3").toString(),
        fa("جمع مبلغ"));
    // Still one row: saving deleted the summary's previous link before writing the new one.
    EXPECT_EQ(links("CallerReportID = 3"), 1);
}

TEST_F(Links, DeleteAsksAndRemovesEveryLinkOfTheReport)
{
    addSecondary();
    parameters::FormRelReport dialog(session, prompter, windows, kCustomerSummary, headings);
    // The first delete is answered No: both of the summary's links must still be there.
    prompter.answerNo();
    Click(dialog, "cmdDelete");
    EXPECT_EQ(prompter.last().title, parameters::kDeleteLinkTitle);
    EXPECT_EQ(links("CallerReportID = 3"), 2);
    prompter.answerYes();
    Click(dialog, "cmdDelete");
    // The Yes answer removes the primary and the secondary link together, and the mapping is
    // cleared as well.
    EXPECT_EQ(links("CallerReportID = 3"), 0);
    EXPECT_FALSE(dialog.mapping()[0].hasSource());
}

TEST(LinkFeeds, TakeTheRowsColumnByHeadingOrTheCallersValue)
{
    presentation::ReportDefinition caller;
    // Each link names a called report, its title, a called parameter and a source: either a
    // heading, or a caller parameter ID (5 in the second link).
    caller.links = {{7, "r", 1, "مشتري", std::nullopt}, {7, "r", 2, {}, 5}, {9, "s", 1, "شهر", std::nullopt}};
    // The three links group into two called reports, 7 and 9, in the order they first appear.
    const QList<presentation::CalledReport> called = presentation::CalledReports(caller);
    ASSERT_EQ(called.size(), 2);
    EXPECT_EQ(called[0].id, 7);
    EXPECT_EQ(called[1].title, "s");
    const QStringList headings{"كد", "مشتري"};
    const presentation::ParameterValues fed =
        presentation::LinkFeeds(caller, called[0], headings, {12, "علي"}, {{5, {QVariant(1403)}}});
    EXPECT_EQ(fed.value(1), QVariantList{"علي"});
    EXPECT_EQ(fed.value(2), QVariantList{1403});
    // A heading the result no longer has is named, and nothing is fed.
    try {
        presentation::LinkFeeds(caller, called[1], headings, {12, "علي"}, {});
        FAIL() << "a missing heading was fed";
    } catch (const presentation::RunError& e) {
        EXPECT_EQ(e.message(), presentation::kMissingHeadingMessage.arg("شهر", "s"));
    }
}

TEST(ButtonCalls, OneValuePerParameterFromTheRowOrAsAConstantConvertedByType)
{
    const presentation::ActionButton button{
        1, "ب", "spX", {{"مبلغ", "money"}, {"ثابت 'الف'", "nvarchar"}, {"7", "int"}, {"شماره", "bigint"}}};
    // The declared parameters, with the fourth field marking an output. @Result is one, and it
    // goes out as InputOutput.
    const QList<repository::ProcedureParameterInfo> declared{{"@Amount", "money", 8, false},
                                                             {"@Note", "nvarchar", 50, false},
                                                             {"@Result", "int", 4, true},
                                                             {"@ID", "bigint", 8, false}};
    // The row's values go exactly: a bigint past 2^53 and a decimal amount.
    const std::vector<db::ProcedureParameter> call = presentation::ButtonCall(
        button, {"شماره", "مبلغ"},
        {qint64(1234567890123456789), Decimal::Parse(std::string_view("1250.5"))->toVariant()}, declared);
    ASSERT_EQ(call.size(), 4u);
    EXPECT_EQ(call[0].name, "@Amount");
    EXPECT_EQ(call[0].value.metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(call[0].value.toString(), "1250.5000");
    EXPECT_EQ(call[1].value, QVariant("ثابت 'الف'"));
    // The constant "7" is converted by its int type and carried as qint64.
    EXPECT_EQ(call[2].value, QVariant(qint64(7)));
    EXPECT_EQ(call[2].direction, db::ParameterDirection::InputOutput);
    EXPECT_EQ(call[3].value, QVariant(qint64(1234567890123456789)));
    // Three values for four parameters, a text where a number goes, and a
    // number past its type are refused.
    presentation::ActionButton shorter = button;
    // Three values for four declared parameters.
    shorter.arguments.removeLast();
    EXPECT_THROW(presentation::ButtonCall(shorter, {}, {}, declared), presentation::RunError);
    presentation::ActionButton wrong = button;
    // Text where an int is declared.
    wrong.arguments[2].parName = "هفت";
    EXPECT_THROW(presentation::ButtonCall(wrong, {}, {}, declared), presentation::RunError);
    // 2147483648 is one past the int32 maximum.
    wrong.arguments[2].parName = "2147483648";
    EXPECT_THROW(presentation::ButtonCall(wrong, {}, {}, declared), presentation::RunError);
}

namespace {

struct Buttons : test::DesignFixture {
    int count(const QString& table, const QString& where)
    {
        // The table and condition are pasted into the statement as given.
        return test::Scalar(db(), "select count(*) from " + table + " where " + where).toInt();
    }
    // A new button of the invoices report on the procedure with these values.
    void fill(QWidget& dialog, const QString& caption, const QString& procedure, const QStringList& values)
    {
        Child<QLineEdit>(dialog, "txtCaption")->setText(caption);
        // Finds the procedure by its code among the selector's rows. A failed ASSERT only leaves
        // this helper, so the test carries on.
        auto* selector = Child<controls::KelvoSelector>(dialog, "gmpStoredProcedure");
        const auto& rows = selector->rows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.code == procedure; });
        ASSERT_NE(row, rows.end()) << procedure.toStdString();
        selector->setID(row->id);
        auto* list = Child<QComboBox>(dialog, "cmbValCol");
        for (const QString& value : values) {
            // A value that is not already listed (a constant) is added first, then chosen and
            // added as the next parameter value.
            if (list->findText(value) < 0)
                list->addItem(value);
            list->setCurrentIndex(list->findText(value));
            Click(dialog, "cmdAdd");
        }
    }
};

} // namespace

// Over a driver that returns no insert identifier (SQLite's ODBC driver),
// each new button still gets its own row and its own values.
TEST(ButtonsOverOdbc, EachNewButtonKeepsItsOwnIdentifierAndValues)
{
    // The temporary folder, and the SQLite file in it, are removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Connection odbc("Provider=MSDASQL;Driver=SQLite3;Database=" + dir.filePath("buttons.db"));
    // The two tables are created by hand, since the test needs only these columns.
    odbc.execute("CREATE TABLE tblKelvoReportButtons (ID INTEGER PRIMARY KEY AUTOINCREMENT, ReportID int, "
                 "Caption nvarchar(50), SPName nvarchar(128))");
    odbc.execute("CREATE TABLE tblKelvoReportButtonsDetail (ButtonID int, Seq int, ParName nvarchar(50), "
                 "Type nvarchar(50))");
    repository::ButtonDefinition first{0, QStringLiteral("تسويه"), "spSettle", {"شماره"}};
    repository::ButtonDefinition second{0, QStringLiteral("ابطال"), "spCancel", {"مبلغ", "شماره"}};
    // No declared parameters are passed. Distinct positive IDs show the new row is found again
    // without the driver's insert identifier.
    const qint32 firstId = repository::SaveButton(odbc, 7, first, {});
    const qint32 secondId = repository::SaveButton(odbc, 7, second, {});
    EXPECT_GT(firstId, 0);
    EXPECT_GT(secondId, 0);
    EXPECT_NE(firstId, secondId);
    // Each button's values are read back through its own ID, so the detail rows went to the right
    // button.
    EXPECT_EQ(repository::LoadButton(odbc, firstId)->values, first.values);
    EXPECT_EQ(repository::LoadButton(odbc, secondId)->values, second.values);
}

TEST_F(Buttons, TheListShowsTheReportsButtonsAndDeletesWithTheirValues)
{
    parameters::FormButtons list(session, prompter, windows, kInvoices);
    // The grid's columns are row number, caption, procedure and button ID; the ID in column 3 is
    // read further down.
    auto& grid = *Child<QTableWidget>(list, "FlexButtons");
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "عنوان دکمه");
    EXPECT_EQ(grid.item(0, 0)->text(), "1");
    EXPECT_EQ(grid.item(0, 1)->text(), fa("تسویه فاکتور"));
    EXPECT_EQ(grid.item(0, 2)->text(), "spDemoSettleInvoice");
    EXPECT_TRUE(Child<QAction>(list, "cmdEdit")->isEnabled());

    // Edit opens the button with its values.
    int values = -1;
    // The queued script runs when the edit dialog opens modally. It records the dialog's state,
    // and its 0 is taken as the dialog's result.
    windows.modalScripts.enqueue([&](QWidget& dialog) {
        values = Child<QTableWidget>(dialog, "FlexPars")->rowCount();
        EXPECT_EQ(Child<QLineEdit>(dialog, "txtCaption")->text(), fa("تسویه فاکتور"));
        EXPECT_EQ(Child<controls::KelvoSelector>(dialog, "gmpStoredProcedure")->Code(), "spDemoSettleInvoice");
        return 0;
    });
    Click(list, "cmdEdit");
    EXPECT_EQ(values, 1);

    const int button = grid.item(0, 3)->text().toInt();
    prompter.answerNo(); // asked first: nothing goes
    Click(list, "cmdDelete");
    // The question quotes the caption of the button to be deleted.
    EXPECT_EQ(prompter.last().text, parameters::kDeleteButtonQuestion.arg(grid.item(0, 1)->text()));
    EXPECT_EQ(grid.rowCount(), 1);
    prompter.answerYes();
    Click(list, "cmdDelete");
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(Child<QAction>(list, "cmdEdit")->isEnabled());
    // The button row and its value rows are both gone.
    EXPECT_EQ(count("tblKelvoReportButtons", "ID = " + QString::number(button)), 0);
    EXPECT_EQ(count("tblKelvoReportButtonsDetail", "ButtonID = " + QString::number(button)), 0);
}

TEST_F(Buttons, ANewButtonNeedsOneValuePerParameterAndIsRewrittenWhole)
{
    // ID 0 opens the dialog for a new button.
    parameters::FormNewButton dialog(session, prompter, windows, kInvoices, 0);
    // The report's headings are offered; the host's own procedures are not.
    auto* list = Child<QComboBox>(dialog, "cmbValCol");
    EXPECT_GE(list->findText(fa("شماره فاکتور")), 0);
    const auto& offered = Child<controls::KelvoSelector>(dialog, "gmpStoredProcedure")->rows();
    EXPECT_TRUE(std::none_of(offered.begin(), offered.end(),
                             [](const auto& r) { return r.code.startsWith("sp_cft", Qt::CaseInsensitive); }));
    EXPECT_EQ(Child<QLabel>(dialog, "lblHelp")->text(), parameters::kChooseProcedureHint);
    // cmdBack, which saves in this dialog, is disabled until a procedure is chosen.
    EXPECT_FALSE(Child<QAction>(dialog, "cmdBack")->isEnabled());

    // Two values for the procedure's three parameters. The help label then shows its signature,
    // written left to right.
    fill(dialog, "نماها 'اصلي'", "spKelvoGetMajorMinorViews", {"tblCustomer", fa("شماره فاکتور")});
    EXPECT_EQ(Child<QLabel>(dialog, "lblHelp")->text(),
              front::LeftToRightText("spKelvoGetMajorMinorViews @ReferenceTable nvarchar, @MajorView nvarchar OUTPUT, "
                                     "@MinorView nvarchar OUTPUT"));
    // The save is refused with a message, and nothing is stored.
    Click(dialog, "cmdBack");
    EXPECT_EQ(prompter.last().text, parameters::kEveryParameterMessage);
    EXPECT_FALSE(dialog.saved());
    // Two more values make four for three parameters, so the second save is refused as well,
    // giving a second prompt.
    fill(dialog, "نماها 'اصلي'", "spKelvoGetMajorMinorViews", {"x", "y"});
    Click(dialog, "cmdBack");
    EXPECT_EQ(prompter.entries().size(), 2); // four values for three parameters
    // Remove the extra value: the rows are numbered again.
    auto* values = Child<QTableWidget>(dialog, "FlexPars");
    // Deleting the first value leaves three, renumbered from 1.
    values->setCurrentCell(0, 1);
    Click(dialog, "cmdDel");
    EXPECT_EQ(values->item(0, 0)->text(), "1");
    Click(dialog, "cmdBack");
    ASSERT_TRUE(dialog.saved());
    // The new button has the highest ID.
    const QString id = test::Scalar(db(), "select max(ID) from tblKelvoReportButtons").toString();
    EXPECT_EQ(test::Scalar(db(), "select Caption from tblKelvoReportButtons where ID = " + id).toString(),
              "نماها 'اصلي'");
    EXPECT_EQ(count("tblKelvoReportButtonsDetail", "ButtonID = " + id), 3);
    // The value's type is taken from the declared parameter, not from the value chosen.
    EXPECT_EQ(test::Scalar(db(), "select Type from tblKelvoReportButtonsDetail where Seq = 2 and ButtonID = " + id)
                  .toString(),
              "nvarchar");

    // Saving the button again keeps one set of values.
    parameters::FormNewButton again(session, prompter, windows, kInvoices, id.toInt());
    // The stored button opens with its three values.
    EXPECT_EQ(Child<QTableWidget>(again, "FlexPars")->rowCount(), 3);
    Click(again, "cmdBack");
    ASSERT_TRUE(again.saved());
    // Still three: the old values are deleted before the new ones are written.
    EXPECT_EQ(count("tblKelvoReportButtonsDetail", "ButtonID = " + id), 3);
    // The invoices report now has its demo button plus this one.
    EXPECT_EQ(count("tblKelvoReportButtons", "ReportID = 2"), 2);
}

namespace {

struct RowActions : test::DesignFixture {
    presentation::KelvoReport control{prompter, windows};

    // A shown report control on the catalogue for user 1. Row clicks, menus and buttons act on
    // this control.
    RowActions()
    {
        control.setOleConnectionString(catalogue.connectionString());
        control.setUserID(1);
        control.resize(900, 500);
        control.show();
    }
    presentation::ReportGrid& grid() { return *control.ResultGrid(); }
    // Returns the first row whose value in the column equals the given value, or -1 if there is
    // none.
    int rowOf(int column, const QVariant& value)
    {
        const presentation::ResultTable& table = grid().resultModel()->table();
        for (qsizetype r = 0; r < table.rowCount(); ++r)
            if (table.value(r, column) == value)
                return int(r);
        return -1;
    }
    // Emits the view's signal directly at column 0 instead of sending mouse events.
    void doubleClick(int row) { Q_EMIT grid().doubleClicked(grid().model()->index(row, 0)); }
};

} // namespace

TEST_F(RowActions, ARowOpensTheCalledReportFedFromItsColumn)
{
    test::RunToEnd(control, kCustomerSummary);
    ASSERT_GT(grid().resultModel()->rowCount(), 3);
    const QString customer = grid().resultModel()->table().value(2, 0).toString();
    doubleClick(2);
    // The fixture's windows record each called-report run in calledReports, and the test reads
    // that list.
    ASSERT_EQ(windows.calledReports.size(), 1);
    const front::CalledReportRun& run = windows.calledReports.first();
    EXPECT_EQ(run.reportID, kCustomerInvoices);
    EXPECT_EQ(run.title, fa("فاکتورهای یک مشتری"));
    EXPECT_EQ(run.fed.value(1), QVariantList{customer});

    // The called report runs with the fed value and asks nothing.
    presentation::KelvoReport called(prompter, windows);
    called.setOleConnectionString(catalogue.connectionString());
    // Every parameter of the called report is fed, so it runs without a prompt and without the
    // parameter form.
    called.RunCalledReport(run.reportID, run.fed);
    test::WaitForRun(called);
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_FALSE(windows.opened.contains("ParameterForm"));
    const int invoices = test::Scalar(db(),
                                      "select count(*) from tblInvoice i join tblCustomer c on c.ID = i.CustomerID "
                                      "where c.Name = ?",
                                      {customer})
                             .toInt();
    EXPECT_GT(invoices, 0);
    EXPECT_EQ(called.ResultGrid()->resultModel()->table().rowCount(), invoices);

    // A parameter that is not fed is asked on the form, the fed one filled in.
    db().execute("insert into tblKelvoReportParameter (ReportID, ParameterID, Name, Type, ControlTypeID, Description, "
                 "ColSpan, RowSpan, Sequence, Visible) values (7, 2, 'Extra', 'int', 1002, 'x', 1, 1, 2, 1)");
    QString shownFed;
    windows.modalScripts.enqueue([&](QWidget& form) {
        // The script reads the fed value already filled into the form.
        shownFed = Child<QLineEdit>(form, "parCustomerName")->text();
        return 0;
    });
    called.RunCalledReport(run.reportID, run.fed);
    EXPECT_EQ(shownFed, customer);
}

TEST_F(RowActions, ARenamedHeadingIsNamedAndSeveralCalledReportsAreListed)
{
    // The stored heading is no longer among the summary's headings, so a double-click only shows
    // the missing-heading message.
    db().execute("update tblKelvoRelatedReports set CallerReportColumn = 'نام قديمي' where CallerReportID = 3");
    test::RunToEnd(control, kCustomerSummary);
    doubleClick(0);
    EXPECT_TRUE(windows.calledReports.isEmpty());
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, presentation::kMissingHeadingMessage.arg("نام قديمي", fa("فاکتورهای یک مشتری")));

    // Two called reports: the row's menu names both; its choice opens one.
    db().execute("update tblKelvoRelatedReports set CallerReportColumn = ? where CallerReportID = 3", {fa("مشتری")});
    // A second link to report 4, fed from the count column.
    db().execute("insert into tblKelvoRelatedReports (CallerReportID, CalledReportID, CalledParameterID, "
                 "CallerReportColumn) values (3, 4, 1, ?)",
                 {fa("تعداد فاکتور")});
    // The stored links are read again, so the new link is taken up without a new run.
    control.ReloadRowActions();
    const QRect cell = grid().visualRect(grid().model()->index(1, 0));
    Q_EMIT grid().customContextMenuRequested(cell.center());
    auto* menu = control.findChild<QMenu*>("mnuRow");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), presentation::kOpenReportCaption.arg(fa("کارکنان یک واحد سازمانی")));
    EXPECT_EQ(menu->actions()[1]->text(), presentation::kOpenReportCaption.arg(fa("فاکتورهای یک مشتری")));
    // The first action opens the department report, fed from row 1, column 1.
    menu->actions()[0]->trigger();
    menu->hide();
    ASSERT_EQ(windows.calledReports.size(), 1);
    EXPECT_EQ(windows.calledReports[0].reportID, kDepartmentEmployees);
    EXPECT_EQ(windows.calledReports[0].fed.value(1), QVariantList{grid().resultModel()->table().value(1, 1)});

    // A called report the position may not see is not named.
    menu->clear();
    // Securing report 4 hides it from this user's position once the rules are read again.
    db().execute("update tblKelvoReport set MakeSecure = 1 where ID = ?", {kDepartmentEmployees});
    control.ReloadRowActions(); // the rules are read once a run, and again with the links
    Q_EMIT grid().customContextMenuRequested(cell.center());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), presentation::kOpenReportCaption.arg(fa("فاکتورهای یک مشتری")));
    menu->hide();
}

TEST_F(RowActions, AButtonSettlesTheCurrentInvoiceAndTheReportIsRunAgain)
{
    test::RunToEnd(control, kInvoices);
    auto* settle = control.findChild<QToolButton*>(QStringLiteral("cmdButton1"));
    ASSERT_NE(settle, nullptr);
    EXPECT_EQ(settle->text(), fa("تسویه فاکتور"));
    // Without a current row the button waits. (A grid that takes the focus
    // after its rows came makes its first row current, as any view does.)
    grid().setCurrentIndex(QModelIndex());
    EXPECT_FALSE(settle->isEnabled());
    // Column 4 is the settled flag (it becomes 1 below), so this picks the first unsettled
    // invoice.
    const int row = rowOf(4, 0);
    ASSERT_GE(row, 0);
    const QVariant invoice = grid().resultModel()->table().value(row, 0);
    grid().setCurrentIndex(grid().model()->index(row, 1));
    ASSERT_TRUE(settle->isEnabled());

    // Answered No: the procedure does not run, and the invoice stays unsettled.
    prompter.answerNo();
    settle->click();
    EXPECT_EQ(test::Scalar(db(), "select IsSettled from tblInvoice where InvoiceNo = ?", {invoice}).toInt(), 0);

    // Answered Yes: the procedure runs and the report is run again. The test waits for that run
    // before reading the grid.
    prompter.answerYes();
    settle->click();
    test::WaitForRun(control);
    ASSERT_EQ(prompter.entriesOf(Kind::Message).size(), 1) << prompter.last().text.toStdString();
    EXPECT_TRUE(prompter.last().text.startsWith(presentation::kButtonDoneMessage.arg("spDemoSettleInvoice")));
    EXPECT_EQ(test::Scalar(db(), "select IsSettled from tblInvoice where InvoiceNo = ?", {invoice}).toInt(), 1);
    // The grid was refreshed and the current row kept.
    EXPECT_EQ(grid().currentIndex().row(), row);
    EXPECT_EQ(grid().resultModel()->table().value(row, 0), invoice);
    EXPECT_EQ(grid().resultModel()->table().value(row, 4).toInt(), 1);
}

TEST_F(RowActions, AButtonShowsTheProcedureOutputsAndReportsItsFailure)
{
    const qint32 button =
        repository::SaveButton(db(), kInvoices, {0, "نماها", "spKelvoGetMajorMinorViews", {"tblCustomer", "", ""}},
                               repository::ProcedureParameters(db(), "spKelvoGetMajorMinorViews"));
    test::RunToEnd(control, kInvoices);
    grid().setCurrentIndex(grid().model()->index(0, 1));
    prompter.answerYes();
    control.findChild<QToolButton*>(QStringLiteral("cmdButton%1").arg(button))->click();
    test::WaitForRun(control);
    ASSERT_EQ(prompter.entriesOf(Kind::Message).size(), 1);
    // The done message lists the values of the output parameters.
    EXPECT_TRUE(prompter.last().text.contains("@MajorView = vwCustomerMajor")) << prompter.last().text.toStdString();

    // A failing procedure goes to the error box; the rows shown stay.
    db().execute("update tblKelvoReportButtons set SPName = 'spKelvoCreateReportParameter' where ID = ?", {button});
    db().execute("update tblKelvoReportButtonsDetail set ParName = '0', Type = 'int' where ButtonID = ? and Seq = 1",
                 {button});
    control.ReloadRowActions();
    const int rows = grid().resultModel()->rowCount();
    // The prompts are cleared, so the counts below count only this click.
    prompter.clear();
    prompter.answerYes();
    control.findChild<QToolButton*>(QStringLiteral("cmdButton%1").arg(button))->click();
    ASSERT_EQ(prompter.entriesOf(Kind::Error).size(), 1);
    EXPECT_EQ(prompter.last().text, presentation::kButtonFailedMessage.arg("spKelvoCreateReportParameter"));
    EXPECT_EQ(grid().resultModel()->rowCount(), rows);
}

TEST_F(RowActions, ADoubleClickOnACustomerOpensItsInvoicesInANewViewer)
{
    // A real program-windows object over a scripted runner, so the called report opens in a viewer
    // window instead of being recorded.
    front::ScriptedWindowRunner runner;
    automation::ComponentRegistry components;
    component::ProgramWindows program(prompter, runner, components);
    presentation::KelvoReport summary(prompter, program);
    summary.setOleConnectionString(catalogue.connectionString());
    summary.setUserID(1);
    test::RunToEnd(summary, kCustomerSummary);
    const QString customer = summary.ResultGrid()->resultModel()->table().value(1, 0).toString();
    Q_EMIT summary.ResultGrid()->doubleClicked(summary.ResultGrid()->model()->index(1, 0));

    presentation::FormViewReport* viewer = test::ShownViewer(fa("فاکتورهای یک مشتری"));
    ASSERT_NE(viewer, nullptr);
    test::WaitForRun(viewer->KelvoReport1());
    EXPECT_TRUE(prompter.entries().isEmpty());
    const int invoices = test::Scalar(db(),
                                      "select count(*) from tblInvoice i join tblCustomer c on c.ID = i.CustomerID "
                                      "where c.Name = ?",
                                      {customer})
                             .toInt();
    EXPECT_GT(invoices, 0);
    EXPECT_EQ(viewer->KelvoReport1().ResultGrid()->resultModel()->table().rowCount(), invoices);
    // The runner opened nothing, so no parameter form was shown.
    EXPECT_EQ(runner.opened(), QStringList{}); // nothing was asked
    viewer->close();
}

// Pictures of the two definition windows and of both actions, written only
// when KELVO_SHOTS_DIR names a folder.
TEST_F(RowActions, WindowsFitTheScreen)
{
    const QString folder = test::PicturesFolder();
    const auto shoot = [&](QWidget& window, const char* name) { test::ShowFitted(window, folder, name); };
    const QStringList headings{fa("مشتری"), fa("تعداد فاکتور"), fa("جمع مبلغ")};
    parameters::FormRelReport links(session, prompter, windows, kCustomerSummary, headings);
    Child<QComboBox>(links, "cmbParameter")->setCurrentIndex(0);
    shoot(links, "FormRelReport");
    parameters::FormButtons buttons(session, prompter, windows, kInvoices);
    shoot(buttons, "FormButtons");
    parameters::FormNewButton button(session, prompter, windows, kInvoices, 1);
    shoot(button, "FormNewButton");

    test::RunToEnd(control, kInvoices);
    grid().setCurrentIndex(grid().model()->index(2, 1));
    shoot(control, "ReportWithButton");
    test::RunToEnd(control, kCustomerSummary);
    Q_EMIT grid().customContextMenuRequested(grid().visualRect(grid().model()->index(1, 0)).center());
    // Events are processed so the menu is shown and laid out before it is grabbed.
    QApplication::processEvents();
    // A picture of the menu is saved only if the menu was created.
    if (auto* menu = control.findChild<QMenu*>("mnuRow")) {
        menu->grab().save(folder + "/RowMenu.png");
        menu->hide();
    }
}
