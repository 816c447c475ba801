// The T-SQL report authors write, run on the embedded store through
// `kelvo-report sql`, giving SQL Server's documented results (us_english,
// DATEFIRST 7); what the store does not take is refused by name.
#include "support/PersianOrderCases.h"
#include "support/ProgramRun.h"
#include "support/QStringPrinter.h"
#include "support/StoreCatalogue.h"
#include "text/PersianText.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// One expected result: the trimmed cell text that sql prints for the expression.
struct Case {
    const char* expression;
    const char* result; // as `sql` prints it; "NULL" for NULL
};

// Combines the test framework with StoreCatalogue, which gives connectionString for the child
// processes started below.
struct TsqlOnTheStore : ::testing::Test, test::StoreCatalogue {
    // Runs the expressions as the columns of one SELECT and compares the row.
    void expect(std::initializer_list<Case> cases)
    {
        QStringList columns;
        int n = 0;
        for (const Case& c : cases)
            columns << QStringLiteral("%1 AS c%2").arg(QString::fromUtf8(c.expression)).arg(++n);
        const test::ProgramOutcome o =
            test::RunProgram({"sql", "--connection", connectionString, "SELECT " + columns.join(", ")});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const QStringList lines = o.out.split(u'\n');
        ASSERT_GE(lines.size(), 3) << o.out.toStdString();
        const QStringList cells = lines[2].split(QStringLiteral(" | "));
        // Splitting on the column separator must yield exactly one cell per case. Otherwise a
        // misaligned row would pair cells with the wrong expressions.
        ASSERT_EQ(cells.size(), int(cases.size())) << lines[2].toStdString();
        n = 0;
        for (const Case& c : cases) {
            // Cells are padded to the column width, so they are trimmed before comparison.
            EXPECT_EQ(cells[n].trimmed(), QString::fromUtf8(c.result)) << c.expression;
            ++n;
        }
    }
    // The first column of each row a statement gives, as `sql` prints them.
    QStringList firstColumn(const QString& statement)
    {
        const test::ProgramOutcome o = test::RunProgram({"sql", "--connection", connectionString, statement});
        EXPECT_EQ(o.exitCode, 0) << statement.toStdString() << "\n" << o.err.toStdString();
        // mid(2) drops the headings and the underline. The trailing empty piece and the "(n rows)"
        // line are then removed from the end.
        QStringList values = o.out.split(u'\n').mid(2);
        while (!values.isEmpty() && (values.last().isEmpty() || values.last().startsWith(u'(')))
            values.removeLast();
        for (QString& v : values)
            v = v.section(u'|', 0, 0).trimmed();
        return values;
    }
    // The error a statement gives.
    QString error(const QString& statement)
    {
        const test::ProgramOutcome o = test::RunProgram({"sql", "--connection", connectionString, statement});
        // The exit must be non-zero; the caller searches the returned standard error for the words
        // it expects.
        EXPECT_NE(o.exitCode, 0) << statement.toStdString();
        return o.err;
    }
};

} // namespace

TEST_F(TsqlOnTheStore, DatesAndTimes)
{
    // Dates follow us_english with DATEFIRST 7. March 15, 2024 is a Friday, so dw is 6 with Sunday
    // as 1. January 1, 2024 is a Monday, so week 1 ends on Saturday the 6th and the 7th opens week
    // 2. dy is 31 + 29 + 15 = 75. dateadd clamps to the month's last day (August 31 plus one month
    // gives September 30). datediff counts boundaries crossed: January 31 to February 1 is one
    // month, and Saturday the 16th to Sunday the 17th is one week. getdate prints as "yyyy-MM-dd
    // HH:mm:ss", 19 characters.
    expect({
        {"datepart(year, '2024-03-15')", "2024"},
        {"datepart(yy, '2024-03-15')", "2024"},
        {"datepart(qq, '2024-03-15')", "1"},
        {"datepart(mm, '2024-03-15')", "3"},
        {"datepart(dy, '2024-03-15')", "75"},
        {"datepart(dd, '2024-03-15')", "15"},
        {"datepart(wk, '2024-01-07')", "2"},
        {"datepart(dw, '2024-03-15')", "6"},
        {"datepart(hh, '2024-03-15 13:45:30')", "13"},
        {"datepart(mi, '2024-03-15 13:45:30')", "45"},
        {"datepart(ss, '2024-03-15 13:45:30')", "30"},
        {"datepart(ms, '2024-03-15 13:45:30.123')", "123"},
        {"datename(month, '2024-03-15')", "March"},
        {"datename(dw, '2024-03-15')", "Friday"},
        {"datename(year, '2024-03-15')", "2024"},
        {"dateadd(month, 1, '20060831')", "2006-09-30"},
        {"dateadd(month, 1, '2024-01-31')", "2024-02-29"},
        {"dateadd(yy, 1, '2024-02-29')", "2025-02-28"},
        {"dateadd(day, -1, '2024-03-01')", "2024-02-29"},
        {"dateadd(hour, 12, '2024-03-15 13:00:00')", "2024-03-16 01:00:00"},
        {"dateadd(day, 1, '2024-03-15 10:00:00')", "2024-03-16 10:00:00"},
        {"datediff(month, '2024-01-31', '2024-02-01')", "1"},
        {"datediff(day, '2005-12-31 23:59:59.9999999', '2006-01-01 00:00:00.0000000')", "1"},
        {"datediff(year, '2005-12-31 23:59:59', '2006-01-01 00:00:00')", "1"},
        {"datediff(quarter, '2005-12-31', '2006-01-01')", "1"},
        {"datediff(week, '2024-03-16', '2024-03-17')", "1"},
        {"datediff(hour, '2024-03-15 10:59:59', '2024-03-15 11:00:00')", "1"},
        {"datediff(day, '2024-03-15', '2024-03-01')", "-14"},
        {"year('2024-03-15')", "2024"},
        {"month('2024-03-15')", "3"},
        {"day('2024-03-15')", "15"},
        {"eomonth('12/1/2024')", "2024-12-31"},
        {"eomonth('2024-01-15', 1)", "2024-02-29"},
        {"datefromparts(2010, 12, 31)", "2010-12-31"},
        {"isdate('2009-05-12 10:19:41.177')", "1"},
        {"isdate('2024-02-30')", "0"},
        {"datepart(year, NULL)", "NULL"},
        {"length(getdate())", "19"},
    });
    // An unknown date part must be refused, and the message must name it.
    EXPECT_TRUE(error("SELECT datepart(fortnight, '2024-03-15')").contains("fortnight"));
    // February 30 does not exist, so datefromparts must fail instead of rolling over into March.
    EXPECT_TRUE(error("SELECT datefromparts(2024, 2, 30)").contains("not valid"));
    // Text that is not a date must fail with SQL Server's conversion wording.
    EXPECT_TRUE(error("SELECT year('not a date')").contains("converting date"));
}

