// What the query designer reads and writes in the repository.
#include "support/DesignFixture.h"

#include "design/QueryDesign.h"
#include "design/QueryFaults.h"
#include "repository/DesignStatements.h"
#include "repository/StoredQuery.h"
#include "sql/SqlDialect.h"
#include "text/Collation.h"

using namespace kelvo;
using namespace kelvo::design;

namespace {
using Records = test::DesignFixture;
}

TEST_F(Records, ALongQueryIsStoredInTwoPartsAndLoadsBackWhole)
{
    const qint32 report = addReport("طولاني");
    // An apostrophe on both sides of the cut: values are bound, never doubled or split.
    QString query = "Select tblCity.Name as 'x' From  tblCity where tblCity.Name <> '";
    query += QString(repository::kQueryPartLength - query.size() - 1, u'a') + "''" +
             QString(8500 - repository::kQueryPartLength - 1, u'b') + "'";
    ASSERT_EQ(query.size(), 8500 + 1);
    repository::SaveStoredQuery(db(), report, {query, QStringLiteral("انتخاب 'x'"), {}, {}});
    EXPECT_EQ(db().openRecordset("select length(SQLQuery) from tblKelvoReport where ID=?", {report}).value(0).toInt(),
              8000);
    EXPECT_EQ(db().openRecordset("select length(Reserved) from tblKelvoReport where ID=?", {report}).value(0).toInt(),
              501);
    EXPECT_EQ(db().openRecordset("select IsStoredProcedure from tblKelvoReport where ID=?", {report}).value(0).toInt(),
              0);
    const repository::StoredQuery loaded = repository::LoadStoredQuery(db(), report);
    EXPECT_EQ(loaded.english, query);
    EXPECT_EQ(loaded.farsi, QStringLiteral("انتخاب 'x'"));

    // A short one leaves Reserved NULL; a null SQLQuery loads empty and keeps the Farsi text.
    repository::SaveStoredQuery(
        db(), report, {{}, QStringLiteral("فقط فارسي"), QStringLiteral("spX (@1)"), QStringLiteral("spX @a"), true});
    EXPECT_TRUE(db().openRecordset("select Reserved from tblKelvoReport where ID=?", {report}).isNull("Reserved"));
    const repository::StoredQuery empty = repository::LoadStoredQuery(db(), report);
    EXPECT_TRUE(empty.english.isEmpty());
    EXPECT_EQ(empty.farsi, QStringLiteral("فقط فارسي"));
    EXPECT_EQ(empty.sqlsp, QStringLiteral("spX (@1)"));
    EXPECT_EQ(db().openRecordset("select IsStoredProcedure from tblKelvoReport where ID=?", {report}).value(0).toInt(),
              1);
}

TEST_F(Records, TheRootListsSystemsByTheSubsystemRule)
{
    const auto keys = [this](int system) {
        QStringList k;
        for (const repository::DictionaryNode& n : repository::DictionaryChildren(db(), repository::kRootKey, system))
            k << n.key;
        return k;
    };
    // Hidden and unnamed (31) systems are not listed.
    QStringList visible;
    for (db::Recordset rs = db().openRecordset("select ID from tblKelvoSystem where length(Name)>0 and "
                                               "(NotVisible=0 or NotVisible is null) order by ID");
         !rs.eof(); rs.moveNext())
        visible << "S" + rs.text("ID");
    EXPECT_EQ(keys(-1), visible);
    EXPECT_FALSE(visible.contains("S31"));
    // The subsystem's statement lists ID itself among its systems, so every named system is listed.
    EXPECT_EQ(keys(2), QStringList(visible) << "S30");
    EXPECT_TRUE(repository::designer::RootSystems(sql::Dialect::Oracle(), 16).contains("ID in (20,25,24,6,4,16 )"));
    EXPECT_TRUE(repository::designer::RootSystems(sql::Dialect::Oracle(), 3).contains("ID in (20,25,24,3 )"));
    EXPECT_TRUE(repository::designer::RootSystems(sql::Dialect::Oracle(), 7).contains("ID in (20,25,24,6,7 )"));
    EXPECT_TRUE(repository::designer::RootSystems(sql::Dialect::Oracle(), -1).contains("NVL(Name"));

    // A table without a description is not listed; a table with columns has children.
    const QList<repository::DictionaryNode> tables = repository::DictionaryChildren(db(), "S1", -1);
    EXPECT_FALSE(std::any_of(tables.begin(), tables.end(), [](const auto& n) { return n.key == "TtblAuditLog"; }));
    EXPECT_TRUE(std::all_of(tables.begin(), tables.end(), [](const auto& n) { return n.hasChildren; }));
    const QList<repository::DictionaryNode> columns = repository::DictionaryChildren(db(), "TtblCustomer", -1);
    ASSERT_FALSE(columns.isEmpty());
    EXPECT_EQ(columns.first().key, "TtblCustomer#ID");
    // LegacyCode has no description.
    EXPECT_FALSE(std::any_of(columns.begin(), columns.end(), [](const auto& n) { return n.name == "LegacyCode"; }));
    EXPECT_EQ(repository::ColumnKeyReference("TtblCustomer#Name"), "tblCustomer.Name");
    EXPECT_EQ(repository::SystemOfTable(db(), "tblInvoice"), 2);
    EXPECT_EQ(repository::SystemOfTable(db(), "tblNoSuch"), std::nullopt);
}

