// Parameters defined from the SQL editor through the program's windows, then
// asked on the parameter form at the next run of the report.
#include "support/DesignFixture.h"
#include "support/ReportRuns.h"
#include "support/ScriptedWindowRunner.h"

#include "component/ui/ProgramWindows.h"
#include "controls/ui/KelvoDate.h"
#include "controls/ui/KelvoSelector.h"
#include "design/QueryDesign.h"
#include "design/ui/FormReportQuery.h"
#include "front/ui/WindowRunner.h"
#include "parameters/ui/FormDefineParameter.h"
#include "parameters/ui/FormParameterCreator.h"
#include "parameters/ui/FormReportForm.h"
#include "platform/automation/ComponentRegistry.h"
#include "presentation/ResultModel.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "query/QueryModel.h"
#include "text/PersianDate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace kelvo;
using test::Child;
using test::Click;

namespace {

// Shared setup for both tests: a report over tblInvoice, plus the program windows, which are wired
// to a scripted runner so that each dialog the program opens is handled by a lambda queued with
// expect().
struct ParameterFlow : test::DesignFixture {
    front::ScriptedWindowRunner runner;
    automation::ComponentRegistry components;
    // Members are initialised in declaration order, so runner and components must stay declared
    // above program, which takes them by reference in its constructor.
    component::ProgramWindows program{prompter, runner, components};
    // The report starts with three invoice columns and no condition; the tests add parameters and
    // a WHERE clause to it through the windows or by direct updates.
    qint32 report = addReport(fa("فاکتورهای یک مشتری"),
                              "Select tblInvoice.InvoiceNo as [شماره], tblInvoice.FarsiInvoiceDate as [تاريخ], "
                              "tblInvoice.TotalAmount as [مبلغ] From tblInvoice");

    // A new parameter in the definitions dialog, saved.
    static void define(QWidget& dialog, const QString& title, const QString& type, int controlType, int colSpan,
                       const QString& major = {}, const QString& minor = {})
    {
        // cmdNew starts an empty entry and cmdOK saves it, so every field set between the two
        // lands in the same new parameter.
        Click(dialog, "cmdNew");
        Child<QLineEdit>(dialog, "txtName")->setText(title);
        Child<QLineEdit>(dialog, "txtDescription")->setText(title);
        Child<QComboBox>(dialog, "cmbType")->setCurrentText(type);
        auto* kinds = Child<QComboBox>(dialog, "cmbControlTypeID");
        // The control type is picked by its item data rather than its position; an unknown value
        // makes findData return -1, which leaves the combo with no selection.
        kinds->setCurrentIndex(kinds->findData(controlType));
        // Major and minor views default to empty, so a parameter without a lookup view is saved
        // with both blank.
        Child<QLineEdit>(dialog, "txtMajorView")->setText(major);
        Child<QLineEdit>(dialog, "txtMinorView")->setText(minor);
        Child<QLineEdit>(dialog, "txtColSpan")->setText(QString::number(colSpan));
        Click(dialog, "cmdOK");
    }

    // Adds "column operator value" in the condition builder.
    static void compare(QWidget& builder, const QString& column, const QString& op, const QString& value)
    {
        // Each part is picked by its visible text, and cmdAdd appends the finished comparison to
        // the condition.
        choose(*Child<QComboBox>(builder, "cmbColumn"), column);
        choose(*Child<QComboBox>(builder, "cmbOperator"), op);
        choose(*Child<QComboBox>(builder, "cmbValCol"), value);
        Click(builder, "cmdAdd");
    }

    void run(presentation::KelvoReport& control)
    {
        // The run needs a connection string and a user before RunToEnd can execute the report.
        control.setOleConnectionString(catalogue.connectionString());
        control.setUserID(1);
        test::RunToEnd(control, report);
    }

    // The grid cell of a parameter's control: row, column, row span, column span.
    static std::array<int, 4> cellOf(QWidget& form, const QString& name)
    {
        // Each parameter control is named "par" plus its title, which is how both tests find it.
        QWidget* control = Child<QWidget>(form, "par" + name);
        QGridLayout* grid = form.findChild<QGridLayout*>();
        std::array<int, 4> cell{-1, -1, -1, -1};
        if (control && grid)
            grid->getItemPosition(grid->indexOf(control->parentWidget()), &cell[0], &cell[1], &cell[2], &cell[3]);
        // If the control or the grid is missing, all four values stay -1 and the comparing
        // assertion fails instead of dereferencing null.
        return cell;
    }
};

} // namespace

