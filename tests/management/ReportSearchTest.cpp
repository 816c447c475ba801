// The search statement against the demo catalogue's reports.
#include "repository/ReportSearch.h"
#include "ManagementFixture.h"
#include "sql/SqlDialect.h"
#include "support/QStringPrinter.h"

using namespace kelvo;
using namespace kelvo::repository;

namespace {

// The demo reports 1 to 6 (the seventh, opened from the customer summary,
// is left out) with a few changes so that every filter has something to
// tell apart: 2 was made by user 2, 3 is a tree of form type 2101, 4 has no
// alias, 5 is a temporary list and 6 is form type 2101's own report.
struct ReportSearch : test::ManagementFixture {
    ReportSearch()
    {
        // The statements run as one batch before every test, so each case starts from the same
        // altered catalogue. The last statement makes report 6 the report of form type 2101, and
        // that is what the default filter hides as a form report.
        catalogue.run("delete from tblKelvoReport where ID=7;"
                      "update tblKelvoReport set CreatorID=2 where ID=2;"
                      "update tblKelvoReport set MakeTree=1, FormTypeID=2101 where ID=3;"
                      "update tblKelvoReport set Alias=NULL where ID=4;"
                      "update tblKelvoReport set Alias='فهرست موقت' where ID=5;"
                      "update tblKelvoFormType set ReportID=6 where ID=2101");
    }
    // Builds the statement with the SQL Server dialect and returns the IDs it yields. QList
    // equality depends on order, so every expected list below is written in the order the
    // statement returns its rows.
    QList<int> found(const repository::SearchFilters& f)
    {
        return ids(repository::BuildSearchStatement(f, sql::Dialect::SqlServer()));
    }
};

} // namespace

