// The ODBC layer against a real networked server: a throw-away PostgreSQL
// that the test command starts (scripts/test-postgres.sh) and names in
// KELVO_TEST_POSTGRES. The system's own statements stay SQL Server's and
// Oracle's; this server tests the ODBC layer through the generic provider.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/RowStream.h"
#include "support/QStringPrinter.h"
#include "support/StreamWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

using namespace kelvo::db;

namespace {

struct Postgres : ::testing::Test {
    QString connectionString = qEnvironmentVariable("KELVO_TEST_POSTGRES");
    Connection c;

    void SetUp() override
    {
        if (connectionString.isEmpty())
            GTEST_SKIP() << "KELVO_TEST_POSTGRES is not set: bash scripts/test.sh starts the server";
        c.setConnectionString(connectionString);
        // A table of this test's own: the tests may run at once.
        table = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).toLower();
        c.execute("DROP TABLE IF EXISTS " + table);
    }
    QString table;
    // The statement with "t" as this test's table.
    QString on(const char* sql) const
    {
        return QString::fromLatin1(sql).replace(QRegularExpression(QStringLiteral("\\bt\\b")), table);
    }

    static void waitFor(RowStream& stream) { kelvo::test::WaitForStream(stream, 30000); }
    int activeQueries(const QString& like)
    {
        return c
            .openRecordset("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND query LIKE ? "
                           "AND query NOT LIKE '%pg_stat_activity%' AND pid <> pg_backend_pid()",
                           {like})
            .value(0)
            .toInt();
    }
};

qint64 ResidentKiB()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

TEST_F(Postgres, PersianTextNullsDecimalsDatesAndLargeTextsRoundTrip)
{
    c.execute(on("CREATE TABLE t (id int, name text, amount numeric(18,4), made date, note text)"));
    const QString persian = QStringLiteral("گزارش «فروش» ماهانهٔ مشتریان‌ ی ک");
    const QString large = QString(100000, u'ش') + QStringLiteral("end");
    const QList<QVariantList> rows{{1, persian, 1234.5678, QDate(2026, 12, 13), large},
                                   {2, QString(""), QVariant(), QVariant(), QVariant()},
                                   {3, QVariant(), -0.0001, QDate(1999, 1, 31), QStringLiteral("it's")}};
    for (const QVariantList& row : rows)
        c.execute(on("INSERT INTO t VALUES (?, ?, ?, ?, ?)"), row);
    Recordset rs = c.openRecordset(on("SELECT id, name, amount, made, note FROM t ORDER BY id"));
    for (const QVariantList& row : rows) {
        SCOPED_TRACE(row.first().toInt());
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value("name").isNull(), row[1].isNull());
        EXPECT_EQ(rs.text("name"), row[1].toString());
        EXPECT_EQ(rs.value("amount").isNull(), row[2].isNull());
        if (!row[2].isNull()) {
            EXPECT_DOUBLE_EQ(rs.value("amount").toDouble(), row[2].toDouble());
        }
        EXPECT_EQ(rs.value("made").toDate(), row[3].toDate());
        EXPECT_EQ(rs.text("note"), row[4].toString());
        rs.moveNext();
    }
}

