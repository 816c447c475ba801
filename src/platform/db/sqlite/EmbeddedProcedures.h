#pragma once

#include "platform/db/Backend.h"

namespace kelvo::db {

class SqliteSession;

// Creates the store's own tables in a new catalogue (procedure definitions).
void CreateStoreTables(SqliteSession& backend);

// Runs "CREATE PROCEDURE …" and "DROP PROCEDURE …"; false for any other statement.
bool HandleProcedureDefinition(SqliteSession& backend, const QString& sql);

// Runs "EXEC name args" (also "EXECUTE"), and a text that begins by
// declaring variables as a procedure body runs; null for any other statement.
std::unique_ptr<Cursor> RunProcedureStatement(SqliteSession& backend, const QString& sql, const QVariantList& params);

// Calls a stored procedure of the catalogue with named parameters.
ProcedureResult CallEmbeddedProcedure(SqliteSession& backend, const QString& name,
                                      std::vector<ProcedureParameter> params);

} // namespace kelvo::db
