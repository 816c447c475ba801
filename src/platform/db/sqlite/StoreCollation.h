#pragma once

#include "sql/SqlTokens.h"

#include <QString>

#include <vector>

struct sqlite3;

// The embedded store compares text as SQL Server does under its default
// case-insensitive collation, in the system's Persian order: every text
// column it creates or adds carries the collation PERSIAN_CI_AS, and the
// statement rewrite gives it to text that comes from no column (literals,
// compared variables, text functions' results), so that it compares alike.
namespace kelvo::db {

inline constexpr char kTextCollation[] = "PERSIAN_CI_AS";
inline constexpr char kCaseSensitiveCollation[] = "PERSIAN_CS_AS";
inline constexpr char kBinaryCollation[] = "BIN_PADDED";

// Registers the collations on a connection.
void InstallCollations(sqlite3* db);

// The SQLite collation for a collation a statement names: binary ones
// (…_BIN, …_BIN2) BIN_PADDED (by code point, trailing blanks not counted,
// as SQL Server pads), case-sensitive and accent-sensitive ones (…_CS_AS…)
// PERSIAN_CS_AS, case-insensitive and accent-sensitive ones (…_CI_AS…,
// DATABASE_DEFAULT) PERSIAN_CI_AS. Any other (…_AI) is refused by name.
QString SqliteCollation(const QString& name, const QString& statement);

// One change to a statement's tokens: the tokens first … last give way to
// text (none to remove when last < first: text goes after first).
struct TokenEdit {
    qsizetype first;
    qsizetype last;
    QString text;
};

// The edits that give each text column of the column list opened at token
// open (a CREATE TABLE's "(") the store's collation. A column that names
// a collation other than a case-insensitive one is refused (the store keeps
// one collation for stored text), or with keepOthers left as it is.
std::vector<TokenEdit> TextColumnCollations(const sql::SqlTokens& tokens, qsizetype open, bool keepOthers = false);
// The same for the column definitions from token first up to, not
// including, token end, parted by commas (ALTER TABLE … ADD).
std::vector<TokenEdit> ColumnListCollations(const sql::SqlTokens& tokens, qsizetype first, qsizetype end,
                                            bool keepOthers = false);

// Whether a declared type's name (without its size) is a text type.
bool IsTextTypeName(const QString& type);

// A table's stored CREATE TABLE with its text columns in the store's
// collation, but those that name another; the text unchanged when there is
// nothing to change.
QString WithTextCollation(const QString& createTable);
// A stored definition with each COLLATE NOCASE (the previous versions'
// case rule) naming the store's collation instead.
QString WithNocaseAsTextCollation(const QString& definition);

} // namespace kelvo::db
