/*
 * Picks a backend from the provider name, opens it on first use and sends every statement,
 * procedure call and transaction step through it. Each statement runs inside Logged. Logged builds
 * a statement-log entry only when a StatementLog instance exists, and marks the entry failed when
 * a DbError escapes. The backend pointer is replaced under a mutex, so cancel() from another
 * thread never sees it half-swapped. A transaction-depth counter sits beside the backend; close()
 * resets it, and Transaction and runUnderSavepoint rely on it.
 */
#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/StatementLog.h"
#include "platform/db/odbc/OdbcBackend.h"
#include "platform/db/sqlite/SqliteBackend.h"

namespace kelvo::db {

namespace {

// Case-insensitive prefix test, so any suffix after a provider's prefix is accepted.
bool startsWith(const QString& provider, const char* prefix)
{
    return provider.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

} // namespace

std::unique_ptr<Backend> OpenBackend(const QString& provider, const ConnectionString& cs)
{
    // The string is checked before the provider is matched, so an unclosed quote is reported even
    // when the provider is unknown.
    cs.checkSound();
    const QString p = provider.trimmed();
    if (p.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return OpenSqliteBackend(cs);
    // SQLite must match whole (any case). The SQL Server names match by prefix.
    if (startsWith(p, "SQLOLEDB") || startsWith(p, "SQLNCLI") || startsWith(p, "MSOLEDBSQL"))
        return OpenOdbcBackend(OdbcServerKind::SqlServer, cs);
    // Oracle matches only this exact, case-sensitive text, the same test isOracle() applies, so
    // both agree on which connections are Oracle.
    if (p == QLatin1String("MSDAORA.1"))
        return OpenOdbcBackend(OdbcServerKind::Oracle, cs);
    if (startsWith(p, "MSDASQL"))
        return OpenOdbcBackend(OdbcServerKind::Generic, cs);
    // Tested after every match, so an empty provider gets its own message instead of the generic
    // one.
    if (p.isEmpty())
        throw DbError(QStringLiteral("Provider cannot be found: the connection string names no provider."));
    throw DbError(QStringLiteral("Provider cannot be found. It may not be properly installed. (Provider=%1)").arg(p));
}

Connection::Connection(const QString& connectionString) : m_connectionString(connectionString)
{
}

Connection::~Connection() = default;

QString Connection::provider() const
{
    // An explicitly set provider wins; otherwise the string is parsed again on each call.
    if (!m_provider.isEmpty())
        return m_provider;
    return ConnectionString(m_connectionString).value(QStringLiteral("Provider"));
}

void Connection::setProvider(const QString& provider)
{
    // Closing first means the next use opens a backend for the new provider; it also drops the
    // transaction depth to zero.
    close();
    m_provider = provider;
}

void Connection::setConnectionString(const QString& connectionString)
{
    close();
    m_connectionString = connectionString;
}

bool Connection::isOpen() const
{
    QMutexLocker lock(&m_backendMutex);
    return m_backend != nullptr;
}

void Connection::open()
{
    if (isOpen())
        return;
    // The backend is built before the lock is taken, so a slow connect does not hold up cancel()
    // on another thread; only the pointer swap is locked.
    auto backend = OpenBackend(provider(), ConnectionString(m_connectionString));
    QMutexLocker lock(&m_backendMutex);
    m_backend = std::move(backend);
}

void Connection::close()
{
    QMutexLocker lock(&m_backendMutex);
    m_backend.reset();
    // Any open transaction ends with the backend, so the counter goes back to zero.
    m_transactionDepth = 0;
}

Backend& Connection::backend()
{
    // Only the owning thread replaces m_backend, so it may read it unlocked.
    if (!m_backend)
        open();
    return *m_backend;
}

namespace {

// Runs a statement; with the statement log on, its line is written when it
// ends (a statement that gives rows: when they have been read).
template <class Run>
auto Logged(bool oracle, const QString& text, Run run)
{
    // With no log, run gets a null statement and no log entry is built.
    if (!StatementLog::instance())
        return run(nullptr);
    LoggedStatement statement(oracle, text);
    try {
        return run(&statement);
    } catch (const DbError& e) {
        // The entry records every error description, then the same exception goes on unchanged.
        statement.failed(e.fullText());
        throw;
    }
}

} // namespace

Recordset Connection::openRecordset(const QString& sql, const QVariantList& params, CursorType type)
{
    return Recordset(openCursor(sql, params), type, sql);
}

std::unique_ptr<Cursor> Connection::openCursor(const QString& sql, const QVariantList& params)
{
    return Logged(isOracle(), sql, [&](LoggedStatement* statement) {
        std::unique_ptr<Cursor> rows = backend().query(sql, params);
        // When logging, the cursor is wrapped so its entry is written once its rows have been
        // read.
        return statement ? LoggedCursor(std::move(rows), *statement) : std::move(rows);
    });
}

ExecResult Connection::execute(const QString& sql, const QVariantList& params)
{
    // execute and insert share loggedExecution, which logs the affected row count on success.
    return loggedExecution(sql, [&] { return backend().execute(sql, params); });
}

ExecResult Connection::insert(const QString& sql, const QVariantList& params, const QString& idColumn)
{
    return loggedExecution(sql, [&] { return backend().insert(sql, params, idColumn); });
}

ExecResult Connection::loggedExecution(const QString& sql, const std::function<ExecResult()>& run)
{
    return Logged(isOracle(), sql, [&](LoggedStatement* statement) {
        ExecResult result = run();
        if (statement)
            statement->succeeded(result.rowsAffected);
        return result;
    });
}

ProcedureResult Connection::callProcedure(const QString& name, std::vector<ProcedureParameter> params)
{
    // The call as the log writes it, made only when the log is on.
    QString call;
    // For a procedure P with two parameters the logged text is "{call P(?, ?)}". With the log off
    // the text stays empty and is never used.
    if (StatementLog::instance()) {
        QStringList marks;
        for (size_t i = 0; i < params.size(); ++i)
            marks << QStringLiteral("?");
        call = QStringLiteral("{call %1(%2)}").arg(name, marks.join(QStringLiteral(", ")));
    }
    return Logged(isOracle(), call, [&](LoggedStatement* statement) {
        ProcedureResult result = backend().callProcedure(name, std::move(params));
        if (statement) {
            // A procedure that returns rows logs when they have been read; one without rows logs
            // success at once with no row count.
            if (result.rows)
                result.rows = LoggedCursor(std::move(result.rows), *statement);
            else
                statement->succeeded(std::nullopt);
        }
        return result;
    });
}

void Connection::beginTransaction()
{
    backend().beginTransaction();
    // The depth rises only after the backend began the transaction, so a failed begin leaves it
    // unchanged.
    ++m_transactionDepth;
}

void Connection::commit()
{
    backend().commit();
    // Likewise a failed commit leaves the depth as it was.
    --m_transactionDepth;
}

void Connection::rollback()
{
    // The transaction is over even when the server had ended it already (a
    // failed statement that rolled it back) and the rollback fails.
    --m_transactionDepth;
    backend().rollback();
}

std::optional<DbError> Connection::runUnderSavepoint(const std::function<void()>& step)
{
    if (!inTransaction())
        throw DbError(QStringLiteral("A savepoint needs an open transaction."));
    // The counter is never reset, so names stay unique on this connection: kv_step1, then
    // kv_step2.
    const QString name = QStringLiteral("kv_step%1").arg(++m_savepointCount);
    backend().savepoint(name);
    try {
        step();
    } catch (const CancelledError&) {
        throw;
    } catch (const DbError& failure) {
        try {
            // If undoing or releasing the savepoint fails, the transaction is taken as lost, and
            // the original failure travels inside TransactionLostError.
            backend().rollbackToSavepoint(name);
            backend().releaseSavepoint(name);
        } catch (const DbError&) {
            throw TransactionLostError(failure);
        }
        return failure;
    }
    // A failing release on the success path propagates as a DbError.
    backend().releaseSavepoint(name);
    return std::nullopt;
}

void Connection::cancel()
{
    // Holding the lock keeps close() from destroying the backend while cancel runs on it.
    QMutexLocker lock(&m_backendMutex);
    if (m_backend)
        m_backend->cancel();
}

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    // If beginning throws, the object never exists and its destructor never tries a rollback.
    m_connection.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_connection.rollback();
        } catch (...) {
            // The connection is gone or the server already ended the
            // transaction; nothing was committed either way.
        }
    }
}

void Transaction::commit()
{
    m_connection.commit();
    // Set only after a successful commit, so a failed commit leaves the rollback to the
    // destructor.
    m_done = true;
}

} // namespace kelvo::db
