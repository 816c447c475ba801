// The selector over a view of a real embedded catalogue.
#include "controls/ui/KelvoSelector.h"
#include "controls/SelectorRows.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/SqliteBackend.h"
#include "support/DatabaseWork.h"
#include "support/TempCatalogue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvo::controls;
using kelvo::db::Connection;

namespace {

// Sends each character as a text-only key press, then processes events so the selector's reactions
// to the typing have run before the test checks.
void TypeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    for (QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &key);
    }
    QApplication::processEvents();
}

// Only Return carries text ("\r"); other keys send just their key code.
void Press(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "");
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
}

// A catalogue with a view that follows the selector contract:
// ID, Code, Name, Value.
struct SelectorOverView : ::testing::Test {
    // Holds the catalogue's files for the life of the test.
    QTemporaryDir dir;
    QString connectionString;
    Connection windowConnection; // the window's, which the selector reads through
    QWidget window;
    KelvoSelector* selector = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtName = nullptr;
    int changes = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Creates the catalogue Acc inside the directory; the connection string names it as its
        // Initial Catalog.
        kelvo::db::CreateCatalogue(dir.path(), "Acc");
        connectionString = "Provider=SQLite;Data Source=" + dir.path() + ";Initial Catalog=Acc";
        // A separate connection loads the data. The selector reads through windowConnection, which
        // is set further down.
        Connection c(connectionString);
        c.execute("CREATE TABLE tblProc (ID INTEGER PRIMARY KEY, ProcName TEXT, Caption TEXT, Params NUMERIC, "
                  "Hidden INTEGER DEFAULT 0)");
        // Row 4 starts with sp_cft for the filter test, row 5 has a null Params value, and row 6
        // has apostrophes in both its code and its name.
        const QList<QVariantList> rows{{1, "tblAccount", QStringLiteral("حساب ها"), 3},
                                       {2, "tblAccountType", QStringLiteral("نوع حساب"), 0},
                                       {3, "spKelvoRun", QStringLiteral("اجراي گزارش"), 2},
                                       {4, "sp_cftHidden", QStringLiteral("روال پنهان"), 1},
                                       {5, "tblUser", QStringLiteral("کاربران"), QVariant()},
                                       {6, "tblO'Brien", QStringLiteral("نام با 'آپستروف'"), 7}};
        for (const QVariantList& row : rows)
            c.execute("INSERT INTO tblProc (ID, ProcName, Caption, Params) VALUES (?, ?, ?, ?)", row);
        // Row 7 is the only one with Hidden set to 1, so it appears in the major view but not in
        // the minor view.
        c.execute("INSERT INTO tblProc VALUES (7, 'tblHidden', ?, 0, 1)", {QStringLiteral("جدول پنهان")});
        // The Major view resolves every row; the Minor view offers the visible ones.
        c.execute(
            "CREATE VIEW vwProcMajor AS SELECT ID, ProcName AS Code, Caption AS Name, Params AS Value FROM tblProc");
        c.execute("CREATE VIEW vwProcMinor AS SELECT ID, ProcName AS Code, Caption AS Name, Params AS Value "
                  "FROM tblProc WHERE Hidden = 0");

        // The selector is parented to the window, which deletes it.
        selector = new KelvoSelector(&window);
        txtCode = selector->findChild<QLineEdit*>("txtCode");
        txtName = selector->findChild<QLineEdit*>("txtName");
        ASSERT_NE(txtCode, nullptr);
        ASSERT_NE(txtName, nullptr);
        // Counts every Change signal so tests can check how many times the choice changed.
        QObject::connect(selector, &KelvoSelector::Change, [this] { ++changes; });
        windowConnection.setConnectionString(connectionString);
        selector->setConnection(windowConnection);
        selector->setMajorView("vwProcMajor");
        selector->setMinorView("vwProcMinor");
        selector->setTitle(QStringLiteral("روالها"));
        selector->setRightToLeft(true);
        window.show();
        QApplication::processEvents();
    }

    // Ids of the rows the selector offers, in the order it lists them.
    QList<int> ListedIds() const
    {
        QList<int> ids;
        for (const SelectorRow& row : selector->rows())
            ids.append(row.id);
        return ids;
    }
};

} // namespace

