#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct sqlite3;

namespace kelvo::db {

// A date and time as SQL Server reads it from text (us_english: month
// before day in slashed dates), and whether the text carried a time of day.
struct ReadDate {
    QDateTime when;
    bool hasTime = false;
};
std::optional<ReadDate> ParseSqlServerDate(QString text);

// cast, convert, try_cast and try_convert for the embedded store, which the
// dialect layer writes as kv_convert('type', value[, style]) and
// kv_try_convert(…): dates and times (with convert's styles 100–114, 120,
// 121, 126 and their two-digit-year forms), integer types, bit, decimal and
// numeric, money, float and real, and the text types cut to their length.
// A type the store does not take is refused by name; try_ forms give NULL
// where the conversion fails. Also format() with the patterns reports use
// (N0, N2, #,##0 and date patterns such as yyyy/MM/dd), others refused;
// and the number functions whose SQLite namesakes differ: round (half away
// from zero, negative digits, the truncate argument), log (natural, or to a
// base given second) and square.
void InstallConvertFunctions(sqlite3* db);

} // namespace kelvo::db
