// The query model and the select-item parser against the demo catalogue's
// dictionary.
#include "QueryMutations.h"
#include "query/QueryModel.h"
#include "query/StoreFullError.h"
#include "repository/Captions.h"
#include "repository/DictionaryStatements.h"
#include "repository/StoredQuery.h"
#include "sql/SqlDialect.h"
#include "support/DemoText.h"
#include "support/QStringPrinter.h"
#include "support/TempCatalogue.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::query;

namespace {

using test::DemoText;

// gtest builds a new fixture for each test, so each test calls TempCatalogue::demo() anew. db
// refers into that catalogue for the fixture's lifetime.
struct DemoDictionary : ::testing::Test {
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    db::Connection& db = catalogue.connection();

    // Finds a column in the rebuilt model by table name, ignoring case, and column name, matching
    // exact case. When none matches it records a non-fatal failure and returns a static default
    // QueryColumn, so the caller's checks can run on.
    const QueryColumn& column(const QueryStores& s, const char* table, const char* name)
    {
        for (const QueryTable& t : s.tables.tables) {
            if (t.Name.compare(QString(table), Qt::CaseInsensitive) != 0)
                continue;
            for (const QueryColumn& c : t.Columns) {
                if (c.Name == QString(name))
                    return c;
            }
        }
        ADD_FAILURE() << "no column " << table << "." << name;
        static QueryColumn none;
        return none;
    }
};

} // namespace

TEST_F(DemoDictionary, TranslateColumnRef)
{
    const QString amount = DemoText("فاکتورهای فروش_مبلغ کل");
    // A lone table.column reference is looked up in the dictionary, ignoring case and the blanks
    // around either name. Any other text comes back exactly as given: an aggregate call, an
    // expression, an unknown column, a name with no dot, or the empty string.
    const std::pair<const char*, QString> cases[] = {
        {"tblInvoice.TotalAmount", amount},
        {"TBLINVOICE.totalamount", amount},                   // like ignores case
        {" tblInvoice . TotalAmount ", amount},               // both names trimmed
        {"tblInvoice.TotalAmoun_", "tblInvoice.TotalAmoun_"}, // "_" is no wildcard in a name
        {"tblInvoice.Total%", "tblInvoice.Total%"},
        {"tblCustomer.Name", DemoText("مشتریان_نام مشتری")},
        {"SUM(tblInvoice.TotalAmount)", "SUM(tblInvoice.TotalAmount)"},
        {"tblInvoice.TotalAmount + 1", "tblInvoice.TotalAmount + 1"},
        {"tblInvoice.NoSuchColumn", "tblInvoice.NoSuchColumn"},
        {"O'Brien.x'y", "O'Brien.x'y"}, // quotes cannot break the statement
        {"مبلغ", "مبلغ"},
        {"", ""},
    };
    for (const auto& [english, farsi] : cases)
        EXPECT_EQ(TranslateColumnRef(db, english), farsi) << english;
}

