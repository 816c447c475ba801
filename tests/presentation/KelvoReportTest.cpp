// The report display control as a real widget (offscreen) over a copy of
// the demo catalogue: runs, parameters, cancel, failures and exports.
#include "presentation/ui/KelvoReport.h"
#include "controls/ui/KelvoDate.h"
#include "controls/ui/KelvoSelector.h"
#include "presentation/Messages.h"
#include "presentation/ResultModel.h"
#include "presentation/ui/ParameterForm.h"
#include "presentation/ui/ReportGrid.h"
#include "support/ReportRuns.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowFixture.h"
#include "text/PersianText.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::presentation;
using Kind = front::ScriptedPrompter::Kind;

namespace {

struct DisplayControl : ::testing::Test, test::DemoDisplayControl {
    // Runs a report and waits until its run has ended (ten seconds at most).
    void run(qint32 report) { test::RunToEnd(control, report); }
    qint32 addReport(const QString& query)
    {
        return catalogue.connection()
            .execute("insert into tblKelvoReport (Title, CreatorID, SQLQuery, IsStoredProcedure) values (?, 1, ?, 0)",
                     {QVariant(QStringLiteral("آزمون ") + QString::number(qHash(query))), QVariant(query)})
            .lastInsertId.toInt();
    }
    ReportGrid& grid() { return *control.ResultGrid(); }
};

} // namespace

TEST_F(DisplayControl, ARunFillsTheGridWithTheLayoutAndTheRowsOfItsStatement)
{
    run(2);
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().details.toStdString();
    db::Recordset direct = catalogue.connection().openRecordset(control.definition()->query);
    EXPECT_EQ(grid().TextMatrix(0, 1), direct.fieldName(0));
    EXPECT_FALSE(grid().TextMatrix(0, 1).trimmed().isEmpty() && grid().TextMatrix(0, 2).trimmed().isEmpty());
    int row = 1;
    for (; !direct.eof(); direct.moveNext(), ++row)
        for (int c = 0; c < direct.fieldCount(); ++c)
            ASSERT_EQ(grid().TextMatrix(row, c + 1), direct.value(c).toString()) << row << "," << c;
    EXPECT_EQ(grid().TextMatrix(1, 0), "1");
    // The stored layout: widths in twips and alignments; the totals row.
    const std::optional<ColumnLayout> amount = control.definition()->layoutOf(4);
    ASSERT_TRUE(amount);
    EXPECT_NEAR(grid().ColWidth(4), amount->width, 15);
    EXPECT_EQ(grid().ColAlignment(4), amount->alignment);
    if (amount->makeSum) {
        EXPECT_EQ(grid().Rows(), row + 1);
        EXPECT_EQ(grid().TextMatrix(row, 0), "جمع");
    }
    EXPECT_TRUE(control.findChild<QLabel*>("lblProgress")->text().contains("1500"));

    // Sorting by a heading and the quick filter act on the loaded rows.
    control.findChild<QLineEdit*>("txtFilter")->setText(grid().TextMatrix(3, 3));
    const int shown = grid().resultModel()->rowCount() - (amount->makeSum ? 1 : 0);
    EXPECT_LT(shown, 1500);
    EXPECT_GE(shown, 1);
    // The row count follows the filter, in the digits the user chose.
    auto* status = control.findChild<QLabel*>("lblProgress");
    EXPECT_EQ(status->text(), QStringLiteral("%1 از 1500 سطر").arg(shown));
    control.findChild<QToolButton*>("cmdPersianDigits")->click();
    EXPECT_EQ(status->text(), text::PersianDigits(QStringLiteral("%1 از 1500 سطر").arg(shown)));
    EXPECT_EQ(grid().resultModel()->headerData(0, Qt::Vertical).toString(), QStringLiteral("۱"));
    control.findChild<QToolButton*>("cmdPersianDigits")->click();
    control.findChild<QLineEdit*>("txtFilter")->clear();
    EXPECT_TRUE(status->text().startsWith("1500 "));
}

