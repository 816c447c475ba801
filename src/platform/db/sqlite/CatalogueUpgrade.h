#pragma once

namespace kelvo::db {

class SqliteSession;

// Brings a catalogue that an earlier version made to this version's
// repository schema, keeping every row: once, in one transaction, recorded
// in the catalogue's user_version so that later opens pay one read. A
// catalogue that cannot be written (read-only, busy past the timeout) is
// left as it was: what the upgrade adds is optional to every reader.
void UpgradeCatalogue(SqliteSession& backend);

} // namespace kelvo::db
