/*
 * Checks Connection against the embedded SQLite store, each case on a new catalogue from the
 * StoreCatalogue fixture or on a bare temporary folder. The cases fix how a recordset reads
 * values: NULL is kept apart from empty text, field names match without regard to case, and a read
 * past the last row or of an unknown field throws. They also cover forward-only recordsets,
 * transactions, what a failed open or statement reports, the Master catalogue, and how bound
 * decimals compare inside SQL. Cases that declare Connection c(connectionString) use their own
 * connection; the last case uses the fixture's c.
 */
#include "platform/db/sqlite/SqliteBackend.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/StoreCatalogue.h"

using namespace kelvo::db;

namespace {

struct EmptyCatalogue : ::testing::Test, kelvo::test::StoreCatalogue {};

} // namespace

TEST_F(EmptyCatalogue, RecordsetKeepsNullApartFromEmptyText)
{
    Connection c(connectionString);
    c.execute("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT)");
    // execute returns a result whose lastInsertId is the AUTOINCREMENT key of the inserted row;
    // the first row of a new table gets 1.
    const auto first = c.execute("INSERT INTO t (Name) VALUES (?)", {QString("")});
    c.execute("INSERT INTO t (Name) VALUES (?)", {QVariant()});
    c.execute("INSERT INTO t (Name) VALUES (?)", {QString::fromUtf8("گزارش 'ماهانه'")});
    EXPECT_EQ(first.lastInsertId.toLongLong(), 1);

    // The statement names its columns id and NAME, while the reads below use name, Name and ID, so
    // field lookup ignores case.
    Recordset rs = c.openRecordset("select id, NAME from t order by ID");
    // A recordset opened without a cursor type knows its full count, here 3, unlike the
    // forward-only one in the next case.
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.isNull("name"));
    EXPECT_EQ(rs.text("Name"), "");
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("Name"));
    rs.moveNext();
    EXPECT_EQ(rs.value(1).toString(), QString::fromUtf8("گزارش 'ماهانه'"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // After the third moveNext the recordset is at eof, where reading a field throws DbError
    // rather than returning a value; moveFirst then rewinds this scrollable recordset.
    EXPECT_THROW(rs.value("Name"), DbError);
    rs.moveFirst();
    EXPECT_EQ(rs.value("ID").toInt(), 1);
    // A field name the statement does not return throws DbError too, even on a valid row.
    EXPECT_THROW(rs.value("Missing"), DbError);
}

TEST_F(EmptyCatalogue, ForwardOnlyRecordsetStreamsAndRefusesToScrollBack)
{
    Connection c(connectionString);
    c.execute("CREATE TABLE t (n INTEGER)");
    for (int i = 0; i < 5; ++i)
        c.execute("INSERT INTO t VALUES (?)", {i});
    Recordset rs = c.openRecordset("SELECT n FROM t ORDER BY n", {}, CursorType::ForwardOnly);
    int sum = 0;
    while (!rs.eof()) {
        sum += rs.value(0).toInt();
        rs.moveNext();
    }
    EXPECT_EQ(sum, 10);
    // A forward-only recordset does not count its rows, so recordCount is -1, and any move
    // backwards throws.
    EXPECT_EQ(rs.recordCount(), -1);
    EXPECT_THROW(rs.movePrevious(), DbError);
}

TEST_F(EmptyCatalogue, TransactionRollsBackUnlessCommitted)
{
    Connection c(connectionString);
    c.execute("CREATE TABLE t (n INTEGER)");
    {
        // tx leaves its scope without commit(), so the insert of 1 is rolled back; only the
        // committed 2 is left, as the single row below shows.
        Transaction tx(c);
        c.execute("INSERT INTO t VALUES (1)");
    }
    {
        Transaction tx(c);
        c.execute("INSERT INTO t VALUES (2)");
        tx.commit();
    }
    Recordset rs = c.openRecordset("SELECT n FROM t");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(0).toInt(), 2);
}

TEST_F(EmptyCatalogue, ErrorsCarryDescriptionAndStatement)
{
    Connection c(connectionString);
    try {
        c.openRecordset("SELECT * FROM tblMissing");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("tblMissing"));
        EXPECT_EQ(e.statement(), "SELECT * FROM tblMissing");
    }
}