TEST_F(DemoDictionary, SelectedPositionGroupedAndAggregates)
{
    // position is the 1-based index of the select item where the column appears, or 0 when it is
    // not selected. aggregates lists the function names in the order they are met.
    struct Expect {
        const char* column;
        bool selected;
        int position;
        bool grouped;
        std::vector<const char*> aggregates;
    };
    struct Case {
        const char* select;
        const char* groupBy;
        std::vector<Expect> columns;
    };
    // In the second case COUNT and count both wrap the same column but are recorded once. The
    // column's position is that of its first item.
    const Case cases[] = {
        {"tblInvoice.InvoiceNo as 'شماره', SUM(tblInvoice.TotalAmount) as 'جمع'",
         "",
         {{"InvoiceNo", true, 1, false, {}}, {"TotalAmount", true, 2, false, {"SUM"}}, {"ID", false, 0, false, {}}}},
        {"COUNT(tblInvoice.TotalAmount) as 'N', count(tblInvoice.TotalAmount) as 'M'",
         "",
         {{"TotalAmount", true, 1, false, {"COUNT"}}}},
        {"ISNULL(tblInvoice.TotalAmount) as 'N'", "", {{"TotalAmount", true, 1, false, {""}}}},
        {"DISTINCT tblInvoice.InvoiceNo as 'شماره',tblInvoice.IsSettled as 'تسويه'",
         "",
         {{"InvoiceNo", true, 1, false, {}}, {"IsSettled", true, 2, false, {}}}},
        {"tblinvoice.invoiceno AS 'ش', isnull(tblInvoice.CustomerID, 0) as 'م', tblInvoice.ID as 'شناسه'",
         " tblInvoice.InvoiceNo, TBLINVOICE.ID",
         // " as " is compared without case here; a function call without parentheses around the
         // bare reference does not select the column.
         {{"InvoiceNo", true, 1, true, {}},
          {"ID", true, 4, true, {}} /* the comma inside isnull counts */,
          {"CustomerID", false, 0, false, {}}}},
        // Letters that only look like an aggregate's ending still end the scan.
        {"XUNT(tblInvoice.TotalAmount) as 'x', MAX(tblInvoice.TotalAmount) as 'y', "
         "MIN(tblInvoice.TotalAmount) as 'z', STDEV(tblInvoice.TotalAmount) as 'w', VAR(tblInvoice.TotalAmount) "
         "as 'v', AVG(tblInvoice.TotalAmount) as 'u', SUM(tblInvoice.TotalAmount) as 't', "
         "sum(tblInvoice.TotalAmount) as 's'",
         "",
         {{"TotalAmount", true, 1, false, {"COUNT", "MAX", "MIN", "STDEV", "VAR", "AVG", "SUM"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        QueryStores stores;
        // Each case starts from empty stores with only the select, from and group-by clauses set.
        // RebuildQueryModel therefore reads the single table tblInvoice from the dictionary and
        // marks its columns from the text.
        stores.clauses.ESelect = c.select;
        stores.clauses.EFrom = "tblInvoice";
        stores.clauses.EGroupBy = c.groupBy;
        RebuildQueryModel(stores, db);
        ASSERT_EQ(stores.tables.count(), 1);
        for (const Expect& e : c.columns) {
            SCOPED_TRACE(e.column);
            const QueryColumn& col = column(stores, "tblInvoice", e.column);
            EXPECT_EQ(col.Selected, e.selected);
            EXPECT_EQ(col.Position, e.position);
            EXPECT_EQ(col.Grouped, e.grouped);
            // The ASSERT ends this column's checks before Aggregates is indexed past the recorded
            // count.
            ASSERT_EQ(col.AggregateCount, int(e.aggregates.size()));
            for (size_t i = 0; i < e.aggregates.size(); ++i)
                EXPECT_EQ(col.Aggregates[i], QString(e.aggregates[i]));
        }
    }
}

TEST_F(DemoDictionary, RebuildReadsTablesAndColumnsInOrder)
{
    QueryStores stores;
    // The FROM list mixes blanks, a table the dictionary lacks, an alias and a repeated table. The
    // model keeps tblInvoice and tblCustomer once each, in the order met, and leaves
    // tblNoSuchTable out.
    stores.clauses.EFrom = " tblInvoice ,tblNoSuchTable, tblCustomer AS c, tblCustomer";
    stores.clauses.ESelect = "tblInvoice.TotalAmount + tblInvoice.TotalAmount as 'دو برابر'";
    stores.clauses.FSelect = DemoText("فاکتورهای فروش_مبلغ کل + فاکتورهای فروش_مبلغ کل");
    RebuildQueryModel(stores, db);

    ASSERT_EQ(stores.tables.count(), 2);
    const QueryTable& invoice = stores.tables.tables[0];
    EXPECT_EQ(invoice.Name, "tblInvoice");
    EXPECT_EQ(invoice.Description, DemoText("فاکتورهای فروش"));
    // 9 is the demo dictionary's column count for tblInvoice, the same count the dictionary
    // statements test reads below.
    ASSERT_EQ(invoice.ColumnCount(), 9);
    EXPECT_EQ(stores.tables.tables[1].Name, "tblCustomer");
    db::Recordset described = db.openRecordset("select count(*) as n from tblKelvoTable where length(Description)>0");
    // capacity is the number of tables with a non-empty description plus 2, the same sizing
    // InitQueryModel is checked for below.
    EXPECT_EQ(stores.tables.capacity, described.value("n").toInt() + 2);

    // Accessors by ColumnId over the rebuilt model.
    int total = 0;
    // MakeColumnId takes a 1-based table index and a 1-based column index. The loop finds
    // TotalAmount's index instead of assuming the order the dictionary returns.
    for (int i = 1; i <= invoice.ColumnCount(); ++i) {
        if (ColumnName(stores.tables, MakeColumnId(1, i)) == "TotalAmount")
            total = i;
    }
    ASSERT_GT(total, 0);
    EXPECT_EQ(ColumnType(stores.tables, MakeColumnId(1, total)), "money");
    EXPECT_EQ(ColumnReference(stores.tables, MakeColumnId(1, total)), "tblInvoice.TotalAmount");
    EXPECT_EQ(ColumnTableName(stores.tables, MakeColumnId(2, 1)), "tblCustomer");
    // Table index 3 is past the model's two tables, so the accessor gives an empty name.
    EXPECT_EQ(ColumnName(stores.tables, MakeColumnId(3, 1)), "");
    int customer = 0;
    for (int i = 1; i <= invoice.ColumnCount(); ++i) {
        if (ColumnName(stores.tables, MakeColumnId(1, i)) == "CustomerID")
            customer = i;
    }
    EXPECT_FALSE(ColumnMajorView(stores.tables, MakeColumnId(1, customer)).isEmpty()); // refers to tblCustomer

    // The expression was collected with its Farsi wording.
    ASSERT_EQ(stores.expressions.count(), 1);
    EXPECT_EQ(stores.expressions.items[0].EnglishText, "tblInvoice.TotalAmount + tblInvoice.TotalAmount");
    EXPECT_EQ(stores.expressions.items[0].FarsiText, stores.clauses.FSelect);

    // Tables the dictionary lacks disappear from the regenerated FROM clause.
    RegenerateClauses(stores);
    EXPECT_EQ(stores.clauses.EFrom, "tblInvoice, tblCustomer");
    EXPECT_EQ(stores.clauses.FFrom, DemoText("فاکتورهای فروش، مشتریان"));

    EXPECT_FALSE(AllTablesConstrained(stores.tables, "tblInvoice.TotalAmount > 0"));
    // The first condition names only tblInvoice and gives false. The second names both model
    // tables, with tblInvoice in another case, and gives true.
    EXPECT_TRUE(AllTablesConstrained(stores.tables, "TBLINVOICE.CustomerID = tblCustomer.ID"));
}

TEST_F(DemoDictionary, GroupingRegeneratesBothLanguages)
{
    QueryStores stores;
    stores.clauses.EQuery = "Select tblInvoice.InvoiceNo as 'شماره', SUM(tblInvoice.TotalAmount) as 'جمع' "
                            "From  tblInvoice";
    // This overload also takes the connection and fills the select items from the query; false
    // means FROM was found.
    ASSERT_FALSE(SplitEnglishQuery(stores, db));
    RebuildQueryModel(stores, db);
    // Grouping is set directly on the model columns, and RegenerateClauses then writes GROUP BY in
    // both languages from those flags.
    for (QueryColumn& c : stores.tables.tables[0].Columns)
        c.Grouped = c.Name == "InvoiceNo" || c.Name == "CustomerID";
    RegenerateClauses(stores);
    // Grouped columns follow the model's column order (the order the dictionary returned them).
    QStringList english, farsi;
    for (const QueryColumn& c : stores.tables.tables[0].Columns) {
        if (c.Name == "InvoiceNo") {
            english << "tblInvoice.InvoiceNo";
            farsi << DemoText("فاکتورهای فروش_شماره فاکتور");
        } else if (c.Name == "CustomerID") {
            english << "tblInvoice.CustomerID";
            farsi << DemoText("فاکتورهای فروش_مشتری");
        }
    }
    EXPECT_EQ(stores.clauses.EGroupBy, english.join(", "));
    // English items are joined with a comma and a blank, Farsi items with the Arabic comma and a
    // blank.
    EXPECT_EQ(stores.clauses.FGroupBy, farsi.join("، "));
    // Items parsed from text read as the dialogs write them: an aggregate in the vocabulary's word.
    EXPECT_EQ(stores.clauses.ESelect, "tblInvoice.InvoiceNo as 'شماره', SUM(tblInvoice.TotalAmount) as 'جمع'");
    EXPECT_EQ(stores.clauses.FSelect, DemoText("فاکتورهای فروش_شماره فاکتور، مجموع(فاکتورهای فروش_مبلغ کل)"));
}

TEST_F(DemoDictionary, SplitFillsSelectItemsFromTheQuery)
{
    QueryStores stores;
    stores.clauses.EQuery = "Select tblCustomer.Name as 'نام', (Select max(tblInvoice.TotalAmount) FROM tblInvoice "
                            "WHERE tblInvoice.CustomerID = tblCustomer.ID) as 'بيشترين' From  tblCustomer";
    // Five leftover items are placed in the list first, so the split is seen to replace them with
    // exactly one item for each of the two select entries.
    stores.selectItems.items.resize(5);
    EXPECT_FALSE(SplitEnglishQuery(stores, db));
    EXPECT_EQ(stores.clauses.EFrom, "tblCustomer");
    ASSERT_EQ(stores.selectItems.count(), 2);
    EXPECT_EQ(stores.selectItems.items[0].EnglishText, "tblCustomer.Name");
    EXPECT_EQ(stores.selectItems.items[0].FarsiText, DemoText("مشتریان_نام مشتری"));
    EXPECT_EQ(stores.selectItems.items[0].Caption, "نام");
    EXPECT_EQ(stores.selectItems.items[0].CaptionNumber, -1);
    EXPECT_EQ(stores.selectItems.items[0].Width, 1000);
    EXPECT_EQ(stores.selectItems.items[0].Alignment, 4);
    // The sub-select item is translated as a whole, its inner FROM and WHERE included.
    EXPECT_EQ(stores.selectItems.items[1].FarsiText,
              DemoText("(انتخاب بیشترین(فاکتورهای فروش_مبلغ کل) از فاکتورهای فروش که فاکتورهای فروش_مشتری = "
                       "مشتریان_شناسه)"));

    // A query without FROM leaves the items alone.
    stores.clauses.EQuery = "Select tblCustomer.Name as 'نام'";
    // true: there is no FROM, and the two items from the first split stay.
    EXPECT_TRUE(SplitEnglishQuery(stores, db));
    EXPECT_EQ(stores.selectItems.count(), 2);
}

TEST_F(DemoDictionary, ParseSelectItemsFromTextOrStoredReport)
{
    QString persian = "مبلغ فاکتور";
    QString english = "Invoice amount";
    // GetCaptionId gives the number of the caption with this Persian and English text. The query
    // then names that caption as ~number.
    const int number = repository::GetCaptionId(db, persian, english);
    ASSERT_GT(number, 0);

    SelectItemList list;
    // The id "-1" names no stored report, so the given text is parsed; a leading blank and a
    // lower-case select are accepted.
    ParseSelectItems(
        list, db, "-1",
        QString(" select tblInvoice.TotalAmount as ~%1, tblInvoice.InvoiceNo as 'شماره' from tblInvoice").arg(number));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.items[0].Caption, "مبلغ فاکتور"); // the caption's Persian text
    EXPECT_EQ(list.items[0].CaptionNumber, -1);
    EXPECT_EQ(list.items[0].FarsiText, DemoText("فاکتورهای فروش_مبلغ کل"));
    // Here a ~number alias is shown as an empty quoted caption.
    EXPECT_EQ(MakeSelectDisplayText(list, "a as ~3"), "a as ''");

    // A stored report's query is read by its identifier.
    db::Recordset report = db.openRecordset("select ID, SQLQuery from tblKelvoReport where SQLQuery like '% as %' "
                                            "order by ID");
    ASSERT_FALSE(report.eof());
    // With a real report ID the stored SQLQuery is parsed and the text argument is not used. The
    // item count equals what ScanSelectList finds in that query.
    ParseSelectItems(list, db, report.text("ID"), "ignored");
    EXPECT_EQ(list.count(), ScanSelectList(report.text("SQLQuery").trimmed()).size());
    EXPECT_GT(list.count(), 0);
    ParseSelectItems(list, db, "999999", "Select a.x as 'x'");
    EXPECT_EQ(list.count(), 1); // no such report: the given text

    // A long query is stored in two parts; the select list is read whole
    // even when the cut falls inside it.
    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QString("tblInvoice.InvoiceNo as 'c%1'").arg(i);
    const QString longQuery = "Select " + many.join(", ") + " From tblInvoice";
    // 400 items of about 30 characters each give roughly 12,000 characters, and the ASSERT
    // confirms this passes kQueryPartLength.
    ASSERT_GT(longQuery.size(), repository::kQueryPartLength);
    const qint32 id = report.value("ID").toInt();
    // The report chosen above is overwritten with the long query; the record's other fields are
    // given empty or false values.
    repository::SaveStoredQuery(db, id, {longQuery, QString(), {}, {}, false});
    ParseSelectItems(list, db, QString::number(id), "ignored");
    EXPECT_EQ(list.count(), 400);
}

TEST_F(DemoDictionary, The1001stSelectItemIsRefused)
{
    QStringList items;
    for (int i = 1; i <= 1001; ++i)
        items << QString("c%1 as 'ستون %1'").arg(i);
    SelectItemList list;
    // 1000 items fill the list exactly. One more, whether added through AddSelectItem or through a
    // parse, throws StoreFullError.
    ParseSelectItems(list, db, "-1", "Select " + items.mid(0, 1000).join(", "));
    EXPECT_EQ(list.count(), 1000);
    EXPECT_THROW(AddSelectItem(list, db, "c", -1, "x"), StoreFullError);
    EXPECT_EQ(list.count(), 1000);
    // A parse that would go past 1000 throws without changing the list, so the earlier 1000 items
    // remain, ending with the caption of item 1000.
    EXPECT_THROW(ParseSelectItems(list, db, "-1", "Select " + items.join(", ")), StoreFullError);
    EXPECT_EQ(list.count(), 1000); // left as it was
    EXPECT_EQ(list.items.last().Caption, "ستون 1000");
}

TEST_F(DemoDictionary, SqlServerAndOracleStatementsReadTheSameColumns)
{
    db::Recordset sqlServer =
        db.openRecordset(repository::dictionary::DictionaryColumnsStatement(false), {"tblInvoice"});
    // The true argument gives the Oracle form and false the SQL Server form. Run on the test
    // catalogue with tblInvoice bound, both must return the same 9 rows in the same order, and the
    // Oracle form adds a component field.
    db::Recordset oracle = db.openRecordset(repository::dictionary::DictionaryColumnsStatement(true), {"tblInvoice"});
    ASSERT_EQ(sqlServer.recordCount(), 9);
    ASSERT_EQ(oracle.recordCount(), sqlServer.recordCount());
    EXPECT_TRUE(oracle.hasField("component"));
    // Both recordsets advance together, so row i of one is compared with row i of the other.
    while (!sqlServer.eof()) {
        for (const char* field : {"TableName", "TableDesc", "ColumnName", "ColumnDesc", "ColumnType", "MajorView"})
            EXPECT_EQ(oracle.text(field), sqlServer.text(field)) << field;
        sqlServer.moveNext();
        oracle.moveNext();
    }
    // The model's size counts the same described tables in both forms; Oracle
    // has no len().
    for (bool atInit : {true, false}) {
        const QString forOracle = repository::dictionary::DescribedTablesStatement(sql::Dialect::Oracle(), atInit);
        EXPECT_TRUE(forOracle.contains("length(Description)>0")) << forOracle.toStdString();
        EXPECT_FALSE(forOracle.contains("len(", Qt::CaseInsensitive));
        // For each value of atInit, the Oracle and SQL Server forms of the described-tables
        // statement must count the same rows here.
        EXPECT_EQ(db.openRecordset(forOracle).recordCount(),
                  db.openRecordset(repository::dictionary::DescribedTablesStatement(sql::Dialect::SqlServer(), atInit))
                      .recordCount());
    }
}

TEST_F(DemoDictionary, InitQueryModelSizesTheList)
{
    QueryTableList model;
    InitQueryModel(model, db);
    db::Recordset described = db.openRecordset("select count(*) as n from tblKelvoTable where length(Description)>0");
    // The same formula as after RebuildQueryModel: described tables plus 2. The demo has enough
    // described tables to push this above 10.
    EXPECT_EQ(model.capacity, described.value("n").toInt() + 2);
    EXPECT_GT(model.capacity, 10);
}

TEST_F(DemoDictionary, MutatedDemoReportsThroughTheModel)
{
    // The demo reports' queries, edited at random, go through the whole
    // sequence of a clause button: no step crashes or hangs, and what the
    // model regenerates splits back into the same clauses.
    QStringList seeds;
    for (db::Recordset rs = db.openRecordset("select SQLQuery from tblKelvoReport where SQLQuery is not null");
         !rs.eof(); rs.moveNext())
        seeds << rs.text("SQLQuery");
    ASSERT_FALSE(seeds.isEmpty());
    // A fixed seed makes the 400 mutations the same on every run, so a failing trace can be
    // reproduced.
    std::mt19937 rng(7);
    int compared = 0;
    for (int n = 0; n < 400; ++n) {
        const QString seed = seeds[qsizetype(rng() % seeds.size())];
        // Every fifth query is an unmutated seed, so the unchanged demo reports go through the
        // same checks.
        const QString q = n % 5 == 0 ? seed : test::Mutate(seed, rng);
        SCOPED_TRACE(q.toStdString());
        QueryStores stores;
        stores.clauses.EQuery = q;
        try {
            SplitEnglishQuery(stores, db);
            RebuildQueryModel(stores, db);
        } catch (const StoreFullError&) {
            // A mutation that pushes a store past its limit throws StoreFullError; that query is
            // skipped, not counted as a failure.
            continue;
        }
        RegenerateClauses(stores);
        QueryClauses again;
        // The regenerated clauses are joined again with WHERE and ORDER BY left empty, because
        // only select, from and group by are compared.
        again.EQuery = AssembleEditorQuery(
            {stores.clauses.ESelect, stores.clauses.EFrom, QString(), stores.clauses.EGroupBy, QString()});
        // Items read from broken text may hold clause keywords, which no
        // select list may contain.
        const QString select = stores.clauses.ESelect;
        if (select.contains("from", Qt::CaseInsensitive) || select.contains(" where ", Qt::CaseInsensitive) ||
            select.contains(" group by ", Qt::CaseInsensitive) || select.contains(" order by ", Qt::CaseInsensitive))
            continue;
        // The round trip uses the plain split, without the connection. Trimming its results
        // discounts the leading blanks it keeps.
        SplitEnglishQuery(again);
        ++compared;
        EXPECT_EQ(again.ESelect.trimmed(), stores.clauses.ESelect);
        EXPECT_EQ(again.EFrom.trimmed(), stores.clauses.EFrom);
        EXPECT_EQ(again.EGroupBy.trimmed(), stores.clauses.EGroupBy);
    }
    // At least 200 of the 400 queries must reach the comparison, so the skips cannot leave the
    // test with nothing to check.
    EXPECT_GT(compared, 200);
}
