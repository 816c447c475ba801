#pragma once

#include "platform/db/Backend.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvo::db {

// A prepared statement lent by the backend: the cached one for its text, or
// one made for a single use while the cached one is busy or the cache is full.
struct PreparedStatement {
    QString sql; // the system's text, as given
    sqlite3_stmt* stmt = nullptr;
    QStringList columns; // result column names
    bool cached = false;
    bool inUse = false;
    bool batch = false; // the text holds further statements after the prepared one
};

// What the embedded catalogue's procedures, views and functions need of the
// connection they run on: its handle, its prepared statements and its
// scripts, besides the statements every backend runs. The backend calls
// them with itself; they see only this.
class SqliteSession : public Backend {
public:
    virtual sqlite3* handle() const = 0;
    // A prepared statement for the system's statement text, rewritten for
    // SQLite and cached per text. The caller holds it until release().
    virtual PreparedStatement* acquire(const QString& sql) = 0;
    virtual void release(PreparedStatement* statement) = 0;
    // A forward cursor over an acquired statement, which it gives back when
    // done (or destroyed).
    virtual std::unique_ptr<Cursor> cursorOver(PreparedStatement* statement) = 0;
    // Runs text that may hold several statements separated by ";", without
    // caching (scripts, procedure bodies).
    virtual void executeScript(const QString& script) = 0;
};

// Binds params to the "?" placeholders of stmt, in order.
void BindParameters(sqlite3_stmt* stmt, const QVariantList& params);
// Binds one value to parameter index (1-based); a null QVariant as NULL.
void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// The value of column i of the current row; NULL as a null QVariant.
QVariant ColumnValue(sqlite3_stmt* stmt, int i);

} // namespace kelvo::db
