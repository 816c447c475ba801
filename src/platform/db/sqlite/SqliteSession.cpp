#include "platform/db/sqlite/SqliteSession.h"

#include "platform/VariantKinds.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/EmbeddedDialect.h"
#include "platform/db/sqlite/EmbeddedViews.h"
#include "platform/db/sqlite/StoreCollation.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <sqlite3.h>

namespace kelvo::db {

namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr qsizetype kCacheLimit = 512;

// The statement (as prepared, after rewriting) starts with INSERT or REPLACE.
bool isInsert(sqlite3_stmt* stmt)
{
    const char* sql = sqlite3_sql(stmt);
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    return sqlite3_strnicmp(sql, "insert", 6) == 0 || sqlite3_strnicmp(sql, "replace", 7) == 0;
}

// The rows a write just changed. A write on a view changes rows only through
// the view's INSTEAD OF triggers, which sqlite3_changes does not count: the
// connection's running total tells them.
qint64 changedRows(sqlite3* db, qint64 totalBefore)
{
    const qint64 direct = sqlite3_changes64(db);
    return direct > 0 ? direct : sqlite3_total_changes64(db) - totalBefore;
}

// A forward cursor over one prepared statement; gives the statement back to
// the backend's cache when done. It keeps its backend alive (when a
// connection owns the backend), so closing the connection first leaves it
// valid.
class SqliteCursor final : public Cursor {
public:
    SqliteCursor(SqliteSession& backend, PreparedStatement* statement)
        : m_keep(backend.weak_from_this().lock()), m_backend(backend), m_statement(statement), m_stmt(statement->stmt),
          m_columns(statement->columns)
    {
        for (int i = 0; i < m_columns.size(); ++i)
            m_types << ColumnTypeOfDeclared(QString::fromUtf8(sqlite3_column_decltype(m_stmt, i)));
    }
    ~SqliteCursor() override { finish(); }

    const QStringList& columns() const override { return m_columns; }

    QList<ColumnType> columnTypes() const override { return m_types; }

    bool fetch(QVariantList& row) override
    {
        if (!step())
            return false;
        const int n = int(m_columns.size());
        row.resize(n);
        for (int i = 0; i < n; ++i) {
            row[i] = ColumnValue(m_stmt, i);
            if (m_types[i].kind == ColumnType::Decimal)
                if (const std::optional<Decimal> d = DecimalCell(i))
                    row[i] = d->toVariant();
        }
        return true;
    }

    // Cells go from SQLite straight into the batch, texts as the UTF-8 it holds.
    bool fetchBatch(RowBatch& batch, qsizetype maxRows) override
    {
        const int n = int(m_columns.size());
        qsizetype fetched = 0;
        while (fetched < maxRows && step()) {
            for (int i = 0; i < n; ++i) {
                if (m_types[i].kind == ColumnType::Decimal)
                    if (const std::optional<Decimal> d = DecimalCell(i)) {
                        batch.appendDecimal(*d);
                        continue;
                    }
                switch (sqlite3_column_type(m_stmt, i)) {
                case SQLITE_INTEGER:
                    batch.appendInteger(sqlite3_column_int64(m_stmt, i));
                    break;
                case SQLITE_FLOAT:
                    batch.appendReal(sqlite3_column_double(m_stmt, i));
                    break;
                case SQLITE_TEXT:
                    batch.appendText(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                     sqlite3_column_bytes(m_stmt, i));
                    break;
                case SQLITE_BLOB:
                    batch.appendBlob(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                     sqlite3_column_bytes(m_stmt, i));
                    break;
                default:
                    batch.appendNull();
                }
            }
            ++fetched;
        }
        return fetched > 0;
    }

private:
    // A cell of a decimal column as the decimal at its scale. The store
    // keeps such a value as a number (a float when it has decimals), which
    // rounds back to the decimal it was given; none for a NULL or a text
    // that is no number, and past 38 digits.
    std::optional<Decimal> DecimalCell(int i) const
    {
        const int scale = m_types[i].scale;
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return Decimal::Integer(sqlite3_column_int64(m_stmt, i)).rescaled(scale);
        case SQLITE_FLOAT:
            return Decimal::FromDouble(sqlite3_column_double(m_stmt, i), scale);
        case SQLITE_TEXT: {
            const std::optional<Decimal> d =
                Decimal::Parse(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                                size_t(sqlite3_column_bytes(m_stmt, i))));
            return d ? d->rescaled(scale) : std::nullopt;
        }
        default:
            return std::nullopt;
        }
    }

    // Moves to the next row; false after the last one.
    bool step()
    {
        if (!m_statement)
            return false;
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_DONE) {
            finish();
            return false;
        }
        if (rc != SQLITE_ROW) {
            PreparedStatement* statement = m_statement;
            m_statement = nullptr;
            m_backend.failAndRelease(statement);
        }
        return true;
    }

    void finish()
    {
        if (m_statement) {
            m_backend.release(m_statement);
            m_statement = nullptr;
        }
    }

    std::shared_ptr<Backend> m_keep; // declared first: outlives the statement
    SqliteSession& m_backend;
    PreparedStatement* m_statement;
    sqlite3_stmt* m_stmt;
    QStringList m_columns; // copied, so it outlives a one-use statement
    QList<ColumnType> m_types;
};

