// The run statement of a report: parameters and environment values become
// bound values on tokens, never inside literals; and the rows a run exports.
#include "presentation/RunStatement.h"
#include "design/QueryDesign.h"
#include "platform/db/RowStream.h"
#include "presentation/CsvSink.h"
#include "presentation/Messages.h"
#include "presentation/ReportDefinition.h"
#include "presentation/ReportExport.h"
#include "presentation/ResultTable.h"
#include "support/QStringPrinter.h"
#include "support/TempCatalogue.h"
#include "support/WrittenFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>

#include <sys/resource.h>

using namespace kelvo;
using namespace kelvo::presentation;

namespace {

// Builds the report every run-statement case starts from. The text goes to procedureCall for a
// procedure and to query otherwise. Each parameter can be named in the text either by its name or
// by its parameterID, so @DepartmentID and @1 bind the same value, and @Names and @12 the same
// list.
ReportDefinition Definition(const QString& query, bool procedure = false)
{
    ReportDefinition d;
    d.id = 1;
    d.isStoredProcedure = procedure;
    (procedure ? d.procedureCall : d.query) = query;
    ReportParameter dept;
    dept.parameterID = 1;
    dept.name = "DepartmentID";
    dept.type = "int";
    ReportParameter names;
    // The multi-list parameter. A ParameterValues entry keyed by 12 carries its whole list, and
    // inside an IN it expands to one placeholder per value.
    names.parameterID = 12;
    names.name = "Names";
    names.type = "nvarchar";
    names.controlTypeID = ControlMultiList;
    // The description is what kManyValuesMessage names when @12 gets several values outside an IN
    // list, as RefusesWhatCannotRun checks with "نامها".
    names.description = "نامها";
    ReportParameter code; // with a half-space and the Arabic forms of ک and ی
    code.parameterID = 3;
    code.name = QStringLiteral("كد\u200Cپرسنلي");
    code.type = "int";
    d.parameters = {dept, names, code};
    return d;
}

// The fixed run environment. The five environment phrases in a query bind, in this order, 5, 6, 7,
// the date as "1403/01/01" and the time as "09:05:01".
RunEnvironment Environment()
{
    RunEnvironment e;
    e.userID = 5;
    e.employeeID = 6;
    e.positionID = 7;
    e.when = QDateTime(QDate(2024, 3, 20), QTime(9, 5, 1)); // 1403/01/01 in the Persian calendar
    return e;
}

} // namespace

