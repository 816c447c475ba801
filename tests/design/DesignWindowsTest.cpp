// The query designer's windows, offscreen, driven as a user would.
#include "support/DatabaseWork.h"
#include "support/DesignFixture.h"
#include "support/ReportRuns.h"

#include "controls/ui/FormValues.h"
#include "controls/ui/KelvoSelector.h"
#include "design/QueryDesign.h"
#include "design/ui/ColumnDialogs.h"
#include "design/ui/FormAddCons.h"
#include "design/ui/FormBuildQuery.h"
#include "design/ui/FormGrouping.h"
#include "design/ui/FormReportQuery.h"
#include "design/ui/FormSorting.h"
#include "front/Look.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "query/FarsiReading.h"
#include "query/QueryModel.h"
#include "repository/StoredQuery.h"
#include "text/Collation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace kelvo;
using namespace kelvo::design;
using test::Child;
using test::Click;

namespace {

// Fixture for every test below, adding a QueryStores that the dialogs read and write. Within one
// test each dialog opened in turn works on this same object, so what one window leaves in stores
// is what the next window sees. The helpers build a model from clause texts, read a clause box and
// select a node in the builder's tree.
struct Designer : test::DesignFixture {
    // The design a query editor would hand to its dialogs.
    query::QueryStores stores;

    // The model of a query, as a clause button builds it.
    void model(const QString& select, const QString& from, const QString& groupBy = {})
    {
        // The select, from and group-by texts are assembled with the other editor parts left
        // empty. That text is then split into stores' clause fields and the model is rebuilt from
        // it against the database, giving the dialogs the state a clause button would leave.
        stores.clauses.EQuery = query::AssembleEditorQuery({select, from, {}, groupBy, {}});
        query::SplitEnglishQuery(stores, db());
        query::RebuildQueryModel(stores, db());
    }
    // Reads a clause box by object name, so a test can compare what a dialog wrote once it has
    // closed.
    static QString text(QWidget& window, const char* box) { return Child<QPlainTextEdit>(window, box)->toPlainText(); }

    // Selects the tree node with this key, filling its parents first.
    static void pick(FormBuildQuery& builder, const QString& key)
    {
        // For "TtblInvoice#TotalAmount" this gives "TtblInvoice", the table node's key. A key with
        // no '#', such as "TtblCustomer", comes back unchanged and names the table node itself.
        const QString table = key.section(u'#', 0, 0);
        // S2, then S20, then the table are filled before the key is looked up, so the node the key
        // names is in the tree when node() is asked for it.
        for (const QString& k : {QStringLiteral("S2"), QStringLiteral("S20"), table})
            builder.FillNode(k);
        QTreeWidgetItem* node = builder.node(key);
        // An ASSERT inside a void helper returns only from the helper, not from the test. Printing
        // the key shows which lookup failed.
        ASSERT_NE(node, nullptr) << key.toStdString();
        // The current item is what the builder's buttons act on. Each pick() in the tests below is
        // followed by a click such as cmdToLeft.
        Child<QTreeWidget>(builder, "treeTables")->setCurrentItem(node);
    }
};

} // namespace

TEST_F(Designer, ValuePickerQuotesEscapesAndJoinsTheValues)
{
    const auto accept = [&](controls::FormValues& w) {
        Click(w, "cmdOK");
        return w.Accepted() ? w.Result() : QStringLiteral("<none>");
    };
    // One picker is reused throughout; each prepare() call points it at a new table and column
    // before that step's choice.
    controls::FormValues picker(session, prompter);
    // A typed text value with an apostrophe, on a character column: N'…' on
    // SQL Server's side, so that Persian text survives any collation.
    picker.prepare("tblCity", "Province", false);
    // The blanks around the text are dropped and the apostrophe is doubled. The result is then
    // wrapped in N'…' and parentheses, as the expected value shows.
    Child<QLineEdit>(picker, "txtValue")->setText(" O'Neil ");
    EXPECT_EQ(accept(picker), "(N'O''Neil')");
    // Two numbers on an int column, chosen together.
    picker.prepare("tblInvoice", "InvoiceNo", true);
    // With true as the third argument, the two rows can be selected together. On an int column the
    // values are joined by a comma inside parentheses, without quotes.
    QListView* values = Child<QListView>(picker, "lstValues");
    values->selectionModel()->select(values->model()->index(0, 0), QItemSelectionModel::Select);
    values->selectionModel()->select(values->model()->index(1, 0), QItemSelectionModel::Select);
    // The expected numbers are read from the list's own model, so the check does not depend on
    // which invoice numbers the catalogue holds.
    const QString first = values->model()->index(0, 0).data().toString();
    const QString second = values->model()->index(1, 0).data().toString();
    EXPECT_EQ(accept(picker), "(" + first + "," + second + ")");
    // A coded value goes in as the column holds it; the Persian reading
    // names what it stands for, in a comment a name's "*/" cannot end.
    picker.prepare("tblCustomer", "CityID", false);
    const QVariant city = db().openRecordset("select min(CityID) from tblCustomer").value(0);
    db().execute("update tblCity set Name = ? where ID = ?", {QStringLiteral("اصفهان */ شهر"), city});
    // Prepared again after the update, so the list is read after the name has changed.
    picker.prepare("tblCustomer", "CityID", false);
    // Rows are matched on their Qt::UserRole data, which the comparison treats as the code. The
    // displayed text cannot be used for this, because it shows the name.
    for (int row = 0; row < values->model()->rowCount(); ++row)
        if (values->model()->index(row, 0).data(Qt::UserRole).toString() == city.toString())
            values->setCurrentIndex(values->model()->index(row, 0));
    // In English only the code goes in, in parentheses.
    EXPECT_EQ(accept(picker), "(" + city.toString() + ")");
    EXPECT_EQ(picker.Picked().farsi, "(" + city.toString() + QStringLiteral(" /*اصفهان * / شهر*/)"));
    // An environment value comes back as its Persian text.
    picker.prepare("tblInvoice", "InvoiceNo", false);
    // Choosing the environment option switches the picker to its list of environment values. Row 2
    // comes back as its Persian text in parentheses rather than as a code.
    Child<QRadioButton>(picker, "optEnvValues")->setChecked(true);
    Child<QListWidget>(picker, "lstEnvValues")->setCurrentRow(2);
    EXPECT_EQ(accept(picker), QStringLiteral("(مشخصه كاربر)"));
    // A column with views offers the selector; nothing chosen keeps the window open.
    picker.prepare("tblInvoice", "PaymentTypeID", false);
    // isVisibleTo answers relative to the picker, so the check holds even though the picker itself
    // is never shown.
    EXPECT_TRUE(Child<QWidget>(picker, "gmpValue")->isVisibleTo(&picker));
    EXPECT_FALSE(Child<QWidget>(picker, "txtValue")->isVisibleTo(&picker));
    // With no table and no column there is nothing to choose. OK is refused, the helper returns
    // the marker, and the prompter's last entry is the nothing-chosen message.
    picker.prepare("", "", false);
    EXPECT_EQ(accept(picker), "<none>");
    EXPECT_EQ(prompter.last().text, QStringLiteral("مقداري انتخاب نشده است."));
}