TEST_F(DisplayControl, ShownParametersAreAskedOnTheFormAndRefusedWhenEmpty)
{
    const int department = 2;
    windows.modalScripts.enqueue([&](QWidget& form) {
        test::Click(form, "cmdOK"); // nothing chosen yet: refused
        auto* selector = test::Child<controls::KelvoSelector>(form, "parDepartmentID");
        selector->setID(department);
        test::Click(form, "cmdOK");
        return static_cast<QDialog&>(form).result();
    });
    run(4);
    EXPECT_EQ(windows.opened, QStringList{"ParameterForm"});
    ASSERT_EQ(prompter.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(prompter.last().text, kEmptyParameterMessage.arg("واحد سازماني"));
    const int employees =
        test::Scalar(catalogue.connection(), "select count(*) from tblEmployee where DepartmentID = ?", {department})
            .toInt();
    EXPECT_EQ(grid().resultModel()->table().rowCount(), employees);

    // Cancel on the form runs nothing.
    const int asked = windows.opened.size();
    run(4);
    EXPECT_EQ(windows.opened.size(), asked + 1);
    EXPECT_EQ(grid().resultModel()->table().rowCount(), employees);
}

TEST_F(DisplayControl, CancelKeepsTheRowsShownAndFailuresAreReported)
{
    const qint32 endless = addReport("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                     "WHERE i < 2000000000) SELECT i as 'شماره' FROM n");
    QObject::connect(grid().resultModel(), &QAbstractItemModel::rowsInserted, &control, [this] {
        if (grid().resultModel()->rowCount() >= 10000)
            control.cancel();
    });
    run(endless);
    EXPECT_FALSE(control.isRunning());
    EXPECT_GE(grid().resultModel()->rowCount(), 10000);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, kRunCancelledMessage);

    prompter.clear();
    run(addReport("Select * from tblMissing"));
    ASSERT_EQ(prompter.entriesOf(Kind::Error).size(), 1);
    EXPECT_TRUE(prompter.last().details.contains("tblMissing"));

    prompter.clear();
    run(addReport("   "));
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().text, kNoQueryMessage);
}

// A new report replaces the one shown only once it starts: a cancelled
// parameter form keeps the report, its rows and its buttons, and what the
// replaced run still had queued reaches nothing of the new one.
TEST_F(DisplayControl, ANewReportReplacesTheShownOneOnlyWhenItStarts)
{
    const qint32 withButton =
        test::Scalar(catalogue.connection(), "select min(ReportID) from tblKelvoReportButtons").toInt();
    const auto buttons = [&] {
        return control.findChildren<QAbstractButton*>(QRegularExpression("^cmdButton")).size();
    };
    run(withButton);
    const int rows = grid().resultModel()->rowCount();
    ASSERT_GT(rows, 0);
    ASSERT_EQ(buttons(), 1);
    windows.modalScripts.enqueue([](QWidget&) { return int(QDialog::Rejected); });
    run(4);
    EXPECT_EQ(control.definition()->id, withButton);
    EXPECT_EQ(grid().resultModel()->rowCount(), rows);
    EXPECT_EQ(buttons(), 1);

    // A run streaming on while the next report's form is open.
    control.RunReport(addReport("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 2000000000) SELECT i as 'شماره' FROM n"));
    windows.modalScripts.enqueue([&](QWidget& form) {
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 300)
            QCoreApplication::processEvents();
        test::Child<controls::KelvoSelector>(form, "parDepartmentID")->setID(2);
        test::Click(form, "cmdOK");
        return static_cast<QDialog&>(form).result();
    });
    control.RunReport(4);
    test::WaitForRun(control);
    EXPECT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
    EXPECT_EQ(control.definition()->id, 4);
    EXPECT_EQ(grid().resultModel()->table().rowCount(),
              test::Scalar(catalogue.connection(), "select count(*) from tblEmployee where DepartmentID = 2").toInt());
    EXPECT_EQ(buttons(), 0);
}

// A procedure that gives several result sets: the first with columns is
// shown, under its own headings, and the status says how many more came.
TEST_F(DisplayControl, TheFirstResultSetOfAProcedureIsShownAndTheOthersCounted)
{
    db::Connection& db = catalogue.connection();
    db.execute("CREATE PROCEDURE spTwoSets AS SET NOCOUNT ON; "
               "SELECT ID, FirstName FROM tblEmployee WHERE ID <= 3 ORDER BY ID; "
               "SELECT ID, Name FROM tblDepartment");
    const qint32 report =
        db.execute("insert into tblKelvoReport (Title, CreatorID, SQLSP, IsStoredProcedure) values (?, 1, ?, 1)",
                   {QStringLiteral("دو مجموعه"), QStringLiteral("spTwoSets")})
            .lastInsertId.toInt();
    run(report);
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().details.toStdString();
    const ResultTable& table = grid().resultModel()->table();
    EXPECT_EQ(table.columns(), (QStringList{"ID", "FirstName"}));
    EXPECT_EQ(table.rowCount(), 3);
    const QString status = control.findChild<QLabel*>("lblProgress")->text();
    EXPECT_TRUE(status.startsWith("3 ")) << status.toStdString();
    EXPECT_TRUE(status.contains(kOtherResultSetsNote.arg(1))) << status.toStdString();
}