// Steps a statement to its end; its rows when kept.
std::vector<QVariantList> readRows(sqlite3_stmt* stmt, const QString& sql, const SqliteSession& backend,
                                   bool keep = true)
{
    std::vector<QVariantList> rows;
    const int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!keep)
            continue;
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << ColumnValue(stmt, c);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        backend.fail(sql);
    return rows;
}

// A result column's name: an unnamed expression is named by its text, as
// the statement wrote it, without the collation the store added.
QString columnName(sqlite3_stmt* stmt, int c)
{
    static const QString added = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
    QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
    if (name.contains(added))
        name.remove(added);
    return name;
}

QStringList columnNames(sqlite3_stmt* stmt)
{
    QStringList columns;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c)
        columns << columnName(stmt, c);
    return columns;
}

} // namespace

SqliteSession::SqliteSession(const QString& path)
{
    // One thread at a time uses a connection (a worker opens its own), and
    // the one call from another thread, sqlite3_interrupt, needs no lock:
    // without the connection's mutex each cell read costs no lock.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(QStringLiteral("Cannot open database file %1: %2").arg(path, message));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // A double-quoted name is a name: an unknown one is an error, never the
    // text literal SQLite would otherwise make of it.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    InstallCollations(m_db);
    if (path != QLatin1String(":memory:"))
        executeScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL"));
}

namespace {

// Refuses what would change the catalogue; the temporary schema (temporary
// tables, the session's own) stays writable.
int RefuseLastingChanges(void*, int action, const char* first, const char* second, const char* database, const char*)
{
    switch (action) {
    case SQLITE_ALTER_TABLE: // its database comes first
        return first && std::strcmp(first, "temp") == 0 ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        return SQLITE_DENY; // a temporary trigger may act on the catalogue's tables
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        return database && std::strcmp(database, "temp") == 0 ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return SQLITE_DENY;
    case SQLITE_PRAGMA: {
        // Only those that read the schema (the store's own type lookups use them).
        static const char* const reading[] = {"table_info",       "table_xinfo",   "index_list",    "index_info",
                                              "foreign_key_list", "database_list", "collation_list"};
        for (const char* name : reading)
            if (first && sqlite3_stricmp(first, name) == 0)
                return SQLITE_OK;
        // Versions read without a value (the store's own schema checks).
        for (const char* name : {"schema_version", "user_version", "data_version"})
            if (first && !second && sqlite3_stricmp(first, name) == 0)
                return SQLITE_OK;
        return SQLITE_DENY;
    }
    default:
        return SQLITE_OK;
    }
}

} // namespace

void SqliteSession::setReadOnly(bool on)
{
    sqlite3_set_authorizer(m_db, on ? RefuseLastingChanges : nullptr, nullptr);
    m_readOnly = on;
}

