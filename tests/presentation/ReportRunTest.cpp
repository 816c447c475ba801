// One report wherever it is produced, on copies of the demo catalogue: a run
// shapes its rows as they stream exactly as the steps shape a whole table,
// the command line writes the CSV the viewer exports, the viewer writes what
// it shows, and a distribution past its limit is refused at both doors.
#include "presentation/ReportRun.h"
#include "front/UserSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/RowStream.h"
#include "presentation/CsvSink.h"
#include "presentation/Messages.h"
#include "presentation/PdfSink.h"
#include "presentation/ReportExport.h"
#include "presentation/ResultModel.h"
#include "presentation/RowShaping.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "support/ProgramRun.h"
#include "support/ReportRuns.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowFixture.h"
#include "support/WrittenFiles.h"
#include "text/PersianText.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numeric>

using namespace kelvo;
using namespace kelvo::presentation;

namespace {

constexpr qint32 kInvoices = 2; // InvoiceNo, date, customer, amount (summed), settled (coloured)

// A way of shaping the invoices report, stored as the shaping windows store it.
struct Shaping {
    const char* name;
    QStringList statements;
};

const QString kRunningTotal = "insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name, GeneralExpression, "
                              "FirstRowExpression) values (2, 0, 'جمع تا اين فاكتور', 'P6+C4', 'C4')";
const QStringList kMerge{"update tblKelvoReport set IsMerged = 1 where ID = 2",
                         "update tblKelvoReportLayout set MergeType = 1 where ReportID = 2 and ColumnNumber = 5",
                         "update tblKelvoReportLayout set MergeType = 2 where ReportID = 2 and ColumnNumber = 4",
                         "update tblKelvoReportLayout set MergeType = 3 where ReportID = 2 and ColumnNumber = 3"};
// The invoice numbers and amounts spread under settled (1) and not (0), one
// row per date and customer; the date is hidden from text files.
const QStringList kDistribution{
    "update tblKelvoReport set MakeTranspose = 1 where ID = 2",
    "update tblKelvoReportLayout set TransposeType = 1 where ReportID = 2 and ColumnNumber = 5",
    "update tblKelvoReportLayout set TransposeType = 2 where ReportID = 2 and ColumnNumber in (1, 4)",
    "insert into tblKelvoReportTranspose (ReportID, ColumnNumber, Width, InvisibleInTextFile) values (2, 1, 900, 1)"};

const Shaping kShapings[] = {
    {"plain (totals and colours)", {}},
    {"row expression", {kRunningTotal}},
    {"merge", kMerge},
    {"distribution", kDistribution},
    {"expression, merge and distribution", QStringList{kRunningTotal} + kMerge + kDistribution},
};

// The demo's reports with the values their parameters need.
QHash<qint32, QStringList> DemoArguments(db::Connection& db)
{
    const QString customer =
        test::Scalar(db, "SELECT min(c.Name) FROM tblCustomer c JOIN tblInvoice i ON i.CustomerID = c.ID").toString();
    return {
        {4, {"DepartmentID=2"}}, {5, {"FromDate=1403/01/01", "ToDate=1403/12/29"}}, {7, {"CustomerName=" + customer}}};
}

RunEnvironment Environment()
{
    RunEnvironment e;
    e.userID = 1;
    e.employeeID = 1;
    e.positionID = 1;
    return e;
}

// A CSV written into memory.
QByteArray Csv(const std::function<void(RowSink&)>& write)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CsvWriter writer(out);
    write(writer);
    writer.finish();
    return out.data();
}

using test::PdfText;
using test::ReadFile;
using test::WorkbookPart;

