// The kelvo-report program, run as a separate process as a person would.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/SqliteBackend.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ProgramRun.h"
#include "support/TempCatalogue.h"

using namespace kelvo;

namespace {

using Outcome = test::ProgramOutcome;
using test::ProgramPath;
using test::RunProgram;

// Gives each test its own temporary folder; embedded() turns that folder into the store's
// location, so catalogues made by one test stay out of the others.
struct ProgramTest : ::testing::Test {
    // QTemporaryDir removes the folder and everything the child processes wrote into it when the
    // fixture is destroyed.
    QTemporaryDir dir;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every test runs the built program as a child process. A missing executable therefore
        // stops here with the path that was looked for, instead of failing later through odd exit
        // codes.
        ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable())
            << "build kelvo-report first: " << ProgramPath().toStdString();
    }
    // Builds the connection string for a named catalogue in the fixture's folder. The same text is
    // handed both to --connection and to db::Connection, so the program and the test open the same
    // store.
    QString embedded(const QString& catalogue) const
    {
        return QStringLiteral("Provider=SQLite;Data Source=") + dir.path() + QStringLiteral(";Initial Catalog=") +
               catalogue;
    }
};

} // namespace

TEST_F(ProgramTest, HelpListsTheSubcommandsAndEachHasItsOwn)
{
    const Outcome top = RunProgram({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    // Each subcommand must appear indented by two blanks in the top-level help, and must answer
    // its own --help with a usage line that starts with its name.
    for (const char* command : {"demo", "init-db", "sql"}) {
        EXPECT_TRUE(top.out.contains(QStringLiteral("  ") + command)) << command;
        const Outcome own = RunProgram({command, "--help"});
        EXPECT_EQ(own.exitCode, 0) << command;
        EXPECT_TRUE(own.out.startsWith(QStringLiteral("Usage: kelvo-report ") + command)) << own.out.toStdString();
    }
    // An unknown subcommand and a call with no arguments must both end with a non-zero exit.
    EXPECT_NE(RunProgram({"frobnicate"}).exitCode, 0);
    EXPECT_NE(RunProgram({}).exitCode, 0);
    // A window's command prints its help on a machine without a screen.
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    // Removing these three variables leaves Qt no display to open, so the manager command must
    // print its help without creating a window.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        headless.remove(name);
    const Outcome manager = RunProgram({"manager", "--help"}, headless);
    EXPECT_EQ(manager.exitCode, 0) << manager.err.toStdString();
    EXPECT_TRUE(manager.out.startsWith(QStringLiteral("Usage: kelvo-report manager"))) << manager.out.toStdString();
}

TEST_F(ProgramTest, SqlPrintsAlignedRowsAndAffectedCounts)
{
    // CreateCatalogue makes the empty catalogue first; every later sql call reaches it through the
    // same connection string.
    db::CreateCatalogue(dir.path(), "Acc");
    const QString cs = embedded("Acc");
    Outcome o = RunProgram({"sql", "--connection", cs,
                            "CREATE TABLE tblPosition (ID INTEGER PRIMARY KEY, Name NVARCHAR(100), Amount REAL)"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    o = RunProgram({"sql", "--connection", cs,
                    QString::fromUtf8("insert tblPosition (ID, Name, Amount) values (1, N'کارشناس مالی', 12.5)")});
    // A write prints only its affected count, in the singular for one row.
    EXPECT_EQ(o.out, "(1 row affected)\n");
    RunProgram({"sql", "--connection", cs,
                QString::fromUtf8("insert tblPosition (ID, Name, Amount) values (22, N'مدیر''ارشد', NULL)")});
    // Both rows count, including the one whose Amount is NULL. 12.5 doubles to 25, which is the
    // value the table below shows.
    o = RunProgram({"sql", "--connection", cs, "Update tblPosition Set Amount = Amount * 2"});
    EXPECT_EQ(o.out, "(2 rows affected)\n");

    // Each column is as wide as its widest cell or heading, cells are joined by " | ", and the
    // underline joins dashes with "-+-". The doubled quote in the second insert was stored as one
    // apostrophe.
    o = RunProgram({"sql", "--connection", cs, "Select * from tblPosition order by ID"});
    EXPECT_EQ(o.exitCode, 0);
    // Persian letters take one column each; numbers are right-aligned.
    EXPECT_EQ(o.out, QString::fromUtf8("ID | Name         | Amount\n"
                                       "---+--------------+-------\n"
                                       " 1 | کارشناس مالی |     25\n"
                                       "22 | مدیر'ارشد    |   NULL\n"
                                       "(2 rows)\n"));
    // An empty result still prints the heading and an underline as long as the heading (4 dashes
    // for "Name"), then "(0 rows)".
    o = RunProgram({"sql", "--connection", cs, "Select Name from tblPosition Where ID = 5"});
    EXPECT_EQ(o.out, "Name\n----\n(0 rows)\n");
}

TEST_F(ProgramTest, SqlFailureGivesTheDatabaseMessageAndNonZeroExit)
{
    db::CreateCatalogue(dir.path(), "Acc");
    // On a failure nothing goes to standard output; the database's message, which names the table,
    // goes to standard error.
    Outcome o = RunProgram({"sql", "--connection", embedded("Acc"), "Select * from tblMissing"});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_TRUE(o.out.isEmpty());
    EXPECT_TRUE(o.err.contains("tblMissing")) << o.err.toStdString();

    // A catalogue that was never created must be reported as an error naming it, rather than
    // opened as a new empty store.
    o = RunProgram({"sql", "--connection", embedded("Nowhere"), "Select 1"});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_TRUE(o.err.contains("Nowhere")) << o.err.toStdString();

    // A call without --connection must exit with 2, while the failing statement in the log test
    // below exits with 1.
    EXPECT_EQ(RunProgram({"sql", "Select 1"}).exitCode, 2); // no connection given
}

// Every statement of a text runs, or none does; an unknown double-quoted
// name is an error, not a text; a password never shows in a message.
TEST_F(ProgramTest, SqlRunsEveryStatementOrNone)
{
    db::CreateCatalogue(dir.path(), "Acc");
    const QString cs = embedded("Acc");
    RunProgram({"sql", "--connection", cs,
                "create table t1 (x int); create table t2 (x int); "
                "insert into t1 values (1); insert into t2 values (2)"});
    // Affected counts add across statements: one row deleted from each table prints as 2 rows.
    Outcome o = RunProgram({"sql", "--connection", cs, "Delete from t1; Delete from t2"});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "(2 rows affected)\n");
    // The insert would succeed on its own, but the second statement fails. The count of 0 checked
    // below then shows that the insert was undone with it.
    o = RunProgram({"sql", "--connection", cs, "insert into t1 values (5); Delete from tblMissing"});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_TRUE(o.err.contains("tblMissing")) << o.err.toStdString();
    EXPECT_EQ(RunProgram({"sql", "--connection", cs, "select count(*) as n from t1"}).out, "n\n-\n0\n(1 row)\n");

    // SQLite by itself can read an unknown double-quoted name as a string literal; here the run
    // must fail and name the column.
    o = RunProgram({"sql", "--connection", cs, "Select \"NoSuchColumn\" from t1"});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_TRUE(o.err.contains("NoSuchColumn")) << o.err.toStdString();

    // The run must fail. Its message may name the Password key but must not show the tail "cret"
    // of the value.
    o = RunProgram({"sql", "--connection", cs + ";Password=\"se\"cret", "Select 1"});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_TRUE(o.err.contains("Password")) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains("cret")) << o.err.toStdString();
}

TEST_F(ProgramTest, InitDbCreatesTheRepositoryOnlyOnTheEmbeddedStore)
{
    // A second, independent Connection opens both repository tables, proving that init-db created
    // them in the catalogue.
    Outcome o = RunProgram({"init-db", "--connection", embedded("Repo")});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    db::Connection repo(embedded("Repo"));
    EXPECT_NO_THROW(repo.openRecordset("Select * from tblKelvoReport"));
    EXPECT_NO_THROW(repo.openRecordset("Select * from tblKelvoSystemParameters"));

    // A second init-db on the same catalogue must fail with a message instead of building over
    // what exists.
    o = RunProgram({"init-db", "--connection", embedded("Repo")});
    EXPECT_NE(o.exitCode, 0); // exists already
    EXPECT_FALSE(o.err.isEmpty());

    // For a SQL Server provider the run fails, and its message must name the repository script
    // path. Another provider in the next line must fail too.
    o = RunProgram({"init-db", "--connection", "Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=Acc;User ID=sa"});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_TRUE(o.err.contains("schema/sqlserver/repository.sql")) << o.err.toStdString();
    EXPECT_NE(RunProgram({"init-db", "--connection", "Provider=MSDAORA.1;Data Source=orcl"}).exitCode, 0);
}

TEST_F(ProgramTest, DemoPrintsAConnectionStringThatOpensTheCatalogue)
{
    const QString folder = dir.filePath("demo");
    // The same folder is used in both rounds, so the second run must succeed over an existing demo
    // and still print a connection string that opens.
    for (int round = 0; round < 2; ++round) { // the second run refreshes it
        const Outcome o = RunProgram({"demo", folder});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        // The first output line is the connection string; everything after it is a summary, which
        // must not be blank.
        const QString connectionString = o.out.section(u'\n', 0, 0);
        EXPECT_TRUE(connectionString.contains(folder)) << connectionString.toStdString();
        EXPECT_FALSE(o.out.section(u'\n', 1).trimmed().isEmpty()); // the summary
        db::Connection demo(connectionString);
        // The demo catalogue must already hold at least one stored report.
        db::Recordset rs = demo.openRecordset("Select count(*) from tblKelvoReport");
        EXPECT_GT(rs.value(0).toInt(), 0);
    }
}

TEST_F(ProgramTest, DemoDefaultsToAFolderUnderTheHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME is pointed at the temporary folder and XDG_DATA_HOME is removed, so the expected
    // default is HOME/.local/share/kelvo-report/demo. The test checks that path both in the
    // printed connection string and on disk.
    environment.insert("HOME", dir.path());
    environment.remove("XDG_DATA_HOME");
    const Outcome o = RunProgram({"demo"}, environment);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QString folder = dir.filePath(".local/share/kelvo-report/demo");
    EXPECT_TRUE(o.out.section(u'\n', 0, 0).contains(folder)) << o.out.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ProgramTest, RunWritesAReportsRowsAndRefusesWhatItCannotRun)
{
    test::TempCatalogue demo = test::TempCatalogue::demo();
    const QString cs = demo.connectionString();
    const QString csv = dir.filePath("employees.csv");
    // Report 4 is run filtered to department 2; its CSV rows are then checked against counts and
    // sums computed directly in the same catalogue.
    Outcome o = RunProgram(
        {"run", "--connection", cs, "--report", "4", "--param", "DepartmentID=2", "--format", "csv", "--output", csv});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // split('\n') yields the headings line, one line per employee, the totals line, and an empty
    // piece after the final newline. So the number of employees equals the line count minus 3.
    const int employees =
        test::Scalar(demo.connection(), "select count(*) from tblEmployee where DepartmentID = 2").toInt();
    // The headings, one line per employee, then the totals row of the summed salary.
    ASSERT_EQ(lines.size() - 3, employees);
    // The file must begin with the UTF-8 byte order mark, the three bytes EF BB BF.
    EXPECT_TRUE(lines.first().startsWith("\xEF\xBB\xBF"));
    const qint64 salaries =
        test::Scalar(demo.connection(), "select sum(Salary) from tblEmployee where DepartmentID = 2").toLongLong();
    // The totals row is second to last because of the trailing empty piece, and it must start with
    // the label text given in the literal.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QString("جمع").toUtf8()));
    // Money: its four places, exactly.
    EXPECT_TRUE(lines[lines.size() - 2].trimmed().endsWith(QByteArray::number(salaries).append(".0000")))
        << lines[lines.size() - 2].toStdString();

    const QString workbook = dir.filePath("invoices.xlsx");
    o = RunProgram({"run", "--connection", cs, "--report", "2", "--format", "xlsx", "--output", workbook});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QFile xlsx(workbook);
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    // An xlsx workbook is a zip archive, which starts with the bytes "PK"; the PDF below must
    // start with "%PDF".
    EXPECT_TRUE(xlsx.read(2) == "PK"); // a zip, as every workbook is

    const QString pdf = dir.filePath("invoices.pdf");
    o = RunProgram({"run", "--connection", cs, "--report", "2", "--format", "pdf", "--output", pdf});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QFile document(pdf);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_TRUE(document.read(4) == "%PDF");

    // Every spelling the option parser accepts, on a machine without a display.
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        headless.remove(name);
    // Two spellings are tried: --format=pdf joined with '=', and --format followed by a separate
    // uppercase PDF. The output path is also given in the joined form --output=path.
    for (const QStringList& spelling : {QStringList{"--format=pdf"}, QStringList{"--format", "PDF"}}) {
        SCOPED_TRACE(spelling.join(' ').toStdString());
        const QString spelled = dir.filePath("spelled.pdf");
        o = RunProgram(QStringList{"run", "--connection", cs, "--report", "2", "--output=" + spelled} + spelling,
                       headless);
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        QFile written(spelled);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.read(4) == "%PDF");
        // After each run the folder may hold only spelled.pdf and nothing else whose name starts
        // with it, so no partial or side file may remain next to the output.
        EXPECT_EQ(QDir(dir.path()).entryList({"spelled.pdf*"}), QStringList{"spelled.pdf"});
        QFile::remove(spelled);
    }

    // Each refusal gives the extra arguments, the exit code expected, and a text that standard
    // error must contain.
    struct Refusal {
        QStringList arguments;
        int exitCode;
        const char* says;
    };
    // Argument problems (a missing or malformed parameter, a non-number, an unknown name or
    // format) must exit with 2. A report number absent from the catalogue must exit with 1. For a
    // missing value, the message must show the parameter's label, not its name.
    const Refusal refusals[] = {
        {{"--report", "4"}, 2, "واحد سازماني"},                          // a shown parameter without a value
        {{"--report", "4", "--param", "DepartmentID=two"}, 2, "عدد"},    // not a number
        {{"--report", "4", "--param", "Nope=1"}, 2, "Nope"},             // no such parameter
        {{"--report", "4", "--param", "DepartmentID"}, 2, "NAME=VALUE"}, // malformed
        {{"--report", "999"}, 1, "999"},                                 // no such report
        {{"--report", "1", "--format", "odt"}, 2, "odt"},                // unknown format
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.arguments.join(' ').toStdString());
        o = RunProgram(QStringList{"run", "--connection", cs, "--output", dir.filePath("x.csv")} + r.arguments);
        EXPECT_EQ(o.exitCode, r.exitCode) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(r.says))) << o.err.toStdString();
    }
    // The run subcommand's own help must document --param.
    EXPECT_TRUE(RunProgram({"run", "--help"}).out.contains("--param"));
}

