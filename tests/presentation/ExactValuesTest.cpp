// A report's numbers are the database's numbers to the last digit, in
// every output: decimals of 38 digits, bigints past 2^53 and numbers held as
// text, summed, merged and distributed exactly, through the grid, CSV,
// xlsx, PDF and the command line alike.
#include "platform/db/Connection.h"
#include "presentation/Messages.h"
#include "presentation/ReportDefinition.h"
#include "presentation/ReportExport.h"
#include "presentation/ResultModel.h"
#include "presentation/RunStatement.h"
#include "presentation/ui/ReportGrid.h"
#include "support/ProgramRun.h"
#include "support/QStringPrinter.h"
#include "support/ReportRuns.h"
#include "support/WrittenFiles.h"
#include "text/PersianText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::presentation;

namespace {

struct ExactValues : ::testing::Test, test::DemoDisplayControl {
    db::Connection& db() { return catalogue.connection(); }
    qint32 report = 0;

    void SetUp() override
    {
        db().execute("CREATE TABLE tblLedger (ID int, Code int, Grp nvarchar(10), Amount decimal(18,2), "
                     "Big bigint, Words nvarchar(20), Made datetime)");
        db().execute("INSERT INTO tblLedger VALUES (1, 14001, N'الف', 0.10, 9007199254740993, N'10.5', '2024-01-01')");
        db().execute("INSERT INTO tblLedger VALUES (2, 14002, N'الف', 0.20, 1234567890123456789, N'۰.۲۵', "
                     "'2024-02-01')");
        db().execute("INSERT INTO tblLedger VALUES (3, 14003, N'ب', -0.30, 1, NULL, '2024-03-01')");
        report = db().execute("insert into tblKelvoReport (Title, CreatorID, SQLQuery) values (N'دفتر', 1, "
                              "N'Select ID, Code, Grp, Amount, Big, Words, Made from tblLedger order by ID')")
                     .lastInsertId.toInt();
        // Amount, Big and Words are summed in the totals row.
        for (int column = 1; column <= 7; ++column)
            db().execute("insert into tblKelvoReportLayout (ReportID, ColumnNumber, Alignment, Width, MergeType, "
                         "TransposeType, MakeSum) values (?, ?, 4, 1200, 0, 0, ?)",
                         {report, column, column >= 4 && column <= 6 ? 1 : 0});
    }

    ResultModel& shown()
    {
        return *(control.AlternateShown() ? control.AlternateGrid() : control.ResultGrid())->resultModel();
    }
    QStringList row(int r)
    {
        QStringList cells;
        for (int c = 0; c < shown().columnCount(); ++c)
            cells << shown().index(r, c).data().toString();
        return cells;
    }
    QString exported(ExportFormat format, const QString& name)
    {
        const QString path = catalogue.folder() + '/' + name;
        control.exportTo(format, path);
        return path;
    }
};

} // namespace