// The condition builder lists the query's columns in the Persian order of
// the text shown, in either language, and keeps the chosen one.
TEST_F(Designer, ConditionBuilderListsColumnsInPersianOrder)
{
    model("tblEmployee.FirstName as 'a', tblDepartment.Name as 'b'", "tblEmployee, tblDepartment");
    // Report 4 is passed, as in the next test, where it is the report with a parameter.
    FormAddCons window(session, prompter, windows, stores, 4);
    QComboBox* column = Child<QComboBox>(window, "cmbColumn");
    // Only the first items, as many as both tables' columns together, are compared. Any entries
    // after them are not part of the order being checked.
    const int columns = stores.tables.tables[0].ColumnCount() + stores.tables.tables[1].ColumnCount();
    const auto listed = [&] {
        QStringList texts;
        for (int i = 0; i < columns; ++i)
            texts << column->itemText(i);
        return texts;
    };
    // Sorting a copy with text::SortTexts and comparing it with the original shows the combo
    // already lists its items in that order.
    QStringList sorted = listed();
    text::SortTexts(sorted);
    EXPECT_EQ(listed(), sorted);
    // The department column is chosen before the language switch. The final check shows the list
    // is rebuilt in the new order without losing that choice.
    const query::ColumnId chosen = query::MakeColumnId(2, 1);
    column->setCurrentIndex(column->findData(chosen));
    Child<QRadioButton>(window, "optEnglish")->setChecked(true);
    sorted = listed();
    text::SortTexts(sorted);
    EXPECT_EQ(listed(), sorted);
    // In English the items read "table#column", so every tblDepartment column sorts before the
    // tblEmployee ones.
    EXPECT_TRUE(listed().first().startsWith("tblDepartment#"));
    EXPECT_EQ(column->currentData().toInt(), chosen);
}

TEST_F(Designer, ConditionBuilderWritesBothLanguages)
{
    const qint32 report = 4; // has parameter 1, DepartmentID
    model("tblEmployee.FirstName as 'a', tblDepartment.Name as 'b'", "tblEmployee, tblDepartment");
    FormAddCons window(session, prompter, windows, stores, report);
    QComboBox* column = Child<QComboBox>(window, "cmbColumn");
    QComboBox* op = Child<QComboBox>(window, "cmbOperator");
    QComboBox* value = Child<QComboBox>(window, "cmbValCol");
    // The Persian text of the first-name column is kept now, before any switch, because it is what
    // FWhere will contain.
    const QString firstName = column->itemText(column->findData(query::MakeColumnId(1, 2)));

    // "has no value": two blanks before IS.
    column->setCurrentIndex(column->findData(query::MakeColumnId(1, 2)));
    // QComboBox emits activated only on user interaction, never on setCurrentIndex. Invoking the
    // signal by hand runs the handler that fills the operator list for this column.
    QMetaObject::invokeMethod(column, "activated", Q_ARG(int, column->currentIndex()));
    choose(*op, QStringLiteral("بيمقدار"));
    Click(window, "cmdAdd");
    const QString ref = query::ColumnReference(stores.tables, query::MakeColumnId(1, 2));
    // The exact blanks are compared, two before IS and one before the closing parenthesis. Any
    // change to the padding the builder writes fails here.
    EXPECT_EQ(stores.clauses.EWhere, "(" + ref + "  IS NULL ) ");
    EXPECT_EQ(stores.clauses.FWhere, "(" + firstName + QStringLiteral(" بيمقدار) "));

    // A parameter: "@" and its number in English, "@" and its name in Farsi.
    Click(window, "cmdAnd");
    // The struct only gives the department column's id a name for the steps below.
    const struct {
        query::ColumnId id;
    } dept{query::MakeColumnId(2, 1)};
    column->setCurrentIndex(column->findData(dept.id));
    QMetaObject::invokeMethod(column, "activated", Q_ARG(int, column->currentIndex()));
    choose(*op, QStringLiteral("مساوي"));
    choose(*value, "@DepartmentID");
    Click(window, "cmdAdd");
    // The same parameter is written as "@1", its number, in English and as "@DepartmentID", its
    // name, in Persian.
    EXPECT_TRUE(stores.clauses.EWhere.endsWith("AND (" + query::ColumnReference(stores.tables, dept.id) + "  =  @1) "))
        << stores.clauses.EWhere.toStdString();
    EXPECT_TRUE(stores.clauses.FWhere.endsWith(QStringLiteral("مساوي @DepartmentID) ")));

    // With English shown the opening button writes a closing parenthesis.
    Child<QRadioButton>(window, "optEnglish")->setChecked(true);
    Click(window, "cmdOpenPar");
    EXPECT_TRUE(stores.clauses.EWhere.endsWith(") ) "));
    EXPECT_EQ(column->itemText(column->findData(query::MakeColumnId(1, 2))),
              "tblEmployee#" + query::ColumnName(stores.tables, query::MakeColumnId(1, 2)));

    // The join button writes the relation once and is then disabled.
    Click(window, "cmdDelete");
    Click(window, "cmdAddDeps");
    // The relation comes from the two tables in stores: the department's ID against the employee's
    // DepartmentID.
    EXPECT_EQ(stores.clauses.EWhere, "tblDepartment.ID = tblEmployee.DepartmentID ");
    // cmdAddDeps is a QAction found by name. Its enabled state is what the window's button
    // reflects.
    EXPECT_FALSE(Child<QAction>(window, "cmdAddDeps")->isEnabled());
    // A comparison added straight after the join is joined to it with "AND".
    column->setCurrentIndex(column->findData(query::MakeColumnId(1, 2)));
    QMetaObject::invokeMethod(column, "activated", Q_ARG(int, column->currentIndex()));
    choose(*op, QStringLiteral("مقداردار"));
    Click(window, "cmdAdd");
    // The comparison follows the join with AND and no extra parentheses around the join itself.
    EXPECT_EQ(stores.clauses.EWhere, "tblDepartment.ID = tblEmployee.DepartmentID AND (" + ref + "  IS NOT NULL ) ");
    EXPECT_TRUE(stores.clauses.FWhere.contains(QStringLiteral(" و (")));
    EXPECT_FALSE(design::CheckQuery(db(), "select * from tblEmployee, tblDepartment where " + stores.clauses.EWhere));
    // Opened again on a text that holds the join, the button stays disabled.
    window.FillLists();
    EXPECT_FALSE(Child<QAction>(window, "cmdAddDeps")->isEnabled());

    // "Like" is offered last, and only for a character column.
    const auto operatorsOf = [&](const char* name) {
        for (int i = 0; i < column->count(); ++i) {
            if (query::ColumnName(stores.tables, column->itemData(i).toInt()) == QLatin1String(name)) {
                column->setCurrentIndex(i);
                QMetaObject::invokeMethod(column, "activated", Q_ARG(int, i));
            }
        }
        QStringList texts;
        for (int i = 0; i < op->count(); ++i)
            texts << op->itemText(i);
        return texts;
    };
    // FirstName holds characters and ID does not, so only the first list offers the "like"
    // operator.
    EXPECT_EQ(operatorsOf("FirstName").last(), QStringLiteral("مشابه"));
    EXPECT_FALSE(operatorsOf("ID").contains(QStringLiteral("مشابه")));
}

