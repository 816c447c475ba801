// The catalogue views sysobjects, syscolumns and systypes of the embedded
// store, read with the system's own statements.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/SqliteBackend.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/StoreCatalogue.h"

using namespace kelvo::db;

namespace {

// StoreCatalogue supplies the connection c and its connection string. The report table holds one
// column of each SQL Server type checked below.
struct CatalogueViews : ::testing::Test, kelvo::test::StoreCatalogue {
    void SetUp() override
    {
        c.execute("CREATE TABLE tblKelvoReport (ID INTEGER PRIMARY KEY AUTOINCREMENT, Title nvarchar(100) COLLATE "
                  "NOCASE, GridRowHeight int, Price money, IsMerged bit, CreateDate datetime, Amount decimal(18,2), "
                  "Notes ntext, Code char(4), Memo varchar(max), Big bigint)");
        c.execute("CREATE TABLE tblKelvoSystem (ID int, Name nvarchar(50))");
        c.execute("CREATE VIEW vwKelvoSystem AS SELECT ID, Name FROM tblKelvoSystem");
    }
    // Counts the rows of a statement's result.
    int rows(const QString& sql) { return c.openRecordset(sql).recordCount(); }
};

TEST_F(CatalogueViews, OptionalColumnTestFindsTheColumnOfThatTableOnly)
{
    // LIKE with no wildcard matches the exact name, while Object_id limits the match to one table.
    // GridRowHeight is the table's third column, hence colid 3.
    const QString test = "Select * from syscolumns where name like 'GridRowHeight' and id=Object_id('tblKelvoReport')";
    Recordset rs = c.openRecordset(test);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("name"), "GridRowHeight");
    EXPECT_EQ(rs.value("xtype").toInt(), 56);
    EXPECT_EQ(rs.value("colid").toInt(), 3);
    EXPECT_EQ(rows("Select * from syscolumns where name like 'GridRowHeight' and id=Object_id('tblKelvoSystem')"), 0);
    // Object_id of a missing table gives NULL, and comparing an id with NULL matches no row.
    EXPECT_EQ(rows("Select * from syscolumns where name like 'GridRowHeight' and id=Object_id('tblMissing')"), 0);

    // The views show the catalogue as it is now, on the same connection.
    c.execute("ALTER TABLE tblKelvoSystem ADD COLUMN GridRowHeight int");
    // The views reflect schema changes at query time rather than a copy taken when the connection
    // opened.
    EXPECT_EQ(rows("Select * from syscolumns where name like 'GridRowHeight' and id=Object_id('tblKelvoSystem')"), 1);
}

TEST_F(CatalogueViews, ObjectIdFindsTablesViewsAndProceduresWithoutRegardToCase)
{
    // The upper-case pattern finds the mixed-case table, because SQLite's LIKE ignores ASCII case.
    Recordset rs = c.openRecordset("Select ID, xtype from sysobjects where name like 'TBLKELVOREPORT'");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("xtype"), "U");
    const QVariant id = rs.value("ID");
    // Object_id ignores case and accepts the dbo. prefix, returning the same id both ways.
    EXPECT_EQ(c.openRecordset("SELECT Object_id('tblkelvoreport')").value(0), id);
    EXPECT_EQ(c.openRecordset("SELECT Object_id('dbo.tblKelvoReport')").value(0), id);
    EXPECT_TRUE(c.openRecordset("SELECT Object_id('tblMissing')").value(0).isNull());
    // Even = matches the view's name without regard to case.
    EXPECT_EQ(c.openRecordset("Select xtype from sysobjects where name = 'vwkelvosystem'").text("xtype"), "V");

    c.execute("CREATE PROCEDURE spNothing AS SELECT 1");
    // The store accepts CREATE PROCEDURE, and sysobjects lists the procedure with xtype P.
    EXPECT_EQ(c.openRecordset("Select xtype from sysobjects where name like 'spNothing'").text("xtype"), "P");
    EXPECT_FALSE(c.openRecordset("SELECT Object_id('spNothing')").value(0).isNull());
    // The store's own tables and the catalogue views are not user objects.
    EXPECT_EQ(rows("Select * from sysobjects where name like 'kvstore%' or name like 'sys%'"), 0);
}