// The convert styles used below are those of SQL Server: 111 is yyyy/mm/dd, 101 is mm/dd/yyyy, 103
// is dd/mm/yyyy, 1 is mm/dd/yy, and 112 is yyyymmdd. Style 100 pads a one-digit day and hour with
// a blank, which gives "Jan  5 2024  9:07AM".
TEST_F(TsqlOnTheStore, ConversionsAndFormats)
{
    // Casting to int truncates toward zero, so 2.7 gives 2 and -2.7 gives -2. Casting to decimal
    // rounds half away from zero, so 1234.565 gives 1234.57 and 2.5 gives 3. A varchar with no
    // length keeps 30 characters, so the 40-digit text is cut to 30. Integer division also
    // truncates: -7 / 2 is -3, and -7 % 3 takes the dividend's sign, giving -1. round(150.75, 0,
    // 1) truncates to 150, and round(123.9995, 3) carries over to 124.
    expect({
        // What used to come out silently wrong.
        {"cast('2024-03-15' as date)", "2024-03-15"},
        {"format(1234567, 'N0')", "1,234,567"},
        // Dates and times.
        {"cast('2024-03-15 13:45:30' as datetime)", "2024-03-15 13:45:30"},
        {"cast('2024-03-15' as datetime)", "2024-03-15 00:00:00"},
        {"cast('2024-03-15 13:45:30.1234567' as datetime2)", "2024-03-15 13:45:30.123"},
        {"cast('2024-03-15 13:45:30' as time)", "13:45:30"},
        {"convert(varchar(10), '2024-03-15', 111)", "2024/03/15"},
        {"convert(varchar(30), '2024-03-15', 101)", "03/15/2024"},
        {"convert(varchar(30), '2024-03-15', 103)", "15/03/2024"},
        {"convert(varchar(30), '2024-03-15', 1)", "03/15/24"},
        {"convert(varchar(30), '2024-03-15', 106)", "15 Mar 2024"},
        {"convert(varchar(30), '2024-03-15 13:45:30', 120)", "2024-03-15 13:45:30"},
        {"convert(varchar(30), '2024-03-15 13:45:30', 126)", "2024-03-15T13:45:30.000"},
        {"convert(varchar(8), '2024-03-15 13:45:30', 108)", "13:45:30"},
        {"convert(varchar(30), '2024-03-15', 112)", "20240315"},
        {"convert(varchar(30), '2024-03-15', 23)", "2024-03-15"},
        {"convert(varchar(30), '2024-03-15 13:45:30', 20)", "2024-03-15 13:45:30"},
        {"convert(varchar(30), '2024-01-05 09:07:00', 100)", "Jan  5 2024  9:07AM"},
        // Numbers.
        {"convert(int, N'42')", "42"},
        {"cast(2.7 as int)", "2"},
        {"cast(-2.7 as int)", "-2"},
        {"cast('1' as bit)", "1"},
        {"cast(0 as bit)", "0"},
        {"cast(1234.565 as decimal(10,2))", "1234.57"},
        {"cast(-1234.565 as numeric(10,2))", "-1234.57"},
        {"cast(2.5 as decimal(5,0))", "3"},
        {"cast('12.5' as float)", "12.5"},
        {"cast(12.34567 as money)", "12.3457"},
        {"try_cast('x' as int)", "NULL"},
        {"try_convert(int, '12')", "12"},
        {"try_cast('2024-02-30' as date)", "NULL"},
        // Texts, cut to their length; 30 without one.
        {"cast('abcdef' as varchar(3))", "abc"},
        {"length(cast('abc' as char(5)))", "5"},
        {"length(cast('"
         "0123456789012345678901234567890123456789"
         "' as varchar))",
         "30"},
        {"convert(nvarchar(max), 'x')", "x"},
        {"cast(NULL as int)", "NULL"},
        // format with the patterns reports use.
        {"format(1234.5, 'N2')", "1,234.50"},
        {"format(1234.5, '#,##0')", "1,235"},
        {"format(1234.567, '#,##0.00')", "1,234.57"},
        {"format(-0.5, 'N0')", "-1"},
        {"format('2024-03-15', 'yyyy/MM/dd')", "2024/03/15"},
        {"format('2024-03-15 13:45:30', 'yyyy-MM-dd HH:mm')", "2024-03-15 13:45"},
        // Numbers.
        {"round(123.9994, 3)", "123.999"},
        {"round(1.005, 2)", "1.01"},
        {"cast(2.675 as decimal(5,2))", "2.68"},
        {"round(123.9995, 3)", "124"},
        {"round(748.58, -2)", "700"},
        {"round(-2.5, 0)", "-3"},
        {"round(150.75, 0, 1)", "150"},
        {"floor(-123.45)", "-124"},
        {"ceiling(123.45)", "124"},
        {"abs(-1.5)", "1.5"},
        {"sign(-3)", "-1"},
        {"power(2, 10)", "1024"},
        {"sqrt(16)", "4"},
        {"square(3)", "9"},
        {"round(log(10), 6)", "2.302585"},
        {"round(log(8, 2), 6)", "3"},
        {"round(exp(1), 6)", "2.718282"},
        {"round(pi(), 6)", "3.141593"},
        {"7 / 2", "3"},
        {"-7 / 2", "-3"},
        {"-7 % 3", "-1"},
    });
    // Refused by name, never guessed.
    EXPECT_TRUE(error("SELECT cast('x' as xml)").contains("'xml'"));
    // The currency format 'C' must be refused by name instead of formatted some other way.
    EXPECT_TRUE(error("SELECT format(1, 'C')").contains("'C'"));
    // A culture argument must be refused, and the message must name the culture.
    EXPECT_TRUE(error("SELECT format(1, 'N0', 'fa-IR')").contains("fa-IR"));
    // Text with a decimal point does not convert to int, even though its number would round.
    EXPECT_TRUE(error("SELECT convert(int, '4.2')").contains("'4.2'"));
    // tinyint holds 0 to 255, so 300 must overflow.
    EXPECT_TRUE(error("SELECT cast(300 as tinyint)").contains("overflow"));
    EXPECT_TRUE(error("SELECT cast('2024-02-30' as date)").contains("converting date"));
    // 1e30 is far beyond bigint's range of about 9.2e18.
    EXPECT_TRUE(error("SELECT cast(1e30 as bigint)").contains("overflow"));
    // Year 10000 is past the last valid year, 9999.
    EXPECT_TRUE(error("SELECT datefromparts(10000, 1, 1)").contains("not valid"));
}