TEST_F(Designer, GroupingRefusesMixingAndChecksEveryColumnOnAccept)
{
    model("tblCustomer.Name as 'n', tblInvoice.TotalAmount as 't'", "tblCustomer, tblInvoice");
    FormGrouping grouping(session, prompter, stores);
    QListWidget* groups = Child<QListWidget>(grouping, "lstGrouping");
    QComboBox* column = Child<QComboBox>(grouping, "cmbColumn");
    QComboBox* function = Child<QComboBox>(grouping, "cmbFunction");
    // The fixture's session offers seven functions, while a session whose DtEn provider is
    // "MSDAORA.1" offers five. The count follows the session's provider.
    EXPECT_EQ(function->count(), 7);
    // A separate Session with only its provider set; the fixture's session is left untouched.
    front::Session oracle;
    oracle.DtEn.setProvider("MSDAORA.1");
    // The temporary window is read through findChild and destroyed at the end of the statement.
    EXPECT_EQ(FormGrouping(oracle, prompter, stores).findChild<QComboBox*>("cmbFunction")->count(), 5);
    // One row for each select item: row 0 is the name and row 1 is the total.
    ASSERT_EQ(groups->count(), 2);
    groups->item(0)->setCheckState(Qt::Checked); // customer name grouped
    // The total is neither grouped nor aggregated: refused.
    Click(grouping, "cmdBack");
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("گروهبندي انجام نشده است")));
    // A grouped column cannot be aggregated.
    column->setCurrentIndex(0);
    function->setCurrentIndex(1);
    Click(grouping, "cmdToLeft");
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("بر اساس ستون انتخاب شده، گروهبندي انجام شده است. از اينرو امكان تجميع آن وجود ندارد."));
    // Column 1, the total, is moved to the aggregated list.
    column->setCurrentIndex(1);
    Click(grouping, "cmdToLeft");
    ASSERT_EQ(Child<QListWidget>(grouping, "lstFunctionedColumns")->count(), 1);
    // An aggregated column cannot be grouped.
    groups->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(groups->item(1)->checkState(), Qt::Unchecked);
    Click(grouping, "cmdBack");
    EXPECT_EQ(grouping.result(), QDialog::Accepted);
    // Rebuilds the clause texts from the model the window changed, so they can be compared.
    query::RegenerateClauses(stores);
    EXPECT_EQ(stores.clauses.EGroupBy, "tblCustomer.Name");
    EXPECT_EQ(stores.clauses.ESelect, "tblCustomer.Name as 'n', SUM(tblInvoice.TotalAmount) as 't'");
    EXPECT_TRUE(stores.clauses.FSelect.contains(QStringLiteral("مجموع(")));
}

TEST_F(Designer, SortingReadsBackTheFarsiOrderItWrote)
{
    model("tblCustomer.Name as 'n', SUM(tblInvoice.TotalAmount) as 't'", "tblCustomer, tblInvoice", "tblCustomer.Name");
    {
        FormSorting sorting(session, prompter, stores);
        QListWidget* columns = Child<QListWidget>(sorting, "lstColumns");
        // The aggregated total is offered only as its aggregate.
        ASSERT_EQ(columns->count(), 2);
        EXPECT_TRUE(columns->item(1)->text().startsWith(QStringLiteral("مجموع(")));
        // The total is moved first and made descending, then the name is added. So the written
        // ORDER BY lists SUM first and the name with its default ascending order.
        columns->setCurrentRow(1);
        Click(sorting, "cmdToLeft");
        // The direction buttons apply to the selected chosen row, so that row is selected before
        // optDesc is clicked.
        Child<QListWidget>(sorting, "lstSelColumns")->setCurrentRow(0);
        Child<QRadioButton>(sorting, "optDesc")->click();
        columns->setCurrentRow(0);
        Click(sorting, "cmdToLeft");
        Click(sorting, "cmdBack");
    }
    // Blanks are compared exactly: one leading, one before each comma and one trailing.
    EXPECT_EQ(stores.clauses.EOrderBy, " SUM(tblInvoice.TotalAmount) DESC , tblCustomer.Name ASC ");
    // A new window reads the order back from stores. Its first chosen row is the SUM and, once
    // selected, shows descending.
    FormSorting again(session, prompter, stores);
    QListWidget* chosen = Child<QListWidget>(again, "lstSelColumns");
    ASSERT_EQ(chosen->count(), 2);
    EXPECT_TRUE(chosen->item(0)->text().startsWith(QStringLiteral("مجموع(")));
    Child<QListWidget>(again, "lstSelColumns")->setCurrentRow(0);
    EXPECT_TRUE(Child<QRadioButton>(again, "optDesc")->isChecked());
    // Sending every column back and accepting empties the order in both languages.
    Click(again, "cmdSendAll");
    Click(again, "cmdBack");
    EXPECT_TRUE(stores.clauses.EOrderBy.isEmpty());
    EXPECT_TRUE(stores.clauses.FOrderBy.isEmpty());
}

TEST_F(Designer, BuilderAddsReferenceColumnsExpressionsAndTableOnlyRows)
{
    FormBuildQuery builder(session, prompter, windows, stores);
    // A foreign key with a display column answered "both": the code and the subquery.
    windows.modalScripts.enqueue([](QWidget& ask) {
        Child<QRadioButton>(ask, "optBoth")->click();
        Click(ask, "cmdContinue");
        return 1;
    });
    pick(builder, "TtblInvoice#CustomerID");
    Click(builder, "cmdToLeft");
    // Answering "both" gives two rows. Grid rows are numbered from 1.
    ASSERT_EQ(builder.gridRows(), 2);
    EXPECT_EQ(builder.cell(1, FormBuildQuery::ColEnglish), "tblInvoice.CustomerID");
    // The display column comes as a subquery over tblCustomer under the alias TableAlias, tied to
    // the outer row by tblInvoice.CustomerID.
    EXPECT_EQ(builder.cell(2, FormBuildQuery::ColEnglish),
              "(Select TableAlias.Name FROM tblCustomer TableAlias WHERE TableAlias.ID = tblInvoice.CustomerID)");
    EXPECT_TRUE(builder.cell(2, FormBuildQuery::ColFarsi).startsWith(QStringLiteral("(انتخاب ")));

    // Column, operator, constant: single blanks between the parts; %abc% becomes 'abc'.
    pick(builder, "TtblInvoice#TotalAmount");
    Click(builder, "cmdToLeft");
    Child<QRadioButton>(builder, "optOp")->setChecked(true);
    Click(builder, "cmdToLeft");
    Click(builder, "cmdToLeft"); // an operator cannot follow an operator
    Child<QRadioButton>(builder, "optData")->setChecked(true);
    // The % signs are dropped and the text is quoted, so "%1.09%" becomes '1.09'.
    Child<QLineEdit>(builder, "txtData")->setText("%1.09%");
    Click(builder, "cmdToLeft");
    EXPECT_EQ(builder.cell(3, FormBuildQuery::ColEnglish), "tblInvoice.TotalAmount + '1.09'");

    // A table without its columns: a row that writes no select item.
    Child<QRadioButton>(builder, "optCol")->setChecked(true);
    pick(builder, "TtblCustomer");
    // The No answer is queued for the question the click raises. With it, the row holds the table
    // alone under the English text "Without Any Cols".
    prompter.answerNo();
    Click(builder, "cmdToLeft");
    EXPECT_EQ(builder.cell(4, FormBuildQuery::ColEnglish), "tblCustomer.Without Any Cols");
    Click(builder, "cmdBack");
    ASSERT_TRUE(builder.OK());
    // Three select items: the code, the subquery and the expression; the table-only row adds none.
    // The expression row is also kept as one expression.
    EXPECT_EQ(stores.selectItems.count(), 3);
    EXPECT_EQ(stores.expressions.count(), 1);
    QStringList tables;
    for (const query::QueryTable& t : stores.tables.tables)
        tables << t.Name;
    // tblCustomer reaches the table list after tblInvoice and is written into FROM in that order.
    EXPECT_EQ(tables, QStringList({"tblInvoice", "tblCustomer"}));
    query::RegenerateClauses(stores);
    EXPECT_EQ(stores.clauses.EFrom, "tblInvoice, tblCustomer");
}

