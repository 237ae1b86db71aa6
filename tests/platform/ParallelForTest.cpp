/*
 * Checks that a loop split over threads runs each item exactly once, and that small loads stay on
 * the calling thread. Both tests count the runs per item in a vector of atomics and note which
 * threads did the work. The first covers ParallelFor item by item, the second ParallelForRuns,
 * which hands out stretches of items.
 */
#include "platform/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace flickshelf {
namespace {

TEST(ParallelForTest, RunsEveryItemOnceAndStaysOnTheCallingThreadWhenToldTo) {
    struct Case {
        qsizetype count;
        ThreadShare share;
        bool callingThreadAlone;
    };
    // 500 items with a least of 501 fall one short, so they stay on the calling thread. A share of
    // 1 or 0 threads does the same for 7 items.
    const Case cases[] = {
        {0, {4, 0}, true},     {1, {4, 0}, true},     {7, {1, 0}, true},   {7, {0, 0}, true},
        {500, {4, 501}, true}, {5000, {4, 0}, false}, {3, {64, 0}, false}, {5000, {64, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items on " << c.share.threads
                                        << " threads from " << c.share.leastItems);
        // Sized once and never grown, since atomics can be neither copied nor moved.
        std::vector<std::atomic<int>> runs(static_cast<size_t>(c.count));
        std::mutex mutex;
        std::set<std::thread::id> threads;
        ParallelFor(c.count, c.share, [&](qsizetype i) {
            runs[static_cast<size_t>(i)].fetch_add(1);
            // The set is shared by the workers and, unlike the counters, needs a lock.
            const std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        for (qsizetype i = 0; i < c.count; ++i) {
            ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "item " << i;
        }
        // A share of 0 threads still allows one, the caller.
        EXPECT_LE(threads.size(), static_cast<size_t>(std::max(c.share.threads, 1)));
        // The other cases don't demand a second thread, as one thread may happen to take all the
        // items.
        if (c.callingThreadAlone) {
            EXPECT_TRUE(threads.empty() ||
                        (threads.size() == 1 && *threads.begin() == std::this_thread::get_id()));
        }
    }
}

TEST(ParallelForTest, RunsCoverEveryItemOnceInStretchesOfTheirLength) {
    // count, run length, threads from how many items
    const struct {
        qsizetype count;
        qsizetype runLength;
        qsizetype leastItems;
    } cases[] = {{0, 4, 0}, {1, 4, 0}, {8, 4, 0}, {9, 4, 0}, {5000, 1024, 0}, {5000, 1024, 5001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items in runs of " << c.runLength);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(c.count));
        std::atomic<bool> elsewhere{false};
        const std::thread::id caller = std::this_thread::get_id();
        ParallelForRuns(c.count, c.runLength, ThreadShare{4, c.leastItems},
                        [&](qsizetype first, qsizetype end) {
                            EXPECT_EQ(first % c.runLength, 0);
                            // The last run may be short: 9 items in runs of 4 give 0 to 4, 4 to 8
                            // and 8 to 9.
                            EXPECT_EQ(end, std::min(c.count, first + c.runLength));
                            for (qsizetype i = first; i < end; ++i) {
                                runs[static_cast<size_t>(i)].fetch_add(1);
                            }
                            if (std::this_thread::get_id() != caller) {
                                elsewhere = true;
                            }
                        });
        for (qsizetype i = 0; i < c.count; ++i) {
            ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "item " << i;
        }
        if (c.count < c.leastItems) {
            EXPECT_FALSE(elsewhere);  // fewer items than asked for: the calling thread alone
        }
    }
}

}  // namespace
}  // namespace flickshelf
