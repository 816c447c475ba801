// Rows read batch by batch, on the calling thread and on a worker thread,
// from a real catalogue of the embedded store.
#include "platform/db/RowStream.h"
#include "platform/db/Connection.h"
#include "support/QStringPrinter.h"
#include "support/StoreCatalogue.h"
#include "support/StreamWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

using namespace kelvo::db;

namespace {

// Counts far enough to run for many seconds unless it is stopped.
const char* kEndless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) "
                       "SELECT i FROM n";

struct RowStreamTest : ::testing::Test, kelvo::test::StoreCatalogue {
    void SetUp() override
    {
        c.execute("CREATE TABLE t (ID INTEGER PRIMARY KEY, Name nvarchar(20), Amount money, Made datetime)");
        c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                  "INSERT INTO t SELECT i, 'نام ' || i, i * 1.5, '2024-01-01' FROM n");
        c.execute("INSERT INTO t VALUES (10001, NULL, NULL, NULL)");
        c.execute("INSERT INTO t VALUES (10002, '', 0, NULL)");
    }

    static void waitFor(RowStream& stream) { kelvo::test::WaitForStream(stream); }
};

} // namespace

TEST_F(RowStreamTest, BatchesHoldTypedCellsAndTheirColumns)
{
    RowReader reader(c, "Select ID, Name, Amount, Made from t where ID > ? order by ID", {9990});
    EXPECT_EQ(reader.columns(), (QStringList{"ID", "Name", "Amount", "Made"}));
    EXPECT_EQ(
        reader.columnTypes(),
        (QList<ColumnType>{ColumnType::Integer, ColumnType::Text, {ColumnType::Decimal, 4, true}, ColumnType::Date}));
    RowBatch batch;
    ASSERT_TRUE(reader.next(batch, 5));
    EXPECT_EQ(batch.rowCount(), 5);
    EXPECT_EQ(batch.kind(0, 0), CellKind::Integer);
    EXPECT_EQ(batch.integer(0, 0), 9991);
    EXPECT_EQ(batch.text(0, 1), "نام 9991");
    // money is a decimal of four places, whatever form the store keeps it in.
    EXPECT_EQ(batch.kind(0, 2), CellKind::Decimal);
    EXPECT_EQ(batch.text(0, 2), "14986.5000");
    EXPECT_EQ(batch.text(0, 3), "2024-01-01");
    ASSERT_TRUE(reader.next(batch));
    ASSERT_EQ(batch.rowCount(), 7);
    // NULL stays apart from an empty text.
    EXPECT_EQ(batch.kind(5, 1), CellKind::Null);
    EXPECT_TRUE(batch.value(5, 1).isNull());
    EXPECT_EQ(batch.kind(6, 1), CellKind::Text);
    EXPECT_FALSE(batch.value(6, 1).isNull());
    EXPECT_EQ(batch.text(6, 2), "0.0000");
    EXPECT_FALSE(reader.next(batch));
    EXPECT_EQ(reader.rowsRead(), 12);
}

TEST_F(RowStreamTest, ACancelBetweenTwoBatchesIsNotLost)
{
    RowReader reader(c, "Select * from t");
    RowBatch batch;
    ASSERT_TRUE(reader.next(batch, 10));
    reader.cancel(); // nothing is running at this moment
    EXPECT_THROW(reader.next(batch), CancelledError);
    // The connection goes on.
    EXPECT_EQ(c.openRecordset("select count(*) from t").value(0).toInt(), 10002);
}

TEST_F(RowStreamTest, ACursorKeepsItsBackendAliveAfterTheConnectionCloses)
{
    std::unique_ptr<Cursor> cursor = c.openCursor("Select ID from t order by ID");
    c.close();
    RowBatch batch(1);
    ASSERT_TRUE(cursor->fetchBatch(batch, 3));
    EXPECT_EQ(batch.integer(2, 0), 3);
}