TEST(RunStatement, ParametersAndEnvironmentValuesAreBoundOnTokensOnly)
{
    // values maps a parameterID to its list of values. sql is the expected text with ?
    // placeholders, and bound holds the values in placeholder order. For example, {{1, {3}}}
    // against "@DepartmentID ... @1" binds {3, 3}, because both tokens reach parameter 1.
    struct Case {
        const char* name;
        QString query;
        bool procedure;
        ParameterValues values;
        QString sql;
        QVariantList bound;
    };
    // An empty list becomes the subquery (SELECT NULL WHERE 1 = 0), so IN is false and NOT IN is
    // true. A procedure call without EXEC gets one, single arguments lose their parentheses, named
    // arguments keep their left-hand @names, and tokens inside quotes, comments or a word such as
    // Email@Work stay as text.
    const Case cases[] = {
        {"by name and by number",
         "Select * from t where a = @DepartmentID and b = @1",
         false,
         {{1, {3}}},
         "Select * from t where a = ? and b = ?",
         {3, 3}},
        {"a name in any case",
         "Select * from t where a = @departmentid",
         false,
         {{1, {3}}},
         "Select * from t where a = ?",
         {3}},
        {"an apostrophe in a value never reaches the text",
         "Select * from t where n IN (@Names)",
         false,
         {{12, {"O'Brien", "a'); drop table t; --"}}},
         "Select * from t where n IN (?, ?)",
         {"O'Brien", "a'); drop table t; --"}},
        {"a multi-value with one value",
         "Select * from t where n in (@12)",
         false,
         {{12, {"x"}}},
         "Select * from t where n in (?)",
         {"x"}},
        {"a parameter without a value is NULL",
         "Select * from t where a = @1",
         false,
         {},
         "Select * from t where a = ?",
         {QVariant()}},
        {"@ inside a literal or a comment stays",
         "Select '@1 (مشخصه كاربر)' as x from t -- @DepartmentID\n where a=@1",
         false,
         {{1, {4}}},
         "Select '@1 (مشخصه كاربر)' as x from t -- @DepartmentID\n where a=?",
         {4}},
        {"the five environment values",
         "Select * from t where u = (مشخصه كاربر) and e = مشخصه كارمند and "
         "p = (مشخصه موقعيت كاربر) and d = (تاريخ اجراي گزارش) and h = (زمان اجراي گزارش)",
         false,
         {},
         "Select * from t where u = (?) and e = ? and p = (?) and d = (?) and h = (?)",
         {5, 6, 7, "1403/01/01", "09:05:01"}},
        {"environment values typed with Persian letters",
         "Select * from t where u = (مشخصه کاربر)",
         false,
         {},
         "Select * from t where u = (?)",
         {5}},
        {"a procedure call",
         "spDemo @DepartmentID, (@12)",
         true,
         {{1, {2}}, {12, {"a"}}},
         "EXEC spDemo ?, ?",
         {2, "a"}},
        {"a procedure call that says EXEC", "exec spDemo (@1)", true, {{1, {2}}}, "exec spDemo ?", {2}},
        {"blanks inside the parentheses",
         "spDemo ( @1 ), @12",
         true,
         {{1, {2}}, {12, {"a"}}},
         "EXEC spDemo ?, ?",
         {2, "a"}},
        {"IN @12 of the condition builder",
         "Select * from t where (n IN @12)",
         false,
         {{12, {"a", "b"}}},
         "Select * from t where (n IN (?, ?))",
         {"a", "b"}},
        {"IN @12 with one value",
         "Select * from t where (n in @Names)",
         false,
         {{12, {"a"}}},
         "Select * from t where (n in (?))",
         {"a"}},
        {"an empty list: IN false, NOT IN true",
         "Select * from t where n NOT IN @12 or m in ( @12 )",
         false,
         {},
         "Select * from t where n NOT IN (SELECT NULL WHERE 1 = 0) or m in (SELECT NULL WHERE 1 = 0)",
         {}},
        {"named arguments keep their names",
         "spX @FromDate = @1, @To=@DepartmentID",
         true,
         {{1, {2}}},
         "EXEC spX @FromDate = ?, @To=?",
         {2, 2}},
        {"a Persian name with a half-space, its letters folded",
         QStringLiteral("Select * from t where c = @کد\u200Cپرسنلی"),
         false,
         {{3, {9}}},
         "Select * from t where c = ?",
         {9}},
        {"an @ inside a name is no parameter",
         "Select Email@Work from t where a = @1",
         false,
         {{1, {4}}},
         "Select Email@Work from t where a = ?",
         {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The definition is built fresh for each case, so the procedure flag decides whether the
        // text is read as a call or as a query.
        const RunStatement s = BuildRunStatement(Definition(c.query, c.procedure), c.values, Environment());
        EXPECT_EQ(s.sql, c.sql);
        EXPECT_EQ(s.values, c.bound);
    }
}

// On Oracle a procedure report runs as a PL/SQL block (Oracle has no EXEC),
// arguments by name with "=>", and result aliases in apostrophes become
// quoted names while string literals stay literals; the query check takes
// the same alias rule.
TEST(RunStatement, OracleFormsOfCallsAndAliases)
{
    // The same user, date and time values as the SQL Server cases; only the dialect changes, so
    // any difference in the text comes from the dialect.
    RunEnvironment oracle = Environment();
    oracle.dialect = sql::Dialect::Oracle();
    struct Case {
        const char* name;
        QString query;
        bool procedure;
        QString sql;
    };
    // The call is wrapped in BEGIN ... ; END; with its arguments in parentheses. "@FromDate = "
    // becomes "FromDate => ", and "@To=" becomes "To=>", so the spacing around the sign is kept.
    // An apostrophe alias becomes a double-quoted name with its doubled apostrophe undone, while
    // 'x' and 'P-0001' stay literals.
    const Case cases[] = {
        {"a call with a parameter and a bare value", "spDemo @DepartmentID, (@12)", true, "BEGIN spDemo(?, ?); END;"},
        {"named arguments", "exec spX @FromDate = @1, @To=@DepartmentID", true,
         "BEGIN spX(FromDate => ?, To=>?); END;"},
        {"a call without arguments", "EXECUTE spX", true, "BEGIN spX; END;"},
        {"arguments already in parentheses", "spX(@1, @DepartmentID)", true, "BEGIN spX(?, ?); END;"},
        {"parenthesised arguments", "spX (1 + 2) * 3, 4", true, "BEGIN spX((1 + 2) * 3, 4); END;"},
        {"aliases and literals", "Select a as 'نام', 'x' as b, c AS 'O''Neil' from t where c IN ('P-0001') and d = @1",
         false, "Select a as \"نام\", 'x' as b, c AS \"O'Neil\" from t where c IN ('P-0001') and d = ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets parameter 1 = 2 and parameter 12 = "a"; only the text is compared, not
        // the bound values.
        EXPECT_EQ(BuildRunStatement(Definition(c.query, c.procedure), {{1, {2}}, {12, {"a"}}}, oracle).sql, c.sql);
    }
    // SQL Server keeps its own forms.
    EXPECT_EQ(BuildRunStatement(Definition("Select a as 'نام' from t"), {}, Environment()).sql,
              "Select a as 'نام' from t");
    // The checked text comes back upper-cased, the literal included. Under Oracle the apostrophe
    // alias turns into a double-quoted name, and under SQL Server it stays in apostrophes.
    EXPECT_EQ(design::CheckedQueryText("Select a as 'n' from t where c IN ('p')", sql::Dialect::Oracle()),
              "SELECT A AS \"N\" FROM T WHERE C IN ('P')");
    EXPECT_EQ(design::CheckedQueryText("Select a as 'n' from t", sql::Dialect::SqlServer()), "SELECT A AS 'N' FROM T");
}

TEST(RunStatement, RefusesWhatCannotRun)
{
    // Returns the RunError message, or an empty string when the statement builds, so a query that
    // is wrongly accepted fails the comparison instead of ending the test.
    const auto message = [](const QString& query, const ParameterValues& values = {}) {
        try {
            BuildRunStatement(Definition(query), values, Environment());
        } catch (const RunError& e) {
            return e.message();
        }
        return QString();
    };
    // Text of blanks only counts as no query at all.
    EXPECT_EQ(message("   "), kNoQueryMessage);
    // The unknown token is named with its @ as it was typed.
    EXPECT_EQ(message("Select * from t where a = @Missing"), kUnknownParameterMessage.arg("@Missing"));
    // Two values for @12 where no IN list can take them are refused, naming the parameter by its
    // description.
    EXPECT_EQ(message("Select * from t where a = @12", {{12, {"a", "b"}}}), kManyValuesMessage.arg("نامها"));
    // The name does not stop at the half-space.
    EXPECT_EQ(message(QStringLiteral("Select * from t where a = @کد\u200Cملی")),
              kUnknownParameterMessage.arg(QStringLiteral("@کد\u200Cملی")));

    ReportParameter text;
    text.type = "nvarchar";
    // A text parameter's value is trimmed, and its apostrophe is kept as part of the value, since
    // it is bound and not spliced into the text.
    EXPECT_EQ(ParameterValueFromText(text, " it's "), QVariant("it's"));
}

// A typed value is read exactly, never through a double: whole numbers as
// 64-bit integers within their type's range, decimals at their declared
// scale within their precision; what does not fit is refused by name.
TEST(ParameterValues, NumbersAreReadExactlyAndRefusedWhenTheyDoNotFit)
{
    // value is the expected text, "" for NULL and nullptr for refused. kind is the expected
    // variant type; when it is left unknown, a non-null result must be a kelvo::Decimal. Examples:
    // "12.0" for int gives 12 as LongLong, decimal(18,2) rounds "12.345" to "12.35", and with no
    // type "42" gives an integer while "…890.5" gives a decimal.
    const struct {
        const char* type;
        const char* typed;
        const char* value; // its text; "" NULL; nullptr refused
        QMetaType::Type kind = QMetaType::UnknownType;
    } cases[] = {
        {"bigint", "9007199254740993", "9007199254740993", QMetaType::LongLong},
        {"bigint", "-9223372036854775808", "-9223372036854775808", QMetaType::LongLong},
        {"bigint", "9223372036854775808", nullptr},
        {"int", " ۱۲ ", "12", QMetaType::LongLong},
        {"int", "12.0", "12", QMetaType::LongLong},
        {"int", "12.5", nullptr},
        {"int", "2147483648", nullptr},
        {"int", "12a", nullptr},
        {"int", "  ", ""},
        {"tinyint", "256", nullptr},
        {"bit", "1", "1", QMetaType::LongLong},
        {"decimal(18,2)", "12.345", "12.35"},
        {"decimal(18,2)", "12", "12.00"},
        {"decimal(4,2)", "123.4", nullptr},
        {"decimal", "0.1", "0.1"},
        {"money", "1234567890123456.78", "1234567890123456.7800"},
        {"", "12345678901234567890.5", "12345678901234567890.5"},
        {"", "42", "42", QMetaType::LongLong},
        {"numeric(38,0)", "99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"float", "0.1", "0.1", QMetaType::Double},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.typed);
        ReportParameter p;
        p.type = QString::fromUtf8(c.type);
        p.name = "n";
        // A refused value may fail either as out of the type's range or as not a number; the case
        // list does not say which, so either message passes.
        if (!c.value) {
            try {
                ParameterValueFromText(p, QString::fromUtf8(c.typed));
                ADD_FAILURE() << "taken";
            } catch (const RunError& e) {
                EXPECT_TRUE(e.message() == kOutOfTypeMessage.arg(p.title(), p.type) ||
                            e.message() == kNotANumberMessage.arg(p.title()))
                    << e.message().toStdString();
            }
            continue;
        }
        // Kept values are compared by their text: money shows its four places ("…56.7800"), and
        // Persian digits with blanks around them read as "12".
        const QVariant v = ParameterValueFromText(p, QString::fromUtf8(c.typed));
        EXPECT_EQ(v.isNull() ? QString() : v.toString(), QString::fromUtf8(c.value));
        if (c.kind != QMetaType::UnknownType) {
            EXPECT_EQ(v.typeId(), int(c.kind));
        } else if (!v.isNull()) {
            EXPECT_EQ(v.metaType(), QMetaType::fromType<kelvo::Decimal>());
        }
    }
}

// An IN over a chosen list, and a procedure's arguments by name, run on the
// embedded store as they read.
TEST(ReportRuns, ListsAndNamedArgumentsRunAsTheyRead)
{
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    db::Connection& db = catalogue.connection();
    // Builds the statement for the query and runs it on the embedded store with its bound values,
    // so the IN expansion is checked against real rows and not only as text.
    const auto count = [&](const QString& query, const ParameterValues& values) {
        const RunStatement s = BuildRunStatement(Definition(query), values, Environment());
        return test::Scalar(db, s.sql, s.values).toInt();
    };
    // The total row count, which NOT IN over {1, 2} must reduce by exactly 2 and NOT IN over an
    // empty list must leave whole.
    const int all = test::Scalar(db, "select count(*) from tblEmployee").toInt();
    EXPECT_EQ(count("select count(*) from tblEmployee where ID IN @12", {{12, {1, 2}}}), 2);
    EXPECT_EQ(count("select count(*) from tblEmployee where ID NOT IN @12", {{12, {1, 2}}}), all - 2);
    // With no values, "IN (@12)" becomes the empty subquery and matches nothing, as "IN @12" does
    // without parentheses.
    EXPECT_EQ(count("select count(*) from tblEmployee where ID IN (@12)", {}), 0);
    EXPECT_EQ(count("select count(*) from tblEmployee where ID NOT IN @12", {}), all);

    // The dates reach the procedure's own parameters, by name or by place.
    std::optional<ReportDefinition> d = LoadReportDefinition(db, 5);
    ASSERT_TRUE(d && d->isStoredProcedure);
    // Each text is "name=value"; the dates are given in the Persian calendar.
    const ParameterValues values = ParameterValuesFromTexts(*d, {"FromDate=1403/02/01", "ToDate=1403/05/31"});
    // Builds the statement again on each call, so a change to d->procedureCall is seen by the next
    // call.
    const auto rows = [&] {
        const RunStatement s = BuildRunStatement(*d, values, Environment());
        QList<QVariantList> out;
        for (db::Recordset r = db.openRecordset(s.sql, s.values); !r.eof(); r.moveNext()) {
            QVariantList row;
            for (int c = 0; c < r.fieldCount(); ++c)
                row << r.value(c);
            out << row;
        }
        return out;
    };
    const QList<QVariantList> byPlace = rows();
    // The same procedure called with named arguments in swapped order; it must return the same
    // rows as the call by place.
    d->procedureCall = "spDemoSalesByMonth @ToDate = @ToDate, @FromDate = @FromDate";
    // The rows must not be empty, so that equal results mean something.
    EXPECT_FALSE(byPlace.isEmpty());
    EXPECT_EQ(rows(), byPlace);
}

// Every sample report of the demo runs, and its rows equal those of the same
// statement run directly.
TEST(ReportRuns, EverySampleReportGivesTheRowsOfItsStatement)
{
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    db::Connection& db = catalogue.connection();
    // The smallest name of a customer who has an invoice, so report 7 has rows to return for it.
    const QString customer =
        test::Scalar(db, "SELECT min(c.Name) FROM tblCustomer c JOIN tblInvoice i ON i.CustomerID = c.ID").toString();
    // Arguments for the reports that need them; reports not listed get an empty list from value().
    const QHash<qint32, QStringList> arguments{
        {4, {"DepartmentID=2"}}, {5, {"FromDate=1403/01/01", "ToDate=1403/12/29"}}, {7, {"CustomerName=" + customer}}};
    for (db::Recordset ids = db.openRecordset("select ID from tblKelvoReport order by ID"); !ids.eof();
         ids.moveNext()) {
        const qint32 id = ids.value(0).toInt();
        SCOPED_TRACE(id);
        const std::optional<ReportDefinition> d = LoadReportDefinition(db, id);
        ASSERT_TRUE(d);
        const RunStatement s = BuildRunStatement(*d, ParameterValuesFromTexts(*d, arguments.value(id)), Environment());

        // The reader streams the rows in batches. table.append keeps each shared batch, so a new
        // batch is made for every read and none that the table holds is refilled.
        db::RowReader reader(db, s.sql, s.values);
        ResultTable table(reader.columns(), reader.columnTypes());
        for (auto batch = std::make_shared<db::RowBatch>(); reader.next(*batch);
             batch = std::make_shared<db::RowBatch>())
            table.append(batch);
        // Every sample report must give at least one row, or comparing it with the direct run
        // would prove nothing.
        ASSERT_GT(table.rowCount(), 0);

        // The same statement and values run directly. The cells must match one by one, and the row
        // counts must be equal, so no row is lost or added in batching.
        db::Recordset direct = db.openRecordset(s.sql, s.values);
        qsizetype row = 0;
        for (; !direct.eof(); direct.moveNext(), ++row)
            for (int c = 0; c < table.columnCount(); ++c)
                ASSERT_EQ(table.value(row, c), direct.value(c)) << row << "," << c;
        EXPECT_EQ(row, table.rowCount());
    }
}

TEST(CsvSink, QuotesWhatNeedsItAndKeepsNullApartFromText)
{
    // Four columns, so the values below fill rows of four in the order they are appended.
    auto batch = std::make_shared<db::RowBatch>(4);
    batch->appendText(QStringLiteral("a,b"));
    batch->appendText(QStringLiteral("say \"hi\""));
    batch->appendNull();
    batch->appendReal(0.1);
    batch->appendText(QStringLiteral("گزارش\nدوم"));
    batch->appendText(QString());
    batch->appendInteger(-42);
    batch->appendReal(1e21);
    // Texts a spreadsheet would run as formulas; numbers stay as they are.
    batch->appendText(QStringLiteral("=HYPERLINK(\"x\")"));
    batch->appendText(QStringLiteral("+1"));
    batch->appendText(QStringLiteral("@SUM(A1)"));
    batch->appendReal(-0.5);
    batch->appendText(QStringLiteral("\tx"));
    batch->appendText(QStringLiteral("-"));
    batch->appendText(QStringLiteral("a=b"));
    batch->appendInteger(-7);
    ResultTable table({"ستون, اول", "b", "c", "d"}, {});
    table.append(batch);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The header comes from begin; the rows come from writeBatch, which is called here with the
    // table's only batch.
    CsvWriter writer(out);
    writer.begin(Presentation::Plain(table.columns()));
    writer.writeBatch(*table.batches().front());
    writer.finish();
    // A UTF-8 BOM comes first, then CRLF line ends. Fields with a comma, a quote or a line break
    // are quoted, with quotes doubled. NULL and the empty text both leave an empty field, and 1e21
    // is written as 1e+21.
    EXPECT_EQ(QString::fromUtf8(out.data()), QString::fromUtf8("\xEF\xBB\xBF\"ستون, اول\",b,c,d\r\n"
                                                               "\"a,b\",\"say \"\"hi\"\"\",,0.1\r\n"
                                                               "\"گزارش\nدوم\",,-42,1e+21\r\n"
                                                               "\"'=HYPERLINK(\"\"x\"\")\",'+1,'@SUM(A1),-0.5\r\n"
                                                               "'\tx,'-,a=b,-7\r\n"));
}

// The workbook read back from its zip: a right-to-left sheet, the headings,
// numbers as number cells and texts as text cells, NULL as no cell.
TEST(XlsxSink, WritesTypedCellsOnARightToLeftSheet)
{
    QTemporaryDir dir;
    ResultTable table({"مشتري", "مبلغ"}, {});
    auto batch = std::make_shared<db::RowBatch>(2);
    // &, < and > must reach the sheet XML escaped, and the apostrophe as it is.
    batch->appendText(QStringLiteral("كاوه & O'Brien <1>"));
    batch->appendReal(1200.5);
    batch->appendNull();
    batch->appendInteger(42);
    table.append(batch);
    const QString path = dir.filePath("report.xlsx");
    // The title has a colon; the workbook gives the sheet the title with that colon replaced by a
    // blank, as checked below.
    WriteFile(FileSinkFactory(ExportFormat::Xlsx, "فروش: ماهانه"), path,
              [&](RowSink& sink) { WriteShownRows(sink, Presentation::Plain(table.columns()), table, nullptr, {}); });
    // Only the finished file remains in the directory, with nothing left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.xlsx"});

    // The parts are read back with the unzip command, which must be on the path; 30 seconds is the
    // limit for each read.
    QProcess unzip;
    unzip.start("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(sheet.contains("rightToLeft=\"1\"")) << sheet.left(400).toStdString();
    EXPECT_TRUE(sheet.contains("مشتري"));
    EXPECT_TRUE(sheet.contains("كاوه &amp; O'Brien &lt;1&gt;"));
    // Numbers in the grouped formats: with decimals where they have them.
    const QRegularExpression cell("<c r=\"(B[23])\" s=\"(\\d+)\"><v>([^<]*)</v></c>");
    QStringList numbers, styles;
    for (const QRegularExpressionMatch& m : cell.globalMatch(sheet)) {
        numbers << m.captured(1) + "=" + m.captured(3);
        styles << m.captured(2);
    }
    EXPECT_EQ(numbers, (QStringList{"B2=1200.5", "B3=42"})) << sheet.toStdString();
    ASSERT_EQ(styles.size(), 2);
    // 1200.5 and 42 get different styles, one with decimals and one without. styles.xml must hold
    // "#,##0.00" for the former.
    EXPECT_NE(styles[0], styles[1]);
    QProcess formats;
    formats.start("unzip", {"-p", path, "xl/styles.xml"});
    ASSERT_TRUE(formats.waitForFinished(30000));
    const QString stylesXml = QString::fromUtf8(formats.readAllStandardOutput());
    EXPECT_TRUE(stylesXml.contains("formatCode=\"#,##0.00\"")) << stylesXml.toStdString();
    // The NULL in the second row's first column leaves no A3 cell at all.
    EXPECT_FALSE(sheet.contains("r=\"A3\""));
    QProcess book;
    book.start("unzip", {"-p", path, "xl/workbook.xml"});
    ASSERT_TRUE(book.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(book.readAllStandardOutput()).contains("name=\"فروش  ماهانه\""));
}

// What a cell cannot hold: a text past 32,767 characters is cut with a
// visible mark and a note says so; a binary value is described, never
// dumped; infinity and NaN (which Excel refuses) are their words; a number
// past Excel's 15 digits is its exact digits as right-aligned text, and a
// note says how many, while one of 15 digits stays a number cell.
TEST(XlsxSink, WritesOnlyWhatACellCanHold)
{
    QTemporaryDir dir;
    ResultTable table({"متن", "داده", "الف", "ب", "كد", "مبلغ", "كوتاه"}, {});
    auto batch = std::make_shared<db::RowBatch>(7);
    // 40000 characters, past the 32,767 a cell holds. A2 must keep exactly 32,767, the last being
    // the "…" mark.
    batch->appendText(QString(40000, u'ش'));
    batch->appendBlob("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10);
    batch->appendReal(std::numeric_limits<double>::infinity());
    batch->appendReal(std::nan(""));
    // Nineteen digits, past Excel's fifteen: written as inline text with its exact digits, and
    // counted in the note.
    batch->appendInteger(1234567890123456789);
    batch->appendDecimal(*Decimal::Parse(std::string_view("12345678901234567890123456.78")));
    // Fifteen significant digits fit, so this stays a number cell.
    batch->appendDecimal(*Decimal::Parse(std::string_view("1234567890123.45")));
    table.append(batch);
    // Money's four places are no significant digits: a number cell.
    auto money = std::make_shared<db::RowBatch>(7);
    for (int c = 0; c < 6; ++c)
        money->appendNull();
    money->appendDecimal(*Decimal::Parse(std::string_view("283450000000.0000")));
    table.append(money);
    const QString path = dir.filePath("limits.xlsx");
    const QStringList notes = WriteFile(FileSinkFactory(ExportFormat::Xlsx, "حدود"), path, [&](RowSink& sink) {
        WriteShownRows(sink, Presentation::Plain(table.columns()), table, nullptr, {});
    });
    // One cut text, and two long numbers (E2 and F2); the fifteen-digit G2 is not counted.
    EXPECT_EQ(notes, (QStringList{kCutTextsNote.arg(1), kLongNumbersNote.arg(2)}));
    const QString sheet = test::WorkbookPart(path, "xl/worksheets/sheet1.xml");
    const QRegularExpressionMatch cut = QRegularExpression("<c r=\"A2\"[^>]*><is><t[^>]*>([^<]*)</t>").match(sheet);
    ASSERT_TRUE(cut.hasMatch());
    EXPECT_EQ(cut.captured(1).size(), 32767);
    EXPECT_TRUE(cut.captured(1).endsWith(QStringLiteral("ش…")));
    EXPECT_TRUE(sheet.contains("(binary, 10 bytes)"));
    const auto textOf = [&](const char* cell) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<c r=\"%1\"[^>]*t=\"inlineStr\"[^>]*><is><t[^>]*>([^<]*)</t>").arg(cell))
                .match(sheet);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    EXPECT_EQ(textOf("C2"), "Infinity");
    EXPECT_EQ(textOf("D2"), "NaN");
    EXPECT_EQ(textOf("E2"), "1234567890123456789");
    EXPECT_EQ(textOf("F2"), "12345678901234567890123456.78");
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"G2\"[^>]*><v>1234567890123.45</v>")))
        << sheet.right(600).toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"G3\"[^>]*><v>283450000000</v>")));
}

