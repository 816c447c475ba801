// Stored procedures of the embedded store: definitions kept in the
// catalogue, SQL bodies, procedures bound to native code, EXEC statements.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/RowStream.h"
#include "platform/db/sqlite/NativeProcedures.h"
#include "platform/db/sqlite/SqliteBackend.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include "support/StoreCatalogue.h"

using namespace kelvo::db;

namespace {

// Native procedure for the tests: @Result = 2 × @Value, a result set of
// the table's rows, return value @Value + 1. Writes a row first, then fails
// when @Value is negative, so that atomicity shows.
void testDouble(NativeCall& call)
{
    const int value = call.input("value").toInt();
    // The row is written before the check, so on a negative value the caller must undo a write
    // that already happened.
    call.db.execute("INSERT INTO tblItem (Name, Qty) VALUES (?, ?)", {QStringLiteral("native"), value});
    if (value < 0)
        throw DbError(QStringLiteral("negative value"), 50000);
    call.setOutput("@Result", value * 2);
    call.returnValue = value + 1;
    // Queried after the insert, so the result set includes the row this call just wrote.
    call.rows = call.db.query("SELECT Name, Qty FROM tblItem ORDER BY ID", {});
}

struct Procedures : ::testing::Test, kelvo::test::StoreCatalogue {
    // Registered once for the whole suite, under the name that EXTERNAL NAME TestHost.TestDouble
    // refers to.
    static void SetUpTestSuite() { RegisterNativeProcedure("TestDouble", testDouble); }

    void SetUp() override
    {
        // NOT NULL lets spTwoRows fail on its second insert, and NOCASE lets checks such as
        // 'OUTER', 'box' and 'LAMP''S' match stored names in another case.
        c.execute("CREATE TABLE tblItem (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name nvarchar(50) COLLATE NOCASE "
                  "NOT NULL, Qty int)");
        // @Qty defaults to 1, @NewID takes the highest ID, and the return value is the sum of Qty
        // over all rows. For example, the first call into an empty table returns 1 with @NewID 1;
        // a second call with Qty 4 returns 5 with @NewID 2.
        c.execute("CREATE PROCEDURE spAddItem @Name nvarchar(50), @Qty int = 1, @NewID int OUTPUT AS "
                  "INSERT INTO tblItem (Name, Qty) VALUES (@Name, @Qty); "
                  "SELECT @NewID = max(ID) FROM tblItem; "
                  "DECLARE @total int, @label nvarchar(20) = N'جمع'; "
                  "SET @total = (SELECT sum(Qty) FROM tblItem); "
                  "SELECT ID, Name, Qty, @label AS Label FROM tblItem WHERE ID = @NewID; "
                  "RETURN @total");
    }

    int count(const QString& where = "1=1")
    {
        // The condition is spliced into the statement text as given.
        return c.openRecordset("SELECT count(*) FROM tblItem WHERE " + where).value(0).toInt();
    }
};

TEST_F(Procedures, SqlBodyFillsOutputsReturnValueAndResultSet)
{
    // Quotes, a semicolon and a comment marker in a bound value are stored as they are, and the
    // table survives.
    const QString name = QString::fromUtf8("O'Brien's قلم; DROP TABLE tblItem --");
    // Both "@name" in lower case and "NewID" without its "@" bind to declared parameters.
    ProcedureResult r = c.callProcedure("spAddItem", {{"@name", name}, {"NewID", {}, ParameterDirection::Output}});
    EXPECT_EQ(r.returnValue.toInt(), 1);
    EXPECT_EQ(r.parameter("NewID").toInt(), 1);
    ASSERT_TRUE(r.rows);
    // A static cursor makes recordCount available.
    Recordset rs(std::move(r.rows), CursorType::Static);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Name"), name);
    EXPECT_EQ(rs.value("Qty").toInt(), 1);
    EXPECT_EQ(rs.text("Label"), QString::fromUtf8("جمع"));

    // Parameter names match without regard to case; outputs not passed are added.
    r = c.callProcedure("SPADDITEM", {{"@QTY", 4}, {"@NAME", "Cup"}});
    EXPECT_EQ(r.returnValue.toInt(), 5);
    EXPECT_EQ(r.parameter("@NewID").toInt(), 2);
}

TEST_F(Procedures, CallErrorsAreSqlServers)
{
    try {
        // Each call fails with its own native code: an unknown procedure, a missing required
        // @Name, and an undeclared @Colour.
        c.callProcedure("spNope");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), "Could not find stored procedure 'spNope'.");
        EXPECT_EQ(e.nativeCode(), 2812);
    }
    try {
        c.callProcedure("spAddItem", {{"@Qty", 2}});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 201);
        EXPECT_TRUE(e.description().contains("@Name"));
    }
    try {
        c.callProcedure("spAddItem", {{"@Name", "x"}, {"@Colour", 2}});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 8145);
    }
    // Four positional arguments for three parameters is an error, and none of the failed calls
    // leave a row behind.
    EXPECT_THROW(c.execute("EXEC spAddItem 'a', 1, NULL, 7"), DbError);
    EXPECT_EQ(count(), 0);
}