TEST_F(TsqlOnTheStore, LikeWithClassesAsSqlServerReadsIt)
{
    // Brackets form a character class, [^...] negates it, and [a-c] is a range. '50[%]' matches a
    // literal percent sign, so '500' fails. An opening bracket with no closing one, as in 'a[b',
    // matches itself. '%ab_' has to backtrack past the first "abc" to match the final "abd". NULL
    // LIKE anything is unknown, so CASE takes the ELSE branch, 0.
    expect({
        {"CASE WHEN N'الف' LIKE N'[اب]%' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN N'پدر' LIKE N'[اب]%' THEN 1 ELSE 0 END", "0"},
        {"CASE WHEN N'پدر' LIKE N'[^اب]%' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN 'c1' LIKE '[a-c][0-9]' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN 'd1' LIKE '[a-c][0-9]' THEN 1 ELSE 0 END", "0"},
        {"CASE WHEN 'ABC' LIKE 'a_c' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN '50%' LIKE '50[%]' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN '500' LIKE '50[%]' THEN 1 ELSE 0 END", "0"},
        {"CASE WHEN 'a_c' LIKE 'a\\_c' ESCAPE '\\' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN 'abc' LIKE 'a\\_c' ESCAPE '\\' THEN 1 ELSE 0 END", "0"},
        {"CASE WHEN 'a[b' LIKE 'a[b' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN 'abcabd' LIKE '%ab_' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN NULL LIKE '%' THEN 1 ELSE 0 END", "0"},
    });
}

TEST_F(TsqlOnTheStore, TextFunctions)
{
    // charindex is 1-based and case-insensitive, so 'BIKE' is found at 4 in 'my bike'. With a
    // start of 5 it still returns the absolute position, 16. stuff starting past the end gives
    // NULL. str right-aligns in its width (" 123.5" for width 6) and prints asterisks when the
    // number does not fit. quotename doubles a closing bracket. datalength counts two bytes per
    // nvarchar character, so 3 characters give 6. len ignores trailing blanks. '+' with NULL gives
    // NULL, while concat skips NULL.
    expect({
        {"charindex('bicycle', 'Reflectors are vital safety components of your bicycle.')", "48"},
        {"charindex('vital', 'Reflectors are vital safety components of your bicycle.', 5)", "16"},
        {"charindex('BIKE', 'my bike')", "4"},
        {"charindex('car', 'my bike')", "0"},
        {"patindex('%ter%', 'interesting data')", "3"},
        {"patindex('%en_ure%', 'Please ensure the door is locked!')", "8"},
        {"patindex('%[0-9]%', 'ab12')", "3"},
        {"patindex(N'%[اب]%', N'سلام بابا')", "3"},
        {"replicate('0', 4)", "0000"},
        {"stuff('abcdef', 2, 3, 'ijklmn')", "aijklmnef"},
        {"stuff('abc', 5, 1, 'x')", "NULL"},
        {"reverse(N'سلام')", "مالس"},
        {"length(space(5))", "5"},
        {"concat('a', NULL, 'b', 1)", "ab1"},
        {"concat_ws('-', 'a', NULL, 'b')", "a-b"},
        {"length(str(123.45, 6, 1))", "6"},
        {"ltrim(str(123.45, 6, 1))", "123.5"},
        {"str(123.45, 2, 2)", "**"},
        {"ltrim(str(1234.5678, 6, 2))", "1234.6"},
        {"quotename('abc[]def')", "[abc[]]def]"},
        {"quotename('x', '''')", "'x'"},
        {"datalength(N'abc')", "6"},
        {"isnumeric('12.5')", "1"},
        {"isnumeric('$1,000')", "1"},
        {"isnumeric('abc')", "0"},
        {"isnumeric('nan')", "0"},
        {"len('abc  ')", "3"},
        {"'a' + NULL", "NULL"},
        {"(SELECT string_agg(x, ',') FROM (SELECT 'a' AS x UNION ALL SELECT 'b'))", "a,b"},
        {"substring('abcdef', 2, 3)", "bcd"},
        {"ltrim('  a ') + '.'", "a ."},
        {"upper('é and ü')", "É AND Ü"},
        {"lower(N'ÀB')", "àb"},
        {"replace('ABCabc', 'b', 'x')", "AxCaxc"},
    });
}

