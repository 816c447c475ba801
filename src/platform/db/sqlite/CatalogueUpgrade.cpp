#include "platform/db/sqlite/CatalogueUpgrade.h"

#include "platform/db/DbError.h"
#include "platform/db/sqlite/SqliteSession.h"
#include "platform/db/sqlite/StoreCollation.h"

#include <QList>
#include <QPair>

#include <algorithm>

#include <sqlite3.h>

namespace kelvo::db {

namespace {

// The version a catalogue of this program has.
constexpr int kCatalogueVersion = 2;
// The version from which every text column is in the store's collation.
constexpr int kCollatedVersion = 2;

// A column the repository gained, and the version that added it.
struct AddedColumn {
    int version;
    const char* table;
    const char* column;
    const char* type;
};
constexpr AddedColumn kAddedColumns[] = {
    {1, "tblKelvoReportLayout", "NumberFormat", "nvarchar(20)"},
    {1, "tblKelvoReportTranspose", "NumberFormat", "nvarchar(20)"},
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

// Runs one statement with text values bound; false when it fails.
bool Run(sqlite3* db, const char* sql, const QStringList& values = {})
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_text(stmt, i + 1, values[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Every text column of every table in the store's collation, and the
// views, triggers and indexes that named NOCASE in it too. The definitions
// are rewritten in place, the rows untouched, and every index is rebuilt in
// the new order. Throws when an index cannot be rebuilt (a unique one whose
// texts are now equal).
void CollateStoredText(SqliteSession& backend)
{
    sqlite3* db = backend.handle();
    struct Changed {
        QString type, name, sql;
    };
    QList<Changed> changed;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view', 'trigger', 'index') "
                       "AND sql IS NOT NULL AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                       -1, &stmt, nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto text = [stmt](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
        };
        const QString type = text(0), sql = text(2);
        QString collated = WithNocaseAsTextCollation(sql);
        if (type == QLatin1String("table"))
            collated = WithTextCollation(collated);
        if (collated != sql)
            changed.append({type, text(1), collated});
    }
    sqlite3_finalize(stmt);
    if (changed.isEmpty())
        return;
    int schemaVersion = 0;
    sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &stmt, nullptr);
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        schemaVersion = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    bool ok = Run(db, "PRAGMA writable_schema = ON");
    for (const Changed& c : changed)
        ok = ok && Run(db, "UPDATE sqlite_master SET sql = ? WHERE type = ? AND name = ?", {c.sql, c.type, c.name});
    ok = ok && Run(db, QStringLiteral("PRAGMA schema_version = %1").arg(schemaVersion + 1).toUtf8().constData());
    const QString failure = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    Run(db, "PRAGMA writable_schema = OFF");
    if (!ok)
        throw DbError(
            QStringLiteral("The catalogue's tables cannot be brought to the Persian collation: %1").arg(failure));
    backend.executeScript(QStringLiteral("REINDEX"));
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
        int reached = std::max(from, kCollatedVersion - 1);
        if (from < kCollatedVersion) {
            // Refused, the collation alone is undone: the columns stay, and
            // the next open tries again.
            backend.executeScript(QStringLiteral("SAVEPOINT kv_collate"));
            try {
                CollateStoredText(backend);
                backend.executeScript(QStringLiteral("RELEASE kv_collate"));
                reached = kCollatedVersion;
            } catch (const DbError& e) {
                backend.executeScript(QStringLiteral("ROLLBACK TO kv_collate; RELEASE kv_collate"));
                qWarning("The catalogue's text stays in its former order: %s", qPrintable(e.message()));
            }
        }
        if (reached > from)
            backend.executeScript(QStringLiteral("PRAGMA main.user_version = %1").arg(reached));
        backend.executeScript(QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        // The catalogue stays as it was, and still opens.
        backend.executeScript(QStringLiteral("ROLLBACK"));
        qWarning("The catalogue could not be upgraded: %s", qPrintable(e.message()));
    }
}

} // namespace kelvo::db
