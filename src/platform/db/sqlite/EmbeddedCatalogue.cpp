/*
 * Presents an SQLite catalogue through SQL Server-style system views (sysobjects, syscolumns,
 * systypes and INFORMATION_SCHEMA_*), and maps SQLite declared column types onto SQL Server type
 * names, xtypes and byte lengths. MapDeclaredType is the shared core. The views reach it through
 * two SQL functions that InstallCatalogueViews registers on the connection, which must happen
 * before those views are queried. DeclaredColumnTypes uses it to tell which columns hold dates.
 * Procedures stored in kvstore_procedure and kvstore_parameter appear in the views with ids
 * shifted by kProcedureIdBase.
 */
#include "platform/db/sqlite/EmbeddedCatalogue.h"

#include "platform/db/sqlite/SqliteSession.h"

#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace kelvo::db {

namespace {

// The views add this base to a procedure's id, as ProcedureObjectId does, so procedure 7 is listed
// with id 1000000007.
constexpr qint64 kProcedureIdBase = 1000000000;

// SQL Server's types as systypes lists them. length: bytes of a fixed-size
// type; 0 for a type sized by its declaration, with bytesPerChar bytes per
// declared unit.
struct TypeInfo {
    const char* name;
    int xtype;
    // -1 (xml) is passed on unchanged, both by MapDeclaredType and in systypes.
    int length;
    int bytesPerChar;
};

// Looked up by exact lower-case name, one entry per name.
constexpr TypeInfo kTypes[] = {
    {"image", 34, 16, 0},
    {"text", 35, 16, 0},
    {"uniqueidentifier", 36, 16, 0},
    {"date", 40, 3, 0},
    {"time", 41, 5, 0},
    {"datetime2", 42, 8, 0},
    {"datetimeoffset", 43, 10, 0},
    {"tinyint", 48, 1, 0},
    {"smallint", 52, 2, 0},
    {"int", 56, 4, 0},
    {"smalldatetime", 58, 4, 0},
    {"real", 59, 4, 0},
    {"money", 60, 8, 0},
    {"datetime", 61, 8, 0},
    {"float", 62, 8, 0},
    {"sql_variant", 98, 8016, 0},
    {"ntext", 99, 16, 0},
    {"bit", 104, 1, 0},
    {"decimal", 106, 0, 0},
    {"numeric", 108, 0, 0},
    {"smallmoney", 122, 4, 0},
    {"bigint", 127, 8, 0},
    {"varbinary", 165, 0, 1},
    {"varchar", 167, 0, 1},
    {"binary", 173, 0, 1},
    {"char", 175, 0, 1},
    {"timestamp", 189, 8, 0},
    {"nvarchar", 231, 0, 2},
    {"nchar", 239, 0, 2},
    {"xml", 241, -1, 0},
};

// Names SQLite schemas use for the same types.
const char* sqlServerName(const QString& base)
{
    // An empty declared type, which SQLite allows, maps to sql_variant.
    static const char* const aliases[][2] = {
        {"integer", "int"},    {"boolean", "bit"}, {"blob", "image"},   {"double", "float"},
        {"character", "char"}, {"clob", "ntext"},  {"", "sql_variant"},
    };
    for (const auto& a : aliases)
        if (base == QLatin1String(a[0]))
            return a[1];
    return nullptr;
}

// Storage bytes by precision band: precision 5 gives 5, 18 gives 9 and 38 gives 17.
int decimalLength(int precision)
{
    if (precision <= 9)
        return 5;
    if (precision <= 19)
        return 9;
    if (precision <= 28)
        return 13;
    return 17;
}

// The SQL function kv_type_xtype. typeLength below is kv_type_length; each view column calls
// whichever one it needs.
void typeXtype(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    sqlite3_result_int(ctx, MapDeclaredType(declared).xtype);
}

void typeLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    sqlite3_result_int(ctx, MapDeclaredType(declared).length);
}