// A function the store does not take is named, and said to be the store's limit.
TEST_F(TsqlOnTheStore, AnUnknownFunctionIsNamed)
{
    // A text too long to make fails as such, never with the program's memory.
    EXPECT_TRUE(error("SELECT length(replicate('abc', 2000000000))").contains("too big"));
    // A function the store lacks must fail with its own name and the store's wording, not with a
    // generic parse error.
    const QString message = error("SELECT soundex_plus('x')");
    EXPECT_TRUE(message.contains("soundex_plus")) << message.toStdString();
    EXPECT_TRUE(message.contains("embedded store does not take")) << message.toStdString();
}

TEST_F(TsqlOnTheStore, QueryForms)
{
    // IDs run 1 to 6, and Grp = (i + 1) / 2 by integer division gives 1 1 2 2 3 3; the ties and
    // groups below rely on this.
    c.execute("CREATE TABLE tblN (ID int, Name nvarchar(20), Grp int)");
    for (int i = 1; i <= 6; ++i)
        c.execute("INSERT INTO tblN VALUES (?, ?, ?)", {i, QStringLiteral("ن%1").arg(i), (i + 1) / 2});
    // A procedure written as T-SQL is: its statements parted by line breaks only.
    c.execute("CREATE PROCEDURE spAbove @id int AS\nSET NOCOUNT ON\nDECLARE @n int\nSELECT @n = count(*) FROM tblN "
              "WHERE ID > @id\nIF @n = 0\n  SELECT 0 AS ID\nELSE\n  SELECT ID FROM tblN WHERE ID > @id ORDER BY ID\n"
              "UPDATE tblN SET Grp = Grp WHERE ID = @id");
    // Each case pairs a statement with the first column of its rows. OFFSET 4 on descending order
    // skips 6, 5, 4 and 3, leaving 2 and 1. TOP (50) PERCENT of the four rows above 2 keeps 2
    // rows. "ID - ID" is always 0, so it breaks no tie after Grp. In the grouped subquery every
    // group counts 2, so TOP 2 WITH TIES keeps all three. OUTER APPLY over no rows still keeps row
    // 1. spAbove 6 finds no rows above 6 and selects 0.
    const struct {
        const char* statement;
        QStringList ids;
    } cases[] = {
        {"SELECT ID FROM tblN WITH (NOLOCK) ORDER BY ID OFFSET 2 ROWS FETCH NEXT 2 ROWS ONLY", {"3", "4"}},
        {"SELECT ID FROM tblN (NOLOCK) ORDER BY ID DESC OFFSET 4 ROWS", {"2", "1"}},
        {"SELECT n.ID FROM tblN n WITH (READUNCOMMITTED, ROWLOCK) WHERE n.ID > 4 ORDER BY n.ID", {"5", "6"}},
        {"SELECT TOP (2) ID FROM tblN ORDER BY ID", {"1", "2"}},
        // TOP n PERCENT rounds up: 34 % of 6 rows is 3 rows.
        {"SELECT TOP 34 PERCENT ID FROM tblN ORDER BY ID DESC", {"6", "5", "4"}},
        {"SELECT TOP (50) PERCENT ID FROM tblN WHERE ID > 2 ORDER BY ID", {"3", "4"}},
        // WITH TIES keeps the rows that tie with the last: groups are 1 1 2 2 3 3.
        {"SELECT TOP 3 WITH TIES ID FROM tblN ORDER BY Grp, ID - ID", {"1", "2", "3", "4"}},
        {"SELECT TOP (1) WITH TIES n.ID FROM tblN n ORDER BY n.Grp DESC", {"5", "6"}},
        {"SELECT G FROM (SELECT TOP 2 WITH TIES Grp AS G, count(*) AS N FROM tblN GROUP BY Grp ORDER BY N DESC) t "
         "ORDER BY G",
         {"1", "2", "3"}},
        {"SELECT ID FROM tblN WHERE ID IN (SELECT TOP 1 WITH TIES ID FROM tblN ORDER BY Grp) ORDER BY ID", {"1", "2"}},
        // APPLY on a derived table of its own.
        {"SELECT n.ID FROM tblN n CROSS APPLY (SELECT max(m.Grp) AS G FROM tblN m) a WHERE n.Grp = a.G ORDER BY n.ID",
         {"5", "6"}},
        {"SELECT n.ID, a.X FROM tblN n OUTER APPLY (SELECT ID AS X FROM tblN WHERE ID > 6) AS a WHERE n.ID = 1", {"1"}},
        {"WITH big AS (SELECT ID FROM tblN WHERE ID > 4) SELECT ID FROM big ORDER BY ID", {"5", "6"}},
        {"SELECT d.ID FROM (SELECT ID FROM tblN WHERE ID < 3) d ORDER BY d.ID", {"1", "2"}},
        {"DECLARE @from int = 2; DECLARE @to int; SET @to = @from + 1; SELECT ID FROM tblN WHERE ID BETWEEN @from "
         "AND @to ORDER BY ID",
         {"2", "3"}},
        {"DECLARE @top int; SELECT @top = max(ID) FROM tblN; SELECT @top AS ID", {"6"}},
        // A temporary table within one text.
        {"DECLARE @n int = 4; CREATE TABLE #big (ID int); INSERT INTO #big SELECT ID FROM tblN WHERE ID > @n; "
         "SELECT ID FROM #big ORDER BY ID",
         {"5", "6"}},
        // IF and ELSE, with BEGIN … END blocks, as procedure reports and setup scripts use them.
        {"IF EXISTS (SELECT 1 FROM tblN WHERE ID = 6) SELECT 1 AS ID ELSE SELECT 0 AS ID", {"1"}},
        {"IF EXISTS (SELECT 1 FROM tblN WHERE ID = 7) SELECT 1 AS ID ELSE SELECT 0 AS ID", {"0"}},
        {"DECLARE @n int = 0; IF @n > 0 BEGIN SELECT 1 AS ID; END ELSE BEGIN SET @n = 5; "
         "SELECT ID FROM tblN WHERE ID >= @n ORDER BY ID; END",
         {"5", "6"}},
        {"IF NOT EXISTS (SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'tblMade') "
         "CREATE TABLE tblMade (ID int); SELECT count(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'tblMade'",
         {"1"}},
        {"DECLARE @x int = 5\nSELECT @x + 1 AS ID", {"6"}},
        {"DECLARE @n int = 0\nIF @n > 0\n  SELECT 1 AS ID\nSELECT 2 AS ID", {"2"}},
        {"EXEC spAbove 4", {"5", "6"}},
        // Common table expressions serve the INSERT or UPDATE after them.
        {"DECLARE @n int = 4; CREATE TABLE #w (ID int); WITH c AS (SELECT ID FROM tblN WHERE ID > @n) INSERT INTO #w "
         "SELECT ID FROM c; WITH d AS (SELECT 6 AS X) UPDATE #w SET ID = 60 WHERE ID IN (SELECT X FROM d)\n"
         "SELECT ID FROM #w ORDER BY ID",
         {"5", "60"}},
        {"EXEC spAbove @id = 6", {"0"}},
        {"BEGIN SELECT CASE WHEN 1 = 1 THEN 7 END AS ID; END", {"7"}},
        // The catalogue as setup scripts test it before they create or drop.
        {"SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'tbln' AND TABLE_TYPE = 'BASE TABLE'",
         {"tblN"}},
        {"SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
         "WHERE TABLE_NAME = 'tblN' ORDER BY ORDINAL_POSITION",
         {"ID", "Name", "Grp"}},
        {"SELECT count(*) FROM INFORMATION_SCHEMA.VIEWS WHERE TABLE_NAME = 'tblN'", {"0"}},
        {"SELECT ROUTINE_NAME FROM INFORMATION_SCHEMA.ROUTINES", {"spAbove"}},
    };
    // Each statement runs in a process of its own, so variables and temporary tables from one case
    // are not present in the next.
    for (const auto& q : cases)
        EXPECT_EQ(firstColumn(QString::fromUtf8(q.statement)), q.ids) << q.statement;
    // The temporary table went with its connection, and never reached the catalogue.
    EXPECT_EQ(firstColumn("SELECT count(*) FROM sqlite_master WHERE name = '#big'"), QStringList{"0"});
    // Forms the store does not take are named, never guessed at.
    EXPECT_TRUE(error("SELECT TOP 2 WITH TIES ID FROM tblN").contains("WITH TIES"));
    // Ties cannot be judged by an ORDER BY column number, so that form is refused too.
    EXPECT_TRUE(error("SELECT TOP 2 WITH TIES ID FROM tblN ORDER BY 1").contains("column number"));
    // An ELSE with nothing after it is an error, never a hang.
    EXPECT_TRUE(error("DECLARE @n int = 1; IF @n = 1 SELECT 1 ELSE").contains("syntax", Qt::CaseInsensitive));
    // The derived table refers to the outer alias n, so it is correlated. The message must name
    // both CROSS APPLY and the alias.
    const QString correlated = error("SELECT * FROM tblN n CROSS APPLY (SELECT TOP 1 m.ID FROM tblN m WHERE m.Grp = "
                                     "n.Grp ORDER BY m.ID DESC) a");
    EXPECT_TRUE(correlated.contains("CROSS APPLY") && correlated.contains("'n'")) << correlated.toStdString();
}

