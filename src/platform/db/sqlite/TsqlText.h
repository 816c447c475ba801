#pragma once

struct sqlite3;

namespace kelvo::db {

// SQL Server's text functions for the embedded store, as SQL Server
// documents them: charindex (with a start), patindex (LIKE patterns),
// replicate, stuff, reverse, space, concat and concat_ws (NULL as nothing),
// str, quotename, datalength and isnumeric; and upper, lower (every script)
// and replace (without regard to case) in place of SQLite's namesakes. Texts
// compare without regard to case, as under SQL Server's default collation.
void InstallTextFunctions(sqlite3* db);

} // namespace kelvo::db
