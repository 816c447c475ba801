// The embedded store's ORDER BY of 1,000,000 rows by a Persian text column
// of 50,000 names, in the store's collation against SQLite's own byte order
// (COLLATE Latin1_General_BIN): target at most 2 times it. Each is read to
// the last row through the store's cursor; the best of three runs.
//   store_order [FOLDER]   (a catalogue made there once, /tmp/kelvo-store-order by default)
#include "platform/db/RowBatch.h"
#include "platform/db/sqlite/SqliteBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace kelvo;

namespace {

// A Persian name of four syllables, one of 50,000 for the row.
QString PersianName(qsizetype row)
{
    static const char* const syllables[] = {"آ",  "با", "پر", "تی", "ثم", "جو", "چه", "حس", "خا", "دل",
                                            "ذر", "را", "زه", "ژا", "سی", "شی", "صد", "طا", "عل", "غز",
                                            "فر", "قا", "کا", "گل", "لی", "مه", "نس", "وا", "هو", "یا"};
    qsizetype k = (row * 7919) % 50000;
    QString name;
    for (int i = 0; i < 4; ++i, k /= 30)
        name += QString::fromUtf8(syllables[k % 30]);
    return name;
}

double BestOfThree(db::SqliteBackend& store, const QString& sql, qsizetype* rows)
{
    double best = 1e18;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<db::Cursor> cursor = store.query(sql, {});
        db::RowBatch batch(1);
        *rows = 0;
        while (cursor->fetchBatch(batch, 4096)) {
            *rows += batch.rowCount();
            batch = db::RowBatch(1);
        }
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
            store.execute(QStringLiteral("INSERT INTO tblNames VALUES (?, ?)"), {r, PersianName(r)});
        store.executeScript(QStringLiteral("COMMIT"));
    }
    db::SqliteBackend store(db::CataloguePath(folder, name));
    qsizetype rows = 0;
    const double persian = BestOfThree(store, QStringLiteral("SELECT Name FROM tblNames ORDER BY Name"), &rows);
    const double binary =
        BestOfThree(store, QStringLiteral("SELECT Name FROM tblNames ORDER BY Name COLLATE Latin1_General_BIN"), &rows);
    std::printf("ORDER BY Name  %7.0f ms  Persian collation\n", persian);
    std::printf("ORDER BY Name  %7.0f ms  BINARY\n", binary);
    std::printf("%lld rows: %.2f x BINARY (target at most 2)\n", static_cast<long long>(rows), persian / binary);
    return 0;
}
