// Every statement the system builds, in each of its forms and for both
// servers, parsed by the published grammars of SQL Server (T-SQL) and
// Oracle (PL/SQL), so that a statement no server would take is found here
// and not on a customer's server. The grammars run in Node.js
// (tests/grammar/check.js, modules installed by scripts/setup.sh); "?"
// marks become literals first.
#include "management/ReportDefinitions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "presentation/ReportDefinition.h"
#include "presentation/ReportExport.h"
#include "presentation/RunStatement.h"
#include "presentation/ShapingDefinitions.h"
#include "query/StoredReadings.h"
#include "repository/Captions.h"
#include "repository/DesignStatements.h"
#include "repository/DictionaryStatements.h"
#include "repository/ParameterStatements.h"
#include "repository/Procedures.h"
#include "repository/ReadingStatements.h"
#include "repository/ReportAccess.h"
#include "repository/ReportSearch.h"
#include "repository/ReportStatements.h"
#include "repository/ShapingStatements.h"
#include "sql/SqlDialect.h"
#include "sql/SqlTokens.h"
#include "support/TempCatalogue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// builder is the label printed on failure and matched against kKnownRefusals; text is the SQL
// statement.
struct Statement {
    QString builder;
    QString text;
};

// The statements of every builder for one server.
QList<Statement> BuiltStatements(const sql::Dialect& dialect)
{
    QList<Statement> all;
    // Records one statement under its builder's label.
    const auto add = [&all](const QString& builder, const QString& text) { all.append({builder, text}); };
    // Labels each statement of a multi-statement builder by its index, for example "CopyQuery[0]"
    // and "CopyQuery[1]". A known refusal for such a builder has to use the indexed label.
    const auto addAll = [&all](const char* builder, const QStringList& texts) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            all.append({QStringLiteral("%1[%2]").arg(QLatin1String(builder)).arg(i), texts[i]});
    };
    // The title holds a single quote and non-Latin letters, so every builder that puts it into a
    // literal must escape the quote for the grammar to accept the statement.
    const QString title = QStringLiteral("گزارش 'فروش'");

    {
        using namespace repository::reports;
        repository::ReportHeader header;
        header.title = title;
        header.alias = QStringLiteral("O'B");
        header.notes = QStringLiteral("يادداشت");
        header.creatorID = 3;
        header.createDate = QDate(2026, 12, 10);
        header.farsiCreateDate = QStringLiteral("1405/09/19");
        // The copy also sets systemID, formTypeID and the four flags, which header leaves at the
        // struct's defaults, so UpdateHeader is parsed both with and without those fields.
        repository::ReportHeader bare = header;
        bare.systemID = 4;
        bare.formTypeID = 7;
        bare.isGeneral = bare.makeSecure = bare.makeTree = bare.mediaVisible = true;
        add("SameTitle", SameTitle(dialect, title, 5));
        add("InsertReport", InsertReport(dialect, title, header));
        add("ReportIdOfTitle", ReportIdOfTitle(dialect, title));
        add("UpdateHeader", UpdateHeader(dialect, title, header, 5));
        add("UpdateHeader(all set)", UpdateHeader(dialect, title, bare, 5));
        addAll("CopyQuery", CopyQuery(5, 8));
        addAll("CopyLayout", CopyLayout(5, 8));
        add("CallersOf", CallersOf(5));
        addAll("DeleteReport", DeleteReport(5));
        add("CreatorName", CreatorName(dialect, 3));
        add("UserFullName", UserFullName(dialect, 3));
        add("BasePathView", BasePathView());
        add("HelpBasePath", HelpBasePath(dialect));
        add("ReportFormType", ReportFormType());
        add("MaintenanceProcedure", MaintenanceProcedure());
        addAll("RefillMaintenanceTables", RefillMaintenanceTables());
    }
    {
        // All four flags are off, so the search statement is parsed with none of those filters.
        repository::SearchFilters none;
        none.isGeneral = none.isPrivate = none.makeTree = none.isNotTree = false;
        add("repository::BuildSearchStatement(none)", repository::BuildSearchStatement(none, dialect));
        // The values include a quote and the characters % and _, and every other field is set, so
        // the search statement is parsed in its longest form.
        repository::SearchFilters every;
        every.notes = QStringLiteral("it's");
        every.title = title;
        every.alias = QStringLiteral("50%_off");
        every.systemID = 4;
        every.formTypeID = 7;
        every.fromDate = QStringLiteral("1405/01/01");
        every.toDate = QStringLiteral("1405/12/29");
        every.tempList = every.formSearch = true;
        every.creatorID = 3;
        add("repository::BuildSearchStatement(every filter)", repository::BuildSearchStatement(every, dialect));
        // Turning off isGeneral and makeTree gives a third form of the same search.
        every.isGeneral = false;
        every.makeTree = false;
        add("repository::BuildSearchStatement(private flat)", repository::BuildSearchStatement(every, dialect));
        // A position that shares more than one list of positions.
        QList<qint32> positions;
        for (qint32 p = 1; p <= 501; ++p)
            positions << p;
        // Positions 1 to 501 feed both the access condition and SharedPositionStatements.
        every.accessCondition = repository::SearchCondition(positions);
        add("repository::BuildSearchStatement(access)", repository::BuildSearchStatement(every, dialect));
        add("SecureFlagStatement", repository::SecureFlagStatement());
        add("AnySecureStatement", repository::AnySecureStatement());
        addAll("SharedPositionStatements", repository::SharedPositionStatements(positions));
        add("RightsStatement", repository::RightsStatement({14}));
    }
    {
        using namespace repository::designer;
        // Several namespaces have a ReportRow or ReportButtons, so the labels carry a prefix such
        // as design:: or parameters::. Known matches on the label, so identical labels would be
        // mixed up.
        add("design::ReportRow", ReportRow());
        add("UpdateSqlQuery", UpdateSqlQuery());
        add("UpdateFarsiSqlQuery", UpdateFarsiSqlQuery());
        add("UpdateReserved", UpdateReserved());
        add("UpdateIsStoredProcedure", UpdateIsStoredProcedure());
        add("UpdateProcedureCall", UpdateProcedureCall());
        add("design::ReportParameters", ReportParameters());
        add("ParameterWithControl", ParameterWithControl());
        add("UpdateParameterTypeAndViews", UpdateParameterTypeAndViews());
        // RootSystems is parsed with -1 and with 4, giving two forms of its statement.
        add("RootSystems(all)", RootSystems(dialect, -1));
        add("RootSystems(one)", RootSystems(dialect, 4));
        add("SystemTables", SystemTables(dialect));
        add("SystemHasTables", SystemHasTables());
        add("TableColumns", TableColumns(dialect));
        add("SystemOfTable", SystemOfTable());
        add("DictionaryColumn", DictionaryColumn());
        add("RelationOfColumn", RelationOfColumn());
        add("RelationsBetween", RelationsBetween());
        add("TableDescription", TableDescription());
        // Parsing only checks syntax, so the table and column names need not exist anywhere.
        add("DistinctValues", DistinctValues(dialect, "tblCity", "Province"));
        add("DistinctValuesWithNames",
            DistinctValuesWithNames(dialect, "tblInvoice", "CustomerID", "tblCustomer", "Name"));
    }
    {
        using namespace repository::parameters;
        add("SqlTypeNames", SqlTypeNames());
        add("ControlTypes", ControlTypes());
        add("ParameterList", ParameterList());
        add("Parameter", Parameter());
        add("MaxSequence", MaxSequence());
        add("parameters::ReportRow", ReportRow());
        add("FormGrid", FormGrid(dialect));
        add("ParameterWithCaption", ParameterWithCaption());
        add("OtherParameterWithTitle", OtherParameterWithTitle());
        add("NewParameterID", NewParameterID(dialect));
        add("InsertParameter", InsertParameter());
        add("UpdateParameter", UpdateParameter());
        add("DeleteParameter", DeleteParameter());
        add("DeleteAllParameters", DeleteAllParameters());
        add("ParameterWiderThan", ParameterWiderThan());
        add("UpdateFormGrid", UpdateFormGrid());
        add("CreateParameterProcedure", CreateParameterProcedure());
        add("LinksOfCaller", LinksOfCaller());
        add("ParametersByNumber", ParametersByNumber());
        add("LinksBetween", LinksBetween());
        add("DeletePrimaryLinks", DeletePrimaryLinks(dialect));
        add("InsertLink", InsertLink());
        add("DeleteAllLinks", DeleteAllLinks());
        add("parameters::ReportButtons", ReportButtons());
        add("Button", Button());
        add("StoredProcedureByName", StoredProcedureByName());
        add("ButtonDetails", ButtonDetails());
        add("InsertButton", InsertButton());
        add("NewButtonId", NewButtonId());
        add("UpdateButton", UpdateButton());
        add("DeleteButtonDetails", DeleteButtonDetails());
        add("InsertButtonDetail", InsertButtonDetail());
        add("DeleteButton", DeleteButton());
    }
    {
        using namespace repository::shaping;
        using namespace repository::reports;
        // The presentation:: prefix keeps these labels apart from the designer and parameter
        // builders with the same names.
        add("presentation::ReportRow", ReportRow());
        add("presentation::ReportParameters", ReportParameters());
        add("ReportLayout", ReportLayout());
        add("ReportLinks", ReportLinks());
        add("presentation::ReportButtons", ReportButtons());
        add("ReportExpressions", ReportExpressions());
        add("ReportTransposeLayout", ReportTransposeLayout());
        add("ReportDistributionOrder", ReportDistributionOrder());
        add("ReportColours", ReportColours());
        // Each layout statement is built against the table of each layout kind. The " of <table>"
        // suffix keeps the two forms apart in the output.
        for (const auto kind : {presentation::LayoutKind::Normal, presentation::LayoutKind::Distributed}) {
            const QString table = presentation::LayoutTable(kind);
            const QString of = QStringLiteral(" of ") + table;
            add(QStringLiteral("LayoutRow") + of, LayoutRow(table));
            add(QStringLiteral("InsertLayoutRow") + of, InsertLayoutRow(table));
            add(QStringLiteral("DeleteLayoutRowsAfter") + of, DeleteLayoutRowsAfter(table));
            add(QStringLiteral("LayoutRows") + of, LayoutRows(table));
            add(QStringLiteral("UpdateMergeType") + of, UpdateMergeType(table));
            add(QStringLiteral("MergedLayoutRows") + of, MergedLayoutRows(table));
            add(QStringLiteral("ClearMergeTypes") + of, ClearMergeTypes(table));
            add(QStringLiteral("DeleteLayoutRows") + of, DeleteLayoutRows(table));
            add(QStringLiteral("InsertFormatRow") + of, InsertFormatRow(table));
            add(QStringLiteral("UpdateNumberFormat") + of, UpdateNumberFormat(table));
        }
        add("NumberFormatColumns", NumberFormatColumns());
        add("SetMerged", SetMerged());
        add("UpdateColouring", UpdateColouring());
        add("DeleteColours", DeleteColours());
        add("InsertColour", InsertColour());
        add("DeleteExpressions", DeleteExpressions());
        add("InsertExpression", InsertExpression());
        add("GridRowHeight", GridRowHeight());
        add("UpdateGridRowHeight", UpdateGridRowHeight());
        add("TransposeRows", TransposeRows());
        add("AnyTransposeRow", AnyTransposeRow());
        add("ClearTransposeTypes", ClearTransposeTypes());
        add("SetTransposeType", SetTransposeType());
        add("SetMakeTranspose", SetMakeTranspose());
        add("DeleteTransposeRows", DeleteTransposeRows());
        add("DeleteDistributionOrder", DeleteDistributionOrder());
        add("InsertDistributionOrder", InsertDistributionOrder());
        add("ChartTypes", ChartTypes());
        add("ReportChart", ReportChart());
        add("ReportChartColumns", ReportChartColumns());
        add("ReportShowDiagram", ReportShowDiagram());
        add("DeleteReportChart", DeleteReportChart());
        add("DeleteReportChartColumns", DeleteReportChartColumns());
        add("DropChartTypeConstraint", DropChartTypeConstraint());
        add("InsertReportChart", InsertReportChart());
        add("InsertReportChartColumn", InsertReportChartColumn());
        add("SetShowDiagram", SetShowDiagram());
        add("MergedReport", MergedReport());
    }
    // Unlike most builders, it takes only whether the server is Oracle, not the whole dialect.
    add("DictionaryColumnsStatement", repository::dictionary::DictionaryColumnsStatement(dialect.isOracle()));
    add("ColumnReferenceStatement", repository::dictionary::ColumnReferenceStatement());
    // Parsed in both forms, with the flag true (init) and false (rebuild).
    add("repository::dictionary::DescribedTablesStatement(init)",
        repository::dictionary::DescribedTablesStatement(dialect, true));
    add("repository::dictionary::DescribedTablesStatement(rebuild)",
        repository::dictionary::DescribedTablesStatement(dialect, false));
    add("CaptionLookupStatement", repository::CaptionLookupStatement(dialect));
    add("TableWordsStatement", repository::dictionary::TableWordsStatement(3));
    add("ColumnWordsStatement", repository::dictionary::ColumnWordsStatement(3));
    add("ParameterNamesStatement", repository::dictionary::ParameterNamesStatement());
    add("MissingReadingsStatement", repository::readings::MissingReadingsStatement(dialect));
    add("WriteReadingStatement", repository::readings::WriteReadingStatement(dialect));
    add("ProcedureExists", repository::statements::ProcedureExists(dialect));
    add("ProcedureParameters", repository::statements::ProcedureParameters(dialect));
    return all;
}

