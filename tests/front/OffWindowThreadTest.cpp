// Database work off the window's thread: the window's events go on while a
// statement runs, the work's value or error reaches the caller, and the
// user's stop or the window's closing returns at once.
#include "front/ui/OffWindowThread.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/DatabaseWork.h"
#include "support/StoreCatalogue.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// Counts far enough to run for many seconds unless it is stopped.
const char* kEndless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) "
                       "SELECT count(*) FROM n";

struct OffWindowThreadTest : ::testing::Test, test::StoreCatalogue {
    QWidget window;
    OffWindowThreadTest() { window.show(); }

    // Runs endless work and does `then` once the indicator offers to stop
    // it; the time the call took, and whether the window's events went on.
    std::pair<qint64, bool> stopWith(std::function<void(QProgressDialog&)> then)
    {
        const test::WhenDatabaseWorkIsOffered offered(window, std::move(then));
        QElapsedTimer timer;
        timer.start();
        EXPECT_THROW(front::OffWindowThread(window, c, [](db::Connection& db) { db.execute(kEndless); }),
                     db::CancelledError);
        return {timer.elapsed(), offered.eventsWentOn()};
    }
};

} // namespace

TEST_F(OffWindowThreadTest, TheWorksValueOrErrorReachesTheCaller)
{
    c.execute("CREATE TABLE t (n int)");
    c.execute("INSERT INTO t VALUES (7)");
    EXPECT_EQ(front::OffWindowThread(
                  window, c, [](db::Connection& db) { return db.openRecordset("SELECT n FROM t").value(0).toInt(); }),
              7);
    try {
        front::OffWindowThread(window, c, [](db::Connection& db) { db.execute("SELECT * FROM tblMissing"); });
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description().contains("tblMissing")) << e.description().toStdString();
    }
}

TEST_F(OffWindowThreadTest, StoppingOrClosingTheWindowReturnsAtOnce)
{
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close);
        window.show();
        const auto [elapsed, eventsWentOn] = stopWith([&](QProgressDialog& indicator) {
            if (close)
                window.close();
            else
                indicator.findChild<QPushButton*>()->click();
        });
        EXPECT_TRUE(eventsWentOn);
        EXPECT_LT(elapsed, 3000);
        EXPECT_EQ(window.findChild<QProgressDialog*>("DatabaseWork"), nullptr);
    }
}
