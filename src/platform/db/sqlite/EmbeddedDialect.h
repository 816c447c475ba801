#pragma once

#include <QString>

struct sqlite3;

namespace kelvo::db {

// What the rewriter asks of the catalogue: whether a table's column is
// declared with a date type (date, datetime, datetime2, smalldatetime),
// whose values the store keeps as ISO text.
class ColumnTypes {
public:
    virtual ~ColumnTypes() = default;
    virtual bool isDateColumn(const QString& table, const QString& column) = 0;
};

// Rewrites one of the system's SQL Server statements into SQLite's dialect.
// Works on tokens: string literals, quoted and bracketed names pass through
// untouched, except a date literal compared with a date column (types
// tells which), written as the ISO bounds that compare as SQL Server's
// dates do.
QString RewriteForSqlite(const QString& sql, ColumnTypes* types = nullptr);

// Registers the SQL Server functions the system's statements use.
void InstallDialectFunctions(sqlite3* db);

} // namespace kelvo::db
