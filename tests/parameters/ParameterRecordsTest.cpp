// What the parameter windows read and write, on a fresh demo catalogue.
#include "parameters/Messages.h"
#include "parameters/ParameterDefinitions.h"
#include "query/QueryModel.h"
#include "support/TempCatalogue.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::parameters;

namespace {

// Each test gets a fresh demo catalogue of its own, so rows added here never reach another test.
// db() hands out that catalogue's connection.
struct ParameterRecords : ::testing::Test {
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    db::Connection& db() { return catalogue.connection(); }

    // Inserts a bare report and returns the ID the catalogue gave it. Cols and ReportRowHeight
    // come from the arguments. The empty QVariant defaults give a report that the form-grid test
    // below reads back as nulls.
    qint32 addReport(const QVariant& cols = {}, const QVariant& rowHeight = {})
    {
        return db()
            .execute("insert into tblKelvoReport (Title, CreatorID, IsStoredProcedure, Cols, ReportRowHeight) "
                     "values ('r', 1, 0, ?, ?)",
                     {cols, rowHeight})
            .lastInsertId.toInt();
    }
};

} // namespace

// Leading and trailing spaces are ignored and trailing letters after the digits are dropped. Empty
// or non-numeric text reads as 0, Persian digits read as their values, "2.6" rounds to 3, and a
// value past the 32-bit range gives 0 rather than a wrapped number.
TEST(ParameterBoxes, NumbersAreReadAsTheirLeadingDecimal)
{
    const struct {
        const char* text;
        int number;
    } cases[] = {{"12", 12}, {" 7 ", 7}, {"3abc", 3}, {"abc", 0},        {"", 0},
                 {"-3", -3}, {"۱۲", 12}, {"2.6", 3},  {"99999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BoxNumber(QString::fromUtf8(c.text)), c.number) << c.text;
    // The sign is dropped. -2147483648 has no positive 32-bit counterpart, so it reads as 0.
    EXPECT_EQ(AbsoluteBoxNumber("-3"), 3);
    EXPECT_EQ(AbsoluteBoxNumber("-2147483648"), 0);
}

// The baseline has a title and a two-column grid and passes. Each probe below breaks one or two
// things to show which refusal wins and which control gets the focus.
TEST(ParameterBoxes, ChecksComeInTheirOrderWithTheControlToFocus)
{
    repository::ParameterDefinition p;
    p.name = "x";
    repository::FormGrid grid;
    grid.columns = 2;
    EXPECT_FALSE(CheckParameter(p, grid));
    // Copies the passing baseline, applies one change, and returns the refusal's message and
    // control name. It returns two empty strings when the check passes, so each case starts from
    // the same valid state.
    const auto refusal = [&](auto change) {
        repository::ParameterDefinition q = p;
        repository::FormGrid g = grid;
        change(q, g);
        const std::optional<Refusal> r = CheckParameter(q, g);
        return r ? std::pair(r->message, QString::fromLatin1(r->control)) : std::pair(QString(), QString());
    };
    // The title and the column count are both broken here, and the title is reported: the title
    // check comes first.
    EXPECT_EQ(refusal([](auto& q, auto& g) {
                  q.name = "  ";
                  g.columns = 0;
              }),
              std::pair(kNoTitleMessage, QString("txtName")));
    EXPECT_EQ(refusal([](auto&, auto& g) { g.columns = 0; }),
              std::pair(kNoFormColumnsMessage, QString("cmdReportForm")));
    // With both spans zero, the column span is the one reported.
    EXPECT_EQ(refusal([](auto& q, auto&) {
                  q.colSpan = 0;
                  q.rowSpan = 0;
              }),
              std::pair(kNoColSpanMessage, QString("txtColSpan")));
    EXPECT_EQ(refusal([](auto& q, auto&) { q.rowSpan = -1; }), std::pair(kNoRowSpanMessage, QString("txtRowSpan")));
    EXPECT_EQ(refusal([](auto&, auto& g) { g.rowHeight = 0; }),
              std::pair(kNoRowHeightMessage, QString("cmdReportForm")));
    // On the two-column grid a span of 3 is too long, while a span of 2, equal to the column
    // count, passes.
    EXPECT_EQ(refusal([](auto& q, auto&) { q.colSpan = 3; }), std::pair(kColSpanTooLongMessage, QString("txtColSpan")));
    EXPECT_EQ(refusal([](auto& q, auto&) { q.colSpan = 2; }), std::pair(QString(), QString()));

    // A multi-choice list is raised to five rows, other kinds are not.
    p.controlTypeID = repository::kMultiListControl;
    p.rowSpan = 2;
    RaiseRowSpan(p);
    EXPECT_EQ(p.rowSpan, 5);
    p.controlTypeID = 13;
    p.rowSpan = 2;
    RaiseRowSpan(p);
    EXPECT_EQ(p.rowSpan, 2);
}

// An absent kind gets no view boxes, the same as kinds 1002 and 1005.
TEST(ParameterBoxes, ViewBoxesFollowTheControlKind)
{
    EXPECT_EQ(ViewBoxesOf(1003), ViewBoxes::Major);
    for (int kind : {1007, 13, 4, 2})
        EXPECT_EQ(ViewBoxesOf(kind), ViewBoxes::Both) << kind;
    for (std::optional<int> kind : {std::optional<int>(1002), std::optional<int>(1005), std::optional<int>()})
        EXPECT_EQ(ViewBoxesOf(kind), ViewBoxes::None);
}

// The number is table × 1000 + column: 2 × 1000 + 999 = 2999, and splitting 2999 gives back 2 and
// 999.
TEST(ParameterBoxes, DesignColumnsCarryTableTimesAThousandPlusColumn)
{
    EXPECT_EQ(DesignColumnNumber(2, 999), 2999);
    EXPECT_EQ(DesignColumnTable(2999), 2);
    EXPECT_EQ(DesignColumnColumn(2999), 999);
    query::QueryTableList tables;
    const auto column = [](const char* name, const char* description) {
        query::QueryColumn c;
        c.Name = name;
        c.Description = QString::fromUtf8(description);
        return c;
    };
    tables.tables = {{"tblA", "الف", {column("ID", "شناسه")}},
                     {"tblB", "ب", {column("X", "ايكس"), column("Y", "وای")}}};
    tables.tables[1].Columns[1].Selected = true;
    // Tables and columns are counted from 1. tblA's only column is 1001, and tblB's second column
    // Y is 2002. The text joins the table's description and the column's description with an
    // underscore, and the selected flag is copied from the column.
    const QList<DesignColumn> columns = DesignColumns(tables);
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].number, 1001);
    EXPECT_EQ(columns[2].number, 2002);
    EXPECT_EQ(columns[2].text, QStringLiteral("ب_وای"));
    EXPECT_TRUE(columns[2].selected);
    EXPECT_FALSE(columns[1].selected);
}

