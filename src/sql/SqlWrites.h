#pragma once

#include <QString>

#include <optional>

namespace kelvo::sql {

// What a statement text would change beyond its own session: the first
// object it inserts into, updates, deletes from, merges into, truncates,
// creates, alters or drops, or selects INTO, and any GRANT, REVOKE, DENY or
// server command (BACKUP, DBCC …), named by the object or the command.
// Temporary tables ("#t") and table variables ("@t") are the session's own
// and change nothing; an EXEC is not judged here (what a procedure does is
// known only when it runs). Literals and comments are never read as words.
std::optional<QString> WrittenObject(const QString& sql);

} // namespace kelvo::sql
