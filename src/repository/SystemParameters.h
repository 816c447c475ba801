#pragma once

namespace kelvo::db {
class Connection;
}

namespace kelvo::repository {

// Whether system parameter 123 asks for modal windows.
bool ReadModalWindows(db::Connection& main);

} // namespace kelvo::repository