TEST_F(Designer, RemovingTheOnlyRowLeavesAnEmptyRow)
{
    FormBuildQuery builder(session, prompter, windows, stores);
    pick(builder, "TtblCity#Name");
    Click(builder, "cmdToLeft");
    ASSERT_EQ(builder.gridRows(), 1);
    // Removing the only row leaves one blank row rather than an empty grid.
    Click(builder, "cmdToRight");
    EXPECT_EQ(builder.gridRows(), 1);
    EXPECT_TRUE(builder.cell(1, FormBuildQuery::ColEnglish).isEmpty());
    // Ticking the names twice gives back the texts shown before.
    QTreeWidgetItem* city = builder.node("TtblCity#Name");
    const QString before = city->text(0);
    // The first tick shows the database name "Name"; the second gives back the text shown before.
    Click(builder, "chkDBName");
    EXPECT_EQ(city->text(0), "Name");
    Click(builder, "chkDBName");
    EXPECT_EQ(city->text(0), before);
}

TEST_F(Designer, EditorDistinctSurvivesSelectButNotFrom)
{
    const qint32 report = addReport("متمايز", "Select DISTINCT tblCity.Province as 'p' From  tblCity ");
    FormReportQuery editor(session, prompter, windows, report, false);
    // A stored DISTINCT shows at the start of the select box, and the button then offers the
    // opposite word.
    EXPECT_TRUE(text(editor, "txtESelect").startsWith("DISTINCT "));
    EXPECT_EQ(Child<QAction>(editor, "cmdEDistinct")->text(), "NONDISTINCT");
    // The builder is accepted untouched, and the select text comes back with DISTINCT kept in both
    // languages.
    windows.modalScripts.enqueue([](QWidget& builder) {
        Click(builder, "cmdBack");
        return 1;
    });
    Click(editor, "cmdESelect");
    EXPECT_EQ(text(editor, "txtESelect"), "DISTINCT tblCity.Province as 'p'");
    EXPECT_TRUE(text(editor, "txtFSelect").startsWith(QStringLiteral("متمايز ")));
    // The table window is closed with result 0 and nothing in it is touched. Even so, clicking
    // cmdEFrom drops DISTINCT from both texts and resets the button.
    windows.modalScripts.enqueue([](QWidget&) { return 0; });
    Click(editor, "cmdEFrom");
    EXPECT_EQ(text(editor, "txtESelect"), "tblCity.Province as 'p'");
    EXPECT_FALSE(text(editor, "txtFSelect").startsWith(QStringLiteral("متمايز")));
    EXPECT_EQ(Child<QAction>(editor, "cmdEDistinct")->text(), "DISTINCT");
}

TEST_F(Designer, SlowReportQuestionOnlyWithAnUnconstrainedSecondTable)
{
    const qint32 one = addReport("يك جدول", "Select tblCity.Name as 'n' From  tblCity ");
    {
        FormReportQuery editor(session, prompter, windows, one, false);
        // With a single table, saving asks nothing.
        Click(editor, "cmdFinalSave");
        EXPECT_TRUE(editor.saved());
        EXPECT_TRUE(prompter.entries().isEmpty());
    }
    const qint32 two = addReport(
        "دو جدول", "Select tblCustomer.Name as 'n', tblInvoice.InvoiceNo as 'i' From  tblCustomer, tblInvoice ");
    // Two tables and no condition raise the slow-report warning. The Yes answer opens the
    // condition builder, and windows.opened records its class name, without saving.
    FormReportQuery editor(session, prompter, windows, two, false);
    prompter.answerYes(); // add a condition: the condition builder opens, nothing is saved
    Click(editor, "cmdFinalSave");
    EXPECT_FALSE(editor.saved());
    EXPECT_EQ(prompter.last().title, QStringLiteral("هشدار زمانبر بودن گزارش"));
    EXPECT_EQ(windows.opened.last(), "FormAddCons");
    // With No, the same report is saved as it stands.
    prompter.answerNo();
    Click(editor, "cmdFinalSave");
    EXPECT_TRUE(editor.saved());
}

// The English column list opens locked; the first key typed in it starts
// manual editing and is kept, and the status line says so. Ctrl+L does the
// same without typing.
TEST_F(Designer, TypingInTheEnglishColumnListStartsManualEditing)
{
    FormReportQuery editor(session, prompter, windows, 3, false);
    // The editor is shown so that setFocus takes effect and the typed key reaches the box.
    editor.show();
    Child<QRadioButton>(editor, "optEnglish")->setChecked(true);
    auto* select = Child<QPlainTextEdit>(editor, "txtESelect");
    ASSERT_TRUE(select->isReadOnly());
    select->setFocus();
    // The cursor is put at the end so the typed "x" is appended, which gives the expected before +
    // "x".
    select->moveCursor(QTextCursor::End);
    const QString before = select->toPlainText();
    QTest::keyClicks(select, "x");
    // The first key both unlocks the box and is kept in the text.
    EXPECT_FALSE(select->isReadOnly());
    EXPECT_EQ(select->toPlainText(), before + "x");
    EXPECT_EQ(Child<QLabel>(editor, "lblStatus")->text(),
              QStringLiteral("ستونهاي SELECT به صورت دستي ويرايش مي شوند: آنچه مي نويسيد در پرسوجو مي ماند."));
}