// A view of one table takes UPDATE and DELETE on the rows it shows, and
// nothing else; a view that cannot is named.
TEST_F(TsqlOnTheStore, SimpleViewsTakeUpdateAndDelete)
{
    c.execute("CREATE TABLE tblV (ID int, Name nvarchar(20), Grp int)");
    for (int i = 1; i <= 6; ++i)
        c.execute("INSERT INTO tblV VALUES (?, ?, ?)", {i, QStringLiteral("ن%1").arg(i), (i + 1) / 2});
    // vSecond shows only the rows with Grp 2, IDs 3 and 4. Title renames Name, and Twice is
    // computed, so it has no column to write.
    c.execute("CREATE VIEW vSecond AS SELECT v.ID, v.Name AS Title, v.Grp * 2 AS Twice FROM tblV v WHERE v.Grp = 2");
    // vCounts groups its rows, so none of its rows stands for a single table row.
    c.execute("CREATE VIEW vCounts AS SELECT Grp, count(*) AS N FROM tblV GROUP BY Grp");

    // Each statement runs in a process of its own, as a new connection does.
    const auto changed = [this](const QString& statement) {
        const test::ProgramOutcome o = test::RunProgram({"sql", "--connection", connectionString, statement});
        EXPECT_EQ(o.exitCode, 0) << statement.toStdString() << "\n" << o.err.toStdString();
        return o.out.trimmed();
    };
    // Title maps back to Name, so this update writes tblV.Name of row 3.
    EXPECT_EQ(changed("UPDATE vSecond SET Title = N'سوم' WHERE ID = 3"), "(1 row affected)");
    EXPECT_EQ(firstColumn("SELECT Name FROM tblV WHERE ID = 3"), QStringList{"سوم"});
    // Without WHERE the update touches only the 2 rows the view shows, not all 6 in the table.
    EXPECT_EQ(changed("UPDATE vSecond SET Title = N'همه'"), "(2 rows affected)");
    EXPECT_EQ(firstColumn("SELECT ID FROM tblV WHERE Name = N'همه' ORDER BY ID"), (QStringList{"3", "4"}));
    // Twice is an expression, so assigning to it must be refused.
    EXPECT_TRUE(error("UPDATE vSecond SET Twice = 1").contains("derived or constant field"));
    EXPECT_EQ(changed("DELETE FROM vSecond WHERE ID = 4"), "(1 row affected)");
    EXPECT_EQ(firstColumn("SELECT ID FROM tblV ORDER BY ID"), (QStringList{"1", "2", "3", "5", "6"}));
    // DELETE without FROM works too; after row 4 went, only row 3 is still in the view.
    EXPECT_EQ(changed("DELETE vSecond"), "(1 row affected)");
    EXPECT_EQ(firstColumn("SELECT ID FROM tblV ORDER BY ID"), (QStringList{"1", "2", "5", "6"}));
    // The refused delete must name the view and must leave the table at its 4 rows.
    const QString grouped = error("DELETE FROM vCounts WHERE Grp = 1");
    EXPECT_TRUE(grouped.contains("vCounts")) << grouped.toStdString();
    EXPECT_EQ(firstColumn("SELECT count(*) FROM tblV"), QStringList{"4"});

    // A row is found by what the view shows of it, expressions included; by
    // the table's key when the view shows it.
    c.execute("CREATE TABLE tblW (ID int, Name nvarchar(20), Grp int)");
    // Both rows have the same Name, and vTwice shows no ID. The row is found by Twice instead: Grp
    // 2 gives 4, so only ID 2 is deleted.
    c.execute("INSERT INTO tblW VALUES (1, 'a', 1), (2, 'a', 2)");
    c.execute("CREATE VIEW vTwice AS SELECT Name, Grp * 2 AS Twice FROM tblW");
    EXPECT_EQ(changed("DELETE FROM vTwice WHERE Twice = 4"), "(1 row affected)");
    EXPECT_EQ(firstColumn("SELECT ID FROM tblW"), QStringList{"1"});
    c.execute("CREATE TABLE tblK (ID INTEGER PRIMARY KEY, Name nvarchar(20))");
    c.execute("INSERT INTO tblK VALUES (1, 'a'), (2, 'a')");
    // vKeyed shows the primary key as Code, so Code = 2 picks ID 2 alone, though both rows are
    // named 'a'.
    c.execute("CREATE VIEW vKeyed AS SELECT k.ID AS Code, k.Name FROM tblK k");
    EXPECT_EQ(changed("UPDATE vKeyed SET Name = 'b' WHERE Code = 2"), "(1 row affected)");
    EXPECT_EQ(firstColumn("SELECT ID FROM tblK WHERE Name = 'a'"), QStringList{"1"});
}