TEST_F(ParameterFlow, ParametersDefinedInTheEditorFilterTheNextRun)
{
    const QString customerTitle = QStringLiteral("مشتري");
    const QString dateTitle = QStringLiteral("از تاريخ");
    // The definitions: the form in two columns, a customer selector across
    // both, a Persian date below it.
    runner.expect([&](QWidget& dialog) {
        Click(dialog, "cmdReportForm");
        // The customer parameter spans 2 columns and reads its choices from the two customer
        // views; the date parameter below spans 1 column and needs no view.
        define(dialog, customerTitle, "int", 13, 2, "vwCustomerMajor", "vwCustomerMinor");
        define(dialog, dateTitle, "nvarchar", 1005, 1);
        Click(dialog, "cmdExit");
    });
    // Second window: the parameter form is set to two columns.
    runner.expect([](QWidget& form) {
        Child<QLineEdit>(form, "txtCols")->setText("2");
        Click(form, "cmdOK");
    });
    // The condition: this customer's invoices from that date on.
    runner.expect([&](QWidget& builder) {
        // A parameter is chosen in the value list as '@' followed by its title.
        compare(builder, fa("فاکتورهای فروش_مشتری"), QStringLiteral("مساوي"), u'@' + customerTitle);
        Click(builder, "cmdAnd");
        compare(builder, fa("فاکتورهای فروش_تاریخ شمسی فاکتور"), QStringLiteral("بزرگتر يا مساوي"), u'@' + dateTitle);
        Click(builder, "cmdBack");
    });
    design::FormReportQuery editor(session, prompter, program, report, false);
    Click(editor, "cmdDefParameter");
    Click(editor, "cmdEWhere");
    // The engine text numbers the parameters in the order they were defined, so the customer
    // becomes @1 and the date @2, while txtFWhere keeps the titles.
    EXPECT_EQ(Child<QPlainTextEdit>(editor, "txtEWhere")->toPlainText(),
              "(tblInvoice.CustomerID  =  @1) AND (tblInvoice.FarsiInvoiceDate  >=  @2) ");
    EXPECT_EQ(Child<QPlainTextEdit>(editor, "txtFWhere")->toPlainText(),
              "(" + fa("فاکتورهای فروش_مشتری") + " مساوي @" + customerTitle + ") و (" +
                  fa("فاکتورهای فروش_تاریخ شمسی فاکتور") + " بزرگتر يا مساوي @" + dateTitle + ") ");
    Click(editor, "cmdFinalSave");
    ASSERT_TRUE(editor.saved());
    // An empty prompter means no message was raised during the save; on failure, the last message
    // text is printed.
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
    // Exactly these three windows must have opened, in this order, one for each handler queued
    // above.
    EXPECT_EQ(runner.opened(), (QStringList{"FormDefineParameter", "FormReportForm", "FormAddCons"}));

    // The run asks on the form as defined, and shows the filtered rows.
    const QVariant customer = test::Scalar(
        db(), "select CustomerID from tblInvoice group by CustomerID order by count(*) desc, CustomerID limit 1");
    // The third-earliest date among that customer's invoices (offset 2) is used, so the date
    // filter cuts inside the customer's range without emptying it.
    const QString from = test::Scalar(db(),
                                      "select FarsiInvoiceDate from tblInvoice where CustomerID = ? "
                                      "order by FarsiInvoiceDate limit 1 offset 2",
                                      {customer})
                             .toString();
    ASSERT_FALSE(from.isEmpty());
    runner.expect([&](QWidget& form) {
        // With two columns, the customer's span of 2 fills row 0, so the date wraps to row 1,
        // column 0, with a span of 1.
        EXPECT_EQ(cellOf(form, customerTitle), (std::array<int, 4>{0, 0, 1, 2}));
        EXPECT_EQ(cellOf(form, dateTitle), (std::array<int, 4>{1, 0, 1, 1}));
        EXPECT_EQ(Child<QLabel>(form, "lbl" + customerTitle)->text(), customerTitle);
        EXPECT_EQ(Child<QLabel>(form, "lbl" + dateTitle)->text(), dateTitle);
        Child<controls::KelvoSelector>(form, "par" + customerTitle)->setID(customer.toInt());
        // The stored text is a Jalali date and is parsed before being given to the date control.
        Child<controls::KelvoDate>(form, "par" + dateTitle)->setValue(text::ParseJalaliText(from));
        Click(form, "cmdOK");
    });
    presentation::KelvoReport control(prompter, program);
    run(control);
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
    // The run must end by having shown the parameter form, which the handler above filled in and
    // confirmed.
    ASSERT_EQ(runner.opened().last(), "ParameterForm");
    const int expected =
        test::Scalar(db(), "select count(*) from tblInvoice where CustomerID = ? and FarsiInvoiceDate >= ?",
                     {customer, from})
            .toInt();
    const int all = test::Scalar(db(), "select count(*) from tblInvoice").toInt();
    EXPECT_GT(expected, 0);
    // The expected count lies strictly between zero and the whole table, so a matching row count
    // shows the filter was applied and not ignored.
    EXPECT_LT(expected, all);
    EXPECT_EQ(control.ResultGrid()->resultModel()->table().rowCount(), expected);
    // No window opened that lacked a queued handler.
    EXPECT_EQ(runner.unexpectedWindows(), 0);
}