TEST_F(Records, JoinConditionsComeFromTheRelationsInBothLanguages)
{
    query::QueryStores stores;
    stores.clauses.EFrom = "tblCustomer, tblInvoice";
    query::RebuildQueryModel(stores, db());
    AppendJoinConditions(stores.clauses, stores.tables,
                         repository::RelationsBetween(db(), "tblCustomer", "tblInvoice"));
    EXPECT_EQ(stores.clauses.EWhere, "tblCustomer.ID = tblInvoice.CustomerID ");
    EXPECT_EQ(stores.clauses.FWhere, fa("مشتریان_شناسه = فاکتورهای فروش_مشتری "));
    // A join the text already holds (in any case or spacing, either way
    // round) is not written twice.
    for (const char* held :
         {"(tblInvoice.ID > 3) AND TBLCUSTOMER.ID=tblInvoice.CustomerID ", "tblInvoice.CustomerID = tblCustomer.ID"}) {
        stores.clauses.EWhere = held;
        EXPECT_TRUE(MissingJoinConditions(stores.clauses, stores.tables,
                                          repository::RelationsBetween(db(), "tblInvoice", "tblCustomer"))
                        .isEmpty())
            << held;
    }
    stores.clauses.EWhere = "tblCustomer.ID = tblInvoice.CustomerID2";
    EXPECT_EQ(MissingJoinConditions(stores.clauses, stores.tables,
                                    repository::RelationsBetween(db(), "tblInvoice", "tblCustomer"))
                  .size(),
              1);
    // After a condition the join comes with "AND"/"و".
    stores.clauses.EWhere = "(tblInvoice.ID > 3) ";
    stores.clauses.FWhere = fa("(فاکتورهای فروش_شناسه بزرگتر 3) ");
    AppendJoinConditions(stores.clauses, stores.tables,
                         repository::RelationsBetween(db(), "tblInvoice", "tblCustomer"));
    EXPECT_EQ(stores.clauses.EWhere, "(tblInvoice.ID > 3) AND tblCustomer.ID = tblInvoice.CustomerID ");
    EXPECT_EQ(stores.clauses.FWhere, fa("(فاکتورهای فروش_شناسه بزرگتر 3) و مشتریان_شناسه = فاکتورهای فروش_مشتری "));
}

