#pragma once

#include <QChar>
#include <QStringView>

#include <optional>

struct sqlite3;

namespace kelvo::db {

// SQL Server's LIKE: "%" and "_" wildcards, the classes [abc], [a-z] and
// [^…] (Persian letters included), an optional escape character, letters
// compared without regard to case. A "[" without its "]" is itself.
bool TsqlLike(QStringView pattern, QStringView text, std::optional<QChar> escape = std::nullopt);

// Makes the store's LIKE operator SQL Server's.
void InstallLikeFunction(sqlite3* db);

} // namespace kelvo::db