// Decimals to 38 digits and bigints past 2^53 come through with every
// digit, as rows, as batches and as bound values, and so do the server's
// sums of them; never through a double.
TEST_F(Postgres, DecimalsAndBigintsComeThroughWithEveryDigit)
{
    using kelvo::Decimal;
    const auto decimal = [](const char* text) { return Decimal::Parse(std::string_view(text))->toVariant(); };
    c.execute(on("CREATE TABLE t (id bigint, a numeric(38,2), b numeric(38,10))"));
    c.execute(on("INSERT INTO t VALUES (?, ?, ?)"),
              {qint64(9007199254740993), decimal("123456789012345678901234567890123456.78"),
               decimal("1234567890123456789012345678.0123456789")});
    c.execute(on("INSERT INTO t VALUES (1234567890123456789, 0.10, 0.0000000001)"));
    c.execute(on("INSERT INTO t VALUES (-1, 0.20, -0.3)"));
    c.execute(on("INSERT INTO t VALUES (-2, -0.30, NULL)"));

    Recordset rs = c.openRecordset(on("SELECT id, a, b FROM t WHERE id = ?"), {qint64(9007199254740993)});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toLongLong(), 9007199254740993);
    EXPECT_EQ(rs.value(1).toString(), "123456789012345678901234567890123456.78");
    EXPECT_EQ(rs.value(2).toString(), "1234567890123456789012345678.0123456789");
    // A bound decimal finds its row by its exact value.
    rs = c.openRecordset(on("SELECT id FROM t WHERE b = ?"), {decimal("0.0000000001")});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toLongLong(), 1234567890123456789);

    // The server's sums are numerics of a scale it does not state: they
    // compare by value, and no digit is dropped.
    const auto valueOf = [&](int field) { return Decimal::Parse(QStringView(rs.value(field).toString())); };
    rs = c.openRecordset(on("SELECT sum(a), sum(b), sum(id) FROM t WHERE id <> 9007199254740993"));
    EXPECT_EQ(valueOf(0), Decimal());
    EXPECT_EQ(valueOf(1), Decimal::Parse(std::string_view("-0.2999999999")));
    EXPECT_EQ(valueOf(2), Decimal::Parse(std::string_view("1234567890123456786")));
    rs = c.openRecordset("select cast(12345678901234567890.12 as numeric(38,2)), 1.0/3");
    EXPECT_EQ(rs.value(0).toString(), "12345678901234567890.12");
    EXPECT_EQ(valueOf(1), Decimal::Parse(std::string_view("0.33333333333333333333")));

    RowReader reader(c, on("SELECT id, a, b FROM t ORDER BY id"));
    EXPECT_EQ(reader.columnTypes().value(1), (ColumnType{ColumnType::Decimal, 2}));
    RowBatch batch;
    ASSERT_TRUE(reader.next(batch, 10));
    ASSERT_EQ(batch.rowCount(), 4);
    EXPECT_EQ(batch.kind(0, 1), CellKind::Decimal);
    EXPECT_EQ(batch.text(0, 1), "-0.30");
    EXPECT_EQ(batch.text(1, 1), "0.20");
    EXPECT_EQ(batch.text(2, 0), "9007199254740993");
    EXPECT_EQ(batch.text(2, 1), "123456789012345678901234567890123456.78");
    EXPECT_EQ(batch.text(3, 0), "1234567890123456789");
    EXPECT_EQ(batch.text(3, 1), "0.10");
    EXPECT_EQ(batch.kind(0, 2), CellKind::Null);
}

TEST_F(Postgres, AMillionRowsStreamWithFlatMemory)
{
    RowStream stream(c, "SELECT n, 'ردیف ' || n AS name FROM generate_series(1, 1000000) AS n");
    qint64 rows = 0;
    qint64 last = 0;
    const qint64 before = ResidentKiB();
    qint64 peak = before;
    QObject::connect(&stream, &RowStream::batchReady, [&](std::shared_ptr<const RowBatch> batch, qint64) {
        rows += batch->rowCount();
        last = batch->integer(batch->rowCount() - 1, 0);
        peak = std::max(peak, ResidentKiB());
    });
    stream.start();
    waitFor(stream);
    EXPECT_EQ(rows, 1000000);
    EXPECT_EQ(last, 1000000);
    // The rows pass through; none are kept (the whole result is some 40 MB).
    EXPECT_LT(peak - before, 24 * 1024) << "KiB";
}