// A condition is joined with "AND" after an operand, never after a connective
// or an opening parenthesis, so two conditions never stand side by side.
TEST_F(Records, AConditionAfterAnotherIsJoinedWithAnd)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "(c = 1) "},
        {"(a = 2) ", "(a = 2) AND (c = 1) "},
        {"(a = 2)", "(a = 2) AND (c = 1) "},
        {"x.ID = y.XID ", "x.ID = y.XID AND (c = 1) "},
        {"(a = 2) AND ", "(a = 2) AND (c = 1) "},
        {"(a = 2) or ", "(a = 2) or (c = 1) "},
        {"NOT ", "NOT (c = 1) "},
        {"( ", "( (c = 1) "},
        {"(a = 2) AND (", "(a = 2) AND ( (c = 1) "},
        {"(a = 'ORDER') ", "(a = 'ORDER') AND (c = 1) "},
        // A line comment neither hides the condition nor counts as an operand.
        {"(a = 2) -- the first", "(a = 2) -- the first\nAND (c = 1) "},
        {"(a = 2) AND -- then", "(a = 2) AND -- then\n(c = 1) "},
        {"(a = 2) /* x */ ", "(a = 2) /* x */ AND (c = 1) "},
    };
    for (const auto& c : cases) {
        query::QueryClauses clauses;
        clauses.EWhere = c.before;
        AppendCondition(clauses, {"(c = 1)", fa("(ستون مساوي 1)")});
        EXPECT_EQ(clauses.EWhere, c.after) << c.before;
    }
    query::QueryClauses clauses;
    clauses.FWhere = fa("(الف مساوي 2) يا ");
    AppendCondition(clauses, {"(c = 1)", fa("(ستون مساوي 1)")});
    EXPECT_EQ(clauses.FWhere, fa("(الف مساوي 2) يا (ستون مساوي 1) "));
    AppendCondition(clauses, {"(d = 1)", fa("(د مساوي 1)")});
    EXPECT_EQ(clauses.FWhere, fa("(الف مساوي 2) يا (ستون مساوي 1) و (د مساوي 1) "));
}

TEST_F(Records, ColumnValuesCarryTheNamesTheyReferTo)
{
    // A foreign key to a table with a display column lists each value with its name.
    const repository::ColumnValueSource customers = repository::LoadColumnValues(db(), "tblInvoice", "CustomerID");
    ASSERT_FALSE(customers.values.isEmpty());
    EXPECT_TRUE(customers.values.first().shown.startsWith(customers.values.first().raw + QChar(0x200C) + " -- "));
    // Listed by name in Persian order.
    QStringList names;
    for (const repository::ColumnValue& v : customers.values)
        names << v.name;
    QStringList sorted = names;
    text::SortTexts(sorted);
    EXPECT_EQ(names, sorted);
    EXPECT_FALSE(names.first().isEmpty());
    // A plain column: its distinct values; a name that is not an identifier is refused.
    EXPECT_EQ(repository::LoadColumnValues(db(), "tblCity", "Province").values.size(),
              db().openRecordset("select count(distinct Province) from tblCity").value(0).toInt());
    EXPECT_THROW(repository::LoadColumnValues(db(), "tblCity", "Name; drop table tblCity"), db::DbError);
    EXPECT_TRUE(repository::LoadColumnValues(db(), "", "Name").values.isEmpty());
}

// The designer's lists read in Persian order whatever the database's: a
// system's tables of one Type by description, and a text column's values
// largest first (by byte, پ would lead ن).
TEST_F(Records, DictionaryTablesAndColumnValuesAreInPersianOrder)
{
    for (const auto& [name, description] :
         {std::pair{"tblZ1", "پرونده ها"}, {"tblZ2", "بيمه ها"}, {"tblZ3", "نامه ها"}})
        db().execute("insert into tblKelvoTable (Name, Description, SystemID, Type) values (?, ?, 1, 9999)",
                     {QString(name), QString::fromUtf8(description)});
    QStringList shown;
    for (const repository::DictionaryNode& n : repository::DictionaryChildren(db(), "S1", -1))
        if (n.name.startsWith("tblZ"))
            shown << n.description;
    EXPECT_EQ(shown, (QStringList{"بيمه ها", "پرونده ها", "نامه ها"}));

    db().execute("create table tblNames (Name nvarchar(20))");
    db().execute("insert into tblNames values ('بهرام'), ('پروانه'), ('نسرین'), ('كاوه')");
    db().execute("insert into tblKelvoColumn (TableName, Name, Description, Type) values "
                 "('tblNames', 'Name', 'نام', 'nvarchar')");
    QStringList values;
    for (const repository::ColumnValue& v : repository::LoadColumnValues(db(), "tblNames", "Name").values)
        values << v.raw;
    EXPECT_EQ(values, (QStringList{"نسرین", "كاوه", "پروانه", "بهرام"}));
}