TEST_F(Procedures, FailingBodyLeavesNothingHalfWritten)
{
    c.execute("CREATE PROCEDURE spTwoRows @First nvarchar(50), @Second nvarchar(50) AS "
              "INSERT INTO tblItem (Name) VALUES (@First); INSERT INTO tblItem (Name) VALUES (@Second)");
    // The NULL second name breaks NOT NULL, and the first insert is rolled back with it.
    EXPECT_THROW(c.callProcedure("spTwoRows", {{"@First", "kept?"}, {"@Second", QVariant()}}), DbError);
    EXPECT_EQ(count(), 0);

    // Inside the caller's transaction only the procedure's part is undone.
    {
        Transaction tx(c);
        c.execute("INSERT INTO tblItem (Name) VALUES ('outer')");
        // Only the procedure's insert is undone, so the outer row commits; its count of 1 matches
        // 'OUTER' despite the case.
        EXPECT_THROW(c.execute("EXEC spTwoRows 'inner', NULL"), DbError);
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count("Name = 'OUTER'"), 1);

    // A native body that fails after writing is undone as well.
    c.execute("CREATE PROCEDURE spDouble @Value int, @Result int OUTPUT AS EXTERNAL NAME TestHost.TestDouble");
    // The native body inserts 'native' before throwing, and that row is gone afterwards. The
    // connection still works, so 'outer' plus 'after' makes 2.
    EXPECT_THROW(c.callProcedure("spDouble", {{"@Value", -1}}), DbError);
    EXPECT_EQ(count("Name = 'native'"), 0);
    c.execute("INSERT INTO tblItem (Name) VALUES ('after')");
    EXPECT_EQ(count(), 2);
}

TEST_F(Procedures, ExternalNameBindsANativeProcedureWithDeclaredParameters)
{
    // Accepts a "dbo." prefix, CREATE PROC, and a parenthesised parameter list.
    c.execute("CREATE PROC dbo.spDouble (@Value int, @Result int OUTPUT) AS EXTERNAL NAME TestHost.TestDouble");
    // A value of 21 gives a return of 22 and @Result 42. The table was empty, so the result set
    // holds only the native row.
    ProcedureResult r = c.callProcedure("spDouble", {{"value", 21}, {"@Result", {}, ParameterDirection::Output}});
    EXPECT_EQ(r.returnValue.toInt(), 22);
    EXPECT_EQ(r.parameter("@Result").toInt(), 42);
    ASSERT_TRUE(r.rows);
    Recordset rows(std::move(r.rows), CursorType::Static);
    EXPECT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("Name"), "native");

    // Listed with its declared parameters like any procedure.
    Recordset params = c.openRecordset(
        "Select syscolumns.name, systypes.name as type, syscolumns.length, syscolumns.isOutParam from sysobjects "
        "inner join syscolumns on syscolumns.id = sysobjects.id inner join systypes on syscolumns.xusertype = "
        "systypes.xusertype where sysobjects.name like 'spDouble' Order by ColOrder");
    // Ordered by ColOrder, the last of the two declared parameters is @Result, flagged as an
    // output.
    ASSERT_EQ(params.recordCount(), 2);
    params.moveLast();
    EXPECT_EQ(params.text("name"), "@Result");
    EXPECT_EQ(params.value("isOutParam").toInt(), 1);

    // Positional EXEC arguments take the declared names.
    Recordset viaExec = c.openRecordset("EXEC spDouble 5");
    // 5 binds to @Value, and the table now has two 'native' rows.
    EXPECT_EQ(viaExec.recordCount(), 2);

    // A missing native name is accepted at CREATE and fails only at call time.
    c.execute("CREATE PROCEDURE spMissing @A int AS EXTERNAL NAME TestHost.NoSuchThing");
    EXPECT_THROW(c.callProcedure("spMissing", {{"@A", 1}}), DbError);
}

