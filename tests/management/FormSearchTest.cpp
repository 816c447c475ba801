// The report search window over the demo catalogue, offscreen.
#include "management/ui/FormSearch.h"
#include "ManagementFixture.h"
#include "controls/ui/KelvoDate.h"
#include "controls/ui/KelvoSelector.h"
#include "support/QStringPrinter.h"
#include "support/WindowFixture.h"
#include "text/Collation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

using namespace kelvo;
using namespace kelvo::management;

namespace {

// Fixture that builds a fresh FormSearch over the fixture's session and prompter for each test,
// then gives short helpers to reach its children by object name and read or drive the results
// grid.
struct FormSearchWindow : test::ManagementFixture {
    std::unique_ptr<FormSearch> form;

    void SetUp() override
    {
        form = std::make_unique<FormSearch>(session, prompter);
        form->show();
        // The pending events are handled so that the shown window and its children are laid out
        // and ready before a test looks at them or sends input.
        QApplication::processEvents();
    }

    template <typename T>
    T* child(const char* name)
    {
        return test::Child<T>(*form, name);
    }
    QTableView* grid() { return child<QTableView>("FlexSearchResult"); }
    int rows() { return grid()->model()->rowCount(); }
    // Reads a cell's display text through the grid's own model, so after a header sort it gives
    // the order that is on screen.
    QString cell(int r, int c) { return grid()->model()->index(r, c).data().toString(); }
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < rows(); ++r)
            texts << cell(r, c);
        return texts;
    }
    void press(QWidget* target, int key) { test::PressKey(*target, key); }
    void search() { test::Click(*form, "cmdSearch"); }
    // Wraps the optional chosen report in a list: an empty list when nothing was chosen, one id
    // otherwise, so tests can compare it directly with EXPECT_EQ.
    QList<qint32> viewed() const
    {
        return form->chosenReport() ? QList<qint32>{*form->chosenReport()} : QList<qint32>{};
    }
    // Sends the same press, release, double-click, release sequence that a real double click
    // gives, aimed at the centre of the cell, to the grid's viewport.
    void doubleClick(int row, int col)
    {
        const QPoint at = grid()->visualRect(grid()->model()->index(row, col)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // On each release the pressed-buttons state is NoButton; on the press and double-click
            // events it is the left button.
            QMouseEvent event(type, at, grid()->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid()->viewport(), &event);
        }
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(FormSearchWindow, OpensRightToLeftWithEveryControl)
{
    EXPECT_EQ(form->windowTitle(), "جستجوي گزارش");
    EXPECT_EQ(form->layoutDirection(), Qt::RightToLeft);
    for (const char* name : {"txtTitle", "txtAlias", "txtDesc"})
        EXPECT_TRUE(child<QLineEdit>(name)->text().isEmpty()) << name;
    for (const char* name : {"gmpSystem", "mptFormType", "gmpCreatorName"}) {
        auto* selector = child<controls::KelvoSelector>(name);
        EXPECT_TRUE(selector->IsEmpty()) << name;
        EXPECT_FALSE(selector->rows().isEmpty()) << name; // the views were read
    }
    EXPECT_TRUE(child<controls::KelvoSelector>("gmpSystem")->Active());
    EXPECT_EQ(child<controls::KelvoSelector>("mptFormType")->Title(), "فرمها");
    for (const char* name : {"gdcBeginDate", "gdcEndDate"})
        EXPECT_TRUE(child<controls::KelvoDate>(name)->IsEmpty());
    for (const char* name : {"chkIsGeneral", "chkIsPrivate", "chkMakeTree", "chkIsNotTree"})
        EXPECT_TRUE(child<QCheckBox>(name)->isChecked()) << name;
    for (const char* name : {"chkTempList", "chkFormSearch"})
        EXPECT_FALSE(child<QCheckBox>(name)->isChecked()) << name;
    EXPECT_TRUE(child<QAction>("cmdNewSearch")->isEnabled());
    QStringList headings;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        headings << grid()->model()->headerData(c, Qt::Horizontal).toString();
    // Six columns, with the row counter first and the report number last.
    EXPECT_EQ(headings, (QStringList{"رديف", "عنوان", "سيستم", "گروه", "ملاحظات", "شماره"}));
    EXPECT_EQ(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(rows(), 0);
}

TEST_F(FormSearchWindow, SearchListsReportsAndDoubleClickOpensOne)
{
    search();
    // Column 5 holds the report numbers and column 0 the row counter, so both read 1 to 8 in the
    // unsorted demo result.
    EXPECT_EQ(column(5), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(cell(1, 1), fa("فاکتورهای فروش"));
    EXPECT_EQ(cell(1, 4), fa("فاکتورها با نام مشتری"));
    EXPECT_FALSE(cell(1, 2).isEmpty()); // subsystem name
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(viewed().isEmpty());

    // Row 2 is the third row, whose report number is 3, so the double click chooses report 3,
    // accepts the dialog and hides it.
    doubleClick(2, 1);
    EXPECT_EQ(viewed(), QList<qint32>{3});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// A date typed that is not one stops the search with its message, instead
// of searching without it.
TEST_F(FormSearchWindow, AnImpossibleDateStopsTheSearch)
{
    // The editable text sits inside the KelvoDate as a line edit named txtDate; setText alone does
    // not emit editingFinished, so the test emits it itself.
    auto* entry = test::Child<QLineEdit>(*test::Child<QWidget>(*form, "gdcBeginDate"), "txtDate");
    entry->setText("1403/13/01");
    Q_EMIT entry->editingFinished();
    search();
    ASSERT_FALSE(prompter.entries().isEmpty());
    EXPECT_EQ(prompter.last().text, QStringLiteral("«1403/13/01» تاريخ درستي نيست: چنين ماه يا روزي در تقويم نيست."));
    // No rows appear, which shows the search never ran.
    EXPECT_TRUE(column(5).isEmpty());
}

// A click on a heading sorts the reports found: titles in Persian order,
// numbers as numbers; the chosen row is the one shown there.
TEST_F(FormSearchWindow, AHeadingSortsTheReportsFound)
{
    search();
    QHeaderView* header = grid()->horizontalHeader();
    const QStringList found = column(1);
    header->setSortIndicator(1, Qt::AscendingOrder);
    QStringList titles = found;
    // The expected order comes from the same Persian collation the grid is required to follow.
    text::SortTexts(titles);
    EXPECT_EQ(column(1), titles);
    EXPECT_NE(column(1), found); // the demo's titles are not found in that order
    // After sorting, the sales invoice row is found by its title, so the test checks that Enter
    // picks the report on the sorted row (report 2), not the one at that row index before the
    // sort.
    const int pos = int(column(1).indexOf(fa("فاکتورهای فروش")));
    grid()->setCurrentIndex(grid()->model()->index(pos, 0));
    press(grid(), Qt::Key_Return);
    EXPECT_EQ(viewed(), QList<qint32>{2});
}

TEST_F(FormSearchWindow, AHeadingSortsNumbersAsNumbers)
{
    search();
    grid()->horizontalHeader()->setSortIndicator(5, Qt::DescendingOrder);
    EXPECT_EQ(column(5), (QStringList{"8", "7", "6", "5", "4", "3", "2", "1"}));
    // Sorting by the row counter returns the report numbers to ascending order.
    grid()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_EQ(column(5), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST_F(FormSearchWindow, EnterOnARowOpensIt)
{
    search();
    // Row index 3 is the fourth row, report 4 in the unsorted result.
    grid()->setCurrentIndex(grid()->model()->index(3, 0));
    press(grid(), Qt::Key_Return);
    EXPECT_EQ(viewed(), QList<qint32>{4});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormSearchWindow, SingleMatchOpensAtOnce)
{
    // This title filter matches a single report (number 3), which opens at once: the window closes
    // and no message is shown.
    child<QLineEdit>("txtTitle")->setText("خلاصه");
    search();
    EXPECT_EQ(viewed(), QList<qint32>{3});
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(FormSearchWindow, EnterInAFilterRunsTheSearch)
{
    QLineEdit* alias = child<QLineEdit>("txtAlias");
    alias->setText("sales");
    alias->setFocus();
    press(alias, Qt::Key_Return);
    QApplication::processEvents();
    // The alias filter leaves reports 3 and 5; Enter only runs the search and does not open either
    // report.
    EXPECT_EQ(column(5), (QStringList{"3", "5"}));
    EXPECT_TRUE(viewed().isEmpty());
}

TEST_F(FormSearchWindow, UntickedPairGivesAnEmptyListAndNewSearchClears)
{
    // With both the general and the private box unticked, no report can match, so the grid stays
    // empty and the window stays open.
    child<QCheckBox>("chkIsGeneral")->setChecked(false);
    child<QCheckBox>("chkIsPrivate")->setChecked(false);
    search();
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(viewed().isEmpty());
    EXPECT_TRUE(form->isVisible());

    child<QCheckBox>("chkIsGeneral")->setChecked(true);
    child<QCheckBox>("chkIsPrivate")->setChecked(true);
    // The notes text is set and then cleared, so this search runs with empty notes but with a
    // system, a start date and the temp-list box.
    child<QLineEdit>("txtDesc")->setText("x");
    child<controls::KelvoSelector>("gmpSystem")->setID(2);
    child<controls::KelvoDate>("gdcBeginDate")->setValue(QDate(2024, 5, 1));
    child<QCheckBox>("chkTempList")->setChecked(true);
    child<QLineEdit>("txtDesc")->setText("");
    search();
    ASSERT_GT(rows(), 0);
    // New Search empties the grid and the filters, but the check boxes return to their defaults:
    // private is ticked again and temp list is unticked.
    test::Click(*form, "cmdNewSearch");
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(child<controls::KelvoSelector>("gmpSystem")->IsEmpty());
    EXPECT_TRUE(child<controls::KelvoDate>("gdcBeginDate")->IsEmpty());
    EXPECT_TRUE(child<QCheckBox>("chkIsPrivate")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkTempList")->isChecked());
    // filters() reflects the cleared controls: no notes, no system and no start date.
    const repository::SearchFilters f = form->filters();
    EXPECT_TRUE(f.notes.isEmpty() && !f.systemID && f.fromDate.isEmpty());
}

TEST_F(FormSearchWindow, DatabaseFailureIsShown)
{
    // Dropping a table the search reads makes its query fail; the test expects exactly one error
    // prompt with details, an empty grid and a window that stays open.
    db().execute("DROP TABLE tblKelvoSystem");
    search();
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(prompter.entriesOf(front::ScriptedPrompter::Kind::Error).size(), 1);
    EXPECT_FALSE(prompter.last().details.isEmpty());
    EXPECT_TRUE(form->isVisible());
}

// The window after a search fits the screen; a picture of it when
// KELVO_SHOTS_DIR names a folder.
TEST_F(FormSearchWindow, FitsTheScreen)
{
    search();
    // ShowFitted checks the window after a search; PicturesFolder supplies the folder where the
    // picture is saved.
    test::ShowFitted(*form, test::PicturesFolder(), "FormSearch");
}
