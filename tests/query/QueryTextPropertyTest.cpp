// Seeded random tests of the text rules: mutated queries never crash, hang
// or invent text, and clause sets written by RegenerateClauses survive
// assembly and splitting unchanged.
#include "QueryMutations.h"
#include "query/QueryModel.h"
#include "query/StoreFullError.h"
#include "text/TextPrimitives.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <random>

using namespace kelvo::query;

namespace {

// The seeds cover subqueries with their own FROM and WHERE, aggregates in both cases, tilde
// caption numbers, doubled quotes, Persian names and keywords inside string literals such as
// 'GROUP A'.
const char* const kSeedQueries[] = {
    "Select a.x as 'A', (Select b.y FROM b WHERE b.k = a.k) as 'B' From  a",
    "Select a.x as 'X', SUM(a.y) as 'Y' From  a Group by  a.x",
    "Select COUNT(a.y) as 'N', count(a.y) as 'M', ISNULL(a.y) as 'I' From  a",
    "Select a.x + a.y as 'S', a.x+a.y as 'T' From  a where  a.x > 0 order by  a.x",
    "SELECT tblSale.Amount as 'مبلغ', tblCustomer.Name as 'نام مشتري' FROM tblSale, tblCustomer "
    "WHERE tblSale.CustomerID = tblCustomer.ID ORDER BY tblSale.Amount ",
    "Select DISTINCT ت.نام as ~12, isnull(ت.کد, 0) as ~7 From  ت where  ت.شرح like N'%گروه%'",
    "select t.x as 'شرح' from t where t.s = 'GROUP A' group by t.x order by t.x desc",
    "Select (select max(u.k) from u where u.k = t.c) as 'بيشترين', t.c as 'کد' From  t, u",
    "Select STDEV(a.v) as 'انحراف', VAR(a.v) as 'واريانس', AVG(a.v) as 'ميانگين' From  a Group by  a.g",
    "Select a.x as 'it''s', a.y as ~3 From  a where  a.n = 'O''Brien'",
};

// The Farsi seeds use the Persian keywords and the "،" separator.
const char* const kSeedFarsi[] = {
    "انتخاب ج_مبلغ، ج_شرح از جداول ج به شرطيكه ج_مبلغ > 0 مرتبسازي با ج_مبلغ ",
    "انتخاب متمايز ت_نام از جداول ت، س به تفكيك ت_نام ",
    "انتخاب مجموع(الف_ایکس * الف_ایگرگ)، تعداد(الف_زد) از جداول الف ",
};

// An empty clause counts as part of any text, since a split may leave a clause empty.
bool IsPartOf(const QString& part, const QString& whole)
{
    return part.isEmpty() || whole.contains(part);
}

} // namespace

