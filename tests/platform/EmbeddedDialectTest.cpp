// The embedded store's SQL Server dialect: statement rewriting and the
// functions and comparisons the system's statements rely on.
#include "platform/db/sqlite/EmbeddedDialect.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/SqliteBackend.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/StoreCatalogue.h"

using namespace kelvo::db;

namespace {

// One statement as written for SQL Server and the exact text RewriteForSqlite must turn it into;
// the date test below reuses it but compares with runs of blanks collapsed.
struct RewriteCase {
    const char* input;
    const char* expected;
};

// Found by gtest through argument-dependent lookup, so a failing parameterised case is labelled by
// its input statement instead of a byte dump of the struct.
void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.input;
}

// Carries only the parameter type; every entry of kRewriteCases runs through the single TEST_P
// below.
class RewriteForSqliteTest : public ::testing::TestWithParam<RewriteCase> {};

// The expected texts show the rewrite's rules together: each text-valued expression (a literal, or
// an ifnull, NVL, kv_left, kv_right or kv_convert call) gains COLLATE PERSIAN_CI_AS, N prefixes
// are dropped, bracketed names become double-quoted, and a bare "?" gets a number ("?1"). Postfix
// "ISNULL" without a parenthesis is not a function call and stays as written.
const RewriteCase kRewriteCases[] = {
    // Functions whose names are keywords of SQLite's parser.
    {"SELECT ID,isnull(Name,'') as Description, isnull(Name,'') as Name FROM tblKelvoSystem",
     "SELECT ID,ifnull(Name,'') COLLATE PERSIAN_CI_AS as Description, ifnull(Name,'') COLLATE PERSIAN_CI_AS as Name FROM "
     "tblKelvoSystem"},
    {"Select Isnull((Select Max(ParameterID) From tblKelvoReportParameter Where ReportID = 5),0)+1 as newParameterID",
     "Select ifnull((Select Max(ParameterID) From tblKelvoReportParameter Where ReportID = 5),0) COLLATE PERSIAN_CI_AS+1 as "
     "newParameterID"},
    {"SELECT * FROM t WHERE a is null or b ISNULL", "SELECT * FROM t WHERE a is null or b ISNULL"},
    {" left(name,6)<>'sp_cft' ", " kv_left(name,6) COLLATE PERSIAN_CI_AS<>'sp_cft' COLLATE PERSIAN_CI_AS "},
    {"SELECT NVL(Alias,'') as Alias From tblUser", "SELECT NVL(Alias,'') COLLATE PERSIAN_CI_AS as Alias From tblUser"},
    {"SELECT RIGHT (Code, 2) FROM t LEFT OUTER JOIN u ON t.a = u.a RIGHT JOIN v ON 1=1",
     "SELECT kv_right (Code, 2) COLLATE PERSIAN_CI_AS FROM t LEFT OUTER JOIN u ON t.a = u.a RIGHT JOIN v ON 1=1"},
    {"Select * from syscolumns where name like 'GridRowHeight' and id=Object_id('tblKelvoReport')",
     "Select * from syscolumns where name like 'GridRowHeight' COLLATE PERSIAN_CI_AS and id=(SELECT id FROM sysobjects WHERE name = "
     "kv_object_name('tblKelvoReport'))"},
    // Literals, quoted and bracketed names pass through untouched.
    {"SELECT 'isnull(x) left( top 5 Delete t insert u (Select', [isnull], \"left\", [left](1) FROM t",
     "SELECT 'isnull(x) left( top 5 Delete t insert u (Select' COLLATE PERSIAN_CI_AS, \"isnull\", \"left\", \"left\"(1) FROM t"},
    {"SELECT * FROM tblKelvoTable WHERE Description = N'گزارش left(isnull '' top 1'",
     "SELECT * FROM tblKelvoTable WHERE Description = 'گزارش left(isnull '' top 1'"},
    {"select 'it''s' -- isnull(\n, x /* left( */ from t",
     "select 'it''s' COLLATE PERSIAN_CI_AS -- isnull(\n, x /* left( */ from t"},
    // Delete without FROM, insert without INTO, parenthesised insert source.
    {"Delete tblKelvoReportLayout  Where ReportID = 5", "Delete FROM tblKelvoReportLayout  Where ReportID = 5"},
    {"delete from tblKelvoReportButtons where ID=3", "delete from tblKelvoReportButtons where ID=3"},
    {"Delete [tbl x] Where a=1; insert t (a) values (2)",
     "Delete FROM \"tbl x\" Where a=1; insert INTO t (a) values (2)"},
    {"insert tblKelvoReportExpression (ReportID, Name) (Select 7, Name From tblKelvoReportExpression Where ReportID = 3)",
     "insert INTO tblKelvoReportExpression (ReportID, Name) Select 7, Name From tblKelvoReportExpression Where "
     "ReportID = 3"},
    {"Insert Into tblKelvoReportAliases(ReportID,ColFormula,ColAlias) (Select 9,ColFormula,ColAlias From "
     "tblKelvoReportAliases Where ReportID=4)",
     "Insert Into tblKelvoReportAliases(ReportID,ColFormula,ColAlias) Select 9,ColFormula,ColAlias From "
     "tblKelvoReportAliases Where ReportID=4"},
    {"insert into t (Select a from u)", "insert into t Select a from u"},
    {"INSERT INTO t (a, b) VALUES ((select 1), 'insert x (select')",
     "INSERT INTO t (a, b) VALUES ((select 1), 'insert x (select')"},
    // TOP becomes LIMIT at the end of its own select.
    {"Select Distinct top 32000 Name as ColVal From tblX Where Name Is Not NULL Order By Name desc",
     "Select Distinct Name as ColVal From tblX Where Name Is Not NULL Order By Name desc LIMIT 32000"},
    {"SELECT * FROM (SELECT TOP 5 a FROM t ORDER BY a) x WHERE a IN (SELECT TOP (1) b FROM u)",
     "SELECT * FROM (SELECT a FROM t ORDER BY a LIMIT 5) x WHERE a IN (SELECT b FROM u LIMIT 1)"},
    {"SELECT TOP 3 a FROM t -- the first three", "SELECT a FROM t LIMIT 3 -- the first three"},
    // "+" next to a text literal joins texts.
    {"SELECT FirstName + '  ' + SureName AS N FROM tblEmployee",
     "SELECT FirstName || '  ' COLLATE PERSIAN_CI_AS || SureName AS N FROM tblEmployee"},
    {"SELECT a + b, (a + 1) + 'x', c + 2 FROM t", "SELECT a + b, (a + 1) || 'x' COLLATE PERSIAN_CI_AS, c + 2 FROM t"},
    {"SELECT * FROM t WHERE Name LIKE '%' + ? + '%' AND n + 1 > 2",
     "SELECT * FROM t WHERE Name LIKE '%' COLLATE PERSIAN_CI_AS || ?1 || '%' COLLATE PERSIAN_CI_AS AND n + 1 > 2"},
    {"SELECT isnull(a,'') + N'،' + cast(b as nvarchar(10)) FROM t",
     "SELECT ifnull(a,'') COLLATE PERSIAN_CI_AS || '،' COLLATE PERSIAN_CI_AS || kv_convert('nvarchar(10)', b) COLLATE PERSIAN_CI_AS FROM t"},
    // One schema: "dbo." goes; SQL Server's identity variables.
    {"SELECT * FROM dbo.tblX JOIN [dbo].[tblY] ON 1=1", "SELECT * FROM tblX JOIN \"tblY\" ON 1=1"},
    {"SELECT @@IDENTITY, @@rowcount", "SELECT last_insert_rowid(), changes()"},
    // cast and convert take the type as text, so that a date stays a date.
    {"SELECT CAST(Notes AS nvarchar(max)), max(ID) FROM t",
     "SELECT kv_convert('nvarchar(max)', Notes) COLLATE PERSIAN_CI_AS, max(ID) FROM t"},
    {"SELECT convert(varchar(10), d, 111), try_cast(x AS int) FROM t",
     "SELECT kv_convert('varchar(10)', d, 111) COLLATE PERSIAN_CI_AS, kv_try_convert('int', x) FROM t"},
    {"SELECT datepart(yy, d), dateadd(month, 1, d) FROM t", "SELECT datepart('yy', d), dateadd('month', 1, d) FROM t"},
};