// A date literal compared with a date column compares as a date, whatever
// form SQL Server would read it in; text columns keep comparing as text,
// ISO-looking or Persian, and an assignment stores the text as given.
TEST_F(TsqlOnTheStore, DateLiteralsCompareAsDates)
{
    // D holds datetimes, DD dates and F text. Row 2 is 10:30 on the 15th, and row 3 is 0.123
    // seconds past midnight on the 16th.
    c.execute("CREATE TABLE tblD (ID int, D datetime, DD date, F nvarchar(10))");
    c.execute(
        "INSERT INTO tblD VALUES (1, '2024-03-15 00:00:00', '2024-03-15', '1403/01/15'), "
        "(2, '2024-03-15 10:30:00', '2024-03-16', '2024-03-15'), (3, '2024-03-16 00:00:00.123', '2024-03-14', 'x')");
    // '2024-03-15' against D means midnight, so row 2 (10:30) is not equal to it. BETWEEN
    // '2024-03-15' AND '2024-03-16' ends at midnight of the 16th, so row 3 falls outside. DD <
    // '2024/03/15' matches only row 3, which is the 14th. F compares as text, so '20240315'
    // matches no row.
    const struct {
        const char* condition;
        QStringList ids;
    } cases[] = {
        {"D = '2024-03-15'", {"1"}},
        {"D <= '20240315'", {"1"}},
        {"'03/15/2024' >= D", {"1"}},
        {"'03/15/2024' = t.D", {"1"}},
        {"D <> '2024-03-15'", {"2", "3"}},
        {"D BETWEEN '2024-03-15' AND '2024-03-16'", {"1", "2"}},
        {"D NOT BETWEEN '2024-03-15' AND '2024-03-16'", {"3"}},
        {"t.D > N'2024-03-16'", {"3"}},
        {"D = '2024-03-16 00:00:00.123'", {"3"}},
        {"DD = '20240315'", {"1"}},
        {"DD < '2024/03/15'", {"3"}},
        // Text stays text: a Persian date, and ISO text that is not the same text.
        {"F = '1403/01/15'", {"1"}},
        {"F = '2024-03-15'", {"2"}},
        {"F = '20240315'", {}},
    };
    for (const auto& q : cases)
        EXPECT_EQ(firstColumn(
                      QStringLiteral("SELECT ID FROM tblD t WHERE %1 ORDER BY ID").arg(QString::fromUtf8(q.condition))),
                  q.ids)
            << q.condition;
    // The limits of TOP … WITH TIES count the same rows the select gives.
    EXPECT_EQ(firstColumn("SELECT TOP 1 WITH TIES ID FROM tblD WHERE D >= '2024-03-15' ORDER BY DD"), QStringList{"3"});
    // Only row 1 equals midnight of the 15th, so the tie list holds just that row.
    EXPECT_EQ(firstColumn("SELECT TOP 1 WITH TIES ID FROM tblD WHERE D = '20240315' ORDER BY ID"), QStringList{"1"});
    // An assignment is no comparison: the text column keeps the text given.
    c.execute("UPDATE tblD SET F = '20240315' WHERE ID = 3");
    EXPECT_EQ(firstColumn("SELECT F FROM tblD WHERE ID = 3"), QStringList{"20240315"});
}

