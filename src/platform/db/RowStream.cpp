#include "platform/db/RowStream.h"

#include "platform/db/Connection.h"

#include <QMetaObject>

#include <optional>

namespace kelvo::db {

RowReader::RowReader(Connection& connection, const QString& sql, const QVariantList& params)
    : m_connection(connection), m_sql(sql), m_cursor(connection.openCursor(sql, params))
{
}

RowReader::~RowReader() = default;

const QStringList& RowReader::columns() const
{
    static const QStringList none;
    return m_cursor ? m_cursor->columns() : none;
}

QList<ColumnType> RowReader::columnTypes() const
{
    return m_cursor ? m_cursor->columnTypes() : QList<ColumnType>();
}

void RowReader::throwIfCancelled()
{
    if (!m_cancelled.load())
        return;
    // The statement ends here, so that the connection takes the next one.
    m_cursor.reset();
    throw CancelledError(m_sql);
}

bool RowReader::next(RowBatch& batch, qsizetype maxRows)
{
    throwIfCancelled();
    batch.reset(int(columns().size()));
    if (batch.columnCount() == 0)
        return false;
    batch.reserve(maxRows);
    const bool any = m_cursor->fetchBatch(batch, maxRows);
    batch.shrink();
    m_rows += batch.rowCount();
    return any;
}

bool RowReader::nextResultSet()
{
    throwIfCancelled();
    return m_cursor->nextResultSet();
}

void RowReader::cancel()
{
    m_cancelled.store(true);
    m_connection.cancel();
}

RowStream::RowStream(const Connection& like, QString sql, QVariantList params, QObject* parent)
    : QObject(parent), m_provider(like.provider()), m_connectionString(like.connectionString()), m_sql(std::move(sql)),
      m_params(std::move(params))
{
    static const bool registered = [] {
        qRegisterMetaType<std::shared_ptr<const RowBatch>>();
        qRegisterMetaType<DbError>();
        qRegisterMetaType<QList<ColumnType>>();
        return true;
    }();
    Q_UNUSED(registered);
}

RowStream::~RowStream()
{
    bool loggingIn = false;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->owner = nullptr;
        loggingIn = m_shared->loggingIn;
    }
    cancel();
    if (!m_worker.joinable())
        return;
    // A login cannot be cancelled: a worker still logging in is left to end
    // by itself (it then sees the cancel and posts to nobody), so closing a
    // window never waits for a login. Past the login the cancel reaches the
    // statement, and the worker is waited for.
    if (loggingIn)
        m_worker.detach();
    else
        m_worker.join();
}

void RowStream::start()
{
    if (m_running || m_worker.joinable())
        return;
    m_running = true;
    m_shared->owner = this;
    m_shared->loggingIn = true;
    m_worker = std::thread(&RowStream::work, m_shared, m_provider, m_connectionString, m_sql, m_params, m_readOnly);
}

void RowStream::cancel()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->cancelRequested = true;
    if (m_shared->reader)
        m_shared->reader->cancel();
    else if (m_shared->connection)
        m_shared->connection->cancel(); // the statement is starting
}

void RowStream::work(std::shared_ptr<Shared> shared, QString provider, QString connectionString, QString sql,
                     QVariantList params, bool readOnly)
{
    // Signals are queued to the owner's thread while the owner lives: it
    // clears itself from the shared state under the lock before it goes.
    const auto post = [&shared](auto emitter) {
        QMutexLocker lock(&shared->mutex);
        if (RowStream* owner = shared->owner)
            QMetaObject::invokeMethod(
                owner, [owner, emitter] { emitter(*owner); }, Qt::QueuedConnection);
    };
    const auto end = [&post](auto emitter) {
        post([emitter](RowStream& owner) {
            owner.m_running = false;
            emitter(owner);
        });
    };
    qint64 rows = 0;
    try {
        Connection connection;
        connection.setProvider(provider);
        connection.setConnectionString(connectionString);
        {
            // Whatever ends the login, the owner may wait for this worker from now on.
            struct LoggedIn {
                Shared& s;
                ~LoggedIn()
                {
                    QMutexLocker lock(&s.mutex);
                    s.loggingIn = false;
                }
            } loggedIn{*shared};
            connection.open();
        }
        std::optional<Connection::ReadOnly> reading;
        if (readOnly)
            reading.emplace(connection);
        std::optional<RowReader> reader;
        // Declared after the reader, so that the pointers go before it does.
        struct Detach {
            Shared& s;
            ~Detach()
            {
                QMutexLocker lock(&s.mutex);
                s.reader = nullptr;
                s.connection = nullptr;
            }
        } detach{*shared};
        {
            QMutexLocker lock(&shared->mutex);
            if (shared->cancelRequested)
                throw CancelledError(sql);
            shared->connection = &connection;
        }
        reader.emplace(connection, sql, params);
        {
            // A cancel that came while the statement was starting.
            QMutexLocker lock(&shared->mutex);
            shared->reader = &*reader;
            if (shared->cancelRequested)
                reader->cancel();
        }
        int resultSet = 0;
        do {
            const QStringList columns = reader->columns();
            const QList<ColumnType> types = reader->columnTypes();
            post([resultSet, columns, types](RowStream& owner) {
                Q_EMIT owner.resultSetStarted(resultSet, columns, types);
            });
            for (;;) {
                auto batch = std::make_shared<RowBatch>();
                if (!reader->next(*batch))
                    break;
                rows = reader->rowsRead();
                std::shared_ptr<const RowBatch> ready = std::move(batch);
                post([ready, rows](RowStream& owner) { Q_EMIT owner.batchReady(ready, rows); });
            }
            ++resultSet;
        } while (reader->nextResultSet());
        end([rows](RowStream& owner) { Q_EMIT owner.finished(rows); });
    } catch (const CancelledError&) {
        end([rows](RowStream& owner) { Q_EMIT owner.cancelled(rows); });
    } catch (const DbError& e) {
        end([e](RowStream& owner) { Q_EMIT owner.failed(e); });
    } catch (const std::exception& e) {
        // Anything else (memory running out included) fails the run; it
        // never ends the program from a worker thread.
        const DbError error(QString::fromLocal8Bit(e.what()), 0, sql);
        end([error](RowStream& owner) { Q_EMIT owner.failed(error); });
    } catch (...) {
        const DbError error(QStringLiteral("The statement failed with an unknown error."), 0, sql);
        end([error](RowStream& owner) { Q_EMIT owner.failed(error); });
    }
}

} // namespace kelvo::db