TEST_F(SelectorOverView, RefreshOffersTheMinorRowsWithNothingChosen)
{
    selector->Refresh();
    EXPECT_EQ(ListedIds(), (QList<int>{3, 1, 4, 5, 6, 2})); // by name, in Persian order (ک before ن)
    // majorRows holds all seven rows, including the hidden one. The offered rows and the name
    // completer hold only the six minor rows.
    EXPECT_EQ(selector->majorRows().size(), 7);
    EXPECT_EQ(txtName->completer()->model()->rowCount(), 6);
    EXPECT_TRUE(selector->IsEmpty());
    // With nothing chosen, ID is -1 and Code is empty. A refresh that starts with no choice raises
    // no Change.
    EXPECT_EQ(selector->ID(), -1);
    EXPECT_EQ(selector->Code(), QString());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(selector->layoutDirection(), Qt::RightToLeft);
}

TEST_F(SelectorOverView, RefreshFilteredAppliesTheFilters)
{
    // Filters are SQL condition text and take effect through RefreshFiltered, not through the
    // plain Refresh.
    selector->setMajorFilter(" left(Code,6)<>'sp_cft' ");
    selector->setMinorFilter(" left(Code,6)<>'sp_cft' ");
    selector->RefreshFiltered();
    EXPECT_FALSE(ListedIds().contains(4));
    EXPECT_EQ(ListedIds().size(), 5);
    // Id 4 is filtered out of both views, so choosing it leaves the selector empty.
    selector->setID(4);
    EXPECT_TRUE(selector->IsEmpty());

    selector->Refresh(); // the plain refresh reads the whole views
    EXPECT_TRUE(ListedIds().contains(4));
}

TEST_F(SelectorOverView, IdResolvesARowThatIsNotOffered)
{
    selector->Refresh();
    // Id 7 is not offered, yet setID still resolves it through the major rows and raises one
    // Change.
    selector->setID(7);
    EXPECT_EQ(selector->Code(), QStringLiteral("tblHidden"));
    EXPECT_EQ(txtName->text(), QStringLiteral("جدول پنهان"));
    EXPECT_EQ(changes, 1);

    selector->setID(-1);
    txtCode->clear();
    TypeInto(txtCode, "tblHidden"); // the user chooses among the offered rows only
    Press(txtCode, Qt::Key_Return);
    // Return after typing a hidden code chooses nothing, because typed codes match only offered
    // rows.
    EXPECT_TRUE(selector->IsEmpty());
}

TEST_F(SelectorOverView, WithoutAMinorViewTheMajorViewIsOffered)
{
    // An empty minor view name makes the major view the offered list, so all seven rows appear.
    selector->setMinorView("");
    selector->Refresh();
    EXPECT_EQ(ListedIds().size(), 7);
}

TEST_F(SelectorOverView, SettingIdChoosesTheRowAndRaisesChangeOnce)
{
    selector->Refresh();
    selector->setID(3);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(selector->IsEmpty());
    EXPECT_EQ(selector->ID(), 3);
    EXPECT_EQ(selector->Code(), QStringLiteral("spKelvoRun"));
    EXPECT_EQ(selector->Value().toDouble(), 2.0);
    EXPECT_EQ(txtCode->text(), QStringLiteral("spKelvoRun"));
    EXPECT_EQ(txtName->text(), QStringLiteral("اجراي گزارش"));

    selector->setID(3); // the same row: no change
    EXPECT_EQ(changes, 1);

    selector->setID(6);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(selector->Code(), QStringLiteral("tblO'Brien"));

    selector->setID(99); // not listed: nothing chosen
    // Going from a chosen row to no row also counts as a change.
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(selector->IsEmpty());
    EXPECT_EQ(txtCode->text(), QString());
    EXPECT_EQ(txtName->text(), QString());
}

TEST_F(SelectorOverView, ARowWithoutValueGivesEmptyValueText)
{
    selector->Refresh();
    selector->setID(5);
    // A null Value comes back as empty text.
    EXPECT_EQ(selector->Value(), QString());
}