TEST_F(RowStreamTest, AWorkerDeliversEveryRowInBatchesToTheOwnersThread)
{
    RowStream stream(c, "Select ID, Name from t order by ID");
    QStringList columns;
    qint64 rows = 0, finishedWith = -1, firstID = 0;
    int batches = 0;
    bool onOwnerThread = true;
    QObject::connect(&stream, &RowStream::resultSetStarted,
                     [&](int, const QStringList& names, const QList<ColumnType>&) { columns = names; });
    QObject::connect(&stream, &RowStream::batchReady, [&](std::shared_ptr<const RowBatch> batch, qint64 soFar) {
        onOwnerThread = onOwnerThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (batches++ == 0)
            firstID = batch->integer(0, 0);
        rows += batch->rowCount();
        EXPECT_EQ(soFar, rows);
    });
    QObject::connect(&stream, &RowStream::finished, [&](qint64 n) { finishedWith = n; });
    stream.start();
    waitFor(stream);
    EXPECT_EQ(columns, (QStringList{"ID", "Name"}));
    EXPECT_EQ(rows, 10002);
    EXPECT_EQ(finishedWith, 10002);
    EXPECT_EQ(firstID, 1);
    EXPECT_GE(batches, 3);
    EXPECT_TRUE(onOwnerThread);
    EXPECT_FALSE(stream.isRunning());
}

TEST_F(RowStreamTest, CancelStopsALongStatementAndAFailureIsReported)
{
    {
        RowStream stream(c, kEndless);
        qint64 cancelledAt = -1;
        QObject::connect(&stream, &RowStream::batchReady, [&](std::shared_ptr<const RowBatch>, qint64 soFar) {
            if (soFar >= 3 * RowReader::kBatchRows)
                stream.cancel();
        });
        QObject::connect(&stream, &RowStream::cancelled, [&](qint64 n) { cancelledAt = n; });
        QElapsedTimer timer;
        timer.start();
        stream.start();
        waitFor(stream);
        EXPECT_GE(cancelledAt, 3 * RowReader::kBatchRows);
        EXPECT_LT(timer.elapsed(), 5000);
    }
    {
        RowStream stream(c, "Select * from tblMissing");
        QString message;
        QObject::connect(&stream, &RowStream::failed, [&](const DbError& e) { message = e.description(); });
        stream.start();
        waitFor(stream);
        EXPECT_TRUE(message.contains("tblMissing")) << message.toStdString();
    }
}

TEST_F(RowStreamTest, DestroyingARunningStreamStopsItsWorker)
{
    QElapsedTimer timer;
    timer.start();
    {
        RowStream stream(c, kEndless);
        stream.start();
        QThread::msleep(50);
    } // cancels and joins
    EXPECT_LT(timer.elapsed(), 5000);
}

// A login that no cancel reaches (here: a catalogue another connection
// holds locked, so that opening waits for the lock) does not hold up the
// owner: destroying the stream returns at once, and the worker ends by
// itself once the lock goes, posting to nobody.
TEST_F(RowStreamTest, ClosingNeverWaitsForALogin)
{
    kelvo::db::CreateCatalogue(dir.path(), "Held");
    const QString held = QString(connectionString).replace("Initial Catalog=Acc", "Initial Catalog=Held");
    bool signalled = false;
    QElapsedTimer timer;
    {
        Connection holder(held);
        holder.execute("PRAGMA locking_mode=EXCLUSIVE");
        holder.execute("CREATE TABLE taken (x int)"); // the lock is kept until the connection closes
        {
            RowStream stream(Connection(held), "select 1");
            for (auto signal : {&RowStream::finished, &RowStream::cancelled})
                QObject::connect(&stream, signal, [&] { signalled = true; });
            QObject::connect(&stream, &RowStream::failed, [&] { signalled = true; });
            stream.start();
            QThread::msleep(300);
            QCoreApplication::processEvents();
            ASSERT_FALSE(signalled); // still logging in
            timer.start();
        }
        EXPECT_LT(timer.elapsed(), 1000);
    }
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(signalled);
}

// Whatever the worker meets, memory running out included, ends the run
// with failed(); nothing ends the program. Run in a child process whose
// address space leaves room for the statement's value but not for its copy.
TEST_F(RowStreamTest, RunningOutOfMemoryOnTheWorkerFailsTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            QFile status("/proc/self/statm");
            status.open(QIODevice::ReadOnly);
            const rlim_t pages = status.readAll().split(' ').first().toULongLong();
            limit.rlim_cur = pages * rlim_t(sysconf(_SC_PAGESIZE)) + (450ull << 20);
            setrlimit(RLIMIT_AS, &limit);
            // 300 MB made by the store; its copy into a batch finds no room.
            RowStream stream(c, "select zeroblob(300000000)");
            QString message;
            QObject::connect(&stream, &RowStream::failed, [&](const DbError& e) { message = e.description(); });
            stream.start();
            waitFor(stream);
            std::fprintf(stderr, "failed: %s\n", qPrintable(message));
            dir.remove(); // the child ends without running the fixture's end
            std::_Exit(message.isEmpty() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "failed: std::bad_alloc");
}