TEST_F(CatalogueViews, SyscolumnsGivesSqlServerTypesAndLengths)
{
    struct Expected {
        const char* column;
        int xtype;
        const char* type;
        int length;
    };
    // Lengths are in bytes: nvarchar(100) gives 200, decimal(18,2) gives 9, ntext gives 16, and
    // varchar(max) gives -1.
    const Expected expected[] = {
        {"ID", 56, "int", 4},          {"Title", 231, "nvarchar", 200}, {"GridRowHeight", 56, "int", 4},
        {"Price", 60, "money", 8},     {"IsMerged", 104, "bit", 1},     {"CreateDate", 61, "datetime", 8},
        {"Amount", 106, "decimal", 9}, {"Notes", 99, "ntext", 16},      {"Code", 175, "char", 4},
        {"Memo", 167, "varchar", -1},  {"Big", 127, "bigint", 8},
    };
    Recordset rs = c.openRecordset(
        "Select syscolumns.name, systypes.name as type, syscolumns.xtype, syscolumns.length, syscolumns.colid "
        "from syscolumns inner join systypes on syscolumns.xusertype = systypes.xusertype "
        "where syscolumns.id = Object_id('tblKelvoReport') Order by ColOrder");
    // Exactly one row per column, so the join with systypes never doubles one.
    ASSERT_EQ(rs.recordCount(), int(std::size(expected)));
    // colid counts from 1 in the order the columns were declared.
    int colid = 1;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.column);
        EXPECT_EQ(rs.text("name"), e.column);
        EXPECT_EQ(rs.text("type"), e.type);
        EXPECT_EQ(rs.value("xtype").toInt(), e.xtype);
        EXPECT_EQ(rs.value("length").toInt(), e.length);
        EXPECT_EQ(rs.value("colid").toInt(), colid++);
        rs.moveNext();
    }
}

TEST_F(CatalogueViews, SystypesListsEachSqlServerTypeNameOnce)
{
    Recordset rs = c.openRecordset("Select distinct name from systypes");
    QSet<QString> names;
    int count = 0;
    for (; !rs.eof(); rs.moveNext(), ++count)
        names.insert(rs.text("name"));
    // An equal count means no type name came back twice.
    EXPECT_EQ(names.size(), count);
    for (const char* type :
         {"int", "smallint", "bigint", "tinyint", "bit", "money", "decimal", "numeric", "float", "real", "datetime",
          "smalldatetime", "date", "char", "varchar", "nchar", "nvarchar", "text", "ntext"})
        EXPECT_TRUE(names.contains(type)) << type;
    // One row per xusertype, so joining on it never doubles a column; as on
    // SQL Server, sysname shares nvarchar's xtype.
    EXPECT_EQ(rows("SELECT xusertype FROM systypes GROUP BY xusertype HAVING count(*) > 1"), 0);
    // Two type names share xtype 231.
    EXPECT_EQ(rows("SELECT name FROM systypes WHERE xtype = 231"), 2);
}

TEST_F(CatalogueViews, ProcedureParametersReadAsOnSqlServer)
{
    c.execute("CREATE PROCEDURE spKelvoGetMajorMinorViews @ReferenceTable nvarchar(128), "
              "@MajorView nvarchar(128) OUTPUT, @Count int = 0, @Total money OUT AS SELECT 1");
    // A procedure's parameters are read as syscolumns rows of the procedure's object.
    Recordset rs = c.openRecordset(
        "Select syscolumns.name, systypes.name as type, syscolumns.length, syscolumns.isOutParam from sysobjects "
        "inner join syscolumns on syscolumns.id = sysobjects.id inner join systypes on syscolumns.xusertype = "
        "systypes.xusertype where sysobjects.name like 'spKelvoGetMajorMinorViews' Order by ColOrder");
    struct Expected {
        const char* name;
        const char* type;
        int length;
        int isOut;
    };
    // OUTPUT and OUT both set isOutParam, while the default value on @Count changes nothing.
    // nvarchar(128) gives a length of 256.
    const Expected expected[] = {{"@ReferenceTable", "nvarchar", 256, 0},
                                 {"@MajorView", "nvarchar", 256, 1},
                                 {"@Count", "int", 4, 0},
                                 {"@Total", "money", 8, 1}};
    ASSERT_EQ(rs.recordCount(), 4);
    for (const Expected& e : expected) {
        EXPECT_EQ(rs.text("name"), e.name);
        EXPECT_EQ(rs.text("type"), e.type);
        EXPECT_EQ(rs.value("length").toInt(), e.length);
        EXPECT_EQ(rs.value("isOutParam").toInt(), e.isOut);
        rs.moveNext();
    }
}

TEST_F(CatalogueViews, CatalogueViewsServeTheCataloguesOwnViewsAndOtherConnections)
{
    // A view kept in the catalogue may read the catalogue views, as the
    // list of stored procedures does.
    c.execute(
        "CREATE VIEW vwStoredProcedures AS SELECT o.id AS ID, o.name AS name FROM sysobjects o WHERE o.xtype = 'P'");
    c.execute("CREATE PROCEDURE spOne @A int AS SELECT @A");
    // Closing c and reading through a new connection shows the catalogue views exist on any
    // connection that opens the catalogue, not only on the one that made the view.
    c.close();
    Connection other(connectionString);
    // 'SPONE' finds spOne, so this comparison also ignores case.
    Recordset rs = other.openRecordset("select * from vwStoredProcedures where name='SPONE'");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("name"), "spOne");
}