TEST_F(SelectorOverView, RefreshResetsAChoice)
{
    selector->Refresh();
    selector->setID(1);
    changes = 0;
    // Refresh clears a choice, and that clearing raises exactly one Change.
    selector->Refresh();
    EXPECT_TRUE(selector->IsEmpty());
    EXPECT_EQ(changes, 1);
}

TEST_F(SelectorOverView, TypingACodeChoosesItsRow)
{
    selector->Refresh();
    TypeInto(txtCode, "TBLACCOUNT"); // codes match without regard to case
    EXPECT_EQ(selector->ID(), 1);
    EXPECT_EQ(txtName->text(), QStringLiteral("حساب ها"));
    EXPECT_EQ(changes, 1);

    TypeInto(txtCode, "type"); // "TBLACCOUNTt" matches no code, "TBLACCOUNTtype" one
    EXPECT_EQ(selector->ID(), 2);
    // Three changes in all: one for the first code, one for the clearing at "TBLACCOUNTt", and one
    // for the longer code.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(txtCode->text(), QStringLiteral("TBLACCOUNTtype")); // the box keeps what was typed
}

TEST_F(SelectorOverView, LeavingAPartialCodeTakesTheOnlyMatch)
{
    selector->Refresh();
    // spk is only a prefix, so nothing is chosen while typing. Return then takes the single code
    // that starts with it and fills in the whole code.
    TypeInto(txtCode, "spk");
    EXPECT_TRUE(selector->IsEmpty());
    Press(txtCode, Qt::Key_Return);
    EXPECT_EQ(selector->ID(), 3);
    EXPECT_EQ(txtCode->text(), QStringLiteral("spKelvoRun"));
    EXPECT_EQ(changes, 1);

    txtCode->clear();
    TypeInto(txtCode, "tbl"); // three codes start so: nothing chosen
    Press(txtCode, Qt::Key_Return);
    EXPECT_TRUE(selector->IsEmpty());
    // When no single code matches, Return also empties the code box.
    EXPECT_EQ(txtCode->text(), QString());
}

TEST_F(SelectorOverView, TypingPartOfANameOffersTheRowsContainingIt)
{
    selector->Refresh();
    TypeInto(txtName, QStringLiteral("حساب"));
    QCompleter* completer = txtName->completer();
    // The name completer matches text anywhere in a name, so two names contain the typed word.
    EXPECT_EQ(completer->completionCount(), 2);

    // Pick "نوع حساب" from the offered names with the arrow keys and Enter.
    QAbstractItemView* popup = completer->popup();
    ASSERT_TRUE(popup->isVisible());
    // Steps down at most three times until the wanted name is current, so the test does not depend
    // on the popup's row order.
    for (int i = 0; i < 3 && popup->currentIndex().data().toString() != QStringLiteral("نوع حساب"); ++i)
        Press(popup, Qt::Key_Down);
    ASSERT_EQ(popup->currentIndex().data().toString(), QStringLiteral("نوع حساب"));
    Press(popup, Qt::Key_Return);

    EXPECT_EQ(selector->ID(), 2);
    EXPECT_EQ(txtCode->text(), QStringLiteral("tblAccountType"));
    EXPECT_EQ(changes, 1);
}

TEST_F(SelectorOverView, TheListButtonOffersEveryNameAndAWholeNameChoosesItsRow)
{
    selector->Refresh();
    // The list button opens the completer popup over all six offered names.
    selector->findChild<QToolButton*>("cmdList")->click();
    QApplication::processEvents();
    EXPECT_TRUE(txtName->completer()->popup()->isVisible());
    EXPECT_EQ(txtName->completer()->completionCount(), 6);
    txtName->completer()->popup()->hide();

    txtName->clear();
    TypeInto(txtName, QStringLiteral("کاربران"));
    // The popup is hidden so that Return goes to the name box, which then matches the whole name.
    txtName->completer()->popup()->hide();
    Press(txtName, Qt::Key_Return);
    EXPECT_EQ(selector->ID(), 5);
    EXPECT_EQ(txtCode->text(), QStringLiteral("tblUser"));

    txtName->clear(); // emptying the name box empties the choice
    // Return in an empty name box clears the choice. The two changes are one for choosing id 5 and
    // one for clearing it.
    Press(txtName, Qt::Key_Return);
    EXPECT_TRUE(selector->IsEmpty());
    EXPECT_EQ(changes, 2);
}

