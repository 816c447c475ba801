// The parameter windows, offscreen, driven as a user would.
#include "support/DesignFixture.h"

#include "component/ui/ProgramWindows.h"
#include "controls/ui/KelvoDate.h"
#include "controls/ui/KelvoSelector.h"
#include "design/ui/FormReportQuery.h"
#include "front/ui/WindowRunner.h"
#include "parameters/Messages.h"
#include "parameters/ParameterDefinitions.h"
#include "parameters/ui/FormDefineParameter.h"
#include "parameters/ui/FormParameterCreator.h"
#include "parameters/ui/FormReportForm.h"
#include "platform/automation/ComponentRegistry.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ParameterForm.h"
#include "presentation/ui/ReportGrid.h"
#include "query/QueryModel.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

using namespace kelvo;
using namespace kelvo::parameters;
using test::Child;
using test::Click;
using Kind = front::ScriptedPrompter::Kind;
using Mode = FormDefineParameter::Mode;

namespace {

// Opens the dialog on a fresh report whose query reads tblInvoice. The dialog shares the fixture's
// session, prompter and window log, so a test can script the answers to questions and see which
// windows were opened.
struct ParameterWindows : test::DesignFixture {
    qint32 report = addReport("گزارش آزمون", "Select * from tblInvoice");
    FormDefineParameter dialog{session, prompter, windows};

    // Opening in the constructor puts every test in Browse mode with the report's parameters
    // already loaded.
    ParameterWindows() { dialog.open(report); }

    QLineEdit& box(const char* name) { return *Child<QLineEdit>(dialog, name); }
    QAction& command(const char* name) { return *Child<QAction>(dialog, name); }
    QListWidget& list() { return *Child<QListWidget>(dialog, "lstParameter"); }
    controls::KelvoSelector& caption() { return *Child<controls::KelvoSelector>(dialog, "gmpCaption"); }
    // Picks the control kind by the item's data rather than its position. A kind missing from the
    // combo gives index -1, which clears the selection.
    void controlType(int id)
    {
        auto* kinds = Child<QComboBox>(dialog, "cmbControlTypeID");
        kinds->setCurrentIndex(kinds->findData(id));
    }
    // A new parameter with this title, saved; the mode it leaves.
    Mode create(const QString& title, int colSpan = 1)
    {
        // Returns the mode the dialog is left in, so a caller can tell a save
        // (BrowseWithSelection) from a refusal (New).
        Click(dialog, "cmdNew");
        box("txtName").setText(title);
        box("txtColSpan").setText(QString::number(colSpan));
        Click(dialog, "cmdOK");
        return dialog.mode();
    }
    QVariant stored(int parameterID, const char* column)
    {
        // A column name cannot be bound as a value, so it is pasted into the SQL text, while the
        // report and parameter numbers are bound.
        return test::Scalar(db(),
                            QStringLiteral("select %1 from tblKelvoReportParameter where ReportID = ? and "
                                           "ParameterID = ?")
                                .arg(QLatin1String(column)),
                            {report, parameterID});
    }
    int parameterCount()
    {
        return test::Scalar(db(), "select count(*) from tblKelvoReportParameter where ReportID = ?", {report}).toInt();
    }
    // Writes the column count straight into the report row. The tests below show the dialog checks
    // spans against the stored count at save time, so no reload is needed.
    void setFormColumns(int columns)
    {
        db().execute("update tblKelvoReport set Cols = ? where ID = ?", {columns, report});
    }
};

// Whether each control takes input: a box is editable, anything else enabled.
bool Enabled(QWidget& window, const char* name)
{
    // Actions are looked up first because a QAction is not a QWidget. Line edits are judged by
    // being read-only, because the modes lock the boxes rather than disable them.
    if (auto* action = window.findChild<QAction*>(QLatin1String(name)))
        return action->isEnabled();
    if (auto* box = window.findChild<QLineEdit*>(QLatin1String(name)))
        return !box->isReadOnly();
    return Child<QWidget>(window, name)->isEnabled();
}

} // namespace