void SqliteSession::setColumnTypes(std::unique_ptr<ColumnTypes> types)
{
    m_columnTypes = std::move(types);
}

void SqliteSession::setProcedures(ProcedureHooks procedures)
{
    m_procedures = std::move(procedures);
}

SqliteSession::~SqliteSession()
{
    for (const auto& entry : m_cache)
        sqlite3_finalize(entry.second->stmt);
    sqlite3_close_v2(m_db);
}

namespace {

// The error of a failed SQLite call; a constraint failure carries SQLSTATE
// 23000, as a server's driver reports it.
[[noreturn]] void throwSqliteError(int code, QString message, const QString& statement)
{
    if ((code & 0xff) == SQLITE_INTERRUPT)
        throw CancelledError(statement);
    // A function SQL Server has and the store has not is named as such.
    static const QRegularExpression unknownFunction(QStringLiteral("^no such function: (\\S+)$"));
    if (const QRegularExpressionMatch m = unknownFunction.match(message); m.hasMatch())
        message = QStringLiteral("The embedded store does not take the function '%1'.").arg(m.captured(1));
    const QString state = (code & 0xff) == SQLITE_CONSTRAINT ? QStringLiteral("23000") : QString();
    throw DbError(QList<ProviderError>{ProviderError{message, code, state, QStringLiteral("SQLite")}}, statement);
}

} // namespace

QString SqliteSession::errorMessage(int code) const
{
    if (m_readOnly && code == SQLITE_AUTH)
        return QStringLiteral("A report's query only reads: this statement would change the catalogue, and the "
                              "embedded store refuses it (temporary tables and variables may still be written).");
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

void SqliteSession::fail(const QString& statement) const
{
    const int code = sqlite3_extended_errcode(m_db);
    throwSqliteError(code, errorMessage(code), statement);
}

void SqliteSession::failAndRelease(PreparedStatement* statement)
{
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = errorMessage(code);
    const QString sql = statement->sql;
    release(statement);
    throwSqliteError(code, message, sql);
}

PreparedStatement* SqliteSession::acquire(const QString& sql)
{
    QMutexLocker lock(&m_cacheMutex);
    const auto found = m_cache.find(sql);
    if (found != m_cache.end() && !found->second->inUse) {
        found->second->inUse = true;
        return found->second.get();
    }
    const bool cache = found == m_cache.end() && qsizetype(m_cache.size()) < kCacheLimit;
    lock.unlock();

    auto statement = std::make_unique<PreparedStatement>();
    statement->sql = sql;
    const QByteArray text = RewriteForSqlite(sql, m_columnTypes.get()).toUtf8();
    const char* tail = nullptr;
    const auto prepare = [&] {
        return sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement->stmt,
                                  &tail);
    };
    if (prepare() != SQLITE_OK && !(MakeViewWritable(m_db, sql) && prepare() == SQLITE_OK))
        fail(sql);
    if (!statement->stmt) // only blanks or comments
        throw DbError(QStringLiteral("The statement is empty."), 0, sql);
    while (tail && *tail && isspace(static_cast<unsigned char>(*tail)))
        ++tail;
    statement->batch = tail && *tail;
    const int n = sqlite3_column_count(statement->stmt);
    statement->columns.reserve(n);
    for (int i = 0; i < n; ++i)
        statement->columns << columnName(statement->stmt, i);
    statement->inUse = true;
    if (!cache)
        return statement.release(); // given back to release(), which finalizes it
    lock.relock();
    statement->cached = true;
    PreparedStatement* lent = statement.get();
    // try_emplace leaves statement alone when another thread cached the same
    // text meanwhile: this one is then for one use.
    if (!m_cache.try_emplace(sql, std::move(statement)).second) {
        lent->cached = false;
        return statement.release();
    }
    return lent;
}