// Makes one test instance per array element, under the prefix Statements.
INSTANTIATE_TEST_SUITE_P(Statements, RewriteForSqliteTest, ::testing::ValuesIn(kRewriteCases));

TEST_P(RewriteForSqliteTest, RewritesTokensOnly)
{
    // The comparison is exact, so blanks count: the "RIGHT (Code" case keeps its blank before the
    // parenthesis.
    EXPECT_EQ(RewriteForSqlite(QString::fromUtf8(GetParam().input)).toStdString(), GetParam().expected);
}

// A date literal compared with a date column becomes constant ISO bounds,
// so that the column's index serves the comparison; text columns, SET
// assignments and literals that are no dates stay as written.
TEST(RewriteForSqlite, DateLiteralsAgainstDateColumnsBecomeConstantBounds)
{
    // Only column D of table tblD, in any case, counts as a date column, so F in the second case
    // stays as written. Because t.D is rewritten there, the rewrite must resolve the alias t to
    // tblD before it asks.
    struct Dates final : ColumnTypes {
        bool isDateColumn(const QString& table, const QString& column) override
        {
            return table.compare("tblD", Qt::CaseInsensitive) == 0 && column.compare("D", Qt::CaseInsensitive) == 0;
        }
    } dates;
    // Worked cases: equality with the date-only '20240315' becomes a BETWEEN from '2024-03-15' to
    // '2024-03-15 00:00:00.0000000'. A literal on the left, as in '2024-03-15' <= D, is moved to
    // the right with the operator turned to >=. A month-first time gains seconds. The SET target
    // and the non-date 'x' stay as written, and TOP still becomes LIMIT.
    const RewriteCase cases[] = {
        {"SELECT ID FROM tblD WHERE D = '20240315'",
         "SELECT ID FROM tblD WHERE D BETWEEN '2024-03-15' AND '2024-03-15 00:00:00.0000000'"},
        {"SELECT ID FROM tblD t WHERE t.D < N'03/15/2024 10:30' AND F = '2024-03-15'",
         "SELECT ID FROM tblD t WHERE t.D < '2024-03-15 10:30:00' AND F = '2024-03-15'"},
        {"SELECT ID FROM tblD WHERE '2024-03-15' <= D", "SELECT ID FROM tblD WHERE  D >= '2024-03-15'"},
        {"SELECT ID FROM tblD WHERE D BETWEEN '20240301' AND '20240315'",
         "SELECT ID FROM tblD WHERE D BETWEEN '2024-03-01' AND '2024-03-15 00:00:00.0000000'"},
        {"UPDATE tblD SET D = '20240315' WHERE D <> 'x'", "UPDATE tblD SET D = '20240315' WHERE D <> 'x'"},
        {"SELECT TOP 1 ID FROM tblD WHERE D > '2024-03-15'",
         "SELECT ID FROM tblD WHERE D > '2024-03-15 00:00:00.0000000' LIMIT 1"},
    };
    // simplified() collapses runs of blanks, since moving a literal off the left side leaves a
    // double blank ("WHERE  D >=").
    for (const RewriteCase& c : cases) // blanks aside
        EXPECT_EQ(RewriteForSqlite(QString::fromUtf8(c.input), &dates).simplified().toStdString(),
                  QString::fromUtf8(c.expected).simplified().toStdString())
            << c.input;
}