// Switching the language or the kind of query never resizes the editor.
TEST_F(Designer, TheQueryEditorKeepsItsSize)
{
    FormReportQuery editor(session, prompter, windows, 3, false);
    test::ShowFitted(editor, {}, "FormReportQuery");
    // The size after fitting is the reference for every switch.
    const QSize size = editor.size();
    // The list goes back to English and Farsi after the procedure and query modes, so returning to
    // a mode is checked as well.
    for (const char* option : {"optEnglish", "optFarsi", "optSelectSP", "optSelectSQL", "optEnglish", "optFarsi"}) {
        Child<QRadioButton>(editor, option)->setChecked(true);
        // Lets posted layout requests run before the size is read; without this, a resize would
        // show only later.
        QApplication::processEvents();
        EXPECT_EQ(editor.size(), size) << option;
    }
}

TEST_F(Designer, CheckingTheQuerySaysWhetherItIsValid)
{
    const qint32 report = addReport("بررسي", "Select tblCity.Name as 'n' From  tblCity ");
    FormReportQuery editor(session, prompter, windows, report, false);
    // A valid query is reported with an information message.
    Click(editor, "cmdPars");
    EXPECT_EQ(prompter.last().text, QStringLiteral("پرسوجوي داده شده صحيح است."));
    // An unknown table is reported as an Error that names the table and the FROM clause. The
    // details carry the database's own text.
    Child<QPlainTextEdit>(editor, "txtEFrom")->setPlainText("tblNoSuchTable");
    Click(editor, "cmdPars");
    EXPECT_EQ(prompter.last().kind, front::ScriptedPrompter::Kind::Error);
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("جدول «tblNoSuchTable» در بانك اطلاعاتي نيست، در بخش «از جداول» (FROM)."));
    EXPECT_TRUE(prompter.last().details.contains("no such table")) << prompter.last().details.toStdString();
    // A parameter makes the query uncheckable, and the editor says so rather than running it.
    Child<QPlainTextEdit>(editor, "txtEWhere")->setPlainText("tblCity.ID = @1");
    Click(editor, "cmdPars");
    EXPECT_EQ(prompter.last().text, QStringLiteral("پرسوجوي فعلي، شامل پارامتر ميباشد و قابل بررسي نيست."));

    // A check that takes long runs off the window's thread and can be stopped:
    // the window goes on, and a stop says nothing more.
    const int said = prompter.entries().size();
    Child<QPlainTextEdit>(editor, "txtESelect")->setPlainText("count(*) as 'n'");
    // Three copies of the invoice table joined with no condition multiply the work. The
    // typical-request test picks row 200 of the totals, so there are at least 201 invoices, and
    // 201³ gives over 8.1 million rows to count.
    Child<QPlainTextEdit>(editor, "txtEFrom")->setPlainText("tblInvoice a, tblInvoice b, tblInvoice c");
    Child<QPlainTextEdit>(editor, "txtEWhere")->clear();
    // The watcher is set up on the editor before the click, so it is in place when the long check
    // starts.
    const test::WhenDatabaseWorkIsOffered stop(editor);
    QElapsedTimer checking;
    checking.start();
    Click(editor, "cmdPars");
    // Under five seconds shows the click returned once the check was stopped, not after the whole
    // count.
    EXPECT_LT(checking.elapsed(), 5000);
    EXPECT_TRUE(stop.eventsWentOn());
    EXPECT_EQ(prompter.entries().size(), said)
        << prompter.last().text.toStdString() << prompter.last().details.toStdString();
}

// The typical request: a new report over two related tables, designed
// visually, filtered with a picked value, grouped and sorted, saved and run.
TEST_F(Designer, ATypicalRequestDesignedVisuallyRunsInTheViewer)
{
    // A new report with no stored text.
    const qint32 report = addReport("فروش مشتريان بالاي مبلغ");
    QString picked;
    FormReportQuery editor(session, prompter, windows, report, false);
    // SELECT: the customer's name and the invoice total.
    windows.modalScripts.enqueue([](QWidget& w) {
        // The modal window is the builder, so it is cast to reach its tree.
        auto& builder = static_cast<FormBuildQuery&>(w);
        for (const char* key : {"TtblCustomer#Name", "TtblInvoice#TotalAmount"}) {
            pick(builder, key);
            Click(builder, "cmdToLeft");
        }
        Click(builder, "cmdBack");
        return 1;
    });
    Click(editor, "cmdESelect");
    // FROM is filled from the two picked columns' tables, in the order they were picked.
    EXPECT_EQ(text(editor, "txtEFrom"), "tblCustomer, tblInvoice");

    // WHERE: the relation, and the total above a value picked from its values.
    windows.modalScripts.enqueue([&picked, this](QWidget& w) {
        Click(w, "cmdAddDeps");
        Click(w, "cmdAnd");
        QComboBox* column = Child<QComboBox>(w, "cmbColumn");
        column->setCurrentIndex(column->findText(fa("فاکتورهای فروش_مبلغ کل")));
        QMetaObject::invokeMethod(column, "activated", Q_ARG(int, column->currentIndex()));
        choose(*Child<QComboBox>(w, "cmbOperator"), QStringLiteral("بزرگتر از"));
        windows.modalScripts.enqueue([&picked](QWidget& values) {
            QListView* list = Child<QListView>(values, "lstValues");
            // Row 200 is picked, and its display text is what must appear in the WHERE clause.
            list->setCurrentIndex(list->model()->index(200, 0));
            picked = list->model()->index(200, 0).data().toString();
            Click(values, "cmdOK");
            return 1;
        });
        Click(w, "cmdValues");
        Click(w, "cmdAdd");
        Click(w, "cmdBack");
        return 1;
    });
    Click(editor, "cmdEWhere");
    ASSERT_FALSE(picked.isEmpty());
    // The picked value goes in parentheses after the operator, with two blanks on each side of
    // ">".
    EXPECT_EQ(text(editor, "txtEWhere"),
              "tblCustomer.ID = tblInvoice.CustomerID AND (tblInvoice.TotalAmount  >  (" + picked + ")) ");

    // GROUP BY the name with the sum of the totals; ORDER BY that sum, largest first.
    windows.modalScripts.enqueue([](QWidget& w) {
        // Row 0, the name, is grouped. Column 1, the total, is aggregated with function 1, which
        // writes SUM as in the grouping test.
        Child<QListWidget>(w, "lstGrouping")->item(0)->setCheckState(Qt::Checked);
        Child<QComboBox>(w, "cmbColumn")->setCurrentIndex(1);
        Child<QComboBox>(w, "cmbFunction")->setCurrentIndex(1);
        Click(w, "cmdToLeft");
        Click(w, "cmdBack");
        return 1;
    });
    Click(editor, "cmdEGroupBy");
    windows.modalScripts.enqueue([](QWidget& w) {
        // Row 1 of the sorting list is the SUM; it is moved and then made descending.
        Child<QListWidget>(w, "lstColumns")->setCurrentRow(1);
        Click(w, "cmdToLeft");
        Child<QListWidget>(w, "lstSelColumns")->setCurrentRow(0);
        Child<QRadioButton>(w, "optDesc")->click();
        Click(w, "cmdBack");
        return 1;
    });
    Click(editor, "cmdEOrderBY");
    EXPECT_EQ(text(editor, "txtEGroupBy"), "tblCustomer.Name");
    // With the two tables joined by a condition, the save raises no slow-report question, and no
    // prompt at all is expected.
    Click(editor, "cmdFinalSave");
    ASSERT_TRUE(editor.saved()) << (prompter.entries().isEmpty() ? "" : prompter.last().details.toStdString());
    EXPECT_TRUE(prompter.entries().isEmpty());

    // Both languages were stored; the viewer shows the rows of the statement.
    const repository::StoredQuery stored = repository::LoadStoredQuery(db(), report);
    EXPECT_TRUE(stored.english.contains("SUM(tblInvoice.TotalAmount)")) << stored.english.toStdString();
    EXPECT_TRUE(stored.farsi.contains(QStringLiteral("به تفكيك"))) << stored.farsi.toStdString();
    // What the dialogs wrote is what the English text reads as.
    EXPECT_EQ(stored.farsi.simplified().remove(u' '),
              query::FarsiReader(db(), report).query(stored.english).simplified().remove(u' '));
    // The viewer runs the saved report on the catalogue's connection as user 1.
    presentation::KelvoReport control(prompter, windows);
    control.setOleConnectionString(catalogue.connectionString());
    control.setUserID(1);
    test::RunToEnd(control, report);
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().details.toStdString();
    db::Recordset direct = db().openRecordset(stored.english);
    presentation::ReportGrid& grid = *control.ResultGrid();
    int row = 1;
    // Grid row 1, column c+1 is compared with field c of the first record, and so on for each
    // record the statement returns.
    for (; !direct.eof(); direct.moveNext(), ++row) {
        for (int c = 0; c < direct.fieldCount(); ++c)
            ASSERT_EQ(grid.TextMatrix(row, c + 1), direct.value(c).toString()) << row << "," << c;
    }
    // The row counter ends one past the last record, so more than 2 means at least two rows were
    // compared.
    EXPECT_GT(row, 2);
}

