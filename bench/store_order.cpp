// The embedded store's ORDER BY of 1,000,000 rows by a Persian text column
// of 50,000 names, in the store's collation against SQLite's own byte order
// (COLLATE BINARY): target at most 2 times it. Each statement is stepped to
// its last row on one connection with the store's collations; the best of
// three runs.
//   store_order [FOLDER]   (a catalogue made there once, /tmp/kelvo-store-order by default)
#include "platform/db/sqlite/SqliteBackend.h"
#include "platform/db/sqlite/StoreCollation.h"

#include "PersianNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace kelvo;

namespace {

double BestOfThree(sqlite3* db, const char* sql, qsizetype* rows)
{
    double best = 1e18;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        *rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sqlite3_column_text(stmt, 0);
            ++*rows;
        }
        sqlite3_finalize(stmt);
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/kelvo-store-order");
    const QString name = QStringLiteral("Order");
    if (!QFileInfo::exists(db::CataloguePath(folder, name))) {
        std::printf("making 1,000,000 rows in %s ...\n", qPrintable(folder));
        db::CreateCatalogue(folder, name);
        db::SqliteBackend store(db::CataloguePath(folder, name));
        store.execute(QStringLiteral("CREATE TABLE tblNames (ID int, Name nvarchar(40))"), {});
        store.executeScript(QStringLiteral("BEGIN"));
        for (qsizetype r = 0; r < 1000000; ++r)
            store.execute(QStringLiteral("INSERT INTO tblNames VALUES (?, ?)"),
                          {r, QString::fromUtf8(bench::PersianName(r))});
        store.executeScript(QStringLiteral("COMMIT"));
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(db::CataloguePath(folder, name).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::InstallCollations(db);
    qsizetype rows = 0;
    const double persian = BestOfThree(db, "SELECT Name FROM tblNames ORDER BY Name", &rows);
    const double binary = BestOfThree(db, "SELECT Name FROM tblNames ORDER BY Name COLLATE BINARY", &rows);
    sqlite3_close(db);
    std::printf("ORDER BY Name  %7.0f ms  Persian collation\n", persian);
    std::printf("ORDER BY Name  %7.0f ms  BINARY\n", binary);
    std::printf("%lld rows: %.2f x BINARY (target at most 2)\n", static_cast<long long>(rows), persian / binary);
    return 0;
}