// The rewrite itself throws, before anything runs, and the error text names both the constraint
// and its table.
TEST(RewriteForSqlite, RefusesToDropAConstraintWithAClearMessage)
{
    try {
        RewriteForSqlite(
            "Alter table tblKelvoReportDiagram drop constraint FK_tblKelvoReportDiagram_tblKelvoChartTypeL");
        // Reached only when the call returns without throwing.
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("FK_tblKelvoReportDiagram_tblKelvoChartTypeL"));
        EXPECT_TRUE(e.description().contains("tblKelvoReportDiagram"));
        EXPECT_EQ(e.nativeCode(), 3727);
    }
}

// A catalogue with one small table of texts and numbers.
struct DialectCatalogue : ::testing::Test, kelvo::test::StoreCatalogue {
    // The three rows get IDs 1, 2 and 3. Row 2's name is bound as a parameter, and row 3 has NULL
    // Value and Qty, which the isnull and "Qty is null" checks rely on.
    void SetUp() override
    {
        c.execute(
            "CREATE TABLE tblWord (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name nvarchar(50) COLLATE PERSIAN_CI_AS, "
            "Value nvarchar(10) COLLATE PERSIAN_CI_AS, Qty int)");
        c.execute("INSERT INTO tblWord (Name, Value, Qty) VALUES ('GridRowHeight', '1', 3)");
        c.execute("INSERT INTO tblWord (Name, Value, Qty) VALUES (?, '2', 4)", {QString::fromUtf8("گزارش ماهانه")});
        c.execute("INSERT INTO tblWord (Name, Value, Qty) VALUES ('Grid_Row', NULL, NULL)");
    }
    // Returns the first column of the first row, or a null QVariant when there are no rows, so an
    // empty result and a NULL value look the same to callers.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        Recordset rs = c.openRecordset(sql, params);
        return rs.eof() ? QVariant() : rs.value(0);
    }
    // The condition is spliced into the statement text as given, and rows come back in ID order,
    // so expected lists follow insertion order.
    QStringList names(const QString& where)
    {
        QStringList out;
        Recordset rs = c.openRecordset("SELECT Name FROM tblWord WHERE " + where + " ORDER BY ID");
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("Name");
        return out;
    }
};