TEST_F(DisplayControl, TheRowsShownAreExportedToCsvAndExcel)
{
    run(1);
    ASSERT_GT(grid().resultModel()->table().rowCount(), 0);
    const QString csv = catalogue.folder() + "/employees.csv";
    const QString xlsx = catalogue.folder() + "/employees.xlsx";
    control.exportTo(ExportFormat::Csv, csv);
    control.exportTo(ExportFormat::Xlsx, xlsx);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), grid().resultModel()->table().rowCount() + 1);
    EXPECT_TRUE(QFileInfo::exists(xlsx));

    // A PDF of several pages, the headings repeated on each.
    const QString pdf = catalogue.folder() + "/employees.pdf";
    control.exportTo(ExportFormat::Pdf, pdf);
    QFile document(pdf);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    const QByteArray bytes = document.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 5);

    // The print preview shows the same pages.
    int previewPages = 0;
    windows.modalScripts.enqueue([&](QWidget& preview) {
        QApplication::processEvents();
        previewPages = preview.findChild<QPrintPreviewWidget*>()->pageCount();
        return 0;
    });
    test::Click(*control.findChild<QMenu*>("mnuExport"), "mnuPrint");
    EXPECT_GE(previewPages, 5);
}

TEST_F(DisplayControl, TheStoredShapingIsAppliedToTheFetchedRows)
{
    db::Connection& db = catalogue.connection();
    const int invoices = test::Scalar(db, "select count(*) from tblInvoice").toInt();
    // Row colours as the demo stores them: unsettled invoices (grid column 5
    // holds 0) in red.
    run(2);
    const ResultTable& shown = grid().resultModel()->table();
    ASSERT_EQ(shown.rowCount(), invoices);
    int unsettled = -1, settled = -1;
    for (int r = 0; r < 50 && (unsettled < 0 || settled < 0); ++r)
        (shown.text(r, 4) == "0" ? unsettled : settled) = r;
    ASSERT_GE(unsettled, 0);
    ASSERT_GE(settled, 0);
    ASSERT_TRUE(grid().coloursOf(unsettled));
    EXPECT_EQ(grid().coloursOf(unsettled)->text, std::optional<quint32>(0x0000FF));
    EXPECT_FALSE(grid().coloursOf(unsettled)->background); // type 1: the text only
    EXPECT_FALSE(grid().coloursOf(settled));

    // A running total of the amounts (grid column 4) as grid column 6, then
    // rows merged while they agree on being settled, the totals summed.
    db.execute("insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name, GeneralExpression, "
               "FirstRowExpression) values (2, 0, 'جمع تا اين فاكتور', 'P6+C4', 'C4')");
    control.RefreshReport();
    ASSERT_EQ(grid().resultModel()->table().columnCount(), 6);
    EXPECT_EQ(grid().TextMatrix(0, 6), "جمع تا اين فاكتور");
    Number running;
    for (int r = 0; r < 5; ++r) {
        running = *running.plus(*grid().resultModel()->table().cellNumber(r, 3));
        EXPECT_EQ(grid().resultModel()->table().cellNumber(r, 5), running) << r;
    }
    db.execute("update tblKelvoReport set IsMerged = 1 where ID = 2");
    db.execute("update tblKelvoReportLayout set MergeType = 1 where ReportID = 2 and ColumnNumber = 5");
    db.execute("update tblKelvoReportLayout set MergeType = 2 where ReportID = 2 and ColumnNumber = 4");
    control.ReapplyLayout();
    QList<Number> groups;
    QString last;
    for (db::Recordset rs = db.openRecordset(control.definition()->query); !rs.eof(); rs.moveNext()) {
        if (groups.isEmpty() || rs.value(4).toString() != last)
            groups << Number();
        db::RowBatch cell(1);
        cell.appendValue(rs.value(3));
        groups.last() = *groups.last().plus(*CellNumber(cell, 0, 0));
        last = rs.value(4).toString();
    }
    const ResultTable& merged = grid().resultModel()->table();
    ASSERT_EQ(merged.rowCount(), groups.size());
    EXPECT_LT(merged.rowCount(), invoices);
    for (int r = 0; r < std::min<qsizetype>(5, groups.size()); ++r)
        EXPECT_EQ(merged.cellNumber(r, 3), groups[r]) << r;
    EXPECT_FALSE(control.AlternateShown());

    // Distributed by being settled (grid column 5) with the totals under it:
    // the alternate grid is the one shown.
    db.execute("update tblKelvoReport set IsMerged = 0, MakeTranspose = 1 where ID = 2");
    db.execute("update tblKelvoReportLayout set TransposeType = 1 where ReportID = 2 and ColumnNumber = 5");
    db.execute("update tblKelvoReportLayout set TransposeType = 2 where ReportID = 2 and ColumnNumber = 4");
    control.RefreshReport();
    ASSERT_TRUE(control.AlternateShown());
    EXPECT_TRUE(control.AlternateGrid()->isVisibleTo(&control));
    EXPECT_FALSE(control.ResultGrid()->isVisibleTo(&control));
    const ResultTable& spread = control.AlternateGrid()->resultModel()->table();
    EXPECT_EQ(spread.rowCount(), invoices);
    EXPECT_TRUE(spread.columns().contains("0") && spread.columns().contains("1"));
    // A text file of the distributed presentation leaves out the columns
    // its layout hides there.
    db.execute("insert into tblKelvoReportTranspose (ReportID, ColumnNumber, Width, InvisibleInTextFile) "
               "values (2, 1, 900, 1)");
    control.RefreshReport();
    const QString csv = catalogue.folder() + "/spread.csv";
    control.exportTo(ExportFormat::Csv, csv);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString headings = QString::fromUtf8(file.readLine()).trimmed();
    EXPECT_FALSE(headings.contains(spread.columns().first())) << headings.toStdString();
    EXPECT_EQ(headings.count(u','), spread.columnCount() - 2);
    // A new run starts from the plain grid again.
    db.execute("update tblKelvoReport set MakeTranspose = 0 where ID = 2");
    run(2);
    EXPECT_FALSE(control.AlternateShown());
    EXPECT_TRUE(control.ResultGrid()->isVisibleTo(&control));
}