// A file appears whole or not at all: a write that fails, or a disk that
// fills up in the last buffer, leaves the old file as it was and nothing
// beside it; the neighbour written into has a name of its own, so a link
// planted where a fixed name would be is never followed.
TEST(FileTargets, AFileIsReplacedWholeOrLeftAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    // Gives "<missing>" for a file that cannot be opened, so a missing file never equals any
    // expected contents.
    const auto contents = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Writes one row of the given number of characters through the whole sink sequence: begin,
    // writeBatch, then writeTotals.
    const auto rows = [](qsizetype bytes) {
        return [bytes](RowSink& sink) {
            sink.begin(Presentation::Plain({"a"}));
            db::RowBatch batch(1);
            batch.appendText(QString(bytes, u'x'));
            sink.writeBatch(batch);
            sink.writeTotals({});
        };
    };
    const SinkFactory csv = FileSinkFactory(ExportFormat::Csv, "t");
    // The rows fail after begin has run. The RunError reaches the caller, and out.csv must still
    // read "old" with no other file beside it.
    EXPECT_THROW(WriteFile(csv, path,
                           [](RowSink& sink) {
                               sink.begin(Presentation::Plain({"a"}));
                               throw RunError("stopped");
                           }),
                 RunError);
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"});

    {
        // Files may not grow past 4 KB: the rows fit the stream's buffer
        // and fail only when it reaches the disk at the end.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        struct Restore {
            rlimit limit;
            ~Restore() { setrlimit(RLIMIT_FSIZE, &limit); }
        } restore{before};
        rlimit small = before;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // 6000 characters stay within the stream's buffer and pass 4096 bytes only when written
        // out, so the failure comes at the end and must still leave "old".
        EXPECT_THROW(WriteFile(csv, path, rows(6000)), kelvo::OutputError);
    }
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"});

    const QString victim = dir.filePath("victim");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("victim");
    }
    // A link at out.csv.part pointing to victim. The write must go through a file of another name,
    // so victim keeps its text and out.csv gets the BOM, "a" and "xxx".
    ASSERT_TRUE(QFile::link(victim, path + ".part"));
    WriteFile(csv, path, rows(3));
    EXPECT_EQ(contents(victim), "victim");
    EXPECT_EQ(contents(path), "\xEF\xBB\xBF"
                              "a\r\nxxx\r\n");
}