TEST_F(DialectCatalogue, SqlServerFunctionsGiveSqlServerResults)
{
    // Trailing blanks are not counted but leading ones are: 'ab  ' gives 2, '  ab' gives 4.
    EXPECT_EQ(scalar("SELECT len('ab  ')").toInt(), 2);
    EXPECT_EQ(scalar("SELECT len('  ab')").toInt(), 4);
    EXPECT_TRUE(scalar("SELECT len(NULL)").isNull());
    // Counts characters, not UTF-8 bytes: five letters give 5.
    EXPECT_EQ(scalar("SELECT len(N'گزارش')").toInt(), 5);
    EXPECT_EQ(scalar("SELECT left('abcdef', 3)").toString(), "abc");
    EXPECT_EQ(scalar("SELECT right('abcdef', 2)").toString(), "ef");
    EXPECT_EQ(scalar("SELECT left(N'گزارش', 2)").toString(), QString::fromUtf8("گز"));
    // A length past the end returns the whole text, while a negative length is an error.
    EXPECT_EQ(scalar("SELECT left('ab', 9)").toString(), "ab");
    EXPECT_TRUE(scalar("SELECT right(NULL, 2)").isNull());
    EXPECT_THROW(scalar("SELECT left('ab', -1)"), DbError);
    EXPECT_EQ(scalar("SELECT NVL(NULL, 'x')").toString(), "x");
    EXPECT_EQ(scalar("SELECT NVL('a', 'x')").toString(), "a");
    EXPECT_EQ(scalar("SELECT isnull(NULL, 5)").toInt(), 5);
    // "+" beside text literals becomes "||", so plain and N-prefixed literals join into one text.
    EXPECT_EQ(scalar("SELECT 'a' + N'ب' + 'c'").toString(), QString::fromUtf8("aبc"));

    const QString now = scalar("SELECT getdate()").toString();
    // The text has no fractional seconds and no zone suffix.
    ASSERT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(now).hasMatch())
        << now.toStdString();
    const QDateTime parsed = QDateTime::fromString(now, "yyyy-MM-dd HH:mm:ss");
    EXPECT_LT(qAbs(parsed.secsTo(QDateTime::currentDateTime())), 300); // local time, not UTC
}