void SqliteSession::release(PreparedStatement* statement)
{
    sqlite3_reset(statement->stmt);
    sqlite3_clear_bindings(statement->stmt);
    if (!statement->cached) {
        sqlite3_finalize(statement->stmt);
        delete statement;
        return;
    }
    QMutexLocker lock(&m_cacheMutex);
    statement->inUse = false;
}

std::unique_ptr<Cursor> SqliteSession::query(const QString& sql, const QVariantList& params)
{
    if (auto rows = m_procedures.run ? m_procedures.run(sql, params) : nullptr)
        return rows;
    PreparedStatement* statement = acquire(sql);
    if (statement->batch) {
        release(statement);
        return runBatch(sql, params, true).rows;
    }
    std::unique_ptr<Cursor> rows = cursorOver(statement);
    BindParameters(statement->stmt, params);
    return rows;
}

std::unique_ptr<Cursor> SqliteSession::cursorOver(PreparedStatement* statement)
{
    return std::make_unique<SqliteCursor>(*this, statement);
}

ExecResult SqliteSession::execute(const QString& sql, const QVariantList& params)
{
    if (m_procedures.define && m_procedures.define(sql))
        return {};
    if (auto rows = m_procedures.run ? m_procedures.run(sql, params) : nullptr) {
        QVariantList row;
        while (rows->fetch(row)) {
        }
        return {};
    }
    PreparedStatement* statement = acquire(sql);
    if (statement->batch) {
        release(statement);
        return runBatch(sql, params, false).exec;
    }
    sqlite3_stmt* stmt = statement->stmt;
    int rc = SQLITE_OK;
    const qint64 totalBefore = sqlite3_total_changes64(m_db);
    try {
        BindParameters(stmt, params);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    } catch (...) {
        release(statement);
        throw;
    }
    if (rc != SQLITE_DONE)
        failAndRelease(statement);
    ExecResult result;
    result.rowsAffected = changedRows(m_db, totalBefore);
    // Only an insert has a new row; an update or delete leaves the last
    // insert's identifier in SQLite, which is not this statement's.
    if (result.rowsAffected > 0 && isInsert(stmt))
        result.lastInsertId = qlonglong(sqlite3_last_insert_rowid(m_db));
    release(statement);
    return result;
}

SqliteSession::BatchResult SqliteSession::runBatch(const QString& sql, const QVariantList& params, bool wantRows)
{
    // Placeholders are numbered through the whole text, so each statement
    // binds the values of its own by their numbers.
    const QByteArray text = RewriteForSqlite(sql, m_columnTypes.get()).toUtf8();
    BatchResult result;
    executeScript(QStringLiteral("SAVEPOINT kv_batch"));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_stmt* pending = nullptr;
    try {
        const char* rest = text.constData();
        while (rest && *rest) {
            const char* tail = nullptr;
            const auto prepare = [&] { return sqlite3_prepare_v2(m_db, rest, -1, &stmt, &tail); };
            if (prepare() != SQLITE_OK && !(MakeViewWritable(m_db, sql) && prepare() == SQLITE_OK))
                fail(sql);
            rest = tail;
            if (!stmt)
                continue;
            for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
                const char* name = sqlite3_bind_parameter_name(stmt, i);
                if (!name)
                    continue; // a number used only by another statement
                const int number = atoi(name + 1);
                if (number < 1 || number > params.size())
                    throw DbError(QStringLiteral("The statements expect more parameter values than the %1 given.")
                                      .arg(params.size()),
                                  0, sql);
                BindValue(stmt, i, params[number - 1]);
            }
            // The rows asked for are those of the last statement that gives
            // rows. One that only reads waits unread: a later one that gives
            // rows makes it moot, and the last streams to the caller once
            // the batch is done.
            const bool givesRows = wantRows && sqlite3_column_count(stmt) > 0;
            if (givesRows && sqlite3_stmt_readonly(stmt)) {
                sqlite3_finalize(std::exchange(pending, stmt));
                stmt = nullptr;
                continue;
            }
            // A write comes after the rows waiting: they are read as they
            // stand before it.
            if (pending && !givesRows && !sqlite3_stmt_readonly(stmt)) {
                result.rows = std::make_unique<MemoryCursor>(columnNames(pending), readRows(pending, sql, *this));
                sqlite3_finalize(std::exchange(pending, nullptr));
            }
            const qint64 totalBefore = sqlite3_total_changes64(m_db);
            std::vector<QVariantList> rows = readRows(stmt, sql, *this, givesRows);
            const qint64 changes = sqlite3_stmt_readonly(stmt) ? 0 : changedRows(m_db, totalBefore);
            result.exec.rowsAffected += changes;
            if (changes > 0 && isInsert(stmt))
                result.exec.lastInsertId = qlonglong(sqlite3_last_insert_rowid(m_db));
            if (givesRows) {
                sqlite3_finalize(std::exchange(pending, nullptr));
                result.rows = std::make_unique<MemoryCursor>(columnNames(stmt), std::move(rows));
            }
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        executeScript(QStringLiteral("RELEASE kv_batch"));
    } catch (...) {
        sqlite3_finalize(stmt);
        sqlite3_finalize(pending);
        try {
            executeScript(QStringLiteral("ROLLBACK TO kv_batch; RELEASE kv_batch"));
        } catch (const DbError&) {
            // The failure ended the transaction already: nothing is kept.
        }
        throw;
    }
    if (pending)
        result.rows = cursorOver(new PreparedStatement{sql, pending, columnNames(pending), false, true, false});
    if (wantRows && !result.rows)
        result.rows = std::make_unique<MemoryCursor>(QStringList(), std::vector<QVariantList>());
    return result;
}

