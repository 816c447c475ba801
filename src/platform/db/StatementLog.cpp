/*
 * Writes one compact JSON line for each statement to the file named by KELVO_SQL_LOG, with
 * passwords masked in its text and error. LoggedStatement notes the send time and starts its clock
 * when it is built. Its succeeded or failed then hands the elapsed time to the process's single
 * log, and does nothing while that log is unset. LoggingCursor forwards every call to the wrapped
 * cursor and counts the rows read. It writes at most one line: a failure at the first DbError, or
 * else a success with the count when it is destroyed. The file's mutex keeps lines from different
 * threads apart.
 */
#include "platform/db/StatementLog.h"

#include "platform/db/DbError.h"
#include "platform/db/PasswordMask.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace kelvo::db {

struct StatementLog::File {
    QMutex mutex;
    QFile file;
};

StatementLog::StatementLog(const QString& path) : m_file(std::make_unique<File>())
{
    m_file->file.setFileName(path);
    // A log that cannot be opened is no reason to stop the program: its
    // lines are then dropped. It holds statements, so only its owner reads
    // it.
    if (m_file->file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        m_file->file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

StatementLog* StatementLog::instance()
{
    // Built once, on the first call, with thread-safe static initialization, so the variable is
    // read only then and later changes to it have no effect; the log is never deleted.
    static StatementLog* const log = [] {
        const QString path = qEnvironmentVariable("KELVO_SQL_LOG");
        return path.isEmpty() ? nullptr : new StatementLog(path);
    }();
    return log;
}

void StatementLog::write(const QDateTime& sent, bool oracle, const QString& text, qint64 ms, std::optional<qint64> rows,
                         const QString& error)
{
    QJsonObject line{
        {QStringLiteral("time"), sent.toString(Qt::ISODateWithMs)},
        {QStringLiteral("dialect"), oracle ? QStringLiteral("plsql") : QStringLiteral("tsql")},
        {QStringLiteral("text"), MaskPasswords(text)},
        {QStringLiteral("ms"), ms},
    };
    // An error takes precedence over rows. A success without a count, such as
    // succeeded(std::nullopt), writes neither key, while succeeded(12) adds "rows":12.
    if (!error.isEmpty())
        line.insert(QStringLiteral("error"), MaskPasswords(error));
    else if (rows)
        line.insert(QStringLiteral("rows"), *rows);
    // Serialized before the lock is taken, so the lock covers only the write and the flush.
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    QMutexLocker lock(&m_file->mutex);
    if (m_file->file.isOpen()) {
        m_file->file.write(bytes);
        m_file->file.flush(); // whole lines, even when the program ends badly
    }
}

LoggedStatement::LoggedStatement(bool oracle, QString text)
    : m_oracle(oracle), m_text(std::move(text)), m_sent(QDateTime::currentDateTime())
{
    m_clock.start();
}

void LoggedStatement::succeeded(std::optional<qint64> rows)
{
    if (StatementLog* log = StatementLog::instance())
        log->write(m_sent, m_oracle, m_text, m_clock.elapsed(), rows, {});
}

void LoggedStatement::failed(const QString& error)
{
    if (StatementLog* log = StatementLog::instance())
        log->write(m_sent, m_oracle, m_text, m_clock.elapsed(), std::nullopt, error);
}

namespace {

class LoggingCursor final : public Cursor {
public:
    LoggingCursor(std::unique_ptr<Cursor> rows, LoggedStatement statement)
        : m_rows(std::move(rows)), m_statement(std::move(statement))
    {
    }
    // A cursor dropped before its rows are all read still logs success, with the rows read so far.
    ~LoggingCursor() override { end(); }

    const QStringList& columns() const override { return m_rows->columns(); }
    QList<ColumnType> columnTypes() const override { return m_rows->columnTypes(); }
    bool fetch(QVariantList& row) override
    {
        const bool any = guarded([&] { return m_rows->fetch(row); });
        m_read += any ? 1 : 0;
        return any;
    }
    bool fetchBatch(RowBatch& batch, qsizetype maxRows) override
    {
        // Counts only the rows this call added. For example, 0 rows before and 4096 after adds
        // 4096.
        const qsizetype before = batch.rowCount();
        const bool any = guarded([&] { return m_rows->fetchBatch(batch, maxRows); });
        m_read += batch.rowCount() - before;
        return any;
    }
    bool nextResultSet() override
    {
        return guarded([&] { return m_rows->nextResultSet(); });
    }

private:
    template <class Step>
    bool guarded(Step step)
    {
        // Only DbError is logged as a failure, and it is rethrown unchanged. Other exceptions
        // leave the line to the destructor.
        try {
            return step();
        } catch (const DbError& e) {
            if (!m_ended) {
                m_ended = true;
                m_statement.failed(e.fullText());
            }
            throw;
        }
    }
    void end()
    {
        if (!m_ended) {
            m_ended = true;
            m_statement.succeeded(m_read);
        }
    }

    std::unique_ptr<Cursor> m_rows;
    LoggedStatement m_statement;
    qint64 m_read = 0;
    bool m_ended = false;
};

} // namespace

std::unique_ptr<Cursor> LoggedCursor(std::unique_ptr<Cursor> rows, LoggedStatement statement)
{
    // A null cursor is passed through, and its statement writes no line.
    if (!rows)
        return rows;
    return std::make_unique<LoggingCursor>(std::move(rows), std::move(statement));
}

} // namespace kelvo::db