// The run statements of every demo report, with the values its parameters
// take on the command line.
QList<Statement> RunStatements(const sql::Dialect& dialect)
{
    // Each report in the demo catalogue is loaded in ID order and its run statement is built.
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    db::Connection& db = catalogue.connection();
    // Reports 4, 5 and 7 get parameter texts. For any other ID, value() returns an empty list, so
    // its parameters get no text.
    const QHash<qint32, QStringList> arguments{
        {4, {"DepartmentID=2"}}, {5, {"FromDate=1403/01/01", "ToDate=1403/12/29"}}, {7, {"CustomerName=x"}}};
    presentation::RunEnvironment environment;
    environment.dialect = dialect;
    QList<Statement> all;
    for (db::Recordset ids = db.openRecordset("select ID from tblKelvoReport order by ID"); !ids.eof();
         ids.moveNext()) {
        const qint32 id = ids.value(0).toInt();
        // The optional is dereferenced unchecked, so every ID read from tblKelvoReport must load.
        const std::optional<presentation::ReportDefinition> d = presentation::LoadReportDefinition(db, id);
        // The statement takes its dialect from the environment and not from the demo catalogue, so
        // the same demo reports yield statements for both servers.
        const presentation::RunStatement s = presentation::BuildRunStatement(
            *d, presentation::ParameterValuesFromTexts(*d, arguments.value(id)), environment);
        all.append({QStringLiteral("run statement of demo report %1").arg(id), s.sql});
    }
    return all;
}