struct OneReport : ::testing::Test, test::DemoDisplayControl {
    db::Connection& db() { return catalogue.connection(); }
    void apply(const Shaping& shaping)
    {
        for (const QString& statement : shaping.statements)
            db().execute(statement);
    }
    // Runs a report in the viewer with the values of these NAME=VALUE texts.
    void runInViewer(qint32 report, const QStringList& arguments)
    {
        const std::optional<ReportDefinition> d = LoadReportDefinition(db(), report);
        ASSERT_TRUE(d);
        control.RunCalledReport(report, ParameterValuesFromTexts(*d, arguments));
        test::WaitForRun(control);
        ASSERT_FALSE(control.isRunning());
    }
    test::ProgramOutcome runProgram(qint32 report, const QStringList& arguments, const QString& format,
                                    const QString& output)
    {
        QStringList call{"run",
                         "--connection",
                         catalogue.connectionString(),
                         "--report",
                         QString::number(report),
                         "--format",
                         format,
                         "--output",
                         output};
        for (const QString& a : arguments)
            call << "--param" << a;
        return test::RunProgram(call);
    }
    ResultModel& shownModel()
    {
        return *(control.AlternateShown() ? control.AlternateGrid() : control.ResultGrid())->resultModel();
    }
};

} // namespace

// The stored shaping applied to the rows as they stream, batch by batch,
// writes the same CSV as the steps applied to the whole fetched table.
TEST_F(OneReport, TheDefinitionReadsCaptionsWithTheirRecords)
{
    db().execute("insert into tblKelvoCaption (ID, EngCaption) values (901, 'From'), (902, 'Until')");
    db().execute("insert into tblKelvoLangCaption (CaptionID, LangID, Caption) values (901, 1, ?), (902, 1, '')",
                 {QStringLiteral("از تاريخ")});
    db().execute("insert into tblKelvoReportParameter (ReportID, ParameterID, Name, Sequence, CaptionID) values "
                 "(?, 91, 'a', 1, 901), (?, 92, 'b', 2, 902), (?, 93, 'c', 3, 903), (?, 94, 'd', 4, NULL)",
                 {kInvoices, kInvoices, kInvoices, kInvoices});
    db().execute("insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name, GeneralExpression, CaptionID) "
                 "values (?, 0, '', '1', 901), (?, 1, 'own', '2', 902)",
                 {kInvoices, kInvoices});
    const std::optional<ReportDefinition> d = LoadReportDefinition(db(), kInvoices);
    ASSERT_TRUE(d);
    QStringList captions;
    for (const ReportParameter& p : d->parameters)
        if (p.parameterID > 90)
            captions << p.caption;
    // Persian first, else English; an unknown caption or none reads empty.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("از تاريخ"), "Until", "", ""}));
    ASSERT_EQ(d->expressions.size(), 2);
    EXPECT_EQ(d->expressions[0].title, QStringLiteral("از تاريخ"));
    EXPECT_EQ(d->expressions[1].title, "own");
    // A first-row formula left NULL is the general one, as the shaping window reads it.
    EXPECT_EQ(d->expressions[1].firstRow, "2");
}

TEST_F(OneReport, ARunShapesTheStreamingRowsAsTheStepsShapeTheWholeTable)
{
    QByteArray plain;
    for (const Shaping& shaping : kShapings) {
        SCOPED_TRACE(shaping.name);
        test::TempCatalogue fresh = test::TempCatalogue::demo();
        db::Connection& db = fresh.connection();
        for (const QString& statement : shaping.statements)
            db.execute(statement);
        const std::optional<ReportDefinition> d = LoadReportDefinition(db, kInvoices);
        ASSERT_TRUE(d);
        const RunStatement statement = BuildRunStatement(*d, {}, Environment());

        db::RowReader reader(db, statement.sql, statement.values);
        ResultTable table(reader.columns(), reader.columnTypes());
        // Small batches, so that every step crosses many batch boundaries.
        for (auto batch = std::make_shared<db::RowBatch>(); reader.next(*batch, 7);
             batch = std::make_shared<db::RowBatch>())
            table.append(batch);
        table = AddRowExpressions(table, d->expressions);
        if (d->isMerged)
            table = MergeRows(table, d->mergeTypes());
        if (d->makeTranspose)
            table = Distribute(table, d->distribution());
        const Presentation presentation = PresentationOf(*d, table.columns(), d->makeTranspose);
        const QByteArray whole = Csv([&](RowSink& sink) {
            WriteShownRows(sink, presentation, table, nullptr, ColumnTotals(table, presentation));
        });

        ReportRun run(*d, statement);
        const QByteArray streamed = Csv([&](RowSink& sink) { run.writeTo(db, sink); });
        EXPECT_EQ(QString::fromUtf8(streamed), QString::fromUtf8(whole));
        // Each way of shaping changes what is written.
        if (plain.isEmpty())
            plain = streamed;
        else
            EXPECT_NE(streamed, plain);
        EXPECT_TRUE(streamed.trimmed().split('\n').last().startsWith("جمع") == !d->makeTranspose)
            << streamed.right(200).toStdString();
        // The row colours reach a workbook written by the run: the unsettled
        // invoices' text in red.
        if (d->makeTranspose)
            continue;
        const QString workbook = fresh.folder() + "/run.xlsx";
        WriteFile(FileSinkFactory(ExportFormat::Xlsx, d->title), workbook,
                  [&](RowSink& sink) { ReportRun(*d, statement).writeTo(db, sink); });
        EXPECT_TRUE(WorkbookPart(workbook, "xl/styles.xml").contains("<color rgb=\"FFFF0000\"/>"));
    }
}

