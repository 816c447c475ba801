#pragma once

#include "platform/db/ConnectionString.h"
#include "platform/db/sqlite/SqliteSession.h"

#include <memory>

namespace kelvo::db {

// The embedded store. "Data Source" names a folder that plays the server;
// "Initial Catalog" names a catalogue, a file "<name>.sqlite" in that folder
// (matched without regard to case). The catalogue "Master" is built in and
// lists the folder's catalogues in SysDatabases.
std::unique_ptr<Backend> OpenSqliteBackend(const ConnectionString& connectionString);

// The file of a catalogue: the existing file whose name matches without
// regard to case, else "<folder>/<catalogue>.sqlite".
QString CataloguePath(const QString& folder, const QString& catalogue);

// Creates an empty catalogue (the store's own tables only). Throws DbError
// when it exists already.
void CreateCatalogue(const QString& folder, const QString& catalogue);

// A catalogue of the embedded store: a session with the store's SQL Server
// functions, its own tables and views, and its stored procedures.
class SqliteBackend final : public SqliteSession {
public:
    // Opens an existing database file, or an in-memory one for ":memory:".
    explicit SqliteBackend(const QString& path);
};

} // namespace kelvo::db
