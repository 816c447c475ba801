/*
 * Checks that the SQL Server schema script declares the same tables, columns, views and procedure
 * parameters as the embedded store's two scripts. Each script is reduced by regular expressions to
 * lower-cased name lists, so differences in case and types do not count. The file also tests the
 * statement splitter, and checks that the catalogue reports column types under SQL Server names.
 */
#include "schema/demo/Scripts.h"
#include "support/TempCatalogue.h"

#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using kelvo::schema::SchemaScript;
using kelvo::schema::SplitSqlScript;

namespace {

// Object name -> its column or parameter names, lower case, in order.
using Objects = QMap<QString, QStringList>;

// A table body runs non-greedily up to the first line that starts with ")"; the first word of each
// line is taken as a column name, and PRIMARY and UNIQUE constraint lines are skipped. For example
// "  Title nvarchar(40)," gives "title".
Objects tablesOf(const QString& script)
{
    static const QRegularExpression table(QStringLiteral("CREATE TABLE (\\w+) \\((.*?)\\n\\)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    Objects out;
    for (auto m = table.globalMatch(script); m.hasNext();) {
        const auto match = m.next();
        QStringList columns;
        for (const QString& line : match.captured(2).split(u'\n')) {
            const QString name = line.trimmed().section(u' ', 0, 0);
            if (!name.isEmpty() && name != QLatin1String("PRIMARY") && name != QLatin1String("UNIQUE"))
                columns << name.toLower();
        }
        out.insert(match.captured(1).toLower(), columns);
    }
    return out;
}

// Sorted, so the order of creation in the scripts does not matter; columns, in contrast, keep
// their order.
QStringList namesOf(const QString& script, const QString& kind)
{
    const QRegularExpression re(QStringLiteral("CREATE %1 (\\w+)").arg(kind));
    QStringList out;
    for (auto m = re.globalMatch(script); m.hasNext();)
        out << m.next().captured(1).toLower();
    out.sort();
    return out;
}

// Reads the header between the procedure name and a line starting with AS. Each "@name type
// [OUTPUT]" is kept without its type, so "@NameAlt nvarchar(50) OUTPUT" becomes "@namealt output".
Objects procedureParameters(const QString& script)
{
    static const QRegularExpression proc(QStringLiteral("CREATE PROCEDURE (\\w+)(.*?)\\nAS\\b"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression param(QStringLiteral("(@\\w+) ([\\w()]+)( OUTPUT)?"));
    Objects out;
    for (auto m = proc.globalMatch(script); m.hasNext();) {
        const auto match = m.next();
        QStringList params;
        for (auto p = param.globalMatch(match.captured(2)); p.hasNext();) {
            const auto pm = p.next();
            params << QString(pm.captured(1) + pm.captured(3)).toLower();
        }
        out.insert(match.captured(1).toLower(), params);
    }
    return out;
}

} // namespace

TEST(SchemaScripts, SqlServerScriptDeclaresTheSameObjectsAsTheEmbeddedOne)
{
    // The embedded store keeps its procedures in a separate script, so the two are joined before
    // comparing.
    const QString embedded = SchemaScript("sqlite/repository.sql") + SchemaScript("sqlite/procedures.sql");
    const QString server = SchemaScript("sqlserver/repository.sql");

    EXPECT_EQ(tablesOf(server), tablesOf(embedded));
    EXPECT_GE(tablesOf(embedded).size(), 40);
    EXPECT_EQ(namesOf(server, "VIEW"), namesOf(embedded, "VIEW"));
    EXPECT_EQ(procedureParameters(server), procedureParameters(embedded));
    EXPECT_EQ(procedureParameters(embedded).value("spkelvoformsecureposaddnew").size(), 11);
    EXPECT_EQ(procedureParameters(embedded).value("spkelvogettablealternativename"),
              (QStringList{"@table", "@namealt output", "@differentnamealt output", "@docombine output"}));

    // Batches on the server, statements on the embedded store.
    EXPECT_GE(server.count(QRegularExpression("^GO$", QRegularExpression::MultilineOption)), 90);
    EXPECT_FALSE(server.contains("AUTOINCREMENT"));
    EXPECT_FALSE(server.contains("EXTERNAL NAME"));
}

TEST(SchemaScripts, SplitterKeepsSeparatorsInsideLiteralsAndDropsComments)
{
    // Semicolons inside quotes, brackets, double quotes and comments do not split statements;
    // comments are dropped, the empty statements from ";;" vanish, and each statement is trimmed.
    EXPECT_EQ(SplitSqlScript("-- a; comment\nSELECT 'a;b''c;' AS [x;y]; /* c; */ SELECT \"q;\" ;;"),
              (QStringList{"SELECT 'a;b''c;' AS [x;y]", "SELECT \"q;\""}));
}

// The embedded catalogue answers the SQL Server system-table query (sysobjects, syscolumns,
// systypes) and reports each column's type under its SQL Server name.
TEST(SchemaScripts, TypesAreReportedAsSqlServerNamesByTheCatalogue)
{
    kelvo::test::TempCatalogue repo;
    kelvo::db::Recordset rs = repo.connection().openRecordset(
        "Select syscolumns.name, systypes.name as type from sysobjects inner join syscolumns on syscolumns.id = "
        "sysobjects.id inner join systypes on syscolumns.xusertype = systypes.xusertype where sysobjects.name like "
        "'tblKelvoReport' Order by ColOrder");
    QMap<QString, QString> types;
    for (; !rs.eof(); rs.moveNext())
        types.insert(rs.text("name"), rs.text("type"));
    EXPECT_EQ(types.value("Title"), "nvarchar");
    EXPECT_EQ(types.value("SQLQuery"), "ntext");
    EXPECT_EQ(types.value("IsGeneral"), "smallint");
    EXPECT_EQ(types.value("MakeSecure"), "bit");
    EXPECT_EQ(types.value("CreateDate"), "datetime");
    EXPECT_EQ(types.value("GridRowHeight"), "int");
}