TEST(QueryTextProperty, MutatedQueriesNeitherCrashNorInventText)
{
    // The fixed seed makes every run meet the same 3000 mutated queries.
    std::mt19937 rng(20261210);
    SelectItemList captions;
    // Some captions themselves contain tilde references and commas, and one is empty.
    // MakeSelectDisplayText meets all of them.
    for (const auto& [number, caption] :
         std::initializer_list<std::pair<int, const char*>>{{12, "نام"}, {7, "~12 "}, {3, "~7, ~3"}, {0, ""}}) {
        SelectItem item;
        item.CaptionNumber = number;
        item.Caption = QString::fromUtf8(caption);
        captions.items.append(item);
    }
    for (int n = 0; n < 3000; ++n) {
        // Every fourth iteration starts from a Farsi seed instead of an English one.
        const bool farsiSeed = n % 4 == 3;
        const QString seed = QString::fromUtf8(farsiSeed ? kSeedFarsi[rng() % std::size(kSeedFarsi)]
                                                         : kSeedQueries[rng() % std::size(kSeedQueries)]);
        const QString q = kelvo::test::Mutate(seed, rng);
        SCOPED_TRACE(q.toStdString());

        QueryStores stores;
        stores.clauses.EQuery = q;
        // The same text goes to both the English and the Farsi splitter, so each of them also
        // meets the other language's keywords.
        stores.clauses.FQuery = q;
        SplitEnglishQuery(stores.clauses);
        SplitFarsiQuery(stores.clauses);
        const QueryClauses& c = stores.clauses;
        // Each clause must be a substring of the input. Splitting may trim or cut text but must
        // never produce characters that the input lacks.
        for (const QString* clause : {&c.ESelect, &c.EFrom, &c.EWhere, &c.EGroupBy, &c.EOrderBy, &c.FSelect, &c.FFrom,
                                      &c.FWhere, &c.FGroupBy, &c.FOrderBy})
            ASSERT_TRUE(IsPartOf(*clause, q)) << clause->toStdString();

        for (const ScannedSelectItem& item : ScanSelectList(q)) {
            ASSERT_TRUE(IsPartOf(item.expression, q));
            // aliasEnd must fall between 1 and the length of the scanned text.
            ASSERT_GE(item.aliasEnd, 1);
            ASSERT_LE(item.aliasEnd, q.size());
        }
        // The results are discarded; these calls only have to return.
        MakeSelectDisplayText(captions, q);
        MakeSelectDisplayText(captions, c.ESelect);
        // A mutated query may repeat expressions past the store's capacity, so StoreFullError is
        // expected and tolerated here. Any other exception fails the test.
        try {
            CollectExpressions(stores);
        } catch (const StoreFullError&) {
        }
        // DISTINCT is toggled twice on a copy; only returning is checked.
        QueryClauses toggled = c;
        ToggleDistinct(toggled);
        ToggleDistinct(toggled);
        QueryClauses again;
        // The split clauses are reassembled and split once more, and this second round only has to
        // return.
        again.EQuery = AssembleEditorQuery({c.ESelect, c.EFrom, c.EWhere, c.EGroupBy, c.EOrderBy});
        SplitEnglishQuery(again);
    }
}

namespace {

// Picks are made with replacement, so a query can repeat the same table or column.
struct Pools {
    std::vector<std::pair<QString, QString>> tables = {
        {"tblSale", "فروش"}, {"tblCustomer", "مشتري"}, {"tblItem", "کالا"}, {"tblStore", "انبار"}, {"u", "واحد"}};
    std::vector<std::pair<QString, QString>> columns = {{"ID", "شناسه"},   {"Name", "نام"}, {"Amount", "مبلغ"},
                                                        {"Date", "تاريخ"}, {"Code", "کد"},  {"k", "کليد"}};
    // The captions include an empty one, one padded with blanks, and ones holding single quotes.
    QStringList captions = {"نام", "مبلغ کل", "گزارش 'ماه'", "", " شرح ", "تعداد فروش", "it's", "کد:"};
    // Some WHERE texts hold quoted strings and a subquery with its own from and where.
    QStringList wheres = {"", "t.Code = 1", "tblSale.Name like N'%علی%'",
                          "t.k in (select u.k from u where u.n = 'الف')",
                          "tblSale.Amount between 1 and 2 and tblSale.ID = tblCustomer.ID"};
    QStringList orders = {"", "tblSale.Amount", "tblSale.Amount desc, tblSale.Name"};
    QStringList farsiWheres = {"", "فروش_مبلغ > 0", "فروش_نام مشابه 'علی'"};
};

// The list must not be empty, since its size is the modulus. Every pool above has entries.
QString Pick(const QStringList& list, std::mt19937& rng)
{
    return list[qsizetype(rng() % list.size())];
}

} // namespace

