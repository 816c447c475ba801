// The windows that shape a shown report's result, offscreen on a fresh demo
// catalogue: row merge and row colours.
#include "front/HostContext.h"
#include "presentation/Messages.h"
#include "presentation/ResultModel.h"
#include "presentation/ShapingDefinitions.h"
#include "presentation/ui/FormDiagram.h"
#include "presentation/ui/FormExpressions.h"
#include "presentation/ui/FormFormat.h"
#include "presentation/ui/FormInColumns.h"
#include "presentation/ui/FormMerge.h"
#include "presentation/ui/FormRowColors.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "support/ReportRuns.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedInSession.h"
#include "support/WindowFixture.h"

#include "text/Collation.h"
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

#include <QBarCategoryAxis>
#include <QChart>
#include <QValueAxis>
#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::presentation;
using test::Child;
using test::Click;

namespace {

// Report ID of the invoices in the demo; the raw SQL below writes `ReportID = 2` and `ID = 2`
// directly, so this value and those literals must stay equal.
constexpr qint32 kInvoices = 2; // five columns; unsettled rows coloured in the demo
// Report ID whose demo definition stores no row colour rule; used to check the window's empty
// state.
constexpr qint32 kEmployees = 1;

// gtest builds a fresh fixture for every TEST_F, so each test gets its own demo catalogue and no
// stored change leaks into the next. Members are initialised in declaration order, and `control`
// takes `prompter` and `windows` by reference, so those two must stay declared above it.
struct ShapingWindows : ::testing::Test {
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    front::Session session;
    front::ScriptedPrompter prompter;
    // Collects the scripts that modal windows run when they open (`modalScripts`, consumed in
    // queue order) and the names of the windows opened (`opened`).
    test::TestWindows windows;
    KelvoReport control{prompter, windows};

    ShapingWindows()
    {
        // Signs in first, then points the display control at the same catalogue, so windows and
        // control read and write one database as user 1.
        test::SignInAsAdministrator(session, catalogue.connectionString());
        control.setOleConnectionString(catalogue.connectionString());
        control.setUserID(1);
    }
    db::Connection& db() { return catalogue.connection(); }
    // Returns the first value of the query's result; used to read back what the windows stored.
    QVariant scalar(const QString& sql) { return test::Scalar(db(), sql); }
    // Chooses a column of the merge window and the merge type for it.
    static void setType(FormMerge& merge, int gridColumn, int type)
    {
        // The list is zero-based while grid columns start at 1. For example, `setType(merge, 4,
        // 2)` selects list row 3 and then clicks `optDec2`.
        Child<QListWidget>(merge, "lstColumns")->setCurrentRow(gridColumn - 1);
        Child<QRadioButton>(merge, QStringLiteral("optDec%1").arg(type))->click();
    }
};

} // namespace

