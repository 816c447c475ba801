#pragma once

#include "platform/db/Backend.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvo::db {

class ColumnTypes;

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

// A connection to one SQLite database that takes the system's statements:
// rewritten for SQLite, prepared once per text, run alone or as a batch.
// The embedded catalogue's procedures, views and functions see the store
// through it; a statement on stored procedures goes to the hooks it is given.
class SqliteSession : public Backend {
public:
    // Opens an existing database file, or an in-memory one for ":memory:".
    explicit SqliteSession(const QString& path);
    ~SqliteSession() override;

    std::unique_ptr<Cursor> query(const QString& sql, const QVariantList& params) override;
    ExecResult execute(const QString& sql, const QVariantList& params) override;
    ProcedureResult callProcedure(const QString& name, std::vector<ProcedureParameter> params) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    void cancel() override;
    void setReadOnly(bool on) override;

    sqlite3* handle() const { return m_db; }

    // A prepared statement for the system's statement text, rewritten for
    // SQLite and cached per text. The caller holds it until release().
    PreparedStatement* acquire(const QString& sql);
    void release(PreparedStatement* statement);
    // A forward cursor over an acquired statement, which it gives back when
    // done (or destroyed).
    std::unique_ptr<Cursor> cursorOver(PreparedStatement* statement);
    // Runs text that may hold several statements separated by ";", without
    // caching (scripts, procedure bodies).
    void executeScript(const QString& script);

    [[noreturn]] void fail(const QString& statement) const;
    QString errorMessage(int code) const;

    struct BatchResult {
        ExecResult exec;
        std::unique_ptr<Cursor> rows; // the last statement's rows, when asked for
    };
    // Runs a text of several statements, each with the values of its own
    // placeholders, in one savepoint: all of them or none.
    BatchResult runBatch(const QString& sql, const QVariantList& params, bool wantRows);
    // Throws the error the last step of stmt reported, after giving stmt back.
    [[noreturn]] void failAndRelease(PreparedStatement* statement);

    // What runs the statements on stored procedures: their definition, a call
    // by EXEC or a procedure body, and a call by name.
    struct ProcedureHooks {
        std::function<bool(const QString& sql)> define; // false: not a definition
        std::function<std::unique_ptr<Cursor>(const QString& sql, const QVariantList& params)> run; // null: no call
        std::function<ProcedureResult(const QString& name, std::vector<ProcedureParameter> params)> call;
    };

protected:
    // What the rewriter asks of the catalogue's column types.
    void setColumnTypes(std::unique_ptr<ColumnTypes> types);
    void setProcedures(ProcedureHooks procedures);

private:
    sqlite3* m_db = nullptr;
    ProcedureHooks m_procedures;
    // The declared column types the dialect layer asks for.
    std::unique_ptr<ColumnTypes> m_columnTypes;
    QMutex m_cacheMutex;
    struct TextHash {
        size_t operator()(const QString& text) const noexcept { return qHash(text); }
    };
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>, TextHash> m_cache;
    bool m_readOnly = false; // see setReadOnly
};

// Binds params to the "?" placeholders of stmt, in order.
void BindParameters(sqlite3_stmt* stmt, const QVariantList& params);
// Binds one value to parameter index (1-based); a null QVariant as NULL.
void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// The value of column i of the current row; NULL as a null QVariant.
QVariant ColumnValue(sqlite3_stmt* stmt, int i);

} // namespace kelvo::db