// With KELVO_SQL_LOG set, every statement the program sends is a JSON line
// of the log: its text with ? marks, its dialect, its time and its rows or
// error; a parameter's value never appears.
TEST_F(ProgramTest, TheStatementLogHasALinePerStatementWithoutValues)
{
    test::TempCatalogue demo = test::TempCatalogue::demo();
    const QString customer = test::Scalar(demo.connection(), "SELECT max(Name) FROM tblCustomer").toString();
    const QString log = dir.filePath("statements.log");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // KELVO_SQL_LOG is set only in this environment, given to both child runs. Both write to the
    // same file, and the failing sql run writes last.
    environment.insert("KELVO_SQL_LOG", log);
    const Outcome o = RunProgram({"run", "--connection", demo.connectionString(), "--report", "7", "--param",
                                  "CustomerName=" + customer, "--output", dir.filePath("out.csv")},
                                 environment);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // A statement that fails in the database must exit with 1, the code that the usage errors
    // above do not use.
    EXPECT_EQ(
        RunProgram({"sql", "--connection", demo.connectionString(), "Select * from tblMissing"}, environment).exitCode,
        1);
    QFile file(log);
    // Statements are the owner's to read.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The customer name was passed only as a parameter value, so it must not appear anywhere in
    // the log's bytes.
    EXPECT_FALSE(text.contains(customer.toUtf8()));
    QList<QJsonObject> lines;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    // More than two lines are required: the report's statements plus the failing statement of the
    // second run.
    ASSERT_GT(lines.size(), 2);
    for (const QJsonObject& line : lines) {
        EXPECT_EQ(line.value("dialect").toString(), "tsql");
        EXPECT_TRUE(QDateTime::fromString(line.value("time").toString(), Qt::ISODateWithMs).isValid());
        // toInteger(-1) makes a missing "ms" read as -1, so the check fails when the field is
        // absent.
        EXPECT_GE(line.value("ms").toInteger(-1), 0);
        // Each line must hold exactly one of "rows" and "error"; the inequality fails when it
        // holds both or neither.
        EXPECT_NE(line.contains("rows"), line.contains("error")) << QJsonDocument(line).toJson().toStdString();
    }
    // The report's own statement: its value bound, its rows those written.
    const auto run = std::find_if(lines.begin(), lines.end(),
                                  [](const QJsonObject& l) { return l.value("text").toString().contains("?"); });
    ASSERT_NE(run, lines.end());
    EXPECT_GT(run->value("rows").toInteger(), 0);
    // The failing sql run wrote the last line, so that line names the missing table both in its
    // text and in its error.
    EXPECT_TRUE(lines.last().value("text").toString().contains("tblMissing"));
    EXPECT_TRUE(lines.last().value("error").toString().contains("tblMissing"));
}