// A title that starts or ends with an apostrophe names a sheet Excel takes;
// a text with line breaks is drawn on its one line on paper.
TEST(FileSinks, AnApostropheTitleAndALineBreakAreWrittenWhole)
{
    QTemporaryDir dir;
    ResultTable table({"note"}, {});
    auto batch = std::make_shared<db::RowBatch>(1);
    batch->appendText(QStringLiteral("first\nsecond"));
    table.append(batch);
    const auto write = [&](RowSink& sink) {
        WriteShownRows(sink, Presentation::Plain(table.columns()), table, nullptr, {});
    };
    const QString xlsx = dir.filePath("quoted.xlsx");
    // A title in apostrophes gives the sheet name without them.
    WriteFile(FileSinkFactory(ExportFormat::Xlsx, "'فروش'"), xlsx, write);
    EXPECT_TRUE(test::WorkbookPart(xlsx, "xl/workbook.xml").contains("name=\"فروش\""));
    const QString pdf = dir.filePath("lines.pdf");
    WriteFile(FileSinkFactory(ExportFormat::Pdf, "lines"), pdf, write);
    // The PDF draws "first\nsecond" on one line, with a blank where the line break was.
    EXPECT_TRUE(test::PdfText(pdf).contains("first second")) << test::PdfText(pdf).toStdString();
}