// The parameter forms fit the screen and show their titles, and a
// selector's name box holds its longest name; pictures of them and of a
// result when KELVO_SHOTS_DIR names a folder.
TEST_F(DisplayControl, ParameterFormsFitTheScreenAndTheirNames)
{
    const QString folder = test::PicturesFolder();
    windows.modalScripts.enqueue([&](QWidget& form) {
        auto* selector = test::Child<controls::KelvoSelector>(form, "parDepartmentID");
        selector->setID(2);
        test::ShowFitted(form, folder, "ParameterForm");
        const QLineEdit* name = test::Child<QLineEdit>(*selector, "txtName");
        for (const controls::SelectorRow& row : selector->rows())
            EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(row.name)) << row.name.toStdString();
        EXPECT_GE(form.width(), form.fontMetrics().horizontalAdvance(form.windowTitle()));
        test::Click(form, "cmdOK");
        return static_cast<QDialog&>(form).result();
    });
    run(4);
    windows.modalScripts.enqueue([&](QWidget& form) {
        test::ShowFitted(form, folder, "ParameterFormDates");
        return 0;
    });
    run(5);
    run(2);
    if (!folder.isEmpty()) {
        EXPECT_TRUE(control.grab().save(folder + "/KelvoReport.png"));
    }
}

// The dates of a range: one typed that is not a date is named, a from-date
// after its to-date is asked about before the run, and the next run of the
// report in this session starts with the values last accepted.
TEST_F(DisplayControl, TheParameterFormChecksItsDatesAndRemembersThem)
{
    const auto box = [](QWidget& form, const char* name) {
        return test::Child<controls::KelvoDate>(form, QLatin1String(name));
    };
    const auto type = [](controls::KelvoDate& date, const QString& text) {
        auto* entry = test::Child<QLineEdit>(date, "txtDate");
        entry->setText(text);
        Q_EMIT entry->editingFinished();
    };
    windows.modalScripts.enqueue([&](QWidget& form) {
        auto& from = *box(form, "parFromDate");
        auto& to = *box(form, "parToDate");
        type(from, "14031301");
        type(to, QStringLiteral("۱۴۰۳۰۱۰۱"));
        test::Click(form, "cmdOK");
        EXPECT_EQ(prompter.last().text, QStringLiteral("«14031301» تاريخ درستي نيست: چنين ماه يا روزي در تقويم نيست."));
        EXPECT_TRUE(form.isVisible());
        type(from, "1403-02-01");
        prompter.answerNo();
        test::Click(form, "cmdOK");
        EXPECT_EQ(prompter.last().text,
                  QStringLiteral("«از تاريخ» (1403/02/01) پس از «تا تاريخ» (1403/01/01) است و گزارش سطري نخواهد "
                                 "داشت. با همين تاريخها اجرا شود؟"));
        EXPECT_TRUE(form.isVisible());
        type(to, "1403/03/01");
        test::Click(form, "cmdOK");
        return static_cast<QDialog&>(form).result();
    });
    run(5);
    const QString title =
        catalogue.connection().openRecordset("select Title from tblKelvoReport where ID = 5").value(0).toString();
    EXPECT_EQ(control.caption(), title + QStringLiteral(" — از تاريخ: 1403/02/01، تا تاريخ: 1403/03/01"));
    windows.modalScripts.enqueue([&](QWidget& form) {
        EXPECT_EQ(box(form, "parFromDate")->Text(), "1403/02/01");
        EXPECT_EQ(box(form, "parToDate")->Text(), "1403/03/01");
        return 0;
    });
    control.RunReport(5);
    EXPECT_TRUE(windows.modalScripts.isEmpty());
}