// Merge state lives in `tblKelvoReport.IsMerged` and per column in `MergeType`, in both the layout
// and transpose tables.
TEST_F(ShapingWindows, MergeNeedsABaseColumnAndKeepsTheLayoutRowsInStepWithTheGrid)
{
    // The report must have run so the control has a grid: the merge window and the width checks
    // read its columns.
    test::RunToEnd(control, kInvoices);
    // The stored layout misses columns 4 and 5 and has one too many.
    db().execute("delete from tblKelvoReportLayout where ReportID = 2 and ColumnNumber >= 4");
    // An extra layout row for column 9, which the grid does not have. It survives saving: the
    // final count of 6 is columns 1 to 3 kept, 4 and 5 added, and this row.
    db().execute("insert into tblKelvoReportLayout (ReportID, ColumnNumber, Alignment, Width) values (2, 9, 1, 500)");
    // Read before saving so the check after saving can prove an existing row's width is not
    // overwritten.
    const int width3 = scalar("select Width from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 3").toInt();
    {
        // Scoped so this window is destroyed before the stored state is checked and a second merge
        // window is opened.
        FormMerge merge(session, prompter, windows, kInvoices, control);
        EXPECT_EQ(Child<QLabel>(merge, "lblState")->text(), kMergeAbsent);
        EXPECT_FALSE(Child<QAction>(merge, "cmdContinue")->isEnabled());
        // Only a type-2 column chosen: Continue refuses with the no-base message and `IsMerged`
        // stays 0. Giving column 5 type 1 next is what lets the save through.
        setType(merge, 4, 2);
        Click(merge, "cmdContinue");
        EXPECT_EQ(prompter.last().text, kNoBaseColumnMessage);
        EXPECT_EQ(scalar("select IsMerged from tblKelvoReport where ID = 2").toInt(), 0);

        setType(merge, 5, 1);
        // `ShowForm` opens the window modally. The queued script clicks Continue inside it and
        // hands back the dialog's result, so `ShowForm` returns 1 after an accepted save.
        windows.modalScripts.enqueue([&](QWidget& w) {
            Click(w, "cmdContinue");
            return static_cast<QDialog&>(w).result();
        });
        EXPECT_EQ(merge.ShowForm(), 1);
    }
    EXPECT_EQ(scalar("select IsMerged from tblKelvoReport where ID = 2").toInt(), 1);
    // The control merges the rows shown: runs of equal settled flags.
    const qsizetype before = control.ResultGrid()->resultModel()->table().rowCount();
    control.ReapplyLayout();
    EXPECT_LT(control.ResultGrid()->resultModel()->table().rowCount(), before);
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportLayout where ReportID = 2").toInt(), 6);
    // Each column keeps the type chosen for it. Column 3, never chosen, is stored as 0.
    EXPECT_EQ(scalar("select MergeType from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 4").toInt(), 2);
    EXPECT_EQ(scalar("select MergeType from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 5").toInt(), 1);
    EXPECT_EQ(scalar("select MergeType from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 3").toInt(), 0);
    // Existing rows keep their values; new ones take the grid's width.
    EXPECT_EQ(scalar("select Width from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 3").toInt(), width3);
    // The row created for column 5 takes its width from the grid, not from any stored value.
    EXPECT_EQ(scalar("select Width from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 5").toInt(),
              control.ResultGrid()->ColWidth(5));

    // Opened again, the window shows the stored types; removing clears them.
    FormMerge again(session, prompter, windows, kInvoices, control);
    EXPECT_EQ(Child<QLabel>(again, "lblState")->text(), kMergePresent);
    // List row 3 is grid column 4, the column saved with type 2, so `optDec2` must come back
    // checked.
    Child<QListWidget>(again, "lstColumns")->setCurrentRow(3);
    EXPECT_TRUE(Child<QRadioButton>(again, "optDec2")->isChecked());
    // A transpose row with a merge type, so that removal can be seen to clear merge types in both
    // tables.
    db().execute("insert into tblKelvoReportTranspose (ReportID, ColumnNumber, MergeType) values (2, 1, 3)");
    // The prompter is scripted before the click: declining the question leaves `IsMerged` at 1 and
    // the window unchanged.
    prompter.answerNo();
    Click(again, "cmdDelete");
    EXPECT_EQ(scalar("select IsMerged from tblKelvoReport where ID = 2").toInt(), 1);
    prompter.answerYes();
    Click(again, "cmdDelete");
    EXPECT_EQ(prompter.last().text, kDeleteMergeQuestion);
    EXPECT_EQ(scalar("select IsMerged from tblKelvoReport where ID = 2").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportLayout where ReportID = 2 and MergeType <> 0").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportTranspose where ReportID = 2 and MergeType <> 0").toInt(), 0);
    EXPECT_EQ(Child<QLabel>(again, "lblState")->text(), kMergeAbsent);
}