TEST_F(SelectorOverView, AMissingViewFailsTheRefreshAndEmptiesTheList)
{
    selector->Refresh();
    selector->setID(1);
    selector->setMinorView("vwMissing");
    // A missing minor view makes Refresh throw DbError. The rows and the earlier choice are then
    // left empty rather than stale.
    EXPECT_THROW(selector->Refresh(), kelvo::db::DbError);
    EXPECT_TRUE(selector->rows().isEmpty());
    EXPECT_TRUE(selector->IsEmpty());
}

TEST_F(SelectorOverView, ActiveEnablesTheBoxes)
{
    selector->setActive(false);
    EXPECT_FALSE(txtCode->isEnabled());
    EXPECT_FALSE(txtName->isEnabled());
    selector->setActive(true);
    EXPECT_TRUE(selector->Active());
}

// Uses the repository's own system views. A NotVisible of 0 or NULL is offered, 1 is hidden, and
// the system with an empty name is not offered.
TEST(SelectorOverRepositoryViews, HiddenSubsystemIsResolvedButNotOffered)
{
    kelvo::test::TempCatalogue catalogue;
    auto& c = catalogue.connection();
    c.execute("insert tblKelvoSystem (ID, Name, NotVisible) values (1, N'حسابداري', 0)");
    c.execute("insert tblKelvoSystem (ID, Name, NotVisible) values (2, N'انبار', NULL)");
    c.execute("insert tblKelvoSystem (ID, Name, NotVisible) values (3, N'سيستم پنهان', 1)");
    c.execute("insert tblKelvoSystem (ID, Name, NotVisible) values (4, N'', 0)");

    KelvoSelector selector;
    selector.setConnection(c);
    selector.setMajorView("vwKelvoSystemMajor");
    selector.setMinorView("vwKelvoSystemMinor");
    selector.Refresh();

    QList<int> offered;
    for (const SelectorRow& row : selector.rows())
        offered.append(row.id);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (QList<int>{1, 2}));

    selector.setID(3);
    EXPECT_FALSE(selector.IsEmpty());
    // In these views a row's Code is its id as text.
    EXPECT_EQ(selector.Code(), QStringLiteral("3"));
    EXPECT_EQ(selector.Value().toInt(), 0); // no tables in that subsystem
}

// Non-blank filter text goes verbatim after Where, surrounding spaces included, and the rows are
// ordered by Name. Blank filter text leaves out the Where.
TEST(SelectorRows, StatementPlacesTheFilterAsAWhereCondition)
{
    EXPECT_EQ(SelectorStatement("vwStoredProcedureMajor", " left(name,6)<>'sp_cft' "),
              QStringLiteral("Select * From vwStoredProcedureMajor Where  left(name,6)<>'sp_cft'  Order By Name"));
    EXPECT_EQ(SelectorStatement("vwKelvoSystemMajor", "  "),
              QStringLiteral("Select * From vwKelvoSystemMajor Order By Name"));
}

// The lists are read off the window's thread: a view that takes long leaves
// the window's events going and can be stopped, which leaves the lists empty.
TEST_F(SelectorOverView, ASlowViewCanBeStoppedAndLeavesTheListsEmpty)
{
    selector->Refresh();
    ASSERT_FALSE(selector->rows().isEmpty());
    // A recursive view counting to two billion keeps the query busy long enough to be stopped.
    Connection(connectionString)
        .execute("CREATE VIEW vwSlow AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < 2000000000) SELECT count(*) AS ID, 'c' AS Code, 'n' AS Name FROM n");
    selector->setMajorView("vwSlow");
    selector->setMinorView("");
    // The test expects this helper, tied to the window, to end the refresh with CancelledError
    // while the window's events keep being processed.
    const kelvo::test::WhenDatabaseWorkIsOffered stop(window);
    EXPECT_THROW(selector->Refresh(), kelvo::db::CancelledError);
    EXPECT_TRUE(stop.eventsWentOn());
    // A stopped refresh leaves the rows empty, not holding the earlier rows.
    EXPECT_TRUE(selector->rows().isEmpty());
}