// A report's query only reads. A text that says it writes is refused before
// it runs, naming what it would change; one whose write the text does not
// show (a procedure it calls) is refused by the store as it runs, in the
// viewer and on the command line alike, and the grants stay as they were.
TEST_F(OneReport, AQueryReportCannotChangeTheCatalogue)
{
    const auto grants = [this] {
        return db().openRecordset("select count(*) from tblKelvoAllowablePositions").value(0);
    };
    const QVariant before = grants();
    std::optional<ReportDefinition> d = LoadReportDefinition(db(), kInvoices);
    ASSERT_TRUE(d);
    d->query = "Delete From tblKelvoAllowablePositions; Select 1 As Done";
    try {
        BuildRunStatement(*d, {}, Environment());
        ADD_FAILURE() << "a writing query was built";
    } catch (const RunError& e) {
        EXPECT_TRUE(e.message().contains("tblKelvoAllowablePositions")) << e.message().toStdString();
    }
    // Temporary tables are the run's own.
    d->query = "create table #t (a int); alter table #t add b int; "
               "insert into #t (a) select count(*) from tblKelvoAllowablePositions; select a from #t";
    ReportRun temporary(*d, BuildRunStatement(*d, {}, Environment()));
    const QString counted = QString::fromUtf8(Csv([&](RowSink& sink) { temporary.writeTo(db(), sink); }));
    EXPECT_TRUE(counted.contains("\n" + before.toString())) << counted.toStdString();

    // The dictionary update writes; called from a query, the store refuses it.
    d->query = "Exec spKelvoUpdateTables";
    const RunStatement statement = BuildRunStatement(*d, {}, Environment());
    ReportRun onCommandLine(*d, statement);
    EXPECT_THROW(Csv([&](RowSink& sink) { onCommandLine.writeTo(db(), sink); }), db::DbError);
    ReportRun inViewer(*d, statement);
    QString failure;
    QObject::connect(&inViewer, &ReportRun::failed, [&](const db::DbError& e) { failure = e.description(); });
    QEventLoop loop;
    QObject::connect(&inViewer, &ReportRun::failed, &loop, &QEventLoop::quit);
    QObject::connect(&inViewer, &ReportRun::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    inViewer.start(db());
    loop.exec();
    EXPECT_TRUE(failure.contains("only reads")) << failure.toStdString();
    EXPECT_EQ(grants(), before);
    // The connection writes again once the run is over.
    db().execute("update tblKelvoReport set Title = Title where ID = 2");
}

// Every demo report and the invoices under every way of shaping: the command
// line's CSV equals, byte for byte, the CSV the viewer exports.
TEST_F(OneReport, TheCommandLineWritesTheCsvTheViewerExports)
{
    const QHash<qint32, QStringList> arguments = DemoArguments(db());
    const auto compare = [&](qint32 report, const QString& label) {
        SCOPED_TRACE(label.toStdString());
        const QString fromProgram = catalogue.folder() + "/program.csv";
        const QString fromViewer = catalogue.folder() + "/viewer.csv";
        const test::ProgramOutcome o = runProgram(report, arguments.value(report), "csv", fromProgram);
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        runInViewer(report, arguments.value(report));
        ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
        control.exportTo(ExportFormat::Csv, fromViewer);
        const QByteArray program = ReadFile(fromProgram);
        EXPECT_GT(program.count('\n'), 2);
        EXPECT_EQ(QString::fromUtf8(program), QString::fromUtf8(ReadFile(fromViewer)));
    };
    for (db::Recordset ids = db().openRecordset("select ID from tblKelvoReport order by ID"); !ids.eof();
         ids.moveNext())
        compare(ids.value(0).toInt(), "report " + ids.value(0).toString());
    for (const Shaping& shaping : kShapings) {
        apply(shaping);
        compare(kInvoices, shaping.name);
        ASSERT_EQ(control.AlternateShown(), shaping.statements.contains(kDistribution.first()));
    }
}

// The viewer writes the presentation on display: the user's order and
// filter with the totals row, in every format and on paper, and the
// distributed presentation when it is the one shown.
TEST_F(OneReport, TheViewerWritesWhatItShows)
{
    test::RunToEnd(control, kInvoices);
    ResultModel& model = *control.ResultGrid()->resultModel();
    const QString customer = model.table().text(0, 2);
    model.setFilterText(customer);
    model.sort(3, Qt::DescendingOrder);
    ASSERT_GT(model.rowCount(), 2);
    ASSERT_LT(model.rowCount() - 1, model.table().rowCount());
    const QString csv = catalogue.folder() + "/shown.csv";
    control.exportTo(ExportFormat::Csv, csv);
    QList<QByteArray> lines = ReadFile(csv).split('\n');
    lines.removeLast();                            // after the last line break
    ASSERT_EQ(lines.size(), model.rowCount() + 1); // the headings, the rows shown and the totals row
    std::optional<Decimal> previous, sum = Decimal();
    for (int r = 1; r < lines.size() - 1; ++r) {
        const QList<QByteArray> cells = lines[r].trimmed().split(',');
        EXPECT_EQ(QString::fromUtf8(cells[2]), customer);
        const std::optional<Decimal> amount = Decimal::Parse(std::string_view(cells[3].toStdString()));
        ASSERT_TRUE(amount) << cells[3].toStdString();
        EXPECT_EQ(amount->scale(), 4); // money's exact digits
        EXPECT_TRUE(!previous || !(*previous < *amount));
        previous = amount;
        sum = sum->plus(*amount);
    }
    EXPECT_EQ(lines.last().trimmed(), "جمع,,," + QByteArray::fromStdString(sum->toString()) + ",");

    // The workbook: the amounts grouped, the layout's widths, the unsettled
    // rows in red, the totals row in bold.
    const QString xlsx = catalogue.folder() + "/shown.xlsx";
    control.exportTo(ExportFormat::Xlsx, xlsx);
    const QString sheet = WorkbookPart(xlsx, "xl/worksheets/sheet1.xml"), styles = WorkbookPart(xlsx, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.00\"")) << styles.toStdString(); // money: two places
    EXPECT_TRUE(styles.contains("<color rgb=\"FFFF0000\"/>")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("<b/>"));
    const int lastRow = int(model.rowCount()) + 1;
    EXPECT_TRUE(sheet.contains(QString("<c r=\"D%1\" s=").arg(lastRow))) << sheet.right(600).toStdString();
    EXPECT_TRUE(sheet.contains(QString("<v>%1</v>").arg(*sum->toInt64())));
    const QRegularExpression width("<col min=\"3\" max=\"3\" width=\"([0-9.]+)\"");
    const double customerWidth = width.match(sheet).captured(1).toDouble();
    EXPECT_GT(customerWidth, 25); // 3000 twips, against 1200 for the invoice number
    EXPECT_LT(customerWidth, 35);

    // The distributed presentation once it is shown, on paper too.
    for (const QString& statement : kDistribution)
        db().execute(statement);
    control.RefreshReport();
    ASSERT_TRUE(control.AlternateShown());
    const ResultTable& spread = control.AlternateGrid()->resultModel()->table();
    const QString distributed = catalogue.folder() + "/distributed.csv";
    control.exportTo(ExportFormat::Csv, distributed);
    const QByteArray headings = ReadFile(distributed).split('\n').first().trimmed();
    EXPECT_EQ(QString::fromUtf8(headings.mid(3)), spread.columns().mid(1).join(u',')); // the date is hidden
    const QString pdf = catalogue.folder() + "/distributed.pdf";
    {
        QPdfWriter printer(pdf);
        control.printTo(printer);
    }
    // The reader gives the letters in their joined forms: compare them plain.
    const auto plain = [](const QString& s) { return text::FoldPersian(s.normalized(QString::NormalizationForm_KC)); };
    const QString paper = plain(PdfText(pdf));
    EXPECT_TRUE(paper.contains(plain(spread.columns()[1]))) << paper.left(600).toStdString();
    // The distributing column is a heading of the plain presentation only.
    EXPECT_FALSE(paper.contains(plain(model.table().columns()[4])));
}

