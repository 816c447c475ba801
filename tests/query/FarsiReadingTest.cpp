// The Persian reading of English query text on the demo dictionary: each
// clause as the dialogs write it, and every demo report's stored reading
// read again from its English query.
#include "query/FarsiReading.h"
#include "query/StoredReadings.h"
#include "support/DemoText.h"
#include "support/QStringPrinter.h"
#include "support/TempCatalogue.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::query;

namespace {

using test::DemoText;

// Two readings are the same when they differ in blanks only.
QString Blankless(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

struct Reading : ::testing::Test {
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    db::Connection& db = catalogue.connection();
};

} // namespace

TEST_F(Reading, EachClauseReadsAsItsDialogWritesIt)
{
    FarsiReader reader(db, 4); // demo report 4 has parameter 1, DepartmentID
    const struct {
        QString (FarsiReader::*clause)(const QString&);
        const char* english;
        QString farsi;
    } cases[] = {
        // The select list: references, aggregates, DISTINCT, the aliases left out.
        {&FarsiReader::select,
         "tblEmployee.FirstName as 'نام', COUNT(tblEmployee.ID) as ~3, sum(tblEmployee.Salary) Total",
         DemoText("کارکنان_نام، تعداد(کارکنان_شناسه)، مجموع(کارکنان_حقوق)")},
        {&FarsiReader::select, "DISTINCT tblDepartment.Name AS 'واحد'", DemoText("متمایز واحدهای سازمانی_نام واحد")},
        // What the dictionary does not know stays as typed; nothing is lost.
        {&FarsiReader::select, "tblEmployee.NoSuch + isnull(tblEmployee.Salary, 0) * 2 as 'x', getdate()",
         DemoText("tblEmployee.NoSuch + isnull(کارکنان_حقوق, 0) * 2، getdate()")},
        // The builder's reference column: its subquery names the table after "از".
        {&FarsiReader::select,
         "(Select TableAlias.Name FROM tblDepartment TableAlias WHERE TableAlias.ID = tblEmployee.DepartmentID) as 'و'",
         DemoText("(انتخاب نام واحد از واحدهای سازمانی که شناسه = کارکنان_واحد سازمانی)")},
        {&FarsiReader::from, "tblEmployee, tblDepartment d, tblNoSuch",
         DemoText("کارکنان، واحدهای سازمانی، tblNoSuch")},
        // The condition builder's words, a join's "=", parentheses where they stand.
        {&FarsiReader::where,
         "tblDepartment.ID = tblEmployee.DepartmentID AND (tblEmployee.Salary  >=  1000) OR NOT (tblEmployee.FirstName  "
         "IS NULL ) AND (tblEmployee.SureName IS NOT NULL)",
         DemoText(
             "واحدهای سازمانی_شناسه = کارکنان_واحد سازمانی و (کارکنان_حقوق بزرگتر یا مساوی 1000) یا غیر (کارکنان_نام "
             "بیمقدار ) و (کارکنان_نام خانوادگی مقداردار)")},
        {&FarsiReader::where, "(tblEmployee.DepartmentID  =  @1) and tblEmployee.ID <> @DepartmentID",
         DemoText("(کارکنان_واحد سازمانی مساوی @DepartmentID) و کارکنان_شناسه نامساوی @DepartmentID")},
        // Literals as typed (a LIKE pattern's "%" as the builder's "*"), keywords inside them untouched.
        {&FarsiReader::where,
         "tblEmployee.FirstName Like 'ع%' and tblEmployee.SureName IN ('and', 'O''Neil') and tblEmployee.ID < 5",
         DemoText(
             "کارکنان_نام مشابه 'ع*' و کارکنان_نام خانوادگی از میان مقادیر ('and', 'O''Neil') و کارکنان_شناسه کوچکتر "
             "از 5")},
        {&FarsiReader::groupBy, "tblDepartment.Name, tblEmployee.FirstName",
         DemoText("واحدهای سازمانی_نام واحد، کارکنان_نام")},
        {&FarsiReader::orderBy, " SUM(tblEmployee.Salary) DESC , tblEmployee.SureName ASC , tblEmployee.ID",
         DemoText("مجموع(کارکنان_حقوق) نزولی، کارکنان_نام خانوادگی صعودی، کارکنان_شناسه")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Blankless((reader.*c.clause)(QString::fromUtf8(c.english))), Blankless(c.farsi)) << c.english;
}

// Every demo report's stored Persian text is the reading of its English query.
TEST_F(Reading, EveryDemoReportReadsAsItsStoredText)
{
    int reports = 0;
    for (db::Recordset rs = db.openRecordset("Select ID, SQLQuery, FarsiSQLQuery From tblKelvoReport Where SQLQuery Is "
                                             "Not Null");
         !rs.eof(); rs.moveNext(), ++reports) {
        const qint32 id = rs.value("ID").toInt();
        EXPECT_EQ(Blankless(StoredReportReading(db, id)), Blankless(rs.text("FarsiSQLQuery"))) << "report " << id;
    }
    EXPECT_GE(reports, 6);
}

// Reports stored without a reading get one, each written alone; a refused
// report and one that has its reading already are left as they are.
TEST_F(Reading, MissingReadingsAreWrittenAndOthersKept)
{
    db.execute("Update tblKelvoReport Set FarsiSQLQuery = NULL Where ID In (1, 3)");
    db.execute("Update tblKelvoReport Set FarsiSQLQuery = '' Where ID = 4");
    const QString kept =
        db.openRecordset("Select FarsiSQLQuery From tblKelvoReport Where ID = 2").text("FarsiSQLQuery");
    const QList<FilledReading> filled =
        FillMissingReadings(db, {}, [](qint32 id) { return id == 4 ? QStringLiteral("refused") : QString(); });
    ASSERT_EQ(filled.size(), 3);
    EXPECT_EQ(filled[0].reportID, 1);
    EXPECT_TRUE(filled[0].error.isEmpty());
    EXPECT_EQ(filled[2].error, "refused");
    for (qint32 id : {1, 3})
        EXPECT_EQ(db.openRecordset("Select FarsiSQLQuery From tblKelvoReport Where ID = ?", {id}).text("FarsiSQLQuery"),
                  StoredReportReading(db, id));
    EXPECT_TRUE(
        db.openRecordset("Select FarsiSQLQuery From tblKelvoReport Where ID = 4").text("FarsiSQLQuery").isEmpty());
    EXPECT_EQ(db.openRecordset("Select FarsiSQLQuery From tblKelvoReport Where ID = 2").text("FarsiSQLQuery"), kept);
    EXPECT_EQ(FillMissingReadings(db).size(), 1); // only the refused one is still missing

    // A reading written meanwhile (here: as the list was read) is kept, and said to be.
    db.execute("Update tblKelvoReport Set FarsiSQLQuery = NULL Where ID = 5 Or ID = 4");
    db.execute("Update tblKelvoReport Set SQLQuery = 'Select 1 as ''a'' From tblEmployee' Where ID = 5");
    const QList<FilledReading> raced = FillMissingReadings(db, {}, [this](qint32 id) {
        if (id == 4)
            db.execute("Update tblKelvoReport Set FarsiSQLQuery = N'دستي' Where ID = 5");
        return QString();
    });
    ASSERT_EQ(raced.size(), 2);
    EXPECT_TRUE(raced[1].kept);
    EXPECT_EQ(db.openRecordset("Select FarsiSQLQuery From tblKelvoReport Where ID = 5").text("FarsiSQLQuery"), "دستي");
    // Only the reports the list condition passes are listed.
    db.execute("Update tblKelvoReport Set FarsiSQLQuery = NULL Where ID = 1");
    EXPECT_TRUE(FillMissingReadings(db, " and tblKelvoReport.ID > 1").isEmpty());
}

// The reading's own blanks: a word of it stands between blanks however the
// English was spaced, and a line comment keeps its line end.
TEST_F(Reading, WordsStandBetweenBlanks)
{
    FarsiReader reader(db);
    EXPECT_EQ(reader.where("tblEmployee.Salary>=1000 AND(tblEmployee.ID<>2)"),
              DemoText("کارکنان_حقوق بزرگتر یا مساوی 1000 و (کارکنان_شناسه نامساوی 2)"));
    EXPECT_EQ(reader.where("tblEmployee.ID = 1 -- the first\nOR tblEmployee.ID = 2"),
              DemoText("کارکنان_شناسه مساوی 1 -- the first\nیا کارکنان_شناسه مساوی 2"));
}

// Each subquery reads its own aliases (the builder gives every reference
// column the alias TableAlias); tables named with brackets or a schema read
// as tables; a column's name and a table's name are not confused; what is
// typed half (an unclosed parenthesis) or lacks a description is kept.
TEST_F(Reading, ScopesNamesAndUnfinishedText)
{
    db.execute("Update tblKelvoColumn Set Description = '  ' Where TableName = 'tblEmployee' And Name = 'Salary'");
    FarsiReader reader(db);
    const struct {
        QString (FarsiReader::*clause)(const QString&);
        const char* english;
        QString farsi;
    } cases[] = {
        {&FarsiReader::select,
         "(Select TableAlias.Name FROM tblDepartment TableAlias WHERE TableAlias.ID = tblEmployee.DepartmentID) as "
         "'a', (Select TableAlias.Name FROM tblCustomer TableAlias WHERE TableAlias.ID = tblInvoice.CustomerID) as 'b'",
         DemoText(
             "(انتخاب نام واحد از واحدهای سازمانی که شناسه = کارکنان_واحد سازمانی)، (انتخاب نام مشتری از مشتریان که "
             "شناسه = فاکتورهای فروش_مشتری)")},
        {&FarsiReader::select, "Top 10 tblEmployee.FirstName, tblEmployee.Salary",
         DemoText("Top 10 کارکنان_نام، کارکنان_Salary")},
        {&FarsiReader::select, "tblEmployee.FirstName, isnull(tblEmployee.ID, 0",
         DemoText("کارکنان_نام، isnull(کارکنان_شناسه, 0")},
        {&FarsiReader::from, "[tblEmployee] e, dbo.tblDepartment AS d", DemoText("کارکنان، واحدهای سازمانی")},
        {&FarsiReader::where, "e.DepartmentID = d.ID AND tblEmployee = 'x'",
         DemoText("کارکنان_واحد سازمانی = واحدهای سازمانی_شناسه و tblEmployee مساوی 'x'")},
        {&FarsiReader::orderBy, "e.SureName", DemoText("کارکنان_نام خانوادگی")},
    };
    // The FROM clause's aliases serve the clauses read after it.
    for (const auto& c : cases)
        EXPECT_EQ(Blankless((reader.*c.clause)(QString::fromUtf8(c.english))), Blankless(c.farsi)) << c.english;
    // A WITH before the select list is read with it.
    EXPECT_TRUE(reader.query("With x As (Select 1 As n) Select tblEmployee.ID as 'i' From tblEmployee")
                    .contains(DemoText("With x As (انتخاب 1 As n) کارکنان_شناسه")));
}

TEST(ReadingSplit, ClausesAreCutOutsideParenthesesAndLiterals)
{
    const ClauseBoxes c = SplitQueryClauses(
        "Select a.x as 'from where', (Select max(b.y) From b Where b.k = a.k) as 'm' From a Where a.z = ' order by ' "
        "Group By a.x Order By a.x DESC");
    EXPECT_EQ(c.select, "a.x as 'from where', (Select max(b.y) From b Where b.k = a.k) as 'm'");
    EXPECT_EQ(c.from, "a");
    EXPECT_EQ(c.where, "a.z = ' order by '");
    EXPECT_EQ(c.groupBy, "a.x");
    EXPECT_EQ(c.orderBy, "a.x DESC");
}