TEST_F(ExactValues, TotalsAreExactInTheGridAndInEveryFile)
{
    test::RunToEnd(control, report);
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
    // Codes ungrouped, the decimal at its scale, the bigint whole, the
    // dates in the Persian calendar; the totals row exact.
    EXPECT_EQ(row(0), (QStringList{"1", "14001", "الف", "0.10", "9,007,199,254,740,993", "10.5", "1402/10/11"}));
    EXPECT_EQ(shown().headerData(3, Qt::Vertical).toString(), "جمع");
    EXPECT_EQ(row(3), (QStringList{"", "", "", "0.00", "1,243,575,089,378,197,783", "10.75", ""}));

    const QByteArray csv = test::ReadFile(exported(ExportFormat::Csv, "ledger.csv"));
    const QList<QByteArray> lines = csv.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(QString::fromUtf8(lines[1].trimmed()), "1,14001,الف,0.10,9007199254740993,10.5,2024-01-01");
    EXPECT_EQ(QString::fromUtf8(lines[3].trimmed()), "3,14003,ب,-0.30,1,,2024-03-01");
    EXPECT_EQ(QString::fromUtf8(lines[4].trimmed()), "جمع,,,0.00,1243575089378197783,10.75,");
    // The command line writes the same bytes.
    const QString byProgram = catalogue.folder() + "/program.csv";
    const test::ProgramOutcome o =
        test::RunProgram({"run", "--connection", catalogue.connectionString(), "--report", QString::number(report),
                          "--format", "csv", "--output", byProgram, "--position", "1"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(test::ReadFile(byProgram), csv);

    // xlsx: numbers of up to 15 digits are number cells, longer ones their
    // exact digits as text, the totals row included; a note says so.
    const QString xlsx = exported(ExportFormat::Xlsx, "ledger.xlsx");
    EXPECT_EQ(prompter.last().text, kLongNumbersNote.arg(3)); // two bigints and their total
    const QString sheet = test::WorkbookPart(xlsx, "xl/worksheets/sheet1.xml");
    const auto cell = [&](const QString& at) {
        const QRegularExpressionMatch m =
            QRegularExpression(
                QStringLiteral("<c r=\"%1\"[^>]*>(?:<v>([^<]*)</v>|<is><t[^>]*>([^<]*)</t></is>)").arg(at))
                .match(sheet);
        return m.hasMatch() ? m.captured(1) + m.captured(2) : QString("(none)");
    };
    EXPECT_EQ(cell("D2"), "0.1");
    EXPECT_EQ(cell("E2"), "9007199254740993");
    EXPECT_EQ(cell("E3"), "1234567890123456789");
    EXPECT_EQ(cell("E5"), "1243575089378197783");
    EXPECT_EQ(cell("D5"), "0");
    EXPECT_EQ(cell("F5"), "10.75");
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"E2\"[^>]*t=\"inlineStr\"")));
    EXPECT_TRUE(test::WorkbookPart(xlsx, "xl/styles.xml").contains("formatCode=\"#,##0.00\""));

    // Paper shows what the grid shows.
    const QString paper = test::PdfText(exported(ExportFormat::Pdf, "ledger.pdf"));
    EXPECT_TRUE(paper.contains("1,243,575,089,378,197,783")) << paper.toStdString();
    EXPECT_TRUE(paper.contains("9,007,199,254,740,993"));
    EXPECT_TRUE(paper.contains("-0.30"));
}

// A merge sums exactly and joins a date column's dates, each shown as a
// date; a distribution keeps its value column's type.
TEST_F(ExactValues, MergesAndDistributionsKeepTheValuesAndTheirTypes)
{
    db().execute("update tblKelvoReport set IsMerged = 1 where ID = ?", {report});
    db().execute("update tblKelvoReportLayout set MergeType = 1 where ReportID = ? and ColumnNumber = 3", {report});
    db().execute("update tblKelvoReportLayout set MergeType = 2 where ReportID = ? and ColumnNumber in (4, 5, 6)",
                 {report});
    db().execute("update tblKelvoReportLayout set MergeType = 3 where ReportID = ? and ColumnNumber = 7", {report});
    test::RunToEnd(control, report);
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
    EXPECT_EQ(row(0), (QStringList{"1", "14001", "الف", "0.30", "1,243,575,089,378,197,782", "10.75",
                                   "1402/10/11، 1402/11/12"}));
    const QString minus = QStringLiteral("\u200E-"); // kept before the digits right to left
    EXPECT_EQ(row(1), (QStringList{"3", "14003", "ب", minus + "0.30", "1", "", "1402/12/11"}));
    EXPECT_EQ(shown().rowCount(), 3);

    // Spread by the group: the amounts stay decimals of two places, the
    // dates dates.
    db().execute("update tblKelvoReport set IsMerged = 0, MakeTranspose = 1, SQLQuery = "
                 "N'Select Code, Grp, Amount, Made from tblLedger order by ID' where ID = ?",
                 {report});
    db().execute("delete from tblKelvoReportLayout where ReportID = ?", {report});
    for (int column = 1; column <= 4; ++column)
        db().execute("insert into tblKelvoReportLayout (ReportID, ColumnNumber, Alignment, Width, MergeType, "
                     "TransposeType, MakeSum) values (?, ?, 4, 1200, 0, ?, 0)",
                     {report, column,
                      column == 2   ? 1
                      : column >= 3 ? 2
                                    : 0});
    test::RunToEnd(control, report);
    ASSERT_TRUE(control.AlternateShown());
    const QList<db::ColumnType> types = shown().table().types();
    ASSERT_EQ(types.size(), 5);
    EXPECT_EQ(types[1], (db::ColumnType{db::ColumnType::Decimal, 2}));
    EXPECT_EQ(types[2].kind, db::ColumnType::Date);
    EXPECT_EQ(row(0), (QStringList{"14001", "0.10", "1402/10/11", "", ""}));
    EXPECT_EQ(row(2), (QStringList{"14003", "", "", minus + "0.30", "1402/12/11"}));
}

