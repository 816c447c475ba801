// Work on the database on a worker over a connection of its own: its
// outcome reaches the owner, a cancel stops its statement, and an owner that
// goes first never waits for it.
#include "platform/db/BackgroundWork.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/StoreCatalogue.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

using namespace kelvo::db;

namespace {

// Counts far enough to run for many seconds unless it is stopped.
const char* kEndless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) "
                       "SELECT count(*) FROM n";

struct BackgroundWorkTest : ::testing::Test, kelvo::test::StoreCatalogue {
    void SetUp() override
    {
        c.execute("CREATE TABLE t (n INTEGER)");
        c.execute("INSERT INTO t VALUES (7)");
    }
};

} // namespace

TEST_F(BackgroundWorkTest, TheOutcomeOfTheWorkReachesTheOwner)
{
    int read = 0;
    std::atomic<bool> ended = false;
    BackgroundWork work(
        c, [&read](Connection& db) { read = db.openRecordset("SELECT n FROM t").value(0).toInt(); },
        [&ended] { ended = true; });
    work.wait();
    EXPECT_EQ(read, 7);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(work.isFinished());

    BackgroundWork failing(c, [](Connection& db) { db.execute("SELECT * FROM tblMissing"); });
    EXPECT_THROW(failing.wait(), DbError);
}

TEST_F(BackgroundWorkTest, ACancelStopsTheStatementAndTheOwnerNeverWaits)
{
    QElapsedTimer timer;
    {
        BackgroundWork work(c, [](Connection& db) { db.execute(kEndless); });
        QThread::msleep(150);
        EXPECT_FALSE(work.isFinished());
        timer.start();
        work.cancel();
        EXPECT_THROW(work.wait(), CancelledError);
        EXPECT_LT(timer.elapsed(), 5000);
    }
    // An owner that goes while the work runs returns at once.
    timer.start();
    {
        BackgroundWork work(c, [](Connection& db) { db.execute(kEndless); });
        QThread::msleep(50);
    }
    EXPECT_LT(timer.elapsed(), 1000);
    // The owner's own connection is untouched.
    EXPECT_EQ(c.openRecordset("SELECT n FROM t").recordCount(), 1);
}