// Pictures of the three windows filled from the demo catalogue and of the
// parameter form the run then shows; written only when KELVO_SHOTS_DIR names
// a folder.
TEST_F(ParameterFlow, WindowsFitTheScreen)
{
    const QString folder = test::PicturesFolder();
    // Each window is shown at a fitted size and pictured into the folder under the given name.
    const auto shoot = [&](QWidget& window, const char* name) { test::ShowFitted(window, folder, name); };
    // Cols is written directly, so the report form loads with two columns without the dialog being
    // driven.
    db().execute("update tblKelvoReport set Cols = 2 where ID = ?", {report});
    parameters::FormDefineParameter dialog(session, prompter, program);
    dialog.open(report);
    define(dialog, QStringLiteral("مشتري"), "int", 13, 2, "vwCustomerMajor", "vwCustomerMinor");
    define(dialog, QStringLiteral("از تاريخ"), "nvarchar", 1005, 1);
    define(dialog, QStringLiteral("تا تاريخ"), "nvarchar", 1005, 1);
    // Selecting the first parameter makes the picture show a filled-in entry; cmdNew then gives
    // the empty one for the second picture.
    Child<QListWidget>(dialog, "lstParameter")->setCurrentRow(0);
    shoot(dialog, "FormDefineParameter");
    Click(dialog, "cmdNew");
    shoot(dialog, "FormDefineParameterNew");

    parameters::FormReportForm form(session, prompter, program);
    form.load(report);
    shoot(form, "FormReportForm");

    // A query joining customers and invoices gives the parameter creator columns from two tables
    // to list.
    db().execute(
        "update tblKelvoReport set SQLQuery = ? where ID = ?",
        {query::AssembleEditorQuery(
             {"tblInvoice.InvoiceNo as [شماره], tblCustomer.Name as [نام]", "tblCustomer, tblInvoice", {}, {}, {}}),
         report});
    parameters::FormParameterCreator creator(session, prompter, program, report);
    Child<QCheckBox>(creator, "chkSelectColumns")->setChecked(true);
    shoot(creator, "FormParameterCreator");

    // The query refers to @1, @2 and @3, one for each of the three parameters defined above, so
    // the run asks for all three.
    db().execute("update tblKelvoReport set SQLQuery = ? where ID = ?",
                 {"Select tblInvoice.InvoiceNo as [شماره] From tblInvoice Where tblInvoice.CustomerID = @1 "
                  "and tblInvoice.FarsiInvoiceDate between @2 and @3",
                  report});
    runner.expect([&](QWidget& parameterForm) {
        // Only the customer selector is set before the picture is taken.
        Child<controls::KelvoSelector>(parameterForm, QStringLiteral("parمشتري"))->setID(3);
        shoot(parameterForm, "ParameterFormDefined");
    });
    presentation::KelvoReport control(prompter, program);
    run(control);
}