void SqliteSession::executeScript(const QString& script)
{
    const QByteArray text = script.toUtf8();
    const char* sql = text.constData();
    while (sql && *sql) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, &tail) != SQLITE_OK)
            fail(QString::fromUtf8(sql));
        if (stmt) {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                fail(QString::fromUtf8(sql, tail ? int(tail - sql) : -1));
        }
        sql = tail;
    }
}

ProcedureResult SqliteSession::callProcedure(const QString& name, std::vector<ProcedureParameter> params)
{
    if (!m_procedures.call)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(name), 2812);
    return m_procedures.call(name, std::move(params));
}

void SqliteSession::beginTransaction()
{
    executeScript(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteSession::commit()
{
    executeScript(QStringLiteral("COMMIT"));
}

void SqliteSession::rollback()
{
    executeScript(QStringLiteral("ROLLBACK"));
}

void SqliteSession::cancel()
{
    sqlite3_interrupt(m_db);
}

void BindParameters(sqlite3_stmt* stmt, const QVariantList& params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (params.size() != expected)
        throw DbError(QStringLiteral("The statement expects %1 parameter value(s) but %2 were given.")
                          .arg(expected)
                          .arg(params.size()),
                      0, QString::fromUtf8(sqlite3_sql(stmt)));
    for (int i = 0; i < expected; ++i)
        BindValue(stmt, i + 1, params[i]);
}

void BindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    if (IsIntegerValue(v) || v.typeId() == QMetaType::Bool) {
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    }
    if (IsRealValue(v)) {
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    }
    // A decimal goes as the store keeps decimals: a whole one as an integer,
    // one of up to 15 digits as the double that reads back as it, a longer
    // one as its digits.
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        if (const std::optional<qint64> whole = d.toInt64()) {
            sqlite3_bind_int64(stmt, index, *whole);
        } else if (d.digits() <= 15) {
            sqlite3_bind_double(stmt, index, d.toDouble());
        } else {
            const std::string digits = d.toString();
            sqlite3_bind_text(stmt, index, digits.data(), int(digits.size()), SQLITE_TRANSIENT);
        }
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        sqlite3_bind_text(stmt, index, v.toDate().toString(Qt::ISODate).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        break;
    case QMetaType::QDateTime:
        sqlite3_bind_text(stmt, index,
                          v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        break;
    default: {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant ColumnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    default:
        return QVariant();
    }
}

} // namespace kelvo::db