TEST(MasterCatalogue, ListsTheCataloguesOfTheFolder)
{
    QTemporaryDir dir;
    // Makes a catalogue named G0 in the temporary folder. The Master catalogue of that folder
    // lists it in SysDatabases.
    CreateCatalogue(dir.path(), "G0");
    Connection master("Provider=SQLite;Data Source=" + dir.path() + ";Initial Catalog=Master");
    EXPECT_EQ(master.openRecordset("Select * from SysDatabases Where Name='G0'").recordCount(), 1);
    // The catalogue name is matched without regard to case.
    EXPECT_EQ(master.openRecordset("Select * from SysDatabases Where Name='g0'").recordCount(), 1);
    EXPECT_EQ(master.openRecordset("Select * from SysDatabases Where Name='G1'").recordCount(), 0);
}

} // namespace

// A catalogue an earlier version made, whose layout tables lack the number
// format column, gains it when this version first opens it: its rows kept,
// recorded once in the catalogue's version so that later opens only read it.
TEST(CatalogueUpgrade, AnOlderCatalogueGainsTheLayoutColumnsOnceAndKeepsItsRows)
{
    QTemporaryDir dir;
    CreateCatalogue(dir.path(), "Old");
    const QString path = CataloguePath(dir.path(), "Old");
    {
        // As an earlier version left it: no NumberFormat, no version.
        SqliteBackend old(path);
        old.executeScript("CREATE TABLE tblKelvoReportLayout (ReportID int NOT NULL, ColumnNumber int NOT NULL, "
                          "Alignment int, Width int, MergeType int, TransposeType int, MakeSum bit, MakeAverage bit);"
                          "CREATE TABLE tblKelvoReportTranspose (ReportID int NOT NULL, ColumnNumber int NOT NULL, "
                          "Alignment int, Width int, MergeType int, InvisibleInTextFile bit);"
                          "INSERT INTO tblKelvoReportLayout VALUES (2, 1, 4, 1200, 0, 0, 1, 0);"
                          "PRAGMA user_version = 0");
    }
    Connection c;
    c.setConnectionString("Provider=SQLite;Data Source=" + dir.path() + ";Initial Catalog=Old");
    // Reading through Connection runs the upgrade. The existing row is kept, and the new
    // NumberFormat column is null.
    Recordset rs = c.openRecordset("Select ReportID, Width, MakeSum, NumberFormat from tblKelvoReportLayout");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value("Width").toInt(), 1200);
    EXPECT_TRUE(rs.value("NumberFormat").isNull());
    // The transpose table gained the column too, or this update would fail.
    c.execute("Update tblKelvoReportTranspose Set NumberFormat = '0.00' Where ReportID = 2");
    EXPECT_EQ(c.openRecordset("PRAGMA user_version").value(0).toInt(), 2);
    // Opened again, the catalogue is left as it is: one such column.
    SqliteBackend again(path);
    QVariantList row;
    again.query("SELECT count(*) FROM pragma_table_info('tblKelvoReportTranspose') WHERE name = 'NumberFormat'", {})
        ->fetch(row);
    EXPECT_EQ(row.value(0).toInt(), 1);
}

namespace {

// Creates the catalogue, then runs the old script and sets the given version on the raw backend.
// The backend closes at the end of the function, before the returned connection string is used.
QString OldCatalogue(const QTemporaryDir& dir, const char* script, int version = 1)
{
    CreateCatalogue(dir.path(), "Old");
    SqliteBackend old(CataloguePath(dir.path(), "Old"));
    old.executeScript(QString::fromUtf8(script) + QString("; PRAGMA user_version = %1").arg(version));
    return "Provider=SQLite;Data Source=" + dir.path() + ";Initial Catalog=Old";
}

} // namespace