TEST_F(ShapingWindows, RowColoursShowTheStoredRuleAndRefuseRepeatedValues)
{
    test::RunToEnd(control, kInvoices);
    // The colour window is built on the result grid itself rather than on the control; it fills
    // its column list from that grid.
    FormRowColors colours(session, prompter, windows, kInvoices, *control.ResultGrid());
    auto& values = *Child<QTableWidget>(colours, "FlexColor");
    auto& column = *Child<QComboBox>(colours, "cmbColoryReportColumn");
    // The demo's rule: grid column 5, value 0 in red text; and an empty row.
    EXPECT_EQ(column.currentData().toInt(), 5);
    EXPECT_TRUE(Child<QCheckBox>(colours, "chkForeColor")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(colours, "chkBackColor")->isChecked());
    ASSERT_EQ(values.rowCount(), 2);
    EXPECT_EQ(values.item(0, 1)->text(), "0");
    EXPECT_EQ(values.item(0, 2)->text(), "#FF0000"); // as people write colours, with its swatch
    EXPECT_EQ(values.item(0, 2)->data(Qt::DecorationRole).value<QColor>(), QColor(255, 0, 0));
    // The value cell is drawn in the chosen foreground colour, so the rule previews in the table.
    EXPECT_EQ(values.item(0, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(values.item(1, 1)->text().isEmpty());

    // A second value, its background picked; a repeated value is refused.
    values.item(1, 1)->setText("1");
    // Typing into the trailing empty row turns it into a value row and appends a fresh empty one,
    // taking the count from 2 to 3.
    ASSERT_EQ(values.rowCount(), 3); // an empty row stays at the end
    // Script for the colour picker: it sets `#204060` and accepts. Saved, this colour reads back
    // as `0x604020`, with red in the low byte, just as `#FF0000` reads back as `0x0000FF`.
    windows.modalScripts.enqueue([](QWidget& w) {
        auto& picker = static_cast<QColorDialog&>(w);
        picker.setCurrentColor(QColor(0x20, 0x40, 0x60));
        picker.accept();
        return int(QDialog::Accepted);
    });
    // Column 3 holds the background colour and column 2 the foreground; a single `cellClicked` is
    // enough to open the picker.
    Q_EMIT values.cellClicked(1, 3); // one click opens the picker
    EXPECT_EQ(values.item(1, 3)->text(), "#204060");
    // So does Enter on a colour cell.
    windows.modalScripts.enqueue([](QWidget&) { return int(QDialog::Rejected); });
    values.setCurrentCell(1, 2);
    test::PressKey(values, Qt::Key_Return);
    EXPECT_EQ(windows.opened.last(), "cmdlg");
    // A value that is not a number is named and refused.
    values.item(2, 1)->setText(QStringLiteral("علي جعفري"));
    // Saving is refused and the offending text is quoted in the message; the dialog's result is
    // not Accepted.
    Click(colours, "cmdContinue");
    EXPECT_EQ(prompter.last().text, kColourValueNotNumberMessage.arg(QStringLiteral("علي جعفري")));
    EXPECT_NE(colours.result(), QDialog::Accepted);
    // With both boxes now ticked, the rule is saved with type 3, as the read-back below checks.
    Child<QCheckBox>(colours, "chkBackColor")->setChecked(true);
    // Trimming and digit conversion happen before the repeat check, so this cell clashes with the
    // earlier value 1.
    values.item(2, 1)->setText(QStringLiteral(" ۰۱ ")); // the same number
    Click(colours, "cmdContinue");
    EXPECT_EQ(prompter.last().text, kRepeatedValueMessage);
    // Emptied again, this row counts as the trailing entry row and is not saved, leaving two
    // stored values.
    values.item(2, 1)->setText("");
    // Delete on the column combo clears its choice to index -1; the saved rule then has no column,
    // stored as NULL.
    test::PressKey(column, Qt::Key_Delete);
    EXPECT_EQ(column.currentIndex(), -1);
    Click(colours, "cmdContinue");
    EXPECT_EQ(colours.result(), QDialog::Accepted);

    // Reads the rule back through the same loader the control uses, rather than only by SQL.
    const RowColourRule stored = LoadRowColors(db(), kInvoices);
    EXPECT_EQ(stored.gridColumn, -1); // cleared: stored as NULL
    EXPECT_TRUE(scalar("select ColoryReportColumn from tblKelvoReport where ID = 2").isNull());
    EXPECT_EQ(stored.type, 3);
    ASSERT_EQ(stored.values.size(), 2);
    // `values[1]` is the row typed as "1", held as the whole number 1.
    EXPECT_EQ(stored.values[1].value, Number::Whole(1));
    EXPECT_EQ(stored.values[1].backColor, 0x604020u);
    EXPECT_EQ(stored.values[0].foreColor, 0x0000FFu);
}

TEST_F(ShapingWindows, AReportWithoutColoursOpensEmpty)
{
    test::RunToEnd(control, kEmployees);
    FormRowColors colours(session, prompter, windows, kEmployees, *control.ResultGrid());
    // Only the empty entry row is shown: no values, no column and neither colour kind.
    EXPECT_EQ(Child<QTableWidget>(colours, "FlexColor")->rowCount(), 1);
    EXPECT_EQ(Child<QComboBox>(colours, "cmbColoryReportColumn")->currentIndex(), -1);
    EXPECT_FALSE(Child<QCheckBox>(colours, "chkForeColor")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(colours, "chkBackColor")->isChecked());
    // An ID with no report row still yields colouring type 1 rather than an error.
    EXPECT_EQ(ReadColoringType(db(), 987654), 1);
}

namespace {

// Chooses an item of the editor's column list and adds it.
void AddOperand(FormAddExpr& editor, const QString& item)
{
    // `findText` returns -1 when the item is absent, which clears the combo's choice before Add is
    // clicked.
    auto* column = Child<QComboBox>(editor, "cmbColumn");
    column->setCurrentIndex(column->findText(item));
    Click(editor, "cmdAdd");
}

} // namespace

TEST_F(ShapingWindows, TheExpressionEditorAlternatesOperandsAndOperatorsInBothLanguages)
{
    // Heading index 3 becomes column number 3 in the English form: `C3` for the current-row item
    // and `P3` for the previous-row item. The last, empty heading is the column being defined.
    const QStringList headings{"", "الف", "ب", "پ", ""};
    // Titles already taken by other expressions; saving with one of them is refused.
    FormAddExpr editor(session, prompter, windows, headings, {"موجود"});
    auto& english = *Child<QLineEdit>(editor, "txtExpr");
    // Operators stay disabled until an operand is in place, and after an operand Add is disabled,
    // so the expression alternates.
    EXPECT_FALSE(Child<QAction>(editor, "cmdPlus")->isEnabled());
    AddOperand(editor, "پ (سطر جاري)");
    EXPECT_FALSE(Child<QAction>(editor, "cmdAdd")->isEnabled());
    Click(editor, "cmdMinus");
    AddOperand(editor, "پ (سطر قبلي)");
    EXPECT_EQ(english.text(), "C3-P3");
    EXPECT_EQ(Child<QLineEdit>(editor, "txtFarsiExpr")->text(), "پ (سطر جاري)-پ (سطر قبلي)");
    // The column being defined has no heading and cannot be read from the current row.
    Click(editor, "cmdPlus");
    // The empty-headed current-row item names the column under definition, and the window refuses
    // it with `kCurrentColumnRefused`.
    AddOperand(editor, " (سطر جاري)");
    EXPECT_EQ(prompter.last().text, kCurrentColumnRefused);
    // Typed text is taken as a constant: the Persian digits become "12" and the letters are
    // dropped, so the expression grows by `+12`.
    Child<QComboBox>(editor, "cmbColumn")->setEditText("۱۲abc");
    Click(editor, "cmdAdd");
    EXPECT_EQ(english.text(), "C3-P3+12");

    // Both expressions follow the box; then the first row's alone.
    Child<QRadioButton>(editor, "optFirstRowExpression")->click();
    english.setText("C1");
    Child<QLineEdit>(editor, "txtDescription")->setText("موجود");
    Click(editor, "cmdOK");
    EXPECT_EQ(prompter.last().text, kDuplicateTitleMessage);
    // Surrounding spaces are trimmed from the title before it is stored.
    Child<QLineEdit>(editor, "txtDescription")->setText(" تغيير ");
    // Index 1 of the positive-only combo is stored as `true`.
    Child<QComboBox>(editor, "cmbJustShowPositiveValue")->setCurrentIndex(1);
    Click(editor, "cmdOK");
    ASSERT_TRUE(editor.result());
    EXPECT_EQ(editor.result()->expression.title, "تغيير");
    EXPECT_EQ(editor.result()->expression.general, "C3-P3+12");
    EXPECT_EQ(editor.result()->expression.firstRow, "C1");
    EXPECT_EQ(editor.result()->expression.positiveOnly, std::optional<bool>(true));
}

TEST_F(ShapingWindows, TheExpressionListIsWrittenInItsOrderOnlyByItsOk)
{
    // A stored expression with a NULL first-row expression, occupying position 0.
    db().execute("insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name, GeneralExpression, "
                 "FirstRowExpression) values (2, 0, 'اول', 'C4', NULL)");
    // The headings are the five result columns, with the stored expression's own title at index 6.
    // `C4` is thus shown as heading 4 with the current-row suffix.
    FormExprFlex list(session, prompter, windows, kInvoices, {"", "شماره", "تاريخ", "مشتري", "مبلغ", "تسويه", "اول"});
    auto& grid = *Child<QTableWidget>(list, "flexExpr");
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 2)->text(), "مبلغ (سطر جاري)");
    EXPECT_EQ(grid.item(0, 3)->text(), "مبلغ (سطر جاري)"); // a NULL first-row expression is the general one
    // The editor script builds `P6+C4`: heading 6 from the previous row, plus heading 4 from the
    // current row. The title carries single quotes and is read back unchanged after saving.
    windows.modalScripts.enqueue([](QWidget& w) {
        auto& editor = static_cast<FormAddExpr&>(w);
        AddOperand(editor, "اول (سطر قبلي)");
        Click(editor, "cmdPlus");
        AddOperand(editor, "مبلغ (سطر جاري)");
        Child<QLineEdit>(editor, "txtDescription")->setText("جمع 'كل'");
        Click(editor, "cmdOK");
        return int(QDialog::Accepted);
    });
    // New opens the editor modally and runs the queued script; the accepted expression becomes a
    // second grid row.
    Click(list, "cmdNew");
    ASSERT_EQ(grid.rowCount(), 2);
    // The new row moves above the stored one; this grid order becomes the `ColumnNumber` order on
    // save, making the new one 0 and the old one 1.
    Click(list, "cmdMoveUp");
    EXPECT_EQ(grid.item(0, 1)->text(), "جمع 'كل'");
    // Cancel asks; no keeps the window open and nothing is written.
    prompter.answerNo();
    // Shown first, so that staying visible after a declined Cancel is a real check.
    list.show();
    Click(list, "cmdCancel");
    EXPECT_TRUE(list.isVisible());
    // Still one row: the window writes nothing to the database before OK.
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportExpression where ReportID = 2").toInt(), 1);
    Click(list, "cmdOK");
    EXPECT_EQ(scalar("select Name from tblKelvoReportExpression where ReportID = 2 and ColumnNumber = 0").toString(),
              "جمع 'كل'");
    EXPECT_EQ(scalar("select GeneralExpression from tblKelvoReportExpression where ReportID = 2 and ColumnNumber = 0")
                  .toString(),
              "P6+C4");
    EXPECT_EQ(scalar("select Name from tblKelvoReportExpression where ReportID = 2 and ColumnNumber = 1").toString(),
              "اول");
    // The report shows both after its result columns.
    test::RunToEnd(control, kInvoices);
    // The two expressions follow the five result columns, at indices 5 and 6 in grid order.
    const QStringList headings = control.ResultGrid()->resultModel()->table().columns();
    ASSERT_EQ(headings.size(), 7);
    EXPECT_EQ(headings[5], "جمع 'كل'");
    EXPECT_EQ(headings[6], "اول");

    // Deleting every row and saving leaves the report without expressions.
    FormExprFlex again(session, prompter, windows, kInvoices, {"", "a"});
    // Each Delete asks first, so a yes is queued before each of the two clicks.
    for (int i = 0; i < 2; ++i) {
        prompter.answerYes();
        Click(again, "cmdDelete");
    }
    Click(again, "cmdOK");
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportExpression where ReportID = 2").toInt(), 0);
}