TEST_F(DialectCatalogue, TextComparesWithoutRegardToCase)
{
    // The COLLATE added to literals makes "=" ignore case whichever side the column is on.
    EXPECT_EQ(names("Name = 'gridrowheight'"), QStringList{"GridRowHeight"});
    EXPECT_EQ(names("'GRIDROWHEIGHT' = Name"), QStringList{"GridRowHeight"});
    EXPECT_EQ(names("Name like 'GRIDROWHEIGHT'"), QStringList{"GridRowHeight"});
    // "_" stays a one-character wildcard: 'grid_row' matches only Grid_Row, and 'Grid_owHeight'
    // matches GridRowHeight with "_" standing for its R.
    EXPECT_EQ(names("Name like 'grid%'"), (QStringList{"GridRowHeight", "Grid_Row"}));
    EXPECT_EQ(names("Name like 'grid_row'"), QStringList{"Grid_Row"});
    EXPECT_EQ(names("Name like 'Grid_owHeight'"), QStringList{"GridRowHeight"});
    EXPECT_EQ(names(QString::fromUtf8("Name like N'%ماهانه'")), QStringList{QString::fromUtf8("گزارش ماهانه")});
    EXPECT_EQ(names(QString::fromUtf8("Name = N'گزارش ماهانه'")), QStringList{QString::fromUtf8("گزارش ماهانه")});
    // A text column against a number, as "Where ID=123 and Value=1" reads it.
    EXPECT_EQ(names("Value=1"), QStringList{"GridRowHeight"});
    EXPECT_EQ(names("ID='2'"), QStringList{QString::fromUtf8("گزارش ماهانه")});
    // Text computed by the SQL Server functions compares the same way.
    EXPECT_EQ(names("left(Name,4) <> 'GRID'"), QStringList{QString::fromUtf8("گزارش ماهانه")});
    // Only row 3's NULL Value becomes 'none', and it matches 'NONE'.
    EXPECT_EQ(names("isnull(Value,'none') = 'NONE'"), QStringList{"Grid_Row"});
    EXPECT_EQ(names("right(Name, 3) = 'ROW'"), QStringList{"Grid_Row"});
}

TEST_F(DialectCatalogue, SqlServerStatementShapesRun)
{
    c.execute(
        "CREATE TABLE tblCopy (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name nvarchar(50) COLLATE PERSIAN_CI_AS, Qty int)");
    // Rows 1 and 2 have a Qty and row 3 has none, so two rows are copied. The parenthesised source
    // and the missing INTO are rewritten.
    c.execute("insert tblCopy (Name, Qty) (Select Name, Qty From tblWord Where Qty Is Not NULL)");
    EXPECT_EQ(scalar("SELECT count(*) FROM tblCopy").toInt(), 2);
    // Ordered by Qty descending, top 1 picks row 2 (Qty 4), which becomes tblCopy's third row.
    c.execute("Insert Into tblCopy(Name,Qty) (Select Distinct top 1 Name, Qty From tblWord Order By Qty desc)");
    EXPECT_EQ(scalar("Select Name from tblCopy Where ID = 3").toString(), QString::fromUtf8("گزارش ماهانه"));
    // tblCopy then holds GridRowHeight and two copies of row 2's name, so only one row matches
    // 'grid%'. A delete reports no insert id.
    const ExecResult deleted = c.execute("Delete tblCopy Where Name like 'grid%'");
    EXPECT_EQ(deleted.rowsAffected, 1);
    EXPECT_TRUE(deleted.lastInsertId.isNull());
    EXPECT_EQ(
        scalar("Select Distinct top 32000 Qty as ColVal From tblWord Where Qty Is Not NULL Order By Qty desc").toInt(),
        4);
    // Row 1: '1' joined with '-' and the name gives '1-GridRowHeight'.
    EXPECT_EQ(scalar("SELECT isnull(Value,'') + '-' + Name FROM tblWord WHERE ID = 1").toString(), "1-GridRowHeight");
    // Row 1 (Qty 3) and row 3 (Qty NULL) pass, giving 2.
    EXPECT_EQ(scalar("SELECT count(*) FROM tblWord WHERE len(Name)>0 and (Qty=3 or Qty is null)").toInt(), 2);
    // A quote inside a bound value never reaches the statement text.
    c.execute("insert tblCopy (Name) values (?)", {QString::fromUtf8("O'Brien's گزارش")});
    // The looked-up value differs from the stored one only in case and still finds exactly one
    // row.
    EXPECT_EQ(scalar("SELECT count(*) FROM tblCopy WHERE Name = ?", {QString::fromUtf8("o'brien's گزارش")}).toInt(), 1);
}