// A distribution that would make more than a thousand columns: the viewer
// says so and shows the plain result; the command line fails with the same
// message and leaves no file.
TEST_F(OneReport, ADistributionPastItsLimitIsRefusedAtBothDoors)
{
    db().execute("update tblKelvoReport set MakeTranspose = 1, SQLQuery = ? where ID = 2",
                 {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                  "SELECT i % 7 AS Kind, 'v' || i AS Heading, i AS Amount FROM n"});
    db().execute("update tblKelvoReportLayout set TransposeType = 1 where ReportID = 2 and ColumnNumber = 2");
    db().execute("update tblKelvoReportLayout set TransposeType = 2 where ReportID = 2 and ColumnNumber = 3");
    db().execute("update tblKelvoReportLayout set TransposeType = 0 where ReportID = 2 and ColumnNumber > 3");
    test::RunToEnd(control, kInvoices);
    ASSERT_FALSE(prompter.entries().isEmpty());
    const QString message = prompter.last().text;
    EXPECT_TRUE(message.contains("1500") && message.contains("1000")) << message.toStdString();
    EXPECT_FALSE(control.AlternateShown());
    EXPECT_EQ(control.ResultGrid()->resultModel()->table().rowCount(), 1500);

    const QString output = catalogue.folder() + "/wide.csv";
    const test::ProgramOutcome o = runProgram(kInvoices, {}, "csv", output);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains(message)) << o.err.toStdString();
    EXPECT_TRUE(QDir(catalogue.folder()).entryList({"wide.csv*"}).isEmpty());
}