TEST(QueryTextProperty, RegeneratedClausesSurviveAssemblyAndSplit)
{
    std::mt19937 rng(1402);
    const Pools pools;
    for (int n = 0; n < 2000; ++n) {
        QueryStores stores;
        // Models have 0 to 3 tables with 0 to 3 columns each, and 0 to 5 select items. Zero counts
        // lead to empty regenerated clauses.
        const int tableCount = int(rng() % 4);
        for (int t = 0; t < tableCount; ++t) {
            const auto& [name, description] = pools.tables[rng() % pools.tables.size()];
            QueryTable table;
            table.Name = name;
            table.Description = description;
            const int columnCount = int(rng() % 4);
            for (int k = 0; k < columnCount; ++k) {
                const auto& [columnName, columnDescription] = pools.columns[rng() % pools.columns.size()];
                QueryColumn column;
                column.Name = columnName;
                column.Description = columnDescription;
                // Roughly one column in three is grouped.
                column.Grouped = rng() % 3 == 0;
                table.Columns.append(column);
            }
            stores.tables.tables.append(table);
        }
        const int itemCount = int(rng() % 6);
        for (int i = 0; i < itemCount; ++i) {
            const auto& [name, description] = pools.tables[rng() % pools.tables.size()];
            const auto& [columnName, columnDescription] = pools.columns[rng() % pools.columns.size()];
            const QString ref = name + "." + columnName;
            // The subquery form puts from and where inside a select item, which the English split
            // must not treat as clause boundaries.
            const QString expressions[] = {ref, "SUM(" + ref + ")", ref + " + " + ref, "isnull(" + ref + ", 0)",
                                           "(select max(u.k) from u where u.k = " + ref + ")"};
            SelectItem item;
            item.EnglishText = expressions[rng() % std::size(expressions)];
            item.FarsiText = description + "_" + columnDescription;
            item.Caption = Pick(pools.captions, rng);
            stores.selectItems.items.append(item);
        }
        stores.clauses.EWhere = Pick(pools.wheres, rng);
        stores.clauses.FWhere = Pick(pools.farsiWheres, rng);
        RegenerateClauses(stores);
        // The regenerated clauses are copied so they can be compared after the text is reassembled
        // and split again.
        const QueryClauses regenerated = stores.clauses;
        // ORDER BY is picked after regeneration and goes straight into the assembled query.
        const QString orderBy = Pick(pools.orders, rng);
        SCOPED_TRACE(AssembleEditorQuery(
                         {regenerated.ESelect, regenerated.EFrom, regenerated.EWhere, regenerated.EGroupBy, orderBy})
                         .toStdString());

        QueryClauses english;
        english.EQuery = AssembleEditorQuery(
            {regenerated.ESelect, regenerated.EFrom, regenerated.EWhere, regenerated.EGroupBy, orderBy});
        // Every assembled query must split with a false result. Each clause, trimmed with
        // TrimBlanks, must equal the text that went in.
        ASSERT_FALSE(SplitEnglishQuery(english));
        using kelvo::text::TrimBlanks;
        EXPECT_EQ(TrimBlanks(english.ESelect), regenerated.ESelect);
        EXPECT_EQ(TrimBlanks(english.EFrom), regenerated.EFrom);
        EXPECT_EQ(TrimBlanks(english.EWhere), regenerated.EWhere);
        EXPECT_EQ(TrimBlanks(english.EGroupBy), regenerated.EGroupBy);
        EXPECT_EQ(TrimBlanks(english.EOrderBy), orderBy);

        QueryClauses farsi;
        // The stored Farsi text is built with an empty ORDER BY, so FOrderBy is not compared
        // below.
        farsi.FQuery = StoredFarsiQuery(
            {regenerated.FSelect, regenerated.FFrom, regenerated.FWhere, regenerated.FGroupBy, QString()});
        if (regenerated.FSelect.isEmpty() || regenerated.FFrom.isEmpty())
            continue; // a stored text without its SELECT or FROM clause has no keyword to split at
        ASSERT_FALSE(SplitFarsiQuery(farsi));
        EXPECT_EQ(TrimBlanks(farsi.FSelect), regenerated.FSelect);
        EXPECT_EQ(TrimBlanks(farsi.FFrom), regenerated.FFrom);
        EXPECT_EQ(TrimBlanks(farsi.FWhere), regenerated.FWhere);
        EXPECT_EQ(TrimBlanks(farsi.FGroupBy), regenerated.FGroupBy);
    }
}
