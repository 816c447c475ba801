#pragma once

#include <QString>

struct sqlite3;

namespace kelvo::db {

// A simple view (one table, no grouping, no DISTINCT) takes UPDATE and DELETE
// as SQL Server's does. SQLite's views take neither, so when a statement
// fails with SQLite's "cannot modify V because it is a view", this gives V
// INSTEAD OF triggers of the connection's own that change V's rows in its
// table, and the caller prepares the statement again.
// Returns false when the last error of db is not about a view; throws
// DbError, naming the view and the statement, when the view is not simple.
bool MakeViewWritable(sqlite3* db, const QString& statement);

} // namespace kelvo::db