TEST_F(ShapingWindows, ColumnFormatsAreWrittenForThePresentationShownAndKeepTheMergeTypes)
{
    test::RunToEnd(control, kInvoices);
    // A merge type and a transpose width set beforehand, to show that saving formats leaves both
    // untouched.
    db().execute("update tblKelvoReportLayout set MergeType = 2 where ReportID = 2 and ColumnNumber = 4");
    db().execute("insert into tblKelvoReportTranspose (ReportID, ColumnNumber, Width) values (2, 1, 777)");
    FormFormat format(session, prompter, windows, kInvoices, control);
    auto& column = *Child<QComboBox>(format, "cmbColName");
    ASSERT_EQ(column.count(), 5);
    EXPECT_EQ(Child<QLineEdit>(format, "txtGridRowHeight")->text(),
              scalar("select GridRowHeight from tblKelvoReport where ID = 2").toString());
    // No column is chosen on opening, so the width box stays empty.
    EXPECT_TRUE(Child<QLineEdit>(format, "txtColSize")->text().isEmpty()); // nothing chosen yet
    // A report without a stored height shows 240.
    FormFormat plain(session, prompter, windows, 987654, control);
    EXPECT_EQ(Child<QLineEdit>(plain, "txtGridRowHeight")->text(), "240");
    // Combo index 1 is grid column 2, matching `ColWidth(2)` and `ColumnNumber = 2`.
    column.setCurrentIndex(1);
    EXPECT_EQ(Child<QLineEdit>(format, "txtColSize")->text(), QString::number(control.ResultGrid()->ColWidth(2)));
    Child<QLineEdit>(format, "txtColSize")->setText("2250");
    // `setText` does not emit `textEdited`, which Qt sends only for user edits, so the signal is
    // emitted by hand to act as typing.
    Q_EMIT Child<QLineEdit>(format, "txtColSize")->textEdited("2250");
    Child<QRadioButton>(format, "optAlign7")->click();
    Child<QLineEdit>(format, "txtGridRowHeight")->setText("320");
    Click(format, "cmdContinue");
    ASSERT_EQ(format.result(), QDialog::Accepted);
    EXPECT_EQ(scalar("select Width from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 2").toInt(), 2250);
    EXPECT_EQ(scalar("select Alignment from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 2").toInt(), 7);
    EXPECT_EQ(scalar("select MergeType from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 4").toInt(), 2);
    // Still five layout rows: saving updates the existing rows and adds none.
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportLayout where ReportID = 2").toInt(), 5);
    EXPECT_EQ(scalar("select GridRowHeight from tblKelvoReport where ID = 2").toInt(), 320);
    EXPECT_EQ(scalar("select Width from tblKelvoReportTranspose where ReportID = 2").toInt(), 777);
    // The display control draws the stored width the next time.
    control.ReapplyLayout();
    // The tolerance lets the stored width come back with a small rounding difference.
    EXPECT_NEAR(control.ResultGrid()->ColWidth(2), 2250, 15);
}