// The text with each "?" mark (outside literals) as a literal.
QString WithLiterals(const QString& text)
{
    // Tokenizing keeps a "?" inside a literal untouched, while every Placeholder token becomes 1.
    // For example, "where ID = ? and t = '?'" becomes "where ID = 1 and t = '?'".
    const sql::SqlTokens tokens(text);
    QString out;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        out += tokens[i].kind == sql::SqlToken::Placeholder ? QStringView(u"1") : tokens.text(i);
    return out;
}

// Statements the grammars refuse although the server takes them, with why.
struct KnownRefusal {
    const char* builder;
    const char* dialect;
    const char* why;
};
// Each entry is matched exactly on the builder's label and the dialect name, "tsql" or "plsql".
const KnownRefusal kKnownRefusals[] = {
    // The PL/SQL grammar takes SEQ for a keyword; Oracle takes it as a column name.
    {"ButtonDetails", "plsql", "the column Seq"},
    {"InsertButtonDetail", "plsql", "the column Seq"},
    {"presentation::ReportButtons", "plsql", "the column Seq"},
    // The grammar wants a ";" after ALTER TABLE, which Oracle refuses through ODBC.
    {"DropChartTypeConstraint", "plsql", "ALTER TABLE without a semicolon"},
};

// A linear scan for an exact match. An indexed label such as "CopyQuery[0]" matches only an entry
// written with that index.
bool Known(const QString& builder, const QString& dialect)
{
    for (const KnownRefusal& k : kKnownRefusals)
        if (builder == QLatin1String(k.builder) && dialect == QLatin1String(k.dialect))
            return true;
    return false;
}

} // namespace