// The previous version's text columns compared by byte or ASCII case
// (NOCASE). Opened by this version, every text column is in the Persian
// collation: rows kept, indexes rebuilt in the new order, once.
TEST(CatalogueUpgrade, AnOlderCatalogueIsBroughtToThePersianCollationWithItsRows)
{
    QTemporaryDir dir;
    Connection c(OldCatalogue(dir, "CREATE TABLE tblKelvoCaption (ID INTEGER PRIMARY KEY, Name nvarchar(50) "
                                   "COLLATE NOCASE UNIQUE, Note ntext);"
                                   "CREATE TABLE tblPeople (ID int, Name nvarchar(50), Code char(3), Born datetime);"
                                   "CREATE INDEX ixPeople ON tblPeople (Name);"
                                   "CREATE TABLE tblRaw (Code varchar(5) COLLATE BINARY, Name nvarchar(5));"
                                   "CREATE VIEW vwRaw AS SELECT ifnull(Code, '') COLLATE NOCASE AS C FROM tblRaw;"
                                   "INSERT INTO tblKelvoCaption (ID, Name) VALUES (1, 'نسرين'), (2, 'پروانه'), "
                                   "(3, 'Ali');"
                                   "INSERT INTO tblPeople VALUES (1, 'زهرا', 'x', '2020-01-05'), "
                                   "(2, 'كامران', 'y', NULL), (3, 'آرش', 'z', NULL)"));
    Recordset rs = c.openRecordset("Select Name from tblKelvoCaption Order By Name");
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.text("Name");
    // Latin text sorts first, and the Persian names come in the order the Persian collation gives.
    EXPECT_EQ(names, QStringList({"Ali", "پروانه", "نسرين"}));
    // Through the rebuilt index: the Arabic kaf finds the Persian one, and case does not count.
    EXPECT_EQ(c.openRecordset("Select ID from tblPeople Where Name = N'کامران'").value(0).toInt(), 2);
    // 'ALI' finds 'Ali' through the unique NOCASE column that was rebuilt.
    EXPECT_EQ(c.openRecordset("Select count(*) from tblKelvoCaption Where Name = 'ALI'").value(0).toInt(), 1);
    // Dates are copied through the rebuild unchanged.
    EXPECT_EQ(c.openRecordset("Select Born from tblPeople Where ID = 1").text("Born").left(10), QString("2020-01-05"));
    // The rebuilt tables and indexes pass SQLite's own consistency check.
    EXPECT_EQ(c.openRecordset("PRAGMA integrity_check").value(0).toString(), "ok");
    EXPECT_EQ(c.openRecordset("PRAGMA user_version").value(0).toInt(), 2);
    const QString people =
        c.openRecordset("Select sql from sqlite_master Where name = 'tblPeople'").value(0).toString();
    EXPECT_EQ(people.count("COLLATE PERSIAN_CI_AS"), 2) << people.toStdString(); // Name and Code, not Born
    // The view's own COLLATE NOCASE is replaced by the Persian collation as well.
    EXPECT_TRUE(c.openRecordset("Select sql from sqlite_master Where name = 'vwRaw'")
                    .value(0)
                    .toString()
                    .contains("COLLATE PERSIAN_CI_AS AS C"));
    // A column that named a collation of its own keeps it.
    const QString raw = c.openRecordset("Select sql from sqlite_master Where name = 'tblRaw'").value(0).toString();
    // BINARY was named explicitly, so it is kept, while Name beside it gains the Persian
    // collation.
    EXPECT_TRUE(raw.contains("Code varchar(5) COLLATE BINARY")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("Name nvarchar(5) COLLATE PERSIAN_CI_AS")) << raw.toStdString();
    EXPECT_FALSE(c.openRecordset("Select sql from sqlite_master Where name = 'tblKelvoCaption'")
                     .value(0)
                     .toString()
                     .contains("NOCASE"));
}

// Two rows a unique index kept apart by byte are one text in the Persian
// collation: the upgrade is refused as a whole and the catalogue opens as it was.
TEST(CatalogueUpgrade, AnUpgradeThatWouldBreakAUniqueIndexLeavesTheCatalogueAsItWas)
{
    // Version 0 also lacks the number-format step. The two inserted names differ only in one
    // letter form, which the unique index keeps apart by byte.
    QTemporaryDir dir;
    // Made before the layout's number format, which it still gains.
    Connection c(OldCatalogue(dir,
                              "CREATE TABLE tblCodes (Name nvarchar(50) UNIQUE);"
                              "INSERT INTO tblCodes VALUES ('كامران'), ('کامران');"
                              "CREATE TABLE tblKelvoReportLayout (ReportID int NOT NULL, ColumnNumber int NOT NULL)",
                              0));
    // Both rows survive, because the collation step was rolled back as a whole.
    EXPECT_EQ(c.openRecordset("Select count(*) from tblCodes").value(0).toInt(), 2);
    // The version stops at 1: the number-format step was recorded, while the collation step was
    // not.
    EXPECT_EQ(c.openRecordset("PRAGMA user_version").value(0).toInt(), 1);
    // The column exists, since the select raises no error. The table just has no rows.
    EXPECT_TRUE(c.openRecordset("Select NumberFormat from tblKelvoReportLayout").eof());
    EXPECT_FALSE(c.openRecordset("Select sql from sqlite_master Where name = 'tblCodes'")
                     .value(0)
                     .toString()
                     .contains("PERSIAN"));
    // The refused step left the file consistent.
    EXPECT_EQ(c.openRecordset("PRAGMA integrity_check").value(0).toString(), "ok");
}
