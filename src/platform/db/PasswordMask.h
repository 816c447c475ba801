#pragma once

#include <QString>

namespace kelvo::db {

// The text with the values of Password and PWD keys replaced by "****", for
// messages and logs; anything else is kept. Works on any text that may hold
// a connection string.
QString MaskPasswords(const QString& text);

} // namespace kelvo::db