TEST_F(DialectCatalogue, DroppingAConstraintFailsAsADatabaseErrorAndLeavesTheConnectionUsable)
{
    c.execute("CREATE TABLE tblKelvoReportDiagram (ReportID int, DiagramTypeID int)");
    // The rows inserted before and after the refused ALTER both commit, so the failure does not
    // end the transaction.
    Transaction tx(c);
    c.execute("INSERT INTO tblKelvoReportDiagram VALUES (1, 14)");
    EXPECT_THROW(
        c.execute("Alter table tblKelvoReportDiagram drop constraint FK_tblKelvoReportDiagram_tblKelvoChartTypeL"),
        DbError);
    c.execute("INSERT INTO tblKelvoReportDiagram VALUES (2, 14)");
    tx.commit();
    EXPECT_EQ(scalar("SELECT count(*) FROM tblKelvoReportDiagram").toInt(), 2);
}

// Bound values keep their meaning whatever the rewrite moves: TOP ? becomes
// a LIMIT at the end of the statement.
TEST_F(DialectCatalogue, TopPlaceholderKeepsItsValue)
{
    // Both placeholders are bound to 1: the first is TOP's count and the second is the ID bound.
    // That gives one row with ID above 1, which is row 2.
    Recordset rs = c.openRecordset("Select top ? Name from tblWord where ID > ? order by ID", {1, 1});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("Name"), QString::fromUtf8("گزارش ماهانه"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // Only row 2 has a Qty and ID >= 2, so the count is 1 even with TOP 5.
    EXPECT_EQ(scalar("Select count(*) from (Select top ? ID from tblWord where Qty is not null and ID >= ?) x", {5, 2})
                  .toInt(),
              1);
}

// A text of several statements runs whole, in one savepoint: all or none.
TEST_F(DialectCatalogue, SeveralStatementsRunAllOrNone)
{
    c.execute("CREATE TABLE t1 (x int); CREATE TABLE t2 (x int)");
    c.execute("insert into t1 values (1); insert into t2 values (2)");
    // rowsAffected adds up over the batch: one row deleted from each table gives 2.
    const ExecResult both = c.execute("Delete from t1; Delete from t2");
    EXPECT_EQ(both.rowsAffected, 2);
    EXPECT_EQ(scalar("select count(*) from t1").toInt() + scalar("select count(*) from t2").toInt(), 0);

    // Each statement binds the values of its own placeholders.
    c.execute("insert into t1 values (?); insert into t2 values (?)", {7, 8});
    EXPECT_EQ(scalar("select x from t1").toInt(), 7);
    EXPECT_EQ(scalar("select x from t2").toInt(), 8);

    // The second statement fails, so the first statement's delete of the row holding 7 is rolled
    // back.
    EXPECT_THROW(c.execute("delete from t1; insert into nosuch values (1)"), DbError);
    EXPECT_EQ(scalar("select count(*) from t1").toInt(), 1); // the delete was undone

    // Inside an open transaction the batch is undone alone.
    Transaction tx(c);
    c.execute("insert into t2 values (9)");
    // The failed delete is undone, but the earlier insert of 9 survives the commit, leaving 8 and
    // 9 in t2.
    EXPECT_THROW(c.execute("delete from t2; select * from nosuch"), DbError);
    tx.commit();
    EXPECT_EQ(scalar("select count(*) from t2").toInt(), 2);

    // A query's rows are those of its last statement that gives rows.
    Recordset rs = c.openRecordset("update t1 set x = 70; select x from t1");
    EXPECT_EQ(rs.value(0).toInt(), 70);
}

TEST_F(DialectCatalogue, DoubleQuotedNamesAreNamesAndBracketsMayHoldClosingBrackets)
{
    // A double-quoted unknown name is an error rather than a text literal.
    EXPECT_THROW(scalar("Select \"NoSuchColumn\" from tblWord"), DbError);
    EXPECT_EQ(scalar("Select \"Name\" from tblWord where ID = 1").toString(), "GridRowHeight");
    // Inside brackets "]]" stands for one "]" and double quotes are ordinary characters. The
    // select then adds 4 and 5 to give 9.
    c.execute("CREATE TABLE [odd]]name] ([a]]b] int, [say \"hi\"] int)");
    c.execute("insert into [odd]]name] ([a]]b], [say \"hi\"]) values (4, 5)");
    EXPECT_EQ(scalar("select [a]]b] + [say \"hi\"] from [odd]]name]").toInt(), 9);
}

} // namespace
