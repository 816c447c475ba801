// The procedure look-ups of Oracle's form, over tables shaped as Oracle's
// ALL_PROCEDURES and ALL_ARGUMENTS (names upper-cased, a function's return
// value without a name, packaged procedures beside stand-alone ones).
#include "repository/Procedures.h"
#include "platform/db/Connection.h"
#include "sql/SqlDialect.h"
#include "support/StoreCatalogue.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// Takes the connection c from StoreCatalogue. SetUp rebuilds the two Oracle-shaped catalogue
// tables in it before each test.
struct OracleCatalogue : ::testing::Test, test::StoreCatalogue {
    const sql::Dialect oracle = sql::Dialect::Oracle();
    void SetUp() override
    {
        c.execute("CREATE TABLE ALL_PROCEDURES (OBJECT_NAME nvarchar(128), OBJECT_TYPE nvarchar(20))");
        // One procedure, one function and one table are listed, so only the PROCEDURE row may
        // count as existing.
        c.execute("INSERT INTO ALL_PROCEDURES VALUES ('SPSETTLE', 'PROCEDURE'), ('FNTOTAL', 'FUNCTION'), "
                  "('TBLINVOICE', 'TABLE')");
        c.execute("CREATE TABLE ALL_ARGUMENTS (OBJECT_NAME nvarchar(128), PACKAGE_NAME nvarchar(128), "
                  "ARGUMENT_NAME nvarchar(128), POSITION int, DATA_TYPE nvarchar(30), DATA_LENGTH int, "
                  "IN_OUT nvarchar(9), DATA_LEVEL int DEFAULT 0)");
        // SPSETTLE's rows are inserted with position 2 first, so the parameter query must order by
        // POSITION. The PKGOTHER row shares the object name but belongs to a package, and
        // FNTOTAL's return value has a NULL name.
        c.execute("INSERT INTO ALL_ARGUMENTS (OBJECT_NAME, PACKAGE_NAME, ARGUMENT_NAME, POSITION, DATA_TYPE, "
                  "DATA_LENGTH, IN_OUT) VALUES "
                  "('SPSETTLE', NULL, 'P_RESULT', 2, 'NUMBER', 22, 'OUT'), "
                  "('SPSETTLE', NULL, 'P_INVOICENO', 1, 'NUMBER', 22, 'IN'), "
                  "('SPSETTLE', 'PKGOTHER', 'P_OTHER', 1, 'VARCHAR2', 50, 'IN'), "
                  "('FNTOTAL', NULL, NULL, 0, 'NUMBER', 22, 'OUT')");
        // A field of a record argument, one level down.
        c.execute("INSERT INTO ALL_ARGUMENTS VALUES ('SPSETTLE', NULL, 'FIELD', 3, 'NUMBER', 22, 'IN', 1)");
    }
};

} // namespace

TEST_F(OracleCatalogue, ProcedureLookUpsReadOraclesCatalogue)
{
    const auto exists = [&](const QString& name) {
        // The mixed-case name matches the upper-cased SPSETTLE, so the lookup ignores case.
        return !c.openRecordset(repository::statements::ProcedureExists(oracle), {oracle.likeLiteral(name)}).eof();
    };
    EXPECT_TRUE(exists("spSettle"));
    EXPECT_FALSE(exists("fnTotal"));
    EXPECT_FALSE(exists("tblInvoice"));
    db::Recordset rs =
        c.openRecordset(repository::statements::ProcedureParameters(oracle), {oracle.likeLiteral("spSettle")});
    // Two of SPSETTLE's four argument rows remain once the packaged row and the level-1 field are
    // left out.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text("name"), "P_INVOICENO");
    EXPECT_EQ(rs.text("type"), "NUMBER");
    EXPECT_EQ(rs.value("isOutParam").toInt(), 0);
    rs.moveNext();
    EXPECT_EQ(rs.text("name"), "P_RESULT");
    // IN maps to isOutParam 0 and OUT to 1.
    EXPECT_EQ(rs.value("isOutParam").toInt(), 1);
}