// A column's numbers read as the user chose. The invoice numbers, codes,
// show ungrouped and the amounts, money, with two places until the user
// chooses otherwise; the choice is stored with the layout and read by the
// next run. A repository without the optional column offers no such choice
// and still saves the rest.
TEST_F(ShapingWindows, NumberFormatsAreChosenPerColumnAndStored)
{
    test::RunToEnd(control, kInvoices);
    const ResultModel& model = *control.ResultGrid()->resultModel();
    const QString number = model.index(0, 0).data().toString(), amount = model.index(0, 3).data().toString();
    // At least four characters long, so a grouped form would have to contain a separator.
    ASSERT_GE(number.size(), 4);
    EXPECT_FALSE(number.contains(u',')) << number.toStdString();
    EXPECT_TRUE(amount.endsWith(".00") && amount.contains(u',')) << amount.toStdString();

    FormFormat format(session, prompter, windows, kInvoices, control);
    auto& column = *Child<QComboBox>(format, "cmbColName");
    auto& grouped = *Child<QCheckBox>(format, "chkGroupDigits");
    auto& places = *Child<QComboBox>(format, "cmbDecimals");
    // Index 0 is grid column 1. It shows ungrouped with decimals data -1, and once grouping is
    // ticked it is stored as `#,##0.*`.
    column.setCurrentIndex(0);
    EXPECT_FALSE(grouped.isChecked());
    EXPECT_EQ(places.currentData().toInt(), -1);
    grouped.setChecked(true);
    // The amounts show grouped by default, so the box reads checked on switching. Choosing 0
    // places stores `#,##0`, while untouched column 2 stays NULL.
    column.setCurrentIndex(3);
    EXPECT_TRUE(grouped.isChecked());
    places.setCurrentIndex(places.findData(0));
    Click(format, "cmdContinue");
    ASSERT_EQ(format.result(), QDialog::Accepted);
    EXPECT_EQ(scalar("select NumberFormat from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 1"),
              QVariant("#,##0.*"));
    EXPECT_EQ(scalar("select NumberFormat from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 4"),
              QVariant("#,##0"));
    EXPECT_TRUE(
        scalar("select NumberFormat from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 2").isNull());
    test::RunToEnd(control, kInvoices);
    EXPECT_TRUE(model.index(0, 0).data().toString().contains(u','));
    // The amount loses its ".00" ending (three characters) and keeps everything else.
    EXPECT_EQ(model.index(0, 3).data().toString(), amount.chopped(3));

    // An older repository: no choice offered, the rest saved.
    for (const char* table : {"tblKelvoReportLayout", "tblKelvoReportTranspose"})
        db().execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN NumberFormat").arg(table));
    // With the `NumberFormat` columns dropped from both tables, the window must open, hide the
    // grouping choice and still save the alignment.
    FormFormat older(session, prompter, windows, kInvoices, control);
    // `isVisibleTo` is used because the window is never shown, so plain `isVisible` would be false
    // in either case.
    EXPECT_FALSE(Child<QCheckBox>(older, "chkGroupDigits")->isVisibleTo(&older));
    Child<QComboBox>(older, "cmbColName")->setCurrentIndex(1);
    Child<QRadioButton>(older, "optAlign1")->click();
    Click(older, "cmdContinue");
    ASSERT_EQ(older.result(), QDialog::Accepted);
    EXPECT_EQ(scalar("select Alignment from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 2").toInt(), 1);
}