TEST_F(Postgres, ACancelStopsTheStatementOnTheServer)
{
    RowStream stream(c, "SELECT pg_sleep(60) AS slept");
    bool cancelled = false;
    QObject::connect(&stream, &RowStream::cancelled, [&] { cancelled = true; });
    stream.start();
    QElapsedTimer timer;
    timer.start();
    while (activeQueries("%pg_sleep(60)%") == 0 && timer.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_EQ(activeQueries("%pg_sleep(60)%"), 1);
    timer.start();
    stream.cancel();
    waitFor(stream);
    EXPECT_TRUE(cancelled);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(activeQueries("%pg_sleep(60)%"), 0);
}

TEST_F(Postgres, AConnectionKilledMidStreamFailsClearlyAndKeepsTheRowsShown)
{
    RowStream stream(c, "SELECT pg_backend_pid() AS pid, n, pg_sleep(CASE WHEN n % 4096 = 0 THEN 0.05 ELSE 0 END) "
                        "FROM generate_series(1, 100000000) AS n");
    qint64 rows = 0;
    QString failure;
    bool killed = false;
    QObject::connect(&stream, &RowStream::batchReady, [&](std::shared_ptr<const RowBatch> batch, qint64) {
        rows += batch->rowCount();
        if (!killed) {
            killed = true;
            Connection other(connectionString);
            other.openRecordset("SELECT pg_terminate_backend(?)", {batch->integer(0, 0)});
        }
    });
    QObject::connect(&stream, &RowStream::failed, [&](const DbError& e) { failure = e.fullText(); });
    stream.start();
    waitFor(stream);
    EXPECT_TRUE(killed);
    EXPECT_GT(rows, 0);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(stream.isRunning());
}

TEST_F(Postgres, ATransactionWhoseConnectionIsLostIsReportedNotSaved)
{
    c.execute(on("CREATE TABLE t (id int)"));
    Connection writer(connectionString);
    const int pid = writer.openRecordset("SELECT pg_backend_pid()").value(0).toInt();
    bool saved = true;
    try {
        Transaction transaction(writer);
        writer.execute(on("INSERT INTO t VALUES (1)"));
        c.openRecordset("SELECT pg_terminate_backend(?)", {pid});
        QThread::msleep(100);
        writer.execute(on("INSERT INTO t VALUES (2)"));
        transaction.commit();
    } catch (const DbError&) {
        saved = false;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(c.openRecordset(on("SELECT count(*) FROM t")).value(0).toInt(), 0);
}

TEST_F(Postgres, TwoConnectionsWritingAtOnceBothSucceed)
{
    c.execute(on("CREATE TABLE t (id int, writer int)"));
    const auto write = [this](int writer, QString& error) {
        try {
            Connection own(connectionString);
            Transaction transaction(own);
            for (int i = 0; i < 500; ++i)
                own.execute(on("INSERT INTO t VALUES (?, ?)"), {i, writer});
            transaction.commit();
        } catch (const DbError& e) {
            error = e.fullText();
        }
    };
    QString first, second;
    std::thread a([&] { write(1, first); });
    std::thread b([&] { write(2, second); });
    a.join();
    b.join();
    EXPECT_TRUE(first.isEmpty()) << first.toStdString();
    EXPECT_TRUE(second.isEmpty()) << second.toStdString();
    EXPECT_EQ(c.openRecordset(on("SELECT count(*) FROM t")).value(0).toInt(), 1000);
}

// A report's query on a server runs in a transaction that is always rolled
// back: what a procedure or statement it runs writes is undone, on the
// worker's stream as on the connection itself.
TEST_F(Postgres, AReadOnlyRunLeavesNothingWritten)
{
    c.execute(on("CREATE TABLE t (id int)"));
    {
        const Connection::ReadOnly reading(c);
        c.execute(on("INSERT INTO t VALUES (1)"));
        EXPECT_EQ(c.openRecordset(on("SELECT count(*) FROM t")).value(0).toInt(), 1); // seen inside
    }
    EXPECT_EQ(c.openRecordset(on("SELECT count(*) FROM t")).value(0).toInt(), 0);
    RowStream stream(c, on("INSERT INTO t VALUES (2); SELECT count(*) AS n FROM t"));
    stream.setReadOnly(true);
    stream.start();
    waitFor(stream);
    EXPECT_EQ(c.openRecordset(on("SELECT count(*) FROM t")).value(0).toInt(), 0);
    // Written outside a read-only run, a row stays.
    c.execute(on("INSERT INTO t VALUES (3)"));
    EXPECT_EQ(c.openRecordset(on("SELECT count(*) FROM t")).value(0).toInt(), 1);
}

// A new row's identifier comes from the insert itself (PostgreSQL's
// RETURNING; Oracle's RETURNING … INTO takes the same path with an output
// parameter): two sessions inserting the same title at once each get their
// own row, where reading back by title could not tell them apart.
TEST_F(Postgres, AnInsertGivesItsOwnRowsIdentifier)
{
    c.execute(on("CREATE TABLE t (ID serial PRIMARY KEY, Title varchar(100), CreateDate timestamp)"));
    c.execute(on("INSERT INTO t (Title) VALUES ('پیشین')"));
    const QString insert = on("Insert into t (Title, CreateDate) values ( N'گزارش ''فروش''', ?)");
    Connection other(connectionString);
    Transaction mine(c);
    Transaction theirs(other);
    const ExecResult first = c.insert(insert, {QDateTime(QDate(2026, 12, 14), QTime(9, 30))}, "ID");
    const ExecResult second = other.insert(insert, {QVariant()}, "ID");
    ASSERT_FALSE(first.lastInsertId.isNull());
    ASSERT_FALSE(second.lastInsertId.isNull());
    EXPECT_EQ(first.rowsAffected, 1);
    EXPECT_NE(first.lastInsertId, second.lastInsertId);
    EXPECT_EQ(c.openRecordset(on("SELECT CreateDate FROM t WHERE ID = ?"), {first.lastInsertId}).value(0).toDateTime(),
              QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    mine.commit();
    theirs.commit();
    EXPECT_EQ(c.openRecordset(on("SELECT count(*) FROM t WHERE Title = 'گزارش ''فروش'''")).value(0).toInt(), 2);

    // A null text goes in as NULL, not as an empty text.
    const ExecResult untitled = c.insert(on("Insert into t (Title) values (?)"), {QVariant(QString())}, "ID");
    EXPECT_TRUE(c.openRecordset(on("SELECT Title FROM t WHERE ID = ?"), {untitled.lastInsertId}).value(0).isNull());

    // An insert that adds no row has no identifier.
    const ExecResult none = c.insert(on("INSERT INTO t (Title) SELECT Title FROM t WHERE 1 = 0"), {}, "ID");
    EXPECT_TRUE(none.lastInsertId.isNull());
    EXPECT_EQ(none.rowsAffected, 0);
}