// A window closed while its report runs leaves no worker behind: the
// control stops the statement and waits for it.
TEST(DisplayControlLifetime, DestroyingTheControlDuringARunStopsIt)
{
    test::TempCatalogue catalogue = test::TempCatalogue::demo();
    const qint32 endless = catalogue.connection()
                               .execute("insert into tblKelvoReport (Title, CreatorID, SQLQuery) values (N'بي پايان', "
                                        "1, 'WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                        "2000000000) SELECT i FROM n')")
                               .lastInsertId.toInt();
    front::ScriptedPrompter prompter;
    test::TestWindows windows;
    QElapsedTimer timer;
    timer.start();
    {
        KelvoReport control(prompter, windows);
        control.setOleConnectionString(catalogue.connectionString());
        control.RunReport(endless);
        ASSERT_TRUE(control.isRunning());
        QThread::msleep(100);
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(prompter.entries().isEmpty());
}

// The PDF read by a real reader: pages turn into pictures, and the text on
// them stands right to left, the first column at the right edge.
TEST_F(DisplayControl, ThePdfReadsRightToLeftInAPdfReader)
{
    run(2);
    const QString pdf = catalogue.folder() + "/invoices.pdf";
    control.exportTo(ExportFormat::Pdf, pdf);

    QProcess toImage;
    toImage.start("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", pdf, catalogue.folder() + "/page"});
    ASSERT_TRUE(toImage.waitForFinished(60000)) << "pdftoppm (poppler-utils) is needed";
    EXPECT_EQ(toImage.exitCode(), 0);
    EXPECT_FALSE(QDir(catalogue.folder()).entryList({"page*.png"}).isEmpty());

    QProcess toText;
    toText.start("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    ASSERT_TRUE(toText.waitForFinished(60000));
    // The reader gives the letters in their joined forms: compare them plain.
    const QString page =
        text::FoldPersian(QString::fromUtf8(toText.readAllStandardOutput()).normalized(QString::NormalizationForm_KC));
    const QStringList headings = grid().resultModel()->table().columns();
    const auto plain = [](const QString& s) { return text::FoldPersian(s.normalized(QString::NormalizationForm_KC)); };
    EXPECT_TRUE(page.contains(plain(control.definition()->title))) << page.left(300).toStdString();
    const qsizetype first = page.indexOf(plain(headings.first()));
    const qsizetype last = page.indexOf(plain(headings.last()));
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    EXPECT_GT(first, last); // on one line, the first column's heading comes rightmost
}