// Without a stored order the preview lists the values as the grid sorts
// the column: a text column's in Persian order, numbers as numbers.
TEST_F(ShapingWindows, DistributionPreviewSortsAsTheGrid)
{
    test::RunToEnd(control, kInvoices);
    // ID 0 has no stored order, so the preview falls back to the grid's own sort.
    FormInColumns columns(session, prompter, windows, 0, control);
    auto& distributing = *Child<QComboBox>(columns, "cmbDisColumn");
    auto& preview = *Child<QListWidget>(columns, "lstDistinctVals");
    const auto shown = [&] {
        QStringList texts;
        for (int i = 0; i < preview.count(); ++i)
            texts << preview.item(i)->text();
        return texts;
    };
    // Combo index 1 is the text column; its preview must equal the same list sorted by
    // `text::SortTexts`.
    distributing.setCurrentIndex(1); // the customer's name
    Click(columns, "cmdOrderColumns");
    ASSERT_GT(preview.count(), 2) << shown().join(" | ").toStdString();
    QStringList names = shown();
    text::SortTexts(names);
    EXPECT_EQ(shown(), names);
    distributing.setCurrentIndex(0); // the invoice number
    // The invoice numbers, read as numbers, must ascend. Text order would put "10" before "9".
    QList<qlonglong> numbers;
    for (const QString& n : shown())
        numbers << n.toLongLong();
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_GT(numbers.size(), 9); // past one digit: not in text order
}