TEST_F(Procedures, ExecStatementsTakePositionalNamedAndBoundArguments)
{
    // The four calls insert IDs 1 to 4. The last passes only @Name, so its Qty takes the default
    // of 1.
    c.execute("EXEC spAddItem 'Cup', 3");
    c.execute("EXECUTE spAddItem @Qty = -2, @Name = N'کتاب'");
    c.execute("exec spAddItem ?, ?", {QString::fromUtf8("Lamp's"), 7});
    Recordset rs = c.openRecordset("EXEC dbo.spAddItem @Name = ?", {"Pen"});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Name"), "Pen");
    EXPECT_EQ(rs.value("ID").toInt(), 4);
    EXPECT_EQ(count("Name = 'Cup' AND Qty = 3"), 1);
    EXPECT_EQ(count(QString::fromUtf8("Name = 'کتاب' AND Qty = -2")), 1);
    EXPECT_EQ(count("Name = 'LAMP''S' AND Qty = 7"), 1);
    EXPECT_EQ(count("Name = 'Pen' AND Qty = 1"), 1);
    // Two placeholders with one value fail, and no fifth row is written.
    EXPECT_THROW(c.execute("EXEC spAddItem ?, ?", {"too few"}), DbError);
    EXPECT_EQ(count(), 4);
}

TEST_F(Procedures, BodiesCallOtherProceduresAndReadTheirOutputs)
{
    // The first EXEC passes its arguments by position; the second names them and stores the return
    // value in @r. Worked: the rows get Qty 2 and then the default 1, so @r is 3, the return is 30
    // and @LastID is 2.
    c.execute("CREATE PROCEDURE spAddTwice(@Name nvarchar(50), @LastID int OUT) AS BEGIN "
              "DECLARE @r int; "
              "EXEC spAddItem @Name, 2, @LastID OUTPUT; "
              "EXEC @r = spAddItem @Name = @Name, @NewID = @LastID OUTPUT; "
              "SELECT @LastID AS LastID, @r AS Total; "
              "RETURN @r * 10 END");
    ProcedureResult r = c.callProcedure("spAddTwice", {{"@Name", "Box"}, {"@LastID", {}, ParameterDirection::Output}});
    EXPECT_EQ(r.parameter("@LastID").toInt(), 2);
    EXPECT_EQ(r.returnValue.toInt(), 30);
    ASSERT_TRUE(r.rows);
    Recordset rs(std::move(r.rows), CursorType::Static);
    // The first result set is the nested call's, as ADO's recordset would be.
    EXPECT_EQ(rs.text("Name"), "Box");
    EXPECT_EQ(count("Name = 'box'"), 2);
}