TEST(SqliteOpen, MissingCatalogueOrFolderIsAnErrorAndCreatesNothing)
{
    QTemporaryDir dir;
    // Opening a catalogue that is not in the folder throws, and the catalogue file must not exist
    // afterwards.
    Connection c("Provider=SQLite;Data Source=" + dir.path() + ";Initial Catalog=Nope");
    EXPECT_THROW(c.open(), DbError);
    EXPECT_FALSE(QFileInfo::exists(CataloguePath(dir.path(), "Nope")));
    Connection missingFolder("Provider=SQLite;Data Source=" + dir.path() + "/no/such;Initial Catalog=Acc");
    EXPECT_THROW(missingFolder.open(), DbError);
    // An unknown Provider fails at open(), and its name appears in the error's description.
    Connection unknown("Provider=Jet.4;Data Source=x");
    try {
        unknown.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("Jet.4"));
    }
}

TEST(SqliteOpen, MasterListsTheCataloguesOfTheFolder)
{
    QTemporaryDir dir;
    CreateCatalogue(dir.path(), "G0");
    CreateCatalogue(dir.path(), "Acc");
    Connection master("Provider=SQLite;Data Source=" + dir.path() + ";Initial Catalog=Master");
    // Comparing with 'g0' finds the catalogue created as G0, so this name test ignores case.
    EXPECT_EQ(master.openRecordset("Select * from SysDatabases Where Name='g0'").recordCount(), 1);
    EXPECT_EQ(master.openRecordset("Select * from SysDatabases").recordCount(), 3);
}

TEST_F(EmptyCatalogue, TwoOpenCursorsOverOneStatementTextReadIndependently)
{
    Connection c(connectionString);
    c.execute("CREATE TABLE t (n INTEGER)");
    for (int i = 1; i <= 3; ++i)
        c.execute("INSERT INTO t VALUES (?)", {i});
    const QString sql = "SELECT n FROM t WHERE n >= ? ORDER BY n";
    // The second recordset cannot share the cached statement the first one
    // is still reading.
    Recordset first = c.openRecordset(sql, {1}, CursorType::ForwardOnly);
    // The same SQL text with a different bound value while first is still open; each recordset
    // must step through its own rows.
    Recordset second = c.openRecordset(sql, {2}, CursorType::ForwardOnly);
    EXPECT_EQ(first.value(0).toInt(), 1);
    EXPECT_EQ(second.value(0).toInt(), 2);
    first.moveNext();
    second.moveNext();
    EXPECT_EQ(first.value(0).toInt(), 2);
    EXPECT_EQ(second.value(0).toInt(), 3);
    second.close();
    first.close();
    // Once both are closed, the same text runs twice more and finds the single row n = 3 each
    // time.
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(c.openRecordset(sql, {3}).recordCount(), 1);
}

// A bound decimal compares as the number it is, with a column or without
// one: a whole one as an integer, a short one as the double the store keeps,
// a long one as its digits.
TEST_F(EmptyCatalogue, BoundDecimalsCompareAsNumbers)
{
    using kelvo::Decimal;
    const auto decimal = [](const char* text) { return Decimal::Parse(std::string_view(text))->toVariant(); };
    c.execute("CREATE TABLE t (ID int, Amount decimal(18,2))");
    c.execute("INSERT INTO t VALUES (1, 12.5), (2, 1500)");
    // 12.50 has scale 2 and the stored 12.5 has scale 1, yet they match; 1500.00 likewise matches
    // the stored 1500.
    EXPECT_EQ(c.openRecordset("SELECT ID FROM t WHERE Amount = ?", {decimal("12.50")}).value(0).toInt(), 1);
    EXPECT_EQ(c.openRecordset("SELECT ID FROM t WHERE Amount = ?", {decimal("1500.00")}).value(0).toInt(), 2);
    // 12.50 must not be bound as text: in SQLite any text sorts above any number, which would make
    // ? > 1000 true and give 1.
    EXPECT_EQ(c.openRecordset("SELECT CASE WHEN ? > 1000 THEN 1 ELSE 0 END", {decimal("12.50")}).value(0).toInt(), 0);
    // A whole decimal, 41, binds as a number, so adding 1 reads back as 42.
    EXPECT_EQ(c.openRecordset("SELECT ? + 1", {decimal("41")}).value(0).toInt(), 42);
}