// A sum past 38 digits is refused with a message naming the column, never
// written rounded: in the totals row and in a merge alike.
TEST(ExactSums, ASumPastThirtyEightDigitsIsRefusedByName)
{
    ResultTable table({"گروه", "مبلغ"}, {db::ColumnType::Text, {db::ColumnType::Decimal, 0}});
    auto batch = std::make_shared<db::RowBatch>(2);
    for (int i = 0; i < 2; ++i) {
        batch->appendText(QStringLiteral("الف"));
        batch->appendDecimal(*Decimal::Parse(std::string_view("99999999999999999999999999999999999999")));
    }
    table.append(batch);
    ReportDefinition d;
    ColumnLayout summed;
    summed.columnNumber = 2;
    summed.makeSum = true;
    d.layout = {summed};
    try {
        ColumnTotals(table, PresentationOf(d, table.columns()));
        ADD_FAILURE() << "a sum of 39 digits was taken";
    } catch (const NumberOverflow& e) {
        EXPECT_EQ(e.message(), kNumberOverflowMessage.arg("مبلغ"));
    }
    EXPECT_THROW(MergeRows(table, {MergeType::Base, MergeType::Sum}), NumberOverflow);
    // A later batch that brings the sum back under 38 digits does not hide
    // that it passed them batch by batch.
    auto back = std::make_shared<db::RowBatch>(2);
    back->appendText(QStringLiteral("ب"));
    back->appendDecimal(*Decimal::Parse(std::string_view("-99999999999999999999999999999999999999")));
    ResultTable twice = table;
    twice.append(table.batches().front());
    twice.append(back);
    EXPECT_THROW(ColumnTotals(twice, PresentationOf(d, twice.columns())), NumberOverflow);
}

// A stored layout row whose column number is past the most a report has is
// refused by name, in the viewer and on the command line, instead of sizing
// lists by it.
TEST_F(ExactValues, AColumnNumberPastTheLimitIsRefusedByName)
{
    db().execute("update tblKelvoReport set IsMerged = 1 where ID = ?", {report});
    db().execute("update tblKelvoReportLayout set ColumnNumber = 2000000000, MergeType = 1 where ReportID = ? and "
                 "ColumnNumber = 3",
                 {report});
    const QString message =
        kColumnNumberOutOfRangeMessage.arg("دفتر", "tblKelvoReportLayout").arg(2000000000).arg(5000);
    EXPECT_THROW(LoadReportDefinition(db(), report), UserError);
    const QString output = catalogue.folder() + "/refused.csv";
    const test::ProgramOutcome o =
        test::RunProgram({"run", "--connection", catalogue.connectionString(), "--report", QString::number(report),
                          "--format", "csv", "--output", output, "--position", "1"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains(message)) << o.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
    control.RunReport(report);
    test::WaitForRun(control);
    ASSERT_FALSE(prompter.entries().isEmpty());
    EXPECT_TRUE(prompter.last().text.contains(message)) << prompter.last().text.toStdString();

    // A width past the widest column, the same.
    db().execute("update tblKelvoReportLayout set ColumnNumber = 3, Width = 2000000000 where ReportID = ? and "
                 "ColumnNumber = 2000000000",
                 {report});
    try {
        LoadReportDefinition(db(), report);
        ADD_FAILURE() << "a width of 2,000,000,000 was taken";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(),
                  kColumnWidthOutOfRangeMessage.arg("دفتر", "tblKelvoReportLayout").arg(2000000000).arg(32767));
    }
}