// A query typed in English gets its Persian reading when the Farsi boxes are
// shown and when it is saved; a Farsi clause a dialog wrote stays as written.
TEST_F(Designer, ATypedQueryGetsItsReadingAndDialogTextsStay)
{
    const qint32 report = addReport("فاكتورهاي تايپ شده");
    FormReportQuery editor(session, prompter, windows, report, false);
    const auto type = [&](const char* box, const QString& english) {
        Child<QPlainTextEdit>(editor, box)->setPlainText(english);
    };
    // The captions are Persian even though the text is English.
    type("txtESelect", "tblCustomer.Name as 'مشتري', SUM(tblInvoice.TotalAmount) as 'جمع'");
    type("txtEFrom", "tblCustomer, tblInvoice");
    type("txtEGroupBy", "tblCustomer.Name");
    type("txtEOrderBy", "tblCustomer.Name DESC");
    // The join, written by the condition builder in both languages.
    windows.modalScripts.enqueue([](QWidget& w) {
        Click(w, "cmdAddDeps");
        Click(w, "cmdBack");
        return 1;
    });
    Click(editor, "cmdEWhere");
    const QString joinWritten = text(editor, "txtFWhere");
    ASSERT_FALSE(joinWritten.isEmpty());

    // Switching to English and back to Farsi is what makes the editor produce the reading of the
    // typed clauses.
    Child<QRadioButton>(editor, "optEnglish")->setChecked(true);
    Child<QRadioButton>(editor, "optFarsi")->setChecked(true);
    EXPECT_EQ(text(editor, "txtFSelect"), fa("مشتریان_نام مشتری، مجموع(فاکتورهای فروش_مبلغ کل)"));
    EXPECT_EQ(text(editor, "txtFFrom"), fa("مشتریان، فاکتورهای فروش"));
    EXPECT_EQ(text(editor, "txtFOrderBy"), fa("مشتریان_نام مشتری نزولی"));
    // The dialog's Persian WHERE is kept word for word, not read again from the English.
    EXPECT_EQ(text(editor, "txtFWhere"), joinWritten); // as the dialog wrote it

    // Typed again after the reading was made: read again on save.
    type("txtEGroupBy", "tblCustomer.Name, tblCustomer.ID");
    Click(editor, "cmdFinalSave");
    ASSERT_TRUE(editor.saved());
    const repository::StoredQuery stored = repository::LoadStoredQuery(db(), report);
    EXPECT_TRUE(stored.farsi.contains(fa("به تفکیک مشتریان_نام مشتری، مشتریان_شناسه"))) << stored.farsi.toStdString();
    EXPECT_EQ(stored.farsi.simplified().remove(u' '),
              query::FarsiReader(db(), report).query(stored.english).simplified().remove(u' '));
}

// DISTINCT pressed after a select list was typed makes both texts distinct,
// the typed list read first.
TEST_F(Designer, DistinctAfterTypingKeepsTheReadingOfTheTypedList)
{
    FormReportQuery editor(session, prompter, windows, 1, false); // demo report 1, stored with its reading
    Child<QPlainTextEdit>(editor, "txtESelect")->setPlainText("tblEmployee.FirstName as 'نام', tblEmployee.ID as 'ش'");
    // DISTINCT is pressed with the typed list not yet read. The reading that follows starts with
    // the Persian distinct word and covers the typed columns.
    Click(editor, "cmdEDistinct");
    EXPECT_TRUE(text(editor, "txtESelect").startsWith("DISTINCT "));
    Child<QRadioButton>(editor, "optEnglish")->setChecked(true);
    Child<QRadioButton>(editor, "optFarsi")->setChecked(true);
    EXPECT_EQ(text(editor, "txtFSelect"), fa("متمایز کارکنان_نام، کارکنان_شناسه"));
}

// The English boxes' fixed-width font would show Persian letters apart:
// Persian words in them take the windows' Persian font, Latin keeps its.
TEST_F(Designer, PersianWordsInTheEnglishBoxesTakeAFontThatJoinsThem)
{
    FormReportQuery editor(session, prompter, windows, 1, false);
    auto* box = Child<QPlainTextEdit>(editor, "txtESelect");
    const QString caption = fa("تعداد فاکتور");
    box->setPlainText("COUNT(tblInvoice.ID) as '" + caption + "'");
    // QTextLayout::formats returns the layout's additional formats, not the document's own
    // character formats. The Persian font is therefore expected as a format range on the layout.
    const QList<QTextLayout::FormatRange> ranges = box->document()->firstBlock().layout()->formats();
    const qsizetype start = box->toPlainText().indexOf(caption);
    // Finds the first range whose font families include the windows' Persian family.
    const auto persian = std::find_if(ranges.begin(), ranges.end(), [&](const QTextLayout::FormatRange& r) {
        return r.format.fontFamilies().toStringList().contains(front::PersianFontFamily());
    });
    ASSERT_NE(persian, ranges.end());
    // The range starts at the caption and covers exactly its length.
    EXPECT_EQ(persian->start, start);
    EXPECT_EQ(persian->length, caption.size());
    // The box's own font stays fixed-pitch, so the Latin parts keep it.
    EXPECT_TRUE(QFontInfo(box->font()).fixedPitch());
}