// A report that does not exist and a report whose grid columns are null both fall back to 1
// column, 4000 width and 400 height. Stored values win over the defaults, while StoredFormColumns
// reports a missing report as nullopt instead of a default.
TEST_F(ParameterRecords, TheFormGridFallsBackToItsDefaults)
{
    const repository::FormGrid missing = repository::LoadFormGrid(db(), 987654);
    EXPECT_EQ(missing.columns, 1);
    EXPECT_EQ(missing.columnWidth, 4000);
    EXPECT_EQ(missing.rowHeight, 400);
    const repository::FormGrid nulls = repository::LoadFormGrid(db(), addReport());
    EXPECT_EQ(nulls.columns, 1);
    EXPECT_EQ(nulls.rowHeight, 400);
    const repository::FormGrid stored = repository::LoadFormGrid(db(), addReport(3, 520));
    EXPECT_EQ(stored.columns, 3);
    EXPECT_EQ(stored.rowHeight, 520);
    EXPECT_EQ(repository::StoredFormColumns(db(), 987654), std::nullopt);
}

TEST_F(ParameterRecords, TitlesWithQuotesAndWildcardsAreTakenLiterally)
{
    const qint32 report = addReport(2);
    repository::ParameterDefinition p;
    // The percent sign and quotes would act as a wildcard or end a string if pasted into SQL. The
    // lookups below show they are matched as plain text.
    p.name = "50% of 'all'";
    p.description = "  ";
    const qint32 first = repository::CreateParameter(db(), report, p);
    EXPECT_EQ(first, 1);
    p.name = "500";
    EXPECT_EQ(repository::CreateParameter(db(), report, p), 2);
    // The last argument is the parameter to leave out, so parameter 2 sees the first one's title
    // as taken, while the first one never collides with itself.
    EXPECT_TRUE(repository::TitleTaken(db(), report, "50% of 'all'", 2));
    EXPECT_FALSE(repository::TitleTaken(db(), report, "50% of 'all'", first));
    // "5_0" does not match "500", so the underscore is not a wildcard either.
    EXPECT_FALSE(repository::TitleTaken(db(), report, "5_0", first));
    const std::optional<repository::ParameterDefinition> stored = repository::LoadParameter(db(), report, first);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "50% of 'all'");
    EXPECT_TRUE(test::Scalar(db(),
                             "select Description from tblKelvoReportParameter where ReportID = ? and ParameterID = 1",
                             {report})
                    .isNull());

    repository::DeleteParameters(db(), report, {1, 2});
    EXPECT_TRUE(repository::ParameterList(db(), report).isEmpty());
}

// A report's parameter numbers are a key: the catalogue refuses a second row
// with a taken number (so that two designers saving at once cannot share
// one), and a new parameter takes the next free number.
TEST_F(ParameterRecords, ParameterNumbersAreAKeyOfTheReport)
{
    const qint32 report = addReport();
    repository::ParameterDefinition p;
    p.name = "a";
    EXPECT_EQ(repository::CreateParameter(db(), report, p), 1);
    p.name = "b";
    EXPECT_EQ(repository::CreateParameter(db(), report, p), 2);
    // The raw insert reuses number 2 and skips CreateParameter, so only the catalogue's key can
    // refuse it.
    try {
        db().execute("insert into tblKelvoReportParameter (ReportID, ParameterID, Name) values (?, 2, 'c')", {report});
        ADD_FAILURE() << "a taken number was stored";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isConstraintViolation()) << e.fullText().toStdString();
    }
    // Numbers 1 and 2 are taken, so the next one is 3.
    EXPECT_EQ(repository::CreateParameter(db(), report, p), 3);
}