TEST_F(Records, ProcedureCallHelpListsTheParameters)
{
    ASSERT_TRUE(repository::ProcedureExists(db(), "spKelvoGetMajorMinorViews"));
    const QList<repository::ProcedureParameterInfo> parameters =
        repository::ProcedureParameters(db(), "spKelvoGetMajorMinorViews");
    ASSERT_EQ(parameters.size(), 3);
    EXPECT_EQ(ProcedureCallHelp("spKelvoGetMajorMinorViews", parameters),
              QStringLiteral("نحوه فراخواني: spKelvoGetMajorMinorViews @ReferenceTable nvarchar, @MajorView nvarchar "
                             "OUTPUT, @MinorView nvarchar OUTPUT"));
    EXPECT_FALSE(repository::ProcedureExists(db(), "spNoSuch"));
    // A table's name is no procedure.
    EXPECT_FALSE(repository::ProcedureExists(db(), "tblKelvoReport"));
}

// A failed check says in Persian what is wrong and in which clause, from
// the store's own error and from the servers' wordings.
TEST_F(Records, AFailedCheckIsExplainedWithItsClause)
{
    const QString where = fa("، در بخش «به شرطيكه» (WHERE).");
    const QString select = fa("، در بخش «انتخاب» (SELECT).");
    const QString from = fa("، در بخش «از جداول» (FROM).");
    const struct {
        const char* query;
        QString expected;
    } checked[] = {
        // Two conditions side by side: the "(" of the second, not count(*)'s.
        {"select count(*) from tblCustomer, tblInvoice where tblCustomer.ID = tblInvoice.CustomerID "
         "(tblCustomer.CityID = (3))",
         fa("پرسوجو نزديك «(» ايراد نحوي دارد") + where},
        {"select Nme from tblCustomer", fa("ستون «Nme» در جدولهاي پرسوجو نيست") + select},
        {"select Name from tblCustomer where tblCustomer.Nme = 1",
         fa("ستون «tblCustomer.Nme» در جدولهاي پرسوجو نيست") + where},
        {"select Name from tblCustomr", fa("جدول «tblCustomr» در بانك اطلاعاتي نيست") + from},
        {"select ID from tblCustomer, tblInvoice",
         fa("ستون «ID» در بيش از يك جدول پرسوجو هست؛ نام جدول را پيش از آن بنويسيد (جدول.ستون)") + select},
        {"select Name from tblCustomer where", fa("پرسوجو ناتمام است: پس از آخرين كلمه آن چيزي كم است") + where},
        {"select Name from tblCustomer where Name = 'a",
         fa("متني در پرسوجو با علامت نقل قول (') باز شده و بسته نشده است") + where},
    };
    for (const auto& c : checked) {
        const std::optional<db::DbError> fault = CheckQuery(db(), c.query);
        ASSERT_TRUE(fault) << c.query;
        EXPECT_EQ(ExplainQueryFault(c.query, fault->description()), c.expected) << c.query << "\n"
                                                                                << fault->description().toStdString();
    }
    const struct {
        const char* query;
        const char* databaseText;
        QString expected;
    } worded[] = {
        {"select a from t where a = 1 b = 2", "Incorrect syntax near 'b'.",
         fa("پرسوجو نزديك «b» ايراد نحوي دارد") + where},
        {"select a from t order by", "Incorrect syntax near the keyword 'by'.",
         fa("پرسوجو نزديك «by» ايراد نحوي دارد") + fa("، در بخش «مرتبسازي با» (ORDER BY).")},
        {"select a from t", "Invalid object name 't'.", fa("جدول «t» در بانك اطلاعاتي نيست") + from},
        {"select b from t", "ORA-00904: \"B\": invalid identifier", fa("ستون «b» در جدولهاي پرسوجو نيست") + select},
        {"select a from t", "Some other failure", fa("پرسوجوي داده شده ايراد نحوي دارد.")},
        {"select a from t", "near \"zz\": syntax error", fa("پرسوجو نزديك «zz» ايراد نحوي دارد.")},
    };
    for (const auto& c : worded)
        EXPECT_EQ(ExplainQueryFault(c.query, c.databaseText), c.expected) << c.databaseText;
}
