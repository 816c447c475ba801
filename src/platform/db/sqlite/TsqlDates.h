#pragma once

struct sqlite3;

namespace kelvo::db {

// SQL Server's date and time functions for the embedded store, as SQL
// Server documents them under us_english and DATEFIRST 7: getdate,
// sysdatetime, getutcdate, datepart and datename (every date part and its
// abbreviations), dateadd (clamped to the month's end), datediff (counting
// boundaries), eomonth, datefromparts, year, month, day and isdate. A date
// part is passed as text: the dialect layer quotes the bare word a
// statement writes.
void InstallDateFunctions(sqlite3* db);

} // namespace kelvo::db