// A column the query names without an alias takes the dictionary's words
// when a table the query reads describes it; an alias always wins, and what
// the dictionary does not know keeps its name.
TEST_F(OneReport, UnaliasedColumnsTakeTheDictionarysWords)
{
    const struct {
        const char* query;
        QStringList headings;
    } cases[] = {
        {"select Code, Name, SalePrice from tblProduct", {"كد كالا", "نام كالا", "قيمت فروش"}},
        {"select p.Name, p.Code as N'كد', Code [Code], 1 + p.MinStock from tblProduct p",
         {"نام كالا", "كد", "Code", "1 + p.MinStock"}},
        // The rows are the last query's, after a batch fills its table.
        {"create table #p (Code nvarchar(20), Name nvarchar(50)); insert into #p select Name, Code from tblProduct; "
         "select Code, Name from #p",
         {"Code", "Name"}},
        // A column the dictionary does not describe keeps its name.
        {"select top 1 LegacyCode from tblCustomer", {"LegacyCode"}},
        {"select top 1 tblCity.Name, c.Province from tblCity c, tblCity", {"نام شهر", "استان"}},
        {"select * from tblCity", {"شناسه", "نام شهر", "استان"}},
        {"select c.*, c.Name as Alias2 from tblCity c", {"شناسه", "نام شهر", "استان", "Alias2"}},
    };
    for (const auto& c : cases) {
        const qint32 report =
            db().execute("insert into tblKelvoReport (Title, CreatorID, SQLQuery) values (N'عناوين', 1, ?)",
                         {QString::fromUtf8(c.query)})
                .lastInsertId.toInt();
        test::RunToEnd(control, report);
        ASSERT_TRUE(prompter.entries().isEmpty())
            << c.query << ": " << prompter.last().text.toStdString() << prompter.last().details.toStdString();
        QStringList shown;
        for (int column = 1; column < control.ResultGrid()->Cols(); ++column)
            shown << control.ResultGrid()->TextMatrix(0, column);
        EXPECT_EQ(shown, c.headings) << c.query;
    }
    // The columns keep their own names, by which links, buttons and trees
    // find them; the files show the words.
    EXPECT_EQ(control.ResultGrid()->resultModel()->table().columns(),
              (QStringList{"ID", "Name", "Province", "Alias2"}));
    const QString csv = catalogue.folder() + "/headings.csv";
    control.exportTo(ExportFormat::Csv, csv);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(csv)).contains(QStringLiteral("شناسه,نام شهر,استان,Alias2")))
        << ReadFile(csv).toStdString();
}