TEST_F(ParameterWindows, ModesSetTitleEnablingAndTheExitCaption)
{
    // Eleven names, in the same order as the eleven flags of each row below.
    const char* const controls[] = {"lstParameter", "cmdNew",          "cmdEdit", "cmdDelete",
                                    "cmdDeleteAll", "cmdParamBuilder", "txtName", "gmpCaption",
                                    "cmbType",      "chkVisible",      "cmdOK"};
    const struct {
        Mode mode;
        const char* title;
        const char* exit;
        std::array<bool, 11> enabled;
    } rows[] = {
        {Mode::Browse, " (مشاهده)", "خروج", {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
        {Mode::New, " (جديد)", "انصراف", {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
        {Mode::BrowseWithSelection, "", "خروج", {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
        {Mode::Edit, " (اصلاح)", "انصراف", {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
    };
    // The window title is the base title plus the mode's suffix. An ASSERT failing here leaves
    // only this lambda, not the test.
    const auto check = [&](const auto& row) {
        ASSERT_EQ(dialog.mode(), row.mode);
        EXPECT_EQ(dialog.windowTitle(), kDefineParametersTitle + QString::fromUtf8(row.title));
        EXPECT_EQ(command("cmdExit").text(), QString::fromUtf8(row.exit));
        for (std::size_t i = 0; i < row.enabled.size(); ++i)
            EXPECT_EQ(Enabled(dialog, controls[i]), row.enabled[i]) << controls[i] << " " << int(row.mode);
    };
    check(rows[0]);
    Click(dialog, "cmdNew");
    check(rows[1]);
    box("txtName").setText("شعبه");
    Click(dialog, "cmdOK");
    check(rows[2]);
    Click(dialog, "cmdEdit");
    check(rows[3]);
    // Cancel in edit shows the parameter again, the typed title discarded.
    box("txtName").setText("تغيير");
    // In Edit, the exit command cancels: the stored parameter is shown again and the typed title
    // is lost.
    Click(dialog, "cmdExit");
    check(rows[2]);
    EXPECT_EQ(box("txtName").text(), "شعبه");
    // Escape is the same cancel, Enter the same save.
    Click(dialog, "cmdEdit");
    box("txtName").setText("ديگر");
    test::PressKey(box("txtName"), Qt::Key_Escape);
    check(rows[2]);
    EXPECT_EQ(box("txtName").text(), "شعبه");
    Click(dialog, "cmdEdit");
    box("txtName").setText("شعبه مركزي");
    // Return saves, so the new title stays in the box after going back to browsing.
    test::PressKey(box("txtName"), Qt::Key_Return);
    check(rows[2]);
    EXPECT_EQ(box("txtName").text(), "شعبه مركزي");
    // Enter on a command presses that command, not the dialog's OK.
    auto* edit = Child<QToolButton>(dialog, "cmdEdit");
    edit->setFocus();
    // With a command focused, Enter triggers that command, so the dialog goes to Edit and saves
    // nothing.
    test::PressKey(*edit, Qt::Key_Return);
    check(rows[3]);
    Click(dialog, "cmdExit");
    // Cancel in new mode returns to browsing; exit while browsing closes.
    Click(dialog, "cmdNew");
    Click(dialog, "cmdExit");
    check(rows[0]);
    // Shown first, so that being hidden afterwards proves the exit command closed the window.
    dialog.show();
    Click(dialog, "cmdExit");
    EXPECT_FALSE(dialog.isVisible());
    // Only the first save reached the catalogue; every edit changed that one row.
    EXPECT_EQ(parameterCount(), 1);
}

TEST_F(ParameterWindows, NewParametersTakeTheNextNumberAndStoreBlanksAsNull)
{
    Click(dialog, "cmdNew");
    // The defaults of a new parameter.
    EXPECT_EQ(box("txtSequence").text(), "1");
    EXPECT_EQ(box("txtColSpan").text(), "1");
    EXPECT_EQ(box("txtRowSpan").text(), "1");
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbType")->currentText(), "varchar");
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbControlTypeID")->currentData().toInt(), 1002);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "chkVisible")->isChecked());
    EXPECT_TRUE(caption().IsEmpty());
    EXPECT_TRUE(Child<QLineEdit>(dialog, "txtMajorView")->isHidden());
    box("txtName").setText("نام 'مشتري'");
    box("txtDescription").setText("   ");
    Click(dialog, "cmdOK");
    // The last prompt's text is added to the failure message to show what went wrong.
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
    EXPECT_EQ(stored(1, "Name").toString(), "نام 'مشتري'");
    EXPECT_EQ(stored(1, "Sequence").toInt(), 1);
    // A description of only spaces and the unset views and caption are stored as NULL, not as
    // empty text.
    for (const char* column : {"Description", "MajorView", "MinorView", "CaptionID"})
        EXPECT_TRUE(stored(1, column).isNull()) << column;
    EXPECT_EQ(box("txtID").text(), "1");
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(list().item(0)->text(), "نام 'مشتري'"); // no description: the title

    // A multi-choice list of two rows is saved with five; its views are shown.
    Click(dialog, "cmdNew");
    EXPECT_EQ(box("txtSequence").text(), "2");
    box("txtName").setText("كالاها");
    box("txtDescription").setText(" كالاهاي فاكتور ");
    controlType(1007);
    // Kind 1007 shows the minor view box and its label as well as the major one.
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtMinorView")->isHidden());
    EXPECT_FALSE(Child<QLabel>(dialog, "lblMinorView")->isHidden());
    box("txtMajorView").setText("vwProductMajor");
    box("txtMinorView").setText("vwProductMinor");
    box("txtRowSpan").setText("2");
    Click(dialog, "cmdOK");
    // The two rows typed are saved as five.
    EXPECT_EQ(stored(2, "RowSpan").toInt(), 5);
    // The description is trimmed before it is stored, and the list shows it in place of the title.
    EXPECT_EQ(stored(2, "Description").toString(), "كالاهاي فاكتور");
    EXPECT_EQ(stored(2, "MinorView").toString(), "vwProductMinor");
    EXPECT_EQ(stored(2, "ControlTypeID").toInt(), 1007);
    EXPECT_EQ(list().item(1)->text(), "كالاهاي فاكتور");

    // One view for a drop-down list.
    controlType(1003);
    // Kind 1003 shows only the major view box.
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtMajorView")->isHidden());
    EXPECT_TRUE(Child<QLineEdit>(dialog, "txtMinorView")->isHidden());

    // Numbers go on from the largest, after a deletion too.
    list().setCurrentRow(0);
    prompter.answerYes();
    Click(dialog, "cmdDelete");
    // Parameter 1 is gone and 2 is the largest left, so the new one is 3, not the freed 1. Its
    // sequence follows too.
    EXPECT_EQ(create("سوم"), Mode::BrowseWithSelection);
    EXPECT_EQ(box("txtID").text(), "3");
    EXPECT_EQ(stored(3, "Sequence").toInt(), 3);
}

TEST_F(ParameterWindows, SavingRefusesWhatTheFormCannotHold)
{
    setFormColumns(2);
    const struct {
        const char* title;
        const char* colSpan;
        const char* rowSpan;
        QString message;
        const char* focus;
    } cases[] = {
        {"  ", "1", "1", kNoTitleMessage, "txtName"},
        {"الف", "0", "1", kNoColSpanMessage, "txtColSpan"},
        {"الف", "x", "1", kNoColSpanMessage, "txtColSpan"},
        {"الف", "1", "-2", kNoRowSpanMessage, "txtRowSpan"},
        {"الف", "3", "1", kColSpanTooLongMessage, "txtColSpan"},
    };
    // Shown and activated, because the focus checked below only settles on a visible, active
    // window.
    dialog.show();
    dialog.activateWindow();
    for (const auto& c : cases) {
        // Cleared each time, so exactly one prompt means this save gave one refusal.
        prompter.clear();
        Click(dialog, "cmdNew");
        box("txtName").setText(QString::fromUtf8(c.title));
        box("txtColSpan").setText(c.colSpan);
        box("txtRowSpan").setText(c.rowSpan);
        Click(dialog, "cmdOK");
        // Streams the column span typed in this case, so a failing assertion shows which case it
        // was.
        ASSERT_EQ(prompter.entries().size(), 1) << c.colSpan;
        EXPECT_EQ(prompter.last().text, c.message);
        EXPECT_EQ(prompter.last().title, kErrorTitle);
        // The focus goes to the box the refusal names, so the user lands on what must change.
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(dialog, c.focus)) << c.focus;
        EXPECT_EQ(dialog.mode(), Mode::New);
        EXPECT_EQ(box("txtName").text(), QString::fromUtf8(c.title)); // the typed values stay
    }
    // No refused case stored a row.
    EXPECT_EQ(parameterCount(), 0);
    // A length equal to the column count is accepted.
    prompter.clear();
    EXPECT_EQ(create("الف", 2), Mode::BrowseWithSelection);
    EXPECT_TRUE(prompter.entries().isEmpty());

    // A form of no columns sends the user to the layout.
    setFormColumns(0);
    Click(dialog, "cmdNew");
    box("txtName").setText("ب");
    Click(dialog, "cmdOK");
    EXPECT_EQ(prompter.last().text, kNoFormColumnsMessage);
    // With no form columns the fault lies in the layout, so the focus goes to the layout command
    // rather than a box.
    EXPECT_EQ(QApplication::focusWidget(), Child<QToolButton>(dialog, "cmdReportForm"));
}

TEST_F(ParameterWindows, CaptionsMayNotRepeatOnCreateNorTitlesOnEdit)
{
    // The demo catalogue has at least two captions to choose from.
    ASSERT_GE(caption().rows().size(), 2);
    const int first = caption().rows()[0].id;
    const int second = caption().rows()[1].id;
    Click(dialog, "cmdNew");
    box("txtName").setText("الف");
    caption().setID(first);
    Click(dialog, "cmdOK");
    Click(dialog, "cmdNew");
    box("txtName").setText("ب");
    caption().setID(first);
    // Both new parameters chose the same caption. That is reported as a repeated title, and the
    // dialog stays in New so the user can choose again.
    Click(dialog, "cmdOK");
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, kDuplicateTitleMessage);
    EXPECT_EQ(dialog.mode(), Mode::New);
    caption().setID(second);
    Click(dialog, "cmdOK");
    EXPECT_EQ(parameterCount(), 2);

    // Editing compares titles, and not with the parameter itself.
    prompter.clear();
    list().setCurrentRow(1);
    Click(dialog, "cmdEdit");
    // Row 1 is the second parameter. Giving it the first one's title collides with it.
    box("txtName").setText("الف");
    Click(dialog, "cmdOK");
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, kDuplicateTitleMessage);
    EXPECT_TRUE(caption().IsEmpty());
    // Its own title is accepted again, because the check leaves out the parameter being edited.
    box("txtName").setText("ب");
    box("txtDescription").setText("دوم");
    Click(dialog, "cmdOK");
    // Still one prompt: this save raised none.
    EXPECT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(stored(2, "Description").toString(), "دوم");
    EXPECT_EQ(list().item(1)->text(), "دوم");
    // A save with no caption chosen keeps the one the parameter had.
    EXPECT_EQ(stored(2, "CaptionID").toInt(), second);
    EXPECT_EQ(dialog.mode(), Mode::BrowseWithSelection);
}

TEST_F(ParameterWindows, DeletingAsksOnceForTheSelectedAndTwiceForAll)
{
    for (const char* title : {"الف", "ب", "پ"})
        create(QString::fromUtf8(title));
    // No to the question deletes nothing.
    list().setCurrentRow(0);
    // The scripted answers are used in order, one for each question the dialog asks.
    prompter.answerNo();
    Click(dialog, "cmdDelete");
    EXPECT_EQ(prompter.last().title, kWarningTitle);
    EXPECT_EQ(prompter.last().text, kDeleteQuestion);
    EXPECT_EQ(parameterCount(), 3);
    // Two selected, deleted together; the boxes show what is left current.
    list().item(0)->setSelected(true);
    list().item(2)->setSelected(true);
    prompter.answerYes();
    Click(dialog, "cmdDelete");
    EXPECT_EQ(parameterCount(), 1);
    EXPECT_EQ(list().count(), 1);

    // Deleting all takes two yes answers. A no to either question, first or second, deletes
    // nothing.
    for (const auto& answers : {std::pair(false, true), std::pair(true, false)}) {
        prompter.clear();
        answers.first ? prompter.answerYes() : prompter.answerNo();
        answers.second ? prompter.answerYes() : prompter.answerNo();
        Click(dialog, "cmdDeleteAll");
        EXPECT_EQ(parameterCount(), 1);
    }
    // In the last round the first answer was yes, so the second question was asked.
    EXPECT_EQ(prompter.last().text, kDeleteAllAgainQuestion);
    prompter.answerYes();
    prompter.answerYes();
    Click(dialog, "cmdDeleteAll");
    EXPECT_EQ(parameterCount(), 0);
    EXPECT_EQ(list().count(), 0);
    EXPECT_EQ(dialog.mode(), Mode::Browse);
}

TEST_F(ParameterWindows, TheLayoutAndTheAutomaticCreationRefreshTheDialog)
{
    setFormColumns(1);
    // The layout is saved with three columns: a length of three is then accepted.
    windows.onEditReportForm = [this] {
        setFormColumns(3);
        return true;
    };
    Click(dialog, "cmdReportForm");
    // The dialog re-read the column count after the layout closed, so a span of 3 now passes.
    EXPECT_EQ(create("پهن", 3), Mode::BrowseWithSelection);
    EXPECT_TRUE(prompter.entries().isEmpty());

    windows.onCreateParameters = [this] {
        repository::CreateParameterForColumn(db(), report, "tblInvoice", "CustomerID");
        return true;
    };
    Click(dialog, "cmdParamBuilder");
    // Both windows were opened, in the order their commands were clicked.
    EXPECT_EQ(windows.opened, (QStringList{"EditReportForm", "CreateParametersAutomatically"}));
    // The list is reloaded with the new parameter, and nothing is selected, so the mode is Browse.
    EXPECT_EQ(list().count(), 2);
    EXPECT_EQ(dialog.mode(), Mode::Browse);
}

TEST_F(ParameterWindows, TheFormLayoutRefusesANarrowFormAndSavesAbsoluteValues)
{
    create("پهن", 1);
    // Widens the stored span to 3 behind the dialog, so the layout must keep at least three
    // columns.
    db().execute("update tblKelvoReportParameter set ColSpan = 3 where ReportID = ?", {report});
    FormReportForm form(session, prompter, windows);
    form.load(report);
    form.show();
    auto& cols = *Child<QLineEdit>(form, "txtCols");
    EXPECT_EQ(cols.text(), "1");
    EXPECT_EQ(Child<QLineEdit>(form, "txtColWidth")->text(), "4000");
    cols.setText("2");
    Click(form, "cmdOK");
    // Two columns cannot hold a parameter spanning three, so the save is refused and the window
    // stays open.
    EXPECT_EQ(prompter.last().text, kFormTooNarrowMessage);
    EXPECT_FALSE(form.saved());
    EXPECT_TRUE(form.isVisible());

    cols.setText("-3");
    Child<QLineEdit>(form, "txtRowHeight")->setText("-520");
    // -3 and -520 are saved as 3 and 520. Three columns fit the span of 3, so this save passes.
    test::PressKey(cols, Qt::Key_Return); // Enter saves
    EXPECT_TRUE(form.saved());
    EXPECT_EQ(cols.text(), "3");
    EXPECT_EQ(test::Scalar(db(), "select Cols from tblKelvoReport where ID = ?", {report}).toInt(), 3);
    EXPECT_EQ(test::Scalar(db(), "select ReportRowHeight from tblKelvoReport where ID = ?", {report}).toInt(), 520);

    // Opened again: the stored columns and row height, so that a save keeps them.
    FormReportForm again(session, prompter, windows);
    again.load(report);
    EXPECT_EQ(Child<QLineEdit>(again, "txtCols")->text(), "3");
    EXPECT_EQ(Child<QLineEdit>(again, "txtRowHeight")->text(), "520");
    again.load(987654);
    EXPECT_EQ(Child<QLineEdit>(again, "txtCols")->text(), "2");
}

TEST_F(ParameterWindows, AutomaticCreationMarksColumnsInBulkAndCreatesOnePerMark)
{
    // The dialog lists the columns of the report's stored query.
    db().execute(
        "update tblKelvoReport set SQLQuery = ? where ID = ?",
        {query::AssembleEditorQuery(
             {"tblInvoice.InvoiceNo as [شماره], tblCustomer.Name as [نام]", "tblCustomer, tblInvoice", {}, {}, {}}),
         report});
    // The stored query names InvoiceNo from tblInvoice and Name from tblCustomer, under Persian
    // aliases.
    FormParameterCreator creator(session, prompter, windows, report);
    auto& columns = *Child<QListWidget>(creator, "lstColumns");
    auto& all = *Child<QCheckBox>(creator, "chkAllColumns");
    auto& chosen = *Child<QCheckBox>(creator, "chkSelectColumns");
    // The list offers more than the two columns the query names, and none of them starts marked.
    ASSERT_GT(columns.count(), 10);
    EXPECT_EQ(columns.selectedItems().size(), 0);

    Click(creator, "cmdOK");
    EXPECT_EQ(prompter.last().text, kNoColumnChosenMessage);
    EXPECT_FALSE(creator.created());
    EXPECT_EQ(parameterCount(), 0);

    all.setChecked(true);
    EXPECT_EQ(columns.selectedItems().size(), columns.count());
    // Checking the second box unchecks the first and marks only the columns the query uses. Each
    // item reads as the table's description and the column's description, joined by an underscore.
    chosen.setChecked(true);
    EXPECT_FALSE(all.isChecked());
    QStringList marked;
    for (const QListWidgetItem* item : columns.selectedItems())
        marked << item->text();
    marked.sort();
    EXPECT_EQ(marked, (QStringList{fa("فاکتورهای فروش_شماره فاکتور"), fa("مشتریان_نام مشتری")}));
    chosen.setChecked(false);
    EXPECT_EQ(columns.selectedItems().size(), 0);

    chosen.setChecked(true);
    // One parameter is created for each marked column and named after the column, not after its
    // alias.
    Click(creator, "cmdOK");
    EXPECT_TRUE(creator.created());
    EXPECT_EQ(parameterCount(), 2);
    EXPECT_EQ(test::Scalar(db(),
                           "select count(*) from tblKelvoReportParameter where ReportID = ? and Name in "
                           "('InvoiceNo', 'Name')",
                           {report})
                  .toInt(),
              2);
}

// Tab goes in reading order: the list and its commands at the right, then
// the boxes from the top (the view names in their place while hidden),
// then the commands at the foot.
TEST_F(ParameterWindows, TabFollowsTheReadingOrder)
{
    // Shown, so the focus chain walked below is the one a user would tab through.
    dialog.show();
    QStringList stops;
    QWidget* stop = &list();
    // The focus chain is a loop, so the walk is capped at 60 steps and at 21 names. Only named
    // widgets that take Tab focus are kept.
    for (int i = 0; i < 60 && stops.size() < 21; ++i, stop = stop->nextInFocusChain())
        if ((stop->focusPolicy() & Qt::TabFocus) && !stop->objectName().isEmpty())
            stops << stop->objectName();
    EXPECT_EQ(stops,
              QStringList({"lstParameter", "cmdNew",           "cmdEdit",      "cmdDelete",     "cmdDeleteAll",
                           "txtID",        "txtName",          "txtCode",      "txtName",       "txtDescription",
                           "cmbType",      "cmbControlTypeID", "txtMajorView", "txtMinorView",  "txtColSpan",
                           "txtRowSpan",   "txtSequence",      "chkVisible",   "cmdReportForm", "cmdParamBuilder",
                           "cmdOK"}));
}