// name, xtype, xusertype, length. As on SQL Server, sysname is a user type
// over nvarchar: it shares nvarchar's xtype, and only xusertype tells them apart.
QString systypesRows()
{
    // Built-in types list their xtype as xusertype too, and a declaration-sized type (length 0)
    // shows 8000. Because sysname has xusertype 256, DATA_TYPE in INFORMATION_SCHEMA_COLUMNS,
    // which matches on xusertype, finds "nvarchar" for an nvarchar column rather than "sysname".
    QStringList rows;
    for (const TypeInfo& t : kTypes)
        rows << QStringLiteral("('%1', %2, %2, %3)")
                    .arg(QLatin1String(t.name))
                    .arg(t.xtype)
                    .arg(t.length ? t.length : 8000);
    rows << QStringLiteral("('sysname', 231, 256, 256)");
    return rows.join(QLatin1String(", "));
}

} // namespace

// The pattern splits off the base name and the first size argument; anything after a comma, such
// as a scale, is ignored. For example, "NVARCHAR(50)" gives nvarchar with length 100,
// "varchar(max)" gives -1, "decimal(10,2)" gives 9, and "integer" gives int with 4. A text the
// pattern does not match keeps its whole trimmed, lower-cased form as the base, with no size.
SqlServerType MapDeclaredType(const QString& declared)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_ ]*?)\\s*(?:\\(\\s*([^,)]*)\\s*(?:,[^)]*)?\\))?\\s*$"));
    const auto m = shape.match(declared);
    QString base = m.hasMatch() ? m.captured(1).toLower().simplified() : declared.trimmed().toLower();
    const QString size = m.hasMatch() ? m.captured(2).trimmed().toLower() : QString();
    // Drops a leading sign word, so "unsigned smallint" is looked up as "smallint".
    if (base.startsWith(QLatin1String("unsigned ")) || base.startsWith(QLatin1String("signed ")))
        base = base.section(u' ', 1);
    if (const char* alias = sqlServerName(base))
        base = QLatin1String(alias);
    for (const TypeInfo& t : kTypes) {
        if (base != QLatin1String(t.name))
            continue;
        SqlServerType result{base, t.xtype, t.length};
        // decimal or numeric without a readable precision counts as precision 18, giving 9 bytes.
        if (t.xtype == 106 || t.xtype == 108) {
            bool ok = false;
            const int precision = size.toInt(&ok);
            result.length = decimalLength(ok ? precision : 18);
        } else if (t.bytesPerChar) {
            bool ok = false;
            const int n = size.toInt(&ok);
            // A character or binary type without a size counts as one unit, so "nchar" gives 2
            // bytes.
            if (size == u"max" || (ok && n < 0))
                result.length = -1;
            else
                result.length = (ok ? n : 1) * t.bytesPerChar;
        }
        return result;
    }
    // A type SQL Server does not know: shown as sql_variant.
    return {QStringLiteral("sql_variant"), 98, 8016};
}

qint64 ProcedureObjectId(qint64 procedureId)
{
    return kProcedureIdBase + procedureId;
}

