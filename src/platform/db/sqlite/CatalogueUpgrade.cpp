#include "platform/db/sqlite/CatalogueUpgrade.h"

#include "platform/db/DbError.h"
#include "platform/db/sqlite/SqliteSession.h"

#include <sqlite3.h>

namespace kelvo::db {

namespace {

// The version a catalogue of this program has.
constexpr int kCatalogueVersion = 1;

// A column the repository gained, and the version that added it.
struct AddedColumn {
    int version;
    const char* table;
    const char* column;
    const char* type;
};
constexpr AddedColumn kAddedColumns[] = {
    {1, "tblKelvoReportLayout", "NumberFormat", "nvarchar(20) COLLATE NOCASE"},
    {1, "tblKelvoReportTranspose", "NumberFormat", "nvarchar(20) COLLATE NOCASE"},
};

int UserVersion(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA main.user_version", -1, &stmt, nullptr);
    const int version = stmt && sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return version;
}

// Whether the table exists, and whether it has the column.
std::pair<bool, bool> TableAndColumn(sqlite3* db, const char* table, const char* column)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?)", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    bool hasTable = false, hasColumn = false;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        hasTable = true;
        hasColumn =
            hasColumn || sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), column) == 0;
    }
    sqlite3_finalize(stmt);
    return {hasTable, hasColumn};
}

} // namespace

void UpgradeCatalogue(SqliteSession& backend)
{
    sqlite3* db = backend.handle();
    if (UserVersion(db) >= kCatalogueVersion)
        return;
    try {
        backend.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const DbError&) {
        return; // read-only or busy: the catalogue stays as it is
    }
    try {
        // Another process may have upgraded it meanwhile.
        const int from = UserVersion(db);
        for (const AddedColumn& added : kAddedColumns) {
            if (added.version <= from)
                continue;
            const auto [table, column] = TableAndColumn(db, added.table, added.column);
            if (table && !column)
                backend.executeScript(
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(QLatin1String(added.table), QLatin1String(added.column), QLatin1String(added.type)));
        }
        if (from < kCatalogueVersion)
            backend.executeScript(QStringLiteral("PRAGMA main.user_version = %1").arg(kCatalogueVersion));
        backend.executeScript(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        backend.executeScript(QStringLiteral("ROLLBACK"));
    }
}

} // namespace kelvo::db
