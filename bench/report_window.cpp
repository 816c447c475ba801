// The report display control on the 1,000,000-row benchmark fact table, in a
// real (offscreen) window: the time from the statement's first row to the
// first screen of rows drawn, the time until every row is loaded, and the
// loaded grid's resident memory against the size of the same rows as CSV.
// Targets: the first screen within 1 s of the first row; resident memory at
// most 1.5 times the CSV size (the cells are kept column by column, repeated
// texts once and small numbers in one or two bytes).
//
//   report_window [FOLDER]   (FOLDER keeps the large demo catalogue; the
//                             report_run benchmark makes the same one)
#include "BenchSupport.h"
#include "front/ui/Windows.h"
#include "platform/db/Connection.h"
#include "platform/db/RowStream.h"
#include "platform/db/sqlite/SqliteBackend.h"
#include "presentation/ReportExport.h"
#include "presentation/ResultModel.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "schema/demo/Catalogue.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

const char* kStatement = "Select ID, ProductID, CustomerID, Quantity, Amount, FactDate, FarsiFactDate from "
                         "tblBenchFact";

// Resident memory of this process, in bytes.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : temporary.path();
    const QString connectionString = kelvo::bench::LargeDemoCatalogue(folder);
    qint32 report = 0;
    {
        kelvo::db::Connection db(connectionString);
        kelvo::db::Recordset rs =
            db.openRecordset(QStringLiteral("select ID from tblKelvoReport where Alias = 'BenchFact'"));
        report = !rs.eof() ? rs.value(0).toInt()
                           : db.execute(QStringLiteral("insert into tblKelvoReport (Title, Alias, CreatorID, SQLQuery, "
                                                       "IsStoredProcedure) values (N'جدول واقعیت آزمون', 'BenchFact', "
                                                       "1, ?, 0)"),
                                        {QString::fromLatin1(kStatement)})
                                 .lastInsertId.toInt();
    }

    kelvo::front::ScriptedPrompter prompter;
    kelvo::bench::NoWindows windows;
    kelvo::presentation::KelvoReport control(prompter, windows);
    control.setOleConnectionString(connectionString);
    control.resize(1200, 800);
    control.show();
    app.processEvents();
    const qint64 before = ResidentBytes();

    QElapsedTimer clock;
    double firstRow = -1, firstScreen = -1, loaded = -1;
    kelvo::presentation::ReportGrid* grid = control.ResultGrid();
    QObject::connect(grid->resultModel(), &QAbstractItemModel::rowsInserted, &control, [&] {
        if (firstRow >= 0)
            return;
        firstRow = clock.elapsed();
        grid->viewport()->repaint(); // the first screen of rows, drawn now
        firstScreen = clock.elapsed();
    });
    QEventLoop loop;
    QObject::connect(&control, &kelvo::presentation::KelvoReport::runEnded, &loop, [&] {
        loaded = clock.elapsed();
        loop.quit();
    });
    clock.start();
    control.RunReport(report);
    loop.exec();
    app.processEvents();
    const qint64 after = ResidentBytes();

    const QString csv = QDir(folder).filePath(QStringLiteral("window.csv"));
    control.exportTo(kelvo::presentation::ExportFormat::Csv, csv);
    const qint64 csvBytes = QFileInfo(csv).size();
    const qint64 rows = grid->resultModel()->table().rowCount();
    std::printf("%lld rows in the grid\n", static_cast<long long>(rows));
    std::printf("  first screen %.0f ms after the first row (target under 1000 ms)\n", firstScreen - firstRow);
    std::printf("  first row after %.0f ms, every row after %.0f ms\n", firstRow, loaded);
    std::printf(
        "  resident memory of the loaded grid %.1f MB, CSV of the rows %.1f MB: ratio %.2f (target at most 1.5)\n",
        (after - before) / 1048576.0, csvBytes / 1048576.0, double(after - before) / double(csvBytes));
    std::printf("  the table itself holds %.1f MB\n", grid->resultModel()->table().byteSize() / 1048576.0);
    return prompter.entries().isEmpty() ? 0 : 1;
}