// Pictures of each window filled from the demo catalogue, for a reader to
// look at; written only when KELVO_SHOTS_DIR names a folder.
TEST_F(Designer, WindowsFitTheScreen)
{
    const QString folder = test::PicturesFolder();
    const auto save = [&](QWidget& w, const char* name) { test::ShowFitted(w, folder, name); };
    {
        FormReportQuery editor(session, prompter, windows, 3, false);
        save(editor, "FormReportQuery");
        Child<QRadioButton>(editor, "optEnglish")->setChecked(true);
        save(editor, "FormReportQueryEnglish");
        Child<QRadioButton>(editor, "optSelectSP")->setChecked(true);
        save(editor, "FormReportQueryProcedure");
        // A check that takes long: the indicator that offers to stop it.
        Child<QRadioButton>(editor, "optSelectSQL")->setChecked(true);
        Child<QPlainTextEdit>(editor, "txtESelect")->setPlainText("count(*) as 'n'");
        Child<QPlainTextEdit>(editor, "txtEFrom")->setPlainText("tblInvoice a, tblInvoice b, tblInvoice c");
        for (const char* clause : {"txtEWhere", "txtEGroupBy", "txtEOrderBy"})
            Child<QPlainTextEdit>(editor, clause)->clear();
        // The indicator is pictured first and then stopped, so the click returns.
        const test::WhenDatabaseWorkIsOffered offered(editor, [&](QProgressDialog& indicator) {
            save(indicator, "DatabaseWork");
            test::WhenDatabaseWorkIsOffered::PressStop(indicator);
        });
        Click(editor, "cmdPars");
    }
    {
        FormBuildQuery builder(session, prompter, windows, stores);
        pick(builder, "TtblInvoice#TotalAmount");
        // Both nodes are expanded so that the picture shows the opened tree.
        builder.node("S2")->setExpanded(true);
        builder.node("TtblInvoice")->setExpanded(true);
        Click(builder, "cmdToLeft");
        pick(builder, "TtblInvoice#InvoiceNo");
        Click(builder, "cmdToLeft");
        save(builder, "FormBuildQuery");
    }
    model("tblCustomer.Name as 'n', SUM(tblInvoice.TotalAmount) as 't'", "tblCustomer, tblInvoice", "tblCustomer.Name");
    // The conditions are set directly in both languages to fill the condition window for its
    // picture.
    stores.clauses.EWhere = "tblCustomer.ID = tblInvoice.CustomerID AND (tblCustomer.CityID = 3) AND "
                            "(tblInvoice.TotalAmount > 1000000) ";
    stores.clauses.FWhere = fa("مشتریان_شناسه = فاکتورهای فروش_مشتری و (مشتریان_شهر مساوي 3 /*اصفهان*/) و "
                               "(فاکتورهای فروش_مبلغ کل بزرگتر 1000000) ");
    {
        FormAddCons conditions(session, prompter, windows, stores, 4);
        save(conditions, "FormAddCons");
    }
    {
        FormGrouping grouping(session, prompter, stores);
        save(grouping, "FormGrouping");
    }
    {
        // A temporary sorting window supplies row 1's text. With the descending word added, the
        // second window opens with one chosen column.
        stores.clauses.FOrderBy =
            Child<QListWidget>(FormSorting(session, prompter, stores), "lstColumns")->item(1)->text() +
            QStringLiteral(" نزولي");
        FormSorting sorting(session, prompter, stores);
        save(sorting, "FormSorting");
    }
    {
        controls::FormValues values(session, prompter);
        values.prepare("tblInvoice", "CustomerID", true);
        save(values, "FormValues");
    }
    {
        FormRename rename(session, prompter);
        save(rename, "FormRename");
        FormAskColumn ask(session, prompter, fa("مشتریان_نام مشتری"), fa("فاکتورهای فروش_مشتری"));
        save(ask, "FormAskColumn");
    }
}

TEST_F(Designer, RenameTiesARowToASpecialColumnOrGivesItATitle)
{
    FormBuildQuery builder(session, prompter, windows, stores);
    pick(builder, "TtblInvoice#TotalAmount");
    Click(builder, "cmdToLeft");
    Child<QRadioButton>(builder, "optOp")->setChecked(true);
    Click(builder, "cmdToLeft");
    Child<QRadioButton>(builder, "optCol")->setChecked(true);
    pick(builder, "TtblInvoice#InvoiceNo");
    Click(builder, "cmdToLeft");
    // The English text is kept to show that renaming changes only the title columns.
    const QString english = builder.cell(1, FormBuildQuery::ColEnglish);
    // A blank title without a special column is refused and the dialog stays.
    windows.modalScripts.enqueue([this](QWidget& rename) {
        Click(rename, "cmdContinue");
        EXPECT_EQ(prompter.last().text, QStringLiteral("عنوان مشخص نشده است!"));
        Child<QLineEdit>(rename, "txtFieldName")->setText("  جمع و شماره  ");
        Click(rename, "cmdContinue");
        return 1;
    });
    builder.rename();
    EXPECT_EQ(builder.cell(1, FormBuildQuery::ColFarsi), QStringLiteral("جمع و شماره"));
    EXPECT_EQ(builder.cell(1, FormBuildQuery::ColCaption), QStringLiteral("جمع و شماره"));
    // A plain title gets caption number -1.
    EXPECT_EQ(builder.cell(1, FormBuildQuery::ColCaptionNumber), "-1");
    EXPECT_EQ(builder.cell(1, FormBuildQuery::ColEnglish), english);
    // A blank title with a special column is accepted.
    windows.modalScripts.enqueue([](QWidget& rename) {
        // With a special column chosen, index 3 in the list, the blank title is accepted. The row
        // then shows "FormID" and caption number -2.
        Child<QCheckBox>(rename, "chkSpecial")->setChecked(true);
        Child<QComboBox>(rename, "cmbSpecialCols")->setCurrentIndex(3);
        Click(rename, "cmdContinue");
        return 1;
    });
    builder.rename();
    EXPECT_EQ(builder.cell(1, FormBuildQuery::ColFarsi), "FormID");
    EXPECT_EQ(builder.cell(1, FormBuildQuery::ColCaptionNumber), "-2");
    EXPECT_EQ(builder.cell(1, FormBuildQuery::ColEnglish), english);
}

TEST_F(Designer, TheReferenceQuestionKeepsAskingUntilAnOptionIsChosen)
{
    FormAskColumn ask(session, prompter, "a", "b");
    // Continuing with no option chosen is refused, and the question stays unanswered.
    Click(ask, "cmdContinue");
    EXPECT_FALSE(ask.OK());
    EXPECT_EQ(prompter.last().text, QStringLiteral("يكي از گزينهها را انتخاب نماييد."));
    Child<QRadioButton>(ask, "optReferenceAltName")->click();
    Click(ask, "cmdContinue");
    EXPECT_TRUE(ask.OK());
    // The alternative-name option answers 1.
    EXPECT_EQ(ask.answer(), 1);
}