TEST_F(Procedures, DefinitionsAreKeptReplacedAndDropped)
{
    try {
        // Creating a name that already exists is an error.
        c.execute("CREATE PROCEDURE spAddItem AS SELECT 1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 2714);
    }
    c.execute("ALTER PROCEDURE spAddItem @Name nvarchar(50) AS SELECT @Name + '!' AS Shout");
    c.close();
    // A fresh connection on the same connection string sees the altered body, so definitions are
    // stored with the data.
    Connection other(connectionString);
    Recordset rs = other.openRecordset("EXEC spAddItem 'hi'");
    EXPECT_EQ(rs.text("Shout"), "hi!");
    other.execute("DROP PROCEDURE spAddItem");
    // DROP removes the procedure's catalogue rows and its parameter rows. A second DROP fails, but
    // DROP ... IF EXISTS does not.
    EXPECT_EQ(other.openRecordset("Select * from sysobjects where name like 'spAddItem'").recordCount(), 0);
    EXPECT_EQ(other.openRecordset("Select * from syscolumns where name like '@Name'").recordCount(), 0);
    EXPECT_THROW(other.execute("EXEC spAddItem 'hi'"), DbError);
    EXPECT_THROW(other.execute("DROP PROCEDURE spAddItem"), DbError);
    other.execute("DROP PROCEDURE IF EXISTS spAddItem");
}

TEST_F(Procedures, UnknownVariablesAndAssignmentMixesAreErrors)
{
    c.execute("CREATE PROCEDURE spBadVar AS SELECT @Nowhere");
    try {
        // An undeclared variable fails with its own native code.
        c.callProcedure("spBadVar");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 137);
    }
    c.execute("CREATE PROCEDURE spMixed @A int AS SELECT @A = 1, Name FROM tblItem");
    // Assigning a variable and returning a column in one SELECT is an error.
    EXPECT_THROW(c.callProcedure("spMixed", {{"@A", 0}}), DbError);
}

} // namespace

// A procedure body's last statement that gives rows, and a multi-statement
// query's, stream like any query: the first rows of twenty million are read
// without room for them all (the child's address space would not hold them).
// A procedure's earlier result sets come first, one after another.
TEST_F(Procedures, TheLastRowsOfABodyOrABatchStreamAfterTheEarlierSets)
{
    // A recursive query that counts from 1 to 20,000,000.
    const char* count = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000000) "
                        "SELECT i FROM n";
    // The body gives a one-row set first, then the large count.
    c.execute(QStringLiteral("CREATE PROCEDURE spCount AS SET NOCOUNT ON; SELECT 'first' AS Word; %1").arg(count));
    // In threadsafe style the child runs the test again from the start instead of forking from the
    // current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const QString& statement : {QStringLiteral("EXEC spCount"), QStringLiteral("SELECT 1 AS a; %1").arg(count)}) {
        SCOPED_TRACE(statement.toStdString());
        // The child caps its address space at its current size (pages from statm times the page
        // size) plus 300 MiB. Holding every row at once would then fail.
        EXPECT_EXIT(
            {
                QFile status("/proc/self/statm");
                status.open(QIODevice::ReadOnly);
                rlimit limit{};
                getrlimit(RLIMIT_AS, &limit);
                limit.rlim_cur =
                    status.readAll().split(' ').first().toULongLong() * rlim_t(sysconf(_SC_PAGESIZE)) + (300ull << 20);
                setrlimit(RLIMIT_AS, &limit);
                const auto read = [&] {
                    // For EXEC, the first set must be the single 'first' row and must then end
                    // before nextResultSet moves on to the count.
                    RowReader reader(c, statement);
                    RowBatch batch;
                    if (statement.startsWith("EXEC") && (!reader.next(batch) || batch.text(0, 0) != "first" ||
                                                         reader.next(batch) || !reader.nextResultSet()))
                        return false;
                    // The first batch must be full, and because the count starts at 1, its last
                    // value equals kBatchRows.
                    return reader.next(batch) && batch.rowCount() == RowReader::kBatchRows &&
                           batch.integer(RowReader::kBatchRows - 1, 0) == RowReader::kBatchRows;
                };
                const bool ok = read();
                dir.remove(); // the child ends without running the fixture's end
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
