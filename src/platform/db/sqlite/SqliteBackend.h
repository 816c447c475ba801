#pragma once

#include "platform/db/ConnectionString.h"
#include "platform/db/sqlite/SqliteSession.h"

#include <QHash>
#include <QMutex>

#include <memory>
#include <unordered_map>

namespace kelvo::db {

// The embedded store. "Data Source" names a folder that plays the server;
// "Initial Catalog" names a catalogue, a file "<name>.sqlite" in that folder
// (matched without regard to case). The catalogue "Master" is built in and
// lists the folder's catalogues in SysDatabases.
std::unique_ptr<Backend> OpenSqliteBackend(const ConnectionString& connectionString);

// The file of a catalogue: the existing file whose name matches without
// regard to case, else "<folder>/<catalogue>.sqlite".
QString CataloguePath(const QString& folder, const QString& catalogue);

// Creates an empty catalogue (the store's own tables only). Throws DbError
// when it exists already.
void CreateCatalogue(const QString& folder, const QString& catalogue);

class SqliteBackend final : public SqliteSession {
public:
    // Opens an existing database file, or an in-memory one for ":memory:".
    explicit SqliteBackend(const QString& path);
    ~SqliteBackend() override;

    std::unique_ptr<Cursor> query(const QString& sql, const QVariantList& params) override;
    ExecResult execute(const QString& sql, const QVariantList& params) override;
    ProcedureResult callProcedure(const QString& name, std::vector<ProcedureParameter> params) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    void cancel() override;

    sqlite3* handle() const override { return m_db; }

    // A prepared statement for the system's statement text, rewritten for
    // SQLite and cached per text. The caller holds it until release().
    PreparedStatement* acquire(const QString& sql) override;
    void release(PreparedStatement* statement) override;
    // A forward cursor over an acquired statement, which it gives back when
    // done (or destroyed).
    std::unique_ptr<Cursor> cursorOver(PreparedStatement* statement) override;
    // Runs text that may hold several statements separated by ";", without
    // caching (scripts, procedure bodies).
    void executeScript(const QString& script) override;

    [[noreturn]] void fail(const QString& statement) const;

    struct BatchResult {
        ExecResult exec;
        std::unique_ptr<Cursor> rows; // the last statement's rows, when asked for
    };
    // Runs a text of several statements, each with the values of its own
    // placeholders, in one savepoint: all of them or none.
    BatchResult runBatch(const QString& sql, const QVariantList& params, bool wantRows);
    // Throws the error the last step of stmt reported, after giving stmt back.
    [[noreturn]] void failAndRelease(PreparedStatement* statement);

private:
    sqlite3* m_db = nullptr;
    // The declared column types the dialect layer asks for.
    std::unique_ptr<class DeclaredColumnTypes> m_columnTypes;
    QMutex m_cacheMutex;
    struct TextHash {
        size_t operator()(const QString& text) const noexcept { return qHash(text); }
    };
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>, TextHash> m_cache;
};

} // namespace kelvo::db