// Numbers and dates as readers expect: grouped digits and Persian dates in
// the grid and on paper, Persian digits once chosen, real dates in the
// workbook, raw values in CSV and for the shaping windows.
TEST_F(OneReport, NumbersAndDatesReadAsReadersExpectInEveryOutput)
{
    const qint32 report = db().execute("insert into tblKelvoReport (Title, CreatorID, SQLQuery) values (N'استخدام', 1, "
                                       "N'Select FirstName, HireDate, Salary from tblEmployee where ID = 1')")
                              .lastInsertId.toInt();
    test::RunToEnd(control, report);
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
    ReportGrid& grid = *control.ResultGrid();
    const QAbstractItemModel& model = *grid.model();
    EXPECT_EQ(model.index(0, 1).data().toString(), "1400/04/22");
    EXPECT_EQ(model.index(0, 2).data().toString(), "468,000,000.00"); // money: two places at least
    EXPECT_EQ(grid.TextMatrix(1, 2), "2021-07-13");
    EXPECT_EQ(grid.TextMatrix(1, 3), "468000000.0000");

    auto* digits = control.findChild<QToolButton*>("cmdPersianDigits");
    ASSERT_TRUE(digits);
    digits->click();
    EXPECT_EQ(model.index(0, 2).data().toString(), "۴۶۸٬۰۰۰٬۰۰۰٫۰۰");
    EXPECT_EQ(model.index(0, 1).data().toString(), "۱۴۰۰/۰۴/۲۲");
    EXPECT_TRUE(front::PersianDigitsChosen());
    // The pages take them too: cells, the run date and the page number.
    const QString persianPdf = catalogue.folder() + "/hire-fa.pdf";
    control.exportTo(ExportFormat::Pdf, persianPdf);
    // The reader may give the Persian digits' glyphs as their Arabic-Indic twins.
    QString persianPaper = PdfText(persianPdf);
    for (QChar& c : persianPaper)
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(c.unicode() - 0x0660 + 0x06F0);
    EXPECT_TRUE(persianPaper.contains(QStringLiteral("۴۶۸٬۰۰۰٬۰۰۰"))) << persianPaper.toStdString();
    EXPECT_FALSE(persianPaper.contains(QRegularExpression("[0-9]"))) << persianPaper.toStdString();
    digits->click();
    EXPECT_FALSE(front::PersianDigitsChosen());

    const QString csv = catalogue.folder() + "/hire.csv";
    control.exportTo(ExportFormat::Csv, csv);
    EXPECT_TRUE(ReadFile(csv).contains(",2021-07-13,468000000.0000")) << ReadFile(csv).toStdString();
    const QString xlsx = catalogue.folder() + "/hire.xlsx";
    control.exportTo(ExportFormat::Xlsx, xlsx);
    EXPECT_TRUE(WorkbookPart(xlsx, "xl/styles.xml").contains("formatCode=\"yyyy-mm-dd\""));
    EXPECT_TRUE(WorkbookPart(xlsx, "xl/worksheets/sheet1.xml")
                    .contains(QRegularExpression("<c r=\"B2\" s=\"[0-9]+\"><v>44390</v>")));
    const QString pdf = catalogue.folder() + "/hire.pdf";
    control.exportTo(ExportFormat::Pdf, pdf);
    const QString paper = PdfText(pdf);
    EXPECT_TRUE(paper.contains("1400/04/22") && paper.contains("468,000,000")) << paper.toStdString();
}