// The two functions are registered before anything else because the views call them. Their flags
// mark them deterministic and innocuous, which SQLite requires of functions used inside views when
// the schema is not trusted.
void InstallCatalogueViews(SqliteSession& backend)
{
    sqlite3* db = backend.handle();
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "kv_type_xtype", 1, flags, nullptr, typeXtype, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "kv_type_length", 1, flags, nullptr, typeLength, nullptr, nullptr, nullptr);

    // Views of the catalogue itself, so that the catalogue's own views (a
    // list of procedures over sysobjects) can use them. Only tables have
    // their columns listed: a view that no longer compiles must not break
    // every query of syscolumns.
    const QString base = QString::number(kProcedureIdBase);
    // Leaves out SQLite's own objects, kvstore_ tables and the emulated views themselves, so the
    // catalogue does not list itself. The backslash escape is needed because _ is a LIKE wildcard.
    const QString userObjects =
        QStringLiteral("m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND m.name NOT LIKE 'kvstore\\_%' ESCAPE '\\' "
                       "AND m.name NOT LIKE 'INFORMATION\\_SCHEMA\\_%' ESCAPE '\\' "
                       "AND m.name NOT IN ('sysobjects', 'syscolumns', 'systypes')");
    // Object names are given the PERSIAN_CI_AS collation, so comparisons against them use it.
    // syscolumns lists procedure parameters under their shifted procedure id. In
    // INFORMATION_SCHEMA_COLUMNS the maximum length is given only for character types: bytes
    // halved for nvarchar and nchar (nvarchar(50) gives 100 bytes, so 50), -1 for max, and NULL
    // for all other types.
    const std::pair<const char*, QString> views[] = {
        {"sysobjects",
         QStringLiteral("CREATE VIEW sysobjects AS "
                        "SELECT m.rowid AS id, m.name COLLATE PERSIAN_CI_AS AS name, "
                        "CASE m.type WHEN 'table' THEN 'U' ELSE 'V' END AS xtype, "
                        "CASE m.type WHEN 'table' THEN 'U' ELSE 'V' END AS type, 1 AS uid, 0 AS parent_obj "
                        "FROM main.sqlite_master m WHERE m.type IN ('table', 'view') AND %1 "
                        "UNION ALL SELECT %2 + p.id, p.name, 'P', 'P', 1, 0 FROM main.kvstore_procedure p")
             .arg(userObjects, base)},
        {"syscolumns",
         QStringLiteral("CREATE VIEW syscolumns AS "
                        "SELECT m.rowid AS id, c.name COLLATE PERSIAN_CI_AS AS name, kv_type_xtype(c.type) AS xtype, "
                        "kv_type_xtype(c.type) AS xusertype, kv_type_length(c.type) AS length, c.cid + 1 AS colid, "
                        "c.cid + 1 AS ColOrder, CASE WHEN c.\"notnull\" THEN 0 ELSE 1 END AS isnullable, "
                        "0 AS isOutParam "
                        "FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') c "
                        "WHERE m.type = 'table' AND %1 "
                        "UNION ALL SELECT %2 + p.procedure_id, p.name, kv_type_xtype(p.type), kv_type_xtype(p.type), "
                        "kv_type_length(p.type), p.ordinal, p.ordinal, 1, p.is_output FROM main.kvstore_parameter p")
             .arg(userObjects, base)},
        // INFORMATION_SCHEMA.X, which the dialect layer names INFORMATION_SCHEMA_X.
        {"INFORMATION_SCHEMA_TABLES",
         QStringLiteral(
             "CREATE VIEW INFORMATION_SCHEMA_TABLES AS "
             "SELECT NULL AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name COLLATE PERSIAN_CI_AS AS TABLE_NAME, "
             "CASE m.type WHEN 'table' THEN 'BASE TABLE' ELSE 'VIEW' END AS TABLE_TYPE "
             "FROM main.sqlite_master m WHERE m.type IN ('table', 'view') AND %1")
             .arg(userObjects)},
        {"INFORMATION_SCHEMA_COLUMNS",
         QStringLiteral(
             "CREATE VIEW INFORMATION_SCHEMA_COLUMNS AS "
             "SELECT NULL AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name COLLATE PERSIAN_CI_AS AS TABLE_NAME, "
             "c.name COLLATE PERSIAN_CI_AS AS COLUMN_NAME, c.cid + 1 AS ORDINAL_POSITION, "
             "c.dflt_value AS COLUMN_DEFAULT, CASE WHEN c.\"notnull\" OR c.pk > 0 THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, "
             "(SELECT t.name FROM systypes t WHERE t.xusertype = kv_type_xtype(c.type)) AS DATA_TYPE, "
             "CASE WHEN kv_type_xtype(c.type) IN (167, 175, 231, 239) THEN "
             "CASE WHEN kv_type_length(c.type) < 0 THEN -1 WHEN kv_type_xtype(c.type) IN (231, 239) "
             "THEN kv_type_length(c.type) / 2 ELSE kv_type_length(c.type) END END "
             "AS CHARACTER_MAXIMUM_LENGTH "
             "FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') c "
             "WHERE m.type = 'table' AND %1")
             .arg(userObjects)},
        {"INFORMATION_SCHEMA_VIEWS",
         QStringLiteral(
             "CREATE VIEW INFORMATION_SCHEMA_VIEWS AS "
             "SELECT NULL AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name COLLATE PERSIAN_CI_AS AS TABLE_NAME, "
             "m.sql AS VIEW_DEFINITION FROM main.sqlite_master m WHERE m.type = 'view' AND %1")
             .arg(userObjects)},
        {"INFORMATION_SCHEMA_ROUTINES",
         QStringLiteral(
             "CREATE VIEW INFORMATION_SCHEMA_ROUTINES AS "
             "SELECT NULL AS ROUTINE_CATALOG, 'dbo' AS ROUTINE_SCHEMA, p.name COLLATE PERSIAN_CI_AS AS ROUTINE_NAME, "
             "'PROCEDURE' AS ROUTINE_TYPE, p.definition AS ROUTINE_DEFINITION FROM main.kvstore_procedure p")},
        {"systypes",
         QStringLiteral("CREATE VIEW systypes AS "
                        "SELECT column1 COLLATE PERSIAN_CI_AS AS name, column2 AS xtype, column3 AS xusertype, "
                        "column4 AS length FROM (VALUES %1)")
             .arg(systypesRows())},
    };

    // Created once per catalogue, and again when their definition changed.
    QStringList missing;
    // A view counts as current only when its stored SQL equals the wanted text exactly. A missing
    // view has no row, and any difference leads to a drop and re-create.
    for (const auto& [name, sql] : views) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM main.sqlite_master WHERE type = 'view' AND name = ?", -1, &stmt,
                           nullptr);
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
        const bool current = sqlite3_step(stmt) == SQLITE_ROW &&
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == sql;
        sqlite3_finalize(stmt);
        if (!current)
            missing << QStringLiteral("DROP VIEW IF EXISTS main.%1; %2;").arg(QLatin1String(name), sql);
    }
    if (missing.isEmpty())
        return;
    // Every re-creation runs in one immediate transaction. On any exception it is rolled back
    // directly and the exception rethrown, so the catalogue keeps its former views.
    backend.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        backend.executeScript(missing.join(u' '));
        backend.executeScript(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool DeclaredColumnTypes::isDateColumn(const QString& table, const QString& column)
{
    QMutexLocker lock(&m_mutex);
    // The schema's version counts every change of either schema, the
    // temporary one included.
    qint64 version = 0;
    for (const char* pragma : {"PRAGMA main.schema_version", "PRAGMA temp.schema_version"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            version = version * 1000003 + sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    if (version != m_schemaVersion) {
        m_dateColumns.clear();
        m_schemaVersion = version;
    }
    const QString key = table.toCaseFolded();
    auto found = m_dateColumns.find(key);
    if (found == m_dateColumns.end()) {
        QHash<QString, bool> columns;
        sqlite3_stmt* stmt = nullptr;
        // A table that does not exist gives no rows, so an empty map is cached and every column of
        // it reads as not a date.
        if (sqlite3_prepare_v2(m_db, "SELECT name, type FROM pragma_table_info(?1)", -1, &stmt, nullptr) == SQLITE_OK) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const QString type =
                    MapDeclaredType(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))))
                        .name;
                columns.insert(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))).toCaseFolded(),
                    type == u"date" || type == u"datetime" || type == u"datetime2" || type == u"smalldatetime");
            }
        }
        sqlite3_finalize(stmt);
        found = m_dateColumns.insert(key, columns);
    }
    // A column the table does not have reads as not a date.
    return found->value(column.toCaseFolded(), false);
}

} // namespace kelvo::db
