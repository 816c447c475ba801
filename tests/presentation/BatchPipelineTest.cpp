// The hand-over of batches from the reading thread to the writing worker:
// every batch in order, a failure of the worker stops the reading and comes
// back to the reader, and leaving early never hangs.
#include "presentation/BatchPipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace kelvo;
using namespace kelvo::presentation;

namespace {

Batch Numbered(qint64 n)
{
    auto batch = std::make_shared<db::RowBatch>(1);
    batch->appendInteger(n);
    return batch;
}

} // namespace

TEST(BatchPipeline, EveryBatchArrivesInOrderOnTheWorkerOrInline)
{
    for (const bool onWorker : {true, false}) {
        std::vector<qint64> seen;
        BatchPipeline pipeline([&](const Batch& b) { seen.push_back(b->integer(0, 0)); }, onWorker);
        for (qint64 n = 0; n < 1000; ++n)
            ASSERT_TRUE(pipeline.push(Numbered(n)));
        pipeline.finish();
        ASSERT_EQ(seen.size(), 1000u) << onWorker;
        for (qint64 n = 0; n < 1000; ++n)
            EXPECT_EQ(seen[size_t(n)], n);
    }
}

TEST(BatchPipeline, AFailureOfTheWorkerStopsTheReaderAndIsRethrown)
{
    BatchPipeline pipeline(
        [](const Batch& b) {
            if (b->integer(0, 0) == 3)
                throw std::runtime_error("the disk is full");
        },
        true);
    qint64 pushed = 0;
    while (pushed < 100000 && pipeline.push(Numbered(pushed)))
        ++pushed;
    EXPECT_LT(pushed, 100000);
    EXPECT_THROW(pipeline.finish(), std::runtime_error);
}

TEST(BatchPipeline, LeavingEarlyStopsTheWorker)
{
    std::atomic<int> taken{0};
    {
        BatchPipeline pipeline([&](const Batch&) { ++taken; }, true);
        for (qint64 n = 0; n < 3; ++n)
            pipeline.push(Numbered(n));
    } // no finish(): the reader failed
    EXPECT_LE(taken.load(), 3);
}