// A report wider than a page continues on further pages, each repeating the
// key columns; the totals row closes the last page of every band.
TEST(PdfPages, AWideReportContinuesOnPagesThatRepeatItsKeyColumns)
{
    QStringList headings{"کلید اول", "کلید دوم"};
    for (int c = 2; c < 60; ++c)
        headings << QStringLiteral("ستون شماره %1").arg(c);
    headings[59] = "ستون آخر";
    Presentation presentation = Presentation::Plain(headings, "گزارش پهن");
    presentation.keyColumns = 2;
    presentation.columns[59].summed = true;
    db::RowBatch rows(60);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 60; ++c)
            rows.appendInteger(r * 100 + c);

    QTemporaryDir dir;
    const QString path = dir.filePath("wide.pdf");
    std::vector<std::vector<int>> bands;
    WriteFile(FileSinkFactory(ExportFormat::Pdf, presentation.title), path, [&](RowSink& sink) {
        sink.begin(presentation);
        sink.writeBatch(rows);
        sink.writeTotals(Totals(59) << Number::Whole(459));
        bands = dynamic_cast<PageWriter&>(sink).bands();
    });
    ASSERT_GE(bands.size(), 3u);
    std::vector<int> seen;
    for (const std::vector<int>& band : bands) {
        ASSERT_GT(band.size(), 2u);
        EXPECT_EQ(band[0], 0);
        EXPECT_EQ(band[1], 1);
        seen.insert(seen.end(), band.begin() + 2, band.end());
    }
    std::vector<int> all(58);
    std::iota(all.begin(), all.end(), 2);
    EXPECT_EQ(seen, all);

    const auto plain = [](const QString& s) { return text::FoldPersian(s.normalized(QString::NormalizationForm_KC)); };
    const auto page = [&](int n) {
        return plain(test::ProgramOutput("pdftotext",
                                         {"-layout", "-f", QString::number(n), "-l", QString::number(n), path, "-"}));
    };
    const QString last = page(int(bands.size()));
    EXPECT_TRUE(last.contains(plain("کلید دوم"))) << last.toStdString();
    EXPECT_TRUE(last.contains(plain(headings[59])));
    EXPECT_TRUE(last.contains("459"));
    EXPECT_TRUE(last.contains(plain("جمع")));
    EXPECT_FALSE(page(2).contains(plain(headings[59])));
}

// Files and paper take the whole report with its totals: while the rows
// still come, the export is disabled, and a door that asks anyway is told
// to wait.
TEST_F(OneReport, ExportAndPrintWaitForTheLastRow)
{
    db().execute("update tblKelvoReport set SQLQuery = ? where ID = 2",
                 {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) "
                  "SELECT i FROM n"});
    control.RunReport(kInvoices);
    ASSERT_TRUE(control.isRunning());
    auto* exportButton = control.findChild<QToolButton*>("cmdExport");
    ASSERT_TRUE(exportButton);
    EXPECT_FALSE(exportButton->isEnabled());
    control.chooseExport(ExportFormat::Csv);
    ASSERT_FALSE(prompter.entries().isEmpty());
    EXPECT_EQ(prompter.last().text, kStillRunningMessage);
    control.cancel();
    test::WaitForRun(control);
    EXPECT_TRUE(exportButton->isEnabled());
}