TEST_F(ShapingWindows, DistributionStoresItsColumnsAndThePreviewOrder)
{
    test::RunToEnd(control, kInvoices);
    // The stored preview order is "1" then "0", the reverse of sorted order.
    db().execute("insert into tblKelvoReportDistributionDetail (ReportID, Value, Sequence) values (2, '1', 1), "
                 "(2, '0', 2)");
    FormInColumns columns(session, prompter, windows, kInvoices, control);
    auto& distributing = *Child<QComboBox>(columns, "cmbDisColumn");
    auto& values = *Child<QListWidget>(columns, "lstValueColumns");
    // Nothing is chosen on opening, and the preview button is disabled until a distributing column
    // is.
    EXPECT_EQ(distributing.currentIndex(), -1);
    EXPECT_FALSE(Child<QAction>(columns, "cmdOrderColumns")->isEnabled());
    // Nothing chosen: saving does nothing.
    Click(columns, "cmdContinue");
    // Saving with nothing chosen leaves result 0 and `MakeTranspose` at 0.
    EXPECT_EQ(columns.result(), 0);
    EXPECT_EQ(scalar("select MakeTranspose from tblKelvoReport where ID = 2").toInt(), 0);

    // Combo index 4 is grid column 5, stored as `ColumnNumber = 5`.
    distributing.setCurrentIndex(4); // grid column 5: settled or not
    Click(columns, "cmdOrderColumns");
    // The button's text changes to `<<` once the preview is open.
    EXPECT_EQ(Child<QAction>(columns, "cmdOrderColumns")->text(), "<<");
    auto& preview = *Child<QListWidget>(columns, "lstDistinctVals");
    ASSERT_EQ(preview.count(), 2);
    EXPECT_EQ(preview.item(0)->text(), "1"); // the stored order
    EXPECT_EQ(Child<QLabel>(columns, "lblCount")->text(), kNewHeadingsLabel + kItemsCount.arg(2));
    preview.setCurrentRow(0);
    // Moving "1" down makes the order "0", "1", which is stored and later used for the headings.
    Click(columns, "cmdMoveDown");
    EXPECT_EQ(preview.item(1)->text(), "1");
    // Column 4 is stored with `TransposeType` 2 and the distributing column with 1. Selecting the
    // distributing column as a value adds no second type-2 row, so the count stays 1.
    values.item(3)->setSelected(true); // the amount
    values.item(4)->setSelected(true); // the distributing column itself
    Click(columns, "cmdContinue");
    ASSERT_EQ(columns.result(), QDialog::Accepted);
    EXPECT_EQ(scalar("select MakeTranspose from tblKelvoReport where ID = 2").toInt(), 1);
    EXPECT_EQ(scalar("select TransposeType from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 5").toInt(),
              1);
    EXPECT_EQ(scalar("select TransposeType from tblKelvoReportLayout where ReportID = 2 and ColumnNumber = 4").toInt(),
              2);
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportLayout where ReportID = 2 and TransposeType = 2").toInt(), 1);
    EXPECT_EQ(LoadDistributionOrder(db(), kInvoices), (QStringList{"0", "1"}));

    // The control shows the distribution with the headings in that order.
    control.RefreshReport();
    ASSERT_TRUE(control.AlternateShown());
    const QStringList headings = control.AlternateGrid()->resultModel()->table().columns();
    // The distributed headings come last, in the stored preview order.
    EXPECT_EQ(headings.mid(headings.size() - 2), (QStringList{"0", "1"}));

    // A hierarchical report takes one value column only.
    db().execute("update tblKelvoReport set MakeTree = 1 where ID = 2");
    test::RunToEnd(control, kInvoices);
    ASSERT_TRUE(control.IsTreeReport());
    {
        FormInColumns tree(session, prompter, windows, kInvoices, control);
        auto& list = *Child<QListWidget>(tree, "lstValueColumns");
        // On a tree report, selecting a second value column brings up `kTreeMultipleMessage` and
        // undoes the selection, keeping the stored one.
        list.item(2)->setSelected(true); // a second one besides the stored amount
        EXPECT_EQ(prompter.last().text, kTreeMultipleMessage);
        EXPECT_FALSE(list.item(2)->isSelected());
        EXPECT_TRUE(list.item(3)->isSelected());
    }
    db().execute("update tblKelvoReport set MakeTree = 0 where ID = 2");

    // Removing asks, and deletes the distributed layout too.
    db().execute("insert into tblKelvoReportTranspose (ReportID, ColumnNumber, Width) values (2, 1, 500)");
    FormInColumns again(session, prompter, windows, kInvoices, control);
    // Reopened, the window restores the saved distributing column and value column.
    EXPECT_EQ(Child<QComboBox>(again, "cmbDisColumn")->currentIndex(), 4);
    EXPECT_TRUE(Child<QListWidget>(again, "lstValueColumns")->item(3)->isSelected());
    prompter.answerYes();
    Click(again, "cmdDelete");
    EXPECT_EQ(scalar("select MakeTranspose from tblKelvoReport where ID = 2").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportLayout where ReportID = 2 and TransposeType <> 0").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportTranspose where ReportID = 2").toInt(), 0);
}