TEST_F(ReportSearch, DemoDatesAreAsTheCasesAssume)
{
    // The date cases rest on these six creation dates. For example, from 1403/02/19 keeps 3 and 4
    // (5 is a temporary list, 6 a form report) plus 8. The dates are zero-padded year/month/day
    // text, so comparing them as strings orders them by date.
    EXPECT_EQ(ids("select ID from tblKelvoReport where FarsiCreateDate in ('1403/02/12','1403/02/15','1403/02/19',"
                  "'1403/02/22','1403/02/26','1403/03/01')"),
              (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ReportSearch, FiltersPickTheReports)
{
    // One row of the table: a label for failures, a setter applied to default filters, and the IDs
    // expected back.
    struct Case {
        const char* name;
        std::function<void(repository::SearchFilters&)> set;
        QList<int> expected;
    };
    // Default filters show general and private reports, trees and non-trees, but hide temporary
    // lists (matched by alias) and form types' own reports.
    const Case cases[] = {
        {"no filter: temporary lists and form reports hidden", [](repository::SearchFilters&) {}, {1, 2, 3, 4, 8}},
        {"temporary lists shown", [](repository::SearchFilters& f) { f.tempList = true; }, {1, 2, 3, 4, 5, 8}},
        {"form reports shown", [](repository::SearchFilters& f) { f.formSearch = true; }, {1, 2, 3, 4, 6, 8}},
        {"both shown", [](repository::SearchFilters& f) { f.tempList = f.formSearch = true; }, {1, 2, 3, 4, 5, 6, 8}},
        {"title part", [](repository::SearchFilters& f) { f.title = " فروش "; }, {2, 3}},
        {"title part, temporary lists shown",
         [](repository::SearchFilters& f) {
             // No surrounding spaces here, unlike the case above, and the same two reports match,
             // so padding around a title is trimmed before it is used.
             f.title = "فروش";
             f.tempList = true;
         },
         {2, 3, 5}},
        {"blank title is no filter", [](repository::SearchFilters& f) { f.title = "   "; }, {1, 2, 3, 4, 8}},
        {"notes part", [](repository::SearchFilters& f) { f.notes = fa("کارکنان"); }, {1, 4}},
        {"alias part, any case", [](repository::SearchFilters& f) { f.alias = "inv"; }, {2}},
        {"apostrophe in a filter",
         [](repository::SearchFilters& f) {
             // A quote in any text filter must be doubled in the literal; an empty result with no
             // error shows that the quote neither breaks the statement nor matches anything.
             f.alias = "O'Brien";
             f.title = "'";
         },
         {}},
        {"subsystem", [](repository::SearchFilters& f) { f.systemID = 2; }, {2, 3}},
        {"form type", [](repository::SearchFilters& f) { f.formTypeID = 2101; }, {3}},
        {"from date", [](repository::SearchFilters& f) { f.fromDate = "1403/02/19"; }, {3, 4, 8}},
        {"to date", [](repository::SearchFilters& f) { f.toDate = "1403/02/15"; }, {1, 2}},
        {"date range",
         [](repository::SearchFilters& f) {
             f.fromDate = "1403/02/15";
             f.toDate = "1403/02/19";
         },
         {2, 3}},
        {"creator", [](repository::SearchFilters& f) { f.creatorID = 2; }, {2}},
        {"only general", [](repository::SearchFilters& f) { f.isPrivate = false; }, {1}},
        {"only private", [](repository::SearchFilters& f) { f.isGeneral = false; }, {2, 3, 4, 8}},
        {"neither general nor private", [](repository::SearchFilters& f) { f.isGeneral = f.isPrivate = false; }, {}},
        {"only trees", [](repository::SearchFilters& f) { f.isNotTree = false; }, {3, 8}},
        {"only non-trees", [](repository::SearchFilters& f) { f.makeTree = false; }, {1, 2, 4}},
        {"neither tree nor non-tree", [](repository::SearchFilters& f) { f.makeTree = f.isNotTree = false; }, {}},
        {"filters combine",
         [](repository::SearchFilters& f) {
             // Subsystem 1 with only private reports leaves 4 and 8: report 1 is the only general
             // one, and 2 and 3 belong to subsystem 2.
             f.systemID = 1;
             f.isGeneral = false;
         },
         {4, 8}},
        // As people type today: Persian ی and ک find the Arabic forms stored.
        {"Persian letters find Arabic ones", [](repository::SearchFilters& f) { f.title = "کارکنان"; }, {1, 4}},
        {"a wildcard is meant literally", [](repository::SearchFilters& f) { f.title = "%"; }, {}},
        {"an underscore is meant literally", [](repository::SearchFilters& f) { f.title = "_"; }, {}},
    };
    for (const Case& c : cases) {
        // The trace puts the case's name on any failure inside this iteration.
        SCOPED_TRACE(c.name);
        // A fresh default filter for each case, so one case's settings never reach the next.
        repository::SearchFilters f;
        c.set(f);
        EXPECT_EQ(found(f), c.expected);
    }
}

TEST_F(ReportSearch, StatementKeepsTheConditionsInOrder)
{
    // Every filter is set, with a quote in the title, so the test can check the whole tail of the
    // statement and its order.
    repository::SearchFilters f;
    f.notes = "n";
    f.title = "t'";
    f.alias = "a";
    f.systemID = 1;
    f.formTypeID = 2;
    f.fromDate = "1403/01/01";
    f.toDate = "1403/12/29";
    f.creatorID = 3;
    f.isGeneral = false;
    f.isNotTree = false;
    const QString sql = repository::BuildSearchStatement(f, sql::Dialect::SqlServer());
    EXPECT_TRUE(sql.startsWith("SELECT tblKelvoReport.ID AS ID, tblKelvoReport.SystemID, ISNULL(tblKelvoReport.Notes, "
                               "'') AS ReportDesc,"));
    // 32 is the length of the base condition, so the tail starts at the first " and".
    const QString tail = sql.mid(sql.indexOf("WHERE (tblKelvoReport.ID >= - 1)") + 32);
    // The expected text condition is built by the dialect itself, so this test pins only the
    // column, the order and the " and " joint, not the folding expression.
    const auto contains = [](const char* column, const char* text) -> QString {
        return " and " + sql::Dialect::SqlServer().containsText(QString("tblKelvoReport.") + column, text);
    };
    // isGeneral false yields IsGeneral= 0, and isNotTree false yields MakeTree= 1. The double
    // space before "in" and the spacing around "=" are part of the exact text.
    EXPECT_EQ(tail, contains("Notes", "n") + contains("Title", "t'") + contains("Alias", "a") +
                        " and tblKelvoReport.SystemID =1"
                        " and tblKelvoReport.FormTypeID =2"
                        " and tblKelvoReport.FarsiCreateDate >= N'1403/01/01'"
                        " and tblKelvoReport.FarsiCreateDate <= N'1403/12/29'"
                        " and (tblKelvoReport.Alias is null or tblKelvoReport.Alias not like N'فهرست موقت')"
                        " and not (tblKelvoReport.ID  in (Select isnull(ReportID, -1) from tblKelvoFormType))"
                        " and tblUser.id= 3"
                        " and tblKelvoReport.IsGeneral= 0"
                        " and tblKelvoReport.MakeTree= 1");
    // The quote of "t'" appears doubled inside the pattern, which ends in an ESCAPE clause.
    EXPECT_TRUE(contains("Title", "t'").contains("like N'%t''%' ESCAPE"));
    // With default filters Oracle reads ReportDesc from Description, whereas SQL Server reads it
    // from Notes.
    const QString oracle = repository::BuildSearchStatement(repository::SearchFilters{}, sql::Dialect::Oracle());
    EXPECT_TRUE(oracle.contains("NVL(tblKelvoReport.Description, '') AS ReportDesc"));
    EXPECT_TRUE(oracle.contains("NVL(tblKelvoReportGroup.Name, '') AS    GroupName"));
    // Oracle's forms throughout: NVL, plain literals, its own folding.
    repository::SearchFilters filtered;
    filtered.title = "فروش";
    filtered.fromDate = "1403/01/01";
    const QString oracleFiltered = repository::BuildSearchStatement(filtered, sql::Dialect::Oracle());
    EXPECT_TRUE(oracleFiltered.contains("(Select NVL(ReportID, -1) from tblKelvoFormType)"));
    EXPECT_TRUE(oracleFiltered.contains("TRANSLATE(tblKelvoReport.Title,"));
    EXPECT_TRUE(oracleFiltered.contains(">= '1403/01/01'"));
    EXPECT_TRUE(oracleFiltered.contains("not like 'فهرست موقت'"));
    // No N'' prefix and no isnull may appear anywhere in the Oracle text.
    EXPECT_FALSE(oracleFiltered.contains("N'"));
    EXPECT_FALSE(oracleFiltered.contains("isnull", Qt::CaseInsensitive));
}