TEST(StatementGrammar, EveryStatementParsesOnBothServers)
{
    // Looks for "node" first and then for "nodejs"; node stays empty if neither is on the path.
    const QString node = QStandardPaths::findExecutable("node").isEmpty() ? QStandardPaths::findExecutable("nodejs")
                                                                          : QStandardPaths::findExecutable("node");
    const QString check = QStringLiteral(KELVO_SOURCE_DIR "/tests/grammar/check.js");
    // A missing interpreter or grammar module skips the test instead of failing it.
    if (node.isEmpty() ||
        !QFileInfo::exists(QStringLiteral(KELVO_SOURCE_DIR "/tests/grammar/node_modules/antlr4ts-sql")))
        GTEST_SKIP()
            << "Node.js or the grammar modules are missing: scripts/setup.sh installs them from the npm registry";

    // The input is newline-delimited JSON: one compact object per statement, holding builder,
    // dialect and text with the literals already put in.
    QByteArray input;
    int count = 0;
    // SQL Server is paired with "tsql" and Oracle with "plsql". These names must match those in
    // kKnownRefusals.
    for (const auto& [dialect, name] :
         {std::pair{sql::Dialect::SqlServer(), "tsql"}, std::pair{sql::Dialect::Oracle(), "plsql"}}) {
        for (const Statement& s : BuiltStatements(dialect) + RunStatements(dialect)) {
            input += QJsonDocument(QJsonObject{{"builder", s.builder},
                                               {"dialect", QLatin1String(name)},
                                               {"text", WithLiterals(s.text)}})
                         .toJson(QJsonDocument::Compact) +
                     '\n';
            ++count;
        }
    }
    // All input is written at once, and closing the write channel lets the script see the end of
    // its input. Starting may take up to 30 seconds and parsing up to 5 minutes.
    QProcess parse;
    parse.start(node, {check});
    ASSERT_TRUE(parse.waitForStarted(30000));
    parse.write(input);
    parse.closeWriteChannel();
    ASSERT_TRUE(parse.waitForFinished(300000)) << "the grammars took too long";
    // Any output on standard error fails the whole test before a single refusal is read.
    const QString errors = QString::fromUtf8(parse.readAllStandardError());
    ASSERT_TRUE(errors.trimmed().isEmpty()) << errors.toStdString();
    int refused = 0;
    // Each non-blank output line is taken as one refused statement, a JSON object with builder,
    // dialect, text and errors. Known refusals are skipped; each other line adds its own failure.
    for (const QByteArray& line : parse.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject r = QJsonDocument::fromJson(line).object();
        if (Known(r.value("builder").toString(), r.value("dialect").toString()))
            continue;
        ++refused;
        ADD_FAILURE() << r.value("builder").toString().toStdString() << " ("
                      << r.value("dialect").toString().toStdString()
                      << "): " << r.value("text").toString().toStdString() << "\n  "
                      << QJsonDocument(r.value("errors").toArray()).toJson(QJsonDocument::Compact).toStdString();
    }
    // The final check reports how many statements were refused out of all that were sent, for
    // example "2 of N statements".
    EXPECT_EQ(refused, 0) << "of " << count << " statements";
}