// translate prints the Persian reading of a statement or of a stored report,
// and writes the readings stored reports lack, each alone.
TEST_F(ProgramTest, TranslateReadsQueriesAndFillsMissingReadings)
{
    test::TempCatalogue demo = test::TempCatalogue::demo();
    const QString cs = demo.connectionString();
    // The stored reading of report 3 is kept here, to compare with what translate prints for it
    // and with what --store writes later.
    const QString stored =
        test::Scalar(demo.connection(), "select FarsiSQLQuery from tblKelvoReport where ID = 3").toString();

    Outcome o = RunProgram({"translate", "--connection", cs, "--report", "3"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // Both sides are trimmed, so leading or trailing line breaks do not count.
    EXPECT_EQ(o.out.trimmed(), stored.trimmed());
    // A statement can be passed directly instead of --report. Its reading must contain the Persian
    // phrase in the literal for the WHERE condition, including the column and the number 3.
    o = RunProgram(
        {"translate", "--connection", cs, "Select tblCustomer.Name as 'n' From tblCustomer Where tblCustomer.ID > 3"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QString::fromUtf8("به شرطيكه مشتريان_شناسه بزرگتر از 3"))) << o.out.toStdString();

    // Clearing the readings of reports 1 and 3 leaves exactly two missing, assuming the others are
    // filled, so --missing --store must write 2 and fail none.
    demo.connection().execute("update tblKelvoReport set FarsiSQLQuery = NULL where ID in (1, 3)");
    o = RunProgram({"translate", "--connection", cs, "--missing", "--store"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("2 readings written, 0 failed.")) << o.out.toStdString();
    // The regenerated reading of report 3 must equal, text for text, the one stored before it was
    // cleared.
    EXPECT_EQ(test::Scalar(demo.connection(), "select FarsiSQLQuery from tblKelvoReport where ID = 3").toString(),
              stored);
    // A second run finds nothing missing and writes nothing.
    o = RunProgram({"translate", "--connection", cs, "--missing", "--store"});
    EXPECT_TRUE(o.out.contains("0 readings written")) << o.out.toStdString();

    // translate with neither a statement nor --report must exit with 2, and so must --missing
    // without --store.
    EXPECT_EQ(RunProgram({"translate", "--connection", cs}).exitCode, 2);
    EXPECT_EQ(RunProgram({"translate", "--connection", cs, "--missing"}).exitCode, 2);
}