TEST_F(Designer, ProcedureModeWritesTheCallInBothLanguages)
{
    const qint32 report = 4; // parameter 1: DepartmentID
    FormReportQuery editor(session, prompter, windows, report, false);
    Child<QRadioButton>(editor, "optSelectSP")->setChecked(true);
    EXPECT_TRUE(Child<QWidget>(editor, "FormStoredProcedure")->isVisibleTo(&editor));
    EXPECT_FALSE(Child<QWidget>(editor, "fraClauses")->isVisibleTo(&editor));
    auto* selector = Child<controls::KelvoSelector>(editor, "gmpStoredProcedure");
    ASSERT_FALSE(selector->rows().isEmpty());
    // Change is emitted by hand, as a choice in the selector would emit it, so the editor takes up
    // the new procedure.
    selector->setID(selector->rows().first().id);
    Q_EMIT selector->Change();
    EXPECT_TRUE(
        Child<QLabel>(editor, "lblHelp")->text().startsWith(QStringLiteral("نحوه فراخواني: ") + selector->Code()));
    // The boxes start read-only; the parameter goes in by number and by name.
    EXPECT_TRUE(Child<QPlainTextEdit>(editor, "txtSQLSP")->isReadOnly());
    // The parameter goes in as "(@1)" in English and "@DepartmentID" in Persian. After each add
    // the value list is cleared back to index -1.
    choose(*Child<QComboBox>(editor, "cmbValCol"), "@DepartmentID");
    Click(editor, "cmdAdd");
    choose(*Child<QComboBox>(editor, "cmbValCol"), QStringLiteral("مشخصه كاربر"));
    Click(editor, "cmdAdd");
    EXPECT_EQ(text(editor, "txtSQLSP"), QStringLiteral("(@1),مشخصه كاربر"));
    EXPECT_EQ(text(editor, "txtFarsiSQLSP"), QStringLiteral("@DepartmentID,مشخصه كاربر"));
    EXPECT_EQ(Child<QComboBox>(editor, "cmbValCol")->currentIndex(), -1);
    // cmdModify asks first: No keeps the box read-only, and Yes unlocks it.
    prompter.answerNo();
    Click(editor, "cmdModify");
    EXPECT_TRUE(Child<QPlainTextEdit>(editor, "txtSQLSP")->isReadOnly());
    prompter.answerYes();
    Click(editor, "cmdModify");
    EXPECT_FALSE(Child<QPlainTextEdit>(editor, "txtSQLSP")->isReadOnly());
    Click(editor, "cmdFinalSave");
    ASSERT_TRUE(editor.saved());
    const repository::StoredQuery stored = repository::LoadStoredQuery(db(), report);
    // Each stored call is the procedure's code, a blank, then its argument list.
    EXPECT_EQ(stored.sqlsp, selector->Code() + QStringLiteral(" (@1),مشخصه كاربر"));
    EXPECT_EQ(stored.farsiSqlsp, selector->Code() + QStringLiteral(" @DepartmentID,مشخصه كاربر"));
    // Reopened, the editor is in procedure mode on the same call.
    FormReportQuery again(session, prompter, windows, report, false);
    EXPECT_TRUE(Child<QRadioButton>(again, "optSelectSP")->isChecked());
    EXPECT_EQ(text(again, "txtSQLSP"), QStringLiteral("(@1),مشخصه كاربر"));
    // Back to query mode: the selector is cleared and the report runs its query.
    Child<QRadioButton>(again, "optSelectSQL")->setChecked(true);
    EXPECT_TRUE(Child<controls::KelvoSelector>(again, "gmpStoredProcedure")->IsEmpty());
    Click(again, "cmdFinalSave");
    ASSERT_TRUE(again.saved());
    EXPECT_EQ(db().openRecordset("select IsStoredProcedure from tblKelvoReport where ID=?", {report}).value(0).toInt(),
              0);
    EXPECT_TRUE(repository::LoadStoredQuery(db(), report).sqlsp.isEmpty());
}

TEST_F(Designer, ALongQueryKeepsItsTextThroughTheEditor)
{
    QString where = "tblCity.Name <> 'a'";
    // The condition starts at 19 characters and each term adds 28, including a doubled quote. 300
    // terms give 8419 characters, the first length over 8400.
    while (where.size() < 8400)
        where += " or tblCity.Name = 'O''Neil'";
    const QString query = "Select tblCity.Name as 'n' From  tblCity where  " + where;
    const qint32 report = addReport("بلند", query);
    FormReportQuery editor(session, prompter, windows, report, false);
    EXPECT_EQ(text(editor, "txtEWhere").trimmed(), where);
    Click(editor, "cmdFinalSave");
    ASSERT_TRUE(editor.saved());
    const repository::StoredQuery stored = repository::LoadStoredQuery(db(), report);
    // The stored text is longer than repository::kQueryPartLength and still comes back whole.
    EXPECT_GT(stored.english.size(), repository::kQueryPartLength);
    EXPECT_TRUE(stored.english.contains(where));
    // The stored statement returns as many rows as the original.
    EXPECT_EQ(db().openRecordset(stored.english).recordCount(), db().openRecordset(query).recordCount());
}

TEST_F(Designer, CopyingAReportAsksBeforeSavingValuedParameters)
{
    const qint32 report = addReport("كپي", "Select tblCity.Name as 'n' From  tblCity where  tblCity.ID = 3");
    // Opened as a copy, the editor asks before saving a query with a parameter. The Yes answer
    // keeps the loaded text, so no "@" is stored.
    FormReportQuery editor(session, prompter, windows, report, true);
    Child<QPlainTextEdit>(editor, "txtEWhere")->setPlainText("tblCity.ID = @1");
    prompter.answerYes(); // keep the query as it was loaded
    Click(editor, "cmdFinalSave");
    ASSERT_TRUE(editor.saved());
    EXPECT_EQ(prompter.last().title, QStringLiteral("پارامتر در پرسوجو"));
    EXPECT_FALSE(repository::LoadStoredQuery(db(), report).english.contains("@"));
}

TEST_F(Designer, TheBuilderRefusesTheThousandAndFirstColumnAndKeepsTheModel)
{
    model("tblCity.Name as 'n'", "tblCity");
    FormBuildQuery builder(session, prompter, windows, stores);
    // Each add() puts one constant row "%x%" into the grid, on top of the model's one item.
    Child<QRadioButton>(builder, "optData")->setChecked(true);
    Child<QLineEdit>(builder, "txtData")->setText("%x%");
    // Rows are added until the grid holds one more than SelectItemList::kCapacity.
    while (builder.gridRows() < query::SelectItemList::kCapacity + 1)
        builder.add();
    Click(builder, "cmdBack");
    // Accepting is refused with the capacity message, and stores keeps its one select item and one
    // table.
    EXPECT_FALSE(builder.OK());
    EXPECT_EQ(prompter.last().text, QStringLiteral("اين فهرست حداكثر 1000 قلم ميپذيرد؛ قلم ديگري افزوده نشد."));
    EXPECT_EQ(stores.selectItems.count(), 1);
    EXPECT_EQ(stores.tables.count(), 1);
}