TEST_F(ShapingWindows, TheChartDrawsTheStoredDefinitionAndIsShownWithTheReport)
{
    constexpr qint32 kCustomerSummary = 3; // the demo stores its chart: names across, sums up
    test::RunToEnd(control, kCustomerSummary);
    const int rows = int(control.ResultGrid()->resultModel()->table().rowCount());
    // The chart stays hidden while the report does not show its diagram.
    EXPECT_TRUE(control.ChartView()->isHidden());
    FormDiagram chart(session, prompter, windows, kCustomerSummary, "خلاصه", control);
    auto& across = *Child<QListWidget>(chart, "lstRow");
    EXPECT_TRUE(across.item(0)->isSelected());
    EXPECT_TRUE(Child<QListWidget>(chart, "lstColumns")->item(2)->isSelected());
    EXPECT_EQ(Child<QComboBox>(chart, "cmbDiagramType")->currentData().toInt(), 3);
    // View mode hides the definition frame and draws the chart from the stored choices.
    Child<QRadioButton>(chart, "optViewReport")->click();
    EXPECT_TRUE(Child<QWidget>(chart, "Frame1")->isHidden());
    ASSERT_EQ(chart.data().series.size(), 1);
    // One category per result row, in a single series.
    EXPECT_EQ(chart.data().categories.size(), rows);
    ASSERT_NE(chart.chartView().chart(), nullptr);
    QChart& drawn = *chart.chartView().chart();
    EXPECT_EQ(drawn.series().size(), 1);
    // Every row is a category with its whole label, room is made for them
    // all, and the values keep their own units (sums past a million).
    auto* categories = qobject_cast<QBarCategoryAxis*>(drawn.axes(Qt::Horizontal).first());
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->count(), rows);
    // The view is given at least 20 pixels of width per category.
    EXPECT_GE(chart.chartView().minimumWidth(), rows * 20);
    auto* values = qobject_cast<QValueAxis*>(drawn.axes(Qt::Vertical).first());
    ASSERT_NE(values, nullptr);
    EXPECT_GT(values->max(), 1000000);
    // Accumulated, the running totals stand on an axis of their own.
    Child<QCheckBox>(chart, "chkAffair")->setChecked(true);
    EXPECT_EQ(chart.chartView().chart()->axes(Qt::Vertical).size(), 2);
    EXPECT_EQ(chart.chartView().chart()->series().size(), 2);
    Child<QCheckBox>(chart, "chkAffair")->setChecked(false);

    // One horizontal column at a time; saved twice, one chart row.
    Child<QRadioButton>(chart, "optDefReport")->click();
    // The horizontal list allows one column at a time, so choosing row 1 deselects row 0.
    across.setCurrentRow(1);
    EXPECT_FALSE(across.item(0)->isSelected());
    across.setCurrentRow(0);
    Child<QCheckBox>(chart, "chkShowDiagram")->setChecked(true);
    // Saving the same chart twice must leave exactly one diagram row and one column row.
    Click(chart, "cmdOK");
    FormDiagram again(session, prompter, windows, kCustomerSummary, "خلاصه", control);
    EXPECT_TRUE(Child<QCheckBox>(again, "chkShowDiagram")->isChecked());
    Click(again, "cmdOK");
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportDiagram where ReportID = 3").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from tblKelvoReportDiagramCols where ReportID = 3").toInt(), 1);
    EXPECT_EQ(scalar("select ShowDiagram from tblKelvoReport where ID = 3").toInt(), 1);

    // The report now shows its chart beside the grid.
    control.RefreshReport();
    EXPECT_FALSE(control.ChartView()->isHidden());
    ASSERT_NE(control.ChartView()->chart(), nullptr);
    EXPECT_EQ(control.ChartView()->chart()->series().size(), 1);
}

// Pictures of the shaping windows and of a shaped result with its chart,
// written only when KELVO_SHOTS_DIR names a folder.
TEST_F(ShapingWindows, WindowsFitTheScreen)
{
    // `ShowFitted` writes pictures only when this folder is named; otherwise the windows are just
    // shown fitted.
    const QString folder = test::PicturesFolder();
    const auto shoot = [&](QWidget& window, const char* name) { test::ShowFitted(window, folder, name); };
    test::RunToEnd(control, kInvoices);
    FormMerge merge(session, prompter, windows, kInvoices, control);
    // A merge type is chosen so the picture shows a filled state.
    setType(merge, 5, 1);
    shoot(merge, "FormMerge");
    FormRowColors colours(session, prompter, windows, kInvoices, *control.ResultGrid());
    shoot(colours, "FormRowColors");
    const QStringList headings{"", "شماره فاكتور", "تاريخ", "مشتري", "مبلغ كل", "تسويه شده"};
    // The empty heading appended is the column being defined, so the previous-row item with an
    // empty name refers to it.
    FormAddExpr editor(session, prompter, windows, headings + QStringList{QString()}, {});
    AddOperand(editor, "مبلغ كل (سطر جاري)");
    Click(editor, "cmdPlus");
    AddOperand(editor, " (سطر قبلي)");
    Child<QLineEdit>(editor, "txtDescription")->setText("جمع تجمعي");
    shoot(editor, "FormAddExpr");
    FormFormat format(session, prompter, windows, kInvoices, control);
    Child<QComboBox>(format, "cmbColName")->setCurrentIndex(3);
    shoot(format, "FormFormat");
    FormInColumns columns(session, prompter, windows, kInvoices, control);
    Child<QComboBox>(columns, "cmbDisColumn")->setCurrentIndex(4);
    Click(columns, "cmdOrderColumns");
    shoot(columns, "FormInColumns");

    // Report 3 is given a shown chart, a colour rule and an expression, so the final picture holds
    // all three.
    db().execute("update tblKelvoReport set ShowDiagram = 1, ColoryReportColumn = 1, ColoringType = 3 where ID = 3");
    db().execute("insert into tblKelvoReportColor (ReportID, Value, ForeColor, BackColor) values (3, 0, 0, 0)");
    db().execute("insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name, GeneralExpression, "
                 "FirstRowExpression) values (3, 0, 'جمع تجمعي', 'P4+C3', 'C3')");
    test::RunToEnd(control, 3);
    FormDiagram chart(session, prompter, windows, 3, "خلاصه فروش مشتريان", control);
    // `findData(1)` picks the chart type by its stored value rather than by list position.
    Child<QComboBox>(chart, "cmbDiagramType")->setCurrentIndex(Child<QComboBox>(chart, "cmbDiagramType")->findData(1));
    shoot(chart, "FormDiagramDefine");
    Child<QRadioButton>(chart, "optViewReport")->click();
    shoot(chart, "FormDiagramView");
    // Sized before the shot so the grid and the chart fit in a single picture.
    control.resize(1100, 560);
    shoot(control, "ShapedReportWithChart");
}