// Text compares as under SQL Server's case-insensitive collation, in Persian
// order, wherever it comes from: columns, literals, variables, expressions.
// Blanks at the end do not count for =; the Arabic letter forms are the
// Persian ones.
TEST_F(TsqlOnTheStore, TextComparesInThePersianCollation)
{
    // Rows 1 to 3 spell one name in three cases, one with a trailing blank. Rows 4 and 5 spell one
    // name with the Arabic and the Persian kaf. City repeats Tehran three ways and has one NULL.
    c.execute("CREATE TABLE tPeople (ID int, Name nvarchar(50), City varchar(20))");
    c.execute("CREATE TABLE #tCity (City nvarchar(20), Region nvarchar(20))");
    c.execute(QString::fromUtf8("INSERT INTO tPeople VALUES (1, N'Ali', 'Tehran'), (2, N'ali', 'TEHRAN '), "
                                "(3, N'ALI ', 'tehran'), (4, N'كامران', 'Shiraz'), (5, N'کامران', NULL)"));
    // The name groups have 3 and 2 rows, so the self-join counts 3×3 + 2×2 = 13. count(distinct
    // City) ignores NULL, giving 2. A trailing blank in the LIKE pattern counts, so 'Bob' does not
    // match 'Bob '. Under the binary collation 'B' (0x42) sorts before 'a' (0x61). Persian digits
    // equal their Latin forms.
    expect({
        {"case when 'Bob ' = 'Bob' then 1 else 0 end", "1"},
        {"case when 'Bob ' like 'Bob' then 1 else 0 end", "1"},
        {"case when 'Bob' like 'Bob ' then 1 else 0 end", "0"},
        {"case when N'كامران' like N'کام%' then 1 else 0 end", "1"},
        {"case when N'۱۲' like '1[0-9]' then 1 else 0 end", "1"},
        {"case when N'ali' = N'ALI' then 1 else 0 end", "1"},
        {"case when N'كامران' = N'کامران' then 1 else 0 end", "1"},
        {"case when N'۱۲' = '12' then 1 else 0 end", "1"},
        {"case when N'پروانه' < N'نسرین' then 1 else 0 end", "1"},
        {"case when N'آرش' < N'احمد' then 1 else 0 end", "1"},
        {"case when 'a' = 'A' collate Latin1_General_CS_AS then 1 else 0 end", "0"},
        {"case when 'a' collate Latin1_General_BIN = 'a' then 1 else 0 end", "1"},
        {"case when 'B' < 'a' collate Latin1_General_BIN then 1 else 0 end", "1"},
        {"case when N'b' between N'A' and N'C' then 1 else 0 end", "1"},
        {"case when N'ALI' in (N'ali', N'bob') then 1 else 0 end", "1"},
        {"(select count(*) from tPeople where Name = N'ali')", "3"},
        {"(select count(*) from tPeople where Name = N'كامران')", "2"},
        {"(select count(distinct Name) from tPeople)", "2"},
        {"(select count(distinct City) from tPeople)", "2"},
        {"(select min(Name) from tPeople)", "Ali"},
        {"(select count(*) from tPeople a join tPeople b on a.Name = b.Name)", "13"},
        {"(select count(*) from (select Name from tPeople union select N'ALI') u)", "2"},
        {"(select count(*) from (select Name from tPeople except select N'ali') u)", "1"},
        {"(select count(*) from (select Name from tPeople intersect select N'کامران') u)", "1"},
        {"(select max(upper(Name)) from tPeople)", "كامران"},
    });
    // Grouping by Name gives groups of 2 and 3 rows, ordered here by their counts.
    EXPECT_EQ(firstColumn("select count(*) from tPeople group by Name order by count(*)"), (QStringList{"2", "3"}));
    // The blank in 'TEHRAN ' comes after the third letter, so all three Tehran spellings fall into
    // one group under the case-insensitive comparison.
    EXPECT_EQ(firstColumn("select count(*) from tPeople group by substring(City, 1, 3) order by 1"),
              (QStringList{"1", "1", "3"})); // NULL, Shi, Teh
    // Persian order puts پ (U+067E) between ب (U+0628) and ت (U+062A), although code point order
    // would put it last.
    EXPECT_EQ(firstColumn("select x from (select N'ب' as x union all select N'پ' union all select N'ت') t "
                          "order by x"),
              (QStringList{"ب", "پ", "ت"}));
    // The rank restarts in each folded name group: 1 2 3 for IDs 1 to 3, then 1 2 for IDs 4 and 5.
    EXPECT_EQ(firstColumn("select rank() over (partition by Name order by ID) from tPeople order by ID"),
              (QStringList{"1", "2", "3", "1", "2"}));
    // A temporary table's text columns too (on this connection, whose session holds it).
    c.execute(QString::fromUtf8("INSERT INTO #tCity VALUES ('TEHRAN', N'مرکز')"));
    EXPECT_EQ(c.openRecordset("select count(*) from tPeople p join #tCity c on c.City = p.City").value(0).toInt(), 3);
    // Text computed from columns: conversions, CASE, text functions (in a window too), added columns.
    c.execute("ALTER TABLE tPeople ADD Note nvarchar(20)");
    c.execute("UPDATE tPeople SET Note = 'Bob' WHERE ID = 1");
    // Only rows 4 and 5 come out of the NOT IN subquery, and neither equals 'ALI', so the
    // condition holds for all 5 rows.
    expect({
        {"(select count(*) from tPeople where Note = 'BOB')", "1"},
        {"(with k as (select cast(Name as nvarchar(10)) as K from tPeople) select count(*) from k where K = 'ali')",
         "3"},
        {"(select count(*) from tPeople where case when ID > 3 then Name else City end = N'کامران')", "2"},
        {"(select count(*) from tPeople where N'ALI' not in (select Name from tPeople where ID > 3))", "5"},
        {"case when 'a ' = 'a' collate Latin1_General_BIN then 1 else 0 end", "1"},
        {"case when 'a' = 'A' collate Latin1_General_100_CI_AS_SC_UTF8 then 1 else 0 end", "1"},
    });
    // (Of the two forms of one name, either may stand for the group.)
    const auto folded = [](QStringList texts) {
        for (QString& t : texts)
            t = text::FoldPersian(t);
        return texts;
    };
    // Partitioning by upper(Name) counts each row's group: 3 for rows 1 to 3, and 2 for rows 4 and
    // 5.
    EXPECT_EQ(firstColumn("select count(*) over (partition by upper(Name)) from tPeople order by ID"),
              (QStringList{"3", "3", "3", "2", "2"}));
    // A literal that names its item, with or without AS.
    EXPECT_EQ(folded(firstColumn("select Name N'نام', count(*) 'n' from tPeople group by Name order by 2")),
              (QStringList{"کامران", "Ali"}));
    c.execute("declare @v nvarchar(10) = N'ALI'; select 1");
    // 'ALI' equals 'ali' under this collation, so NOT IN is false and the ELSE branch selects 1.
    EXPECT_EQ(firstColumn("declare @v nvarchar(10) = N'ALI'; if @v not in (N'ali') select 0 else select 1"),
              QStringList{"1"});
    // An accent-insensitive collation is refused by name rather than treated like another.
    EXPECT_TRUE(error("select 1 where 'a' = 'A' collate Latin1_General_CI_AI").contains("Latin1_General_CI_AI"));
    // A collation in a column definition is refused by name too, even one that comparisons accept.
    EXPECT_TRUE(error("create table tBin (x varchar(5) collate Latin1_General_BIN)").contains("Latin1_General_BIN"));
}

// The store's ORDER BY gives the Persian order the grid's sort gives (the
// same cases run there).
TEST_F(TsqlOnTheStore, OrderByIsPersianOrder)
{
    c.execute("CREATE TABLE tNames (Seq int, Name nvarchar(40))");
    int seq = 0;
    // Rows are inserted in shuffled order, so the sorted result has to come from ORDER BY and not
    // from insertion order.
    for (const QVariant& text : test::Shuffled(test::PersianOrder()))
        c.execute("INSERT INTO tNames VALUES (?, ?)", {++seq, text});
    QStringList want;
    for (const QVariant& v : test::PersianOrder())
        want << (v.isNull() ? "NULL" : v.toString());
    EXPECT_EQ(firstColumn("select Name from tNames order by Name"), want);
    // An index on the column serves the same order.
    c.execute("CREATE INDEX ixNames ON tNames (Name)");
    // Name >= N'' excludes the NULL row, which sorts first, so the expected list drops its first
    // entry. The range condition also lets the index serve the search.
    EXPECT_EQ(firstColumn("select Name from tNames where Name >= N'' order by Name"), want.mid(1));
}
