#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace flickshelf {

// How many threads a piece of work may share, the calling one among them, and from how many
// items on it shares them at all: below that, threads would cost more than they spare.
struct ThreadShare {
    int threads = 1;
    qsizetype leastItems = 0;
};

// Runs `work(i)` once for every i from 0 to count - 1, on the threads `share` allows; each thread
// takes the next i not yet taken, so uneven items even out. Returns when every item is done. The
// calling thread always works too; where no further thread can be had, it does the rest alone.
// `work` must be safe to run on several threads at once and must not throw.
template <typename Work>
void ParallelFor(qsizetype count, ThreadShare share, const Work& work) {
    const qsizetype helpers = count < std::max<qsizetype>(share.leastItems, 2)
                                  ? 0
                                  : std::min<qsizetype>(std::max(share.threads, 1), count) - 1;
    std::atomic<qsizetype> next{0};
    const auto takeItems = [&next, count, &work] {
        for (qsizetype i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed)) {
            work(i);
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(helpers));
    for (qsizetype i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(takeItems);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the ones started and this one do it all
        }
    }
    takeItems();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// ParallelFor over runs of `runLength` items: `work(first, end)` once for each run of items
// [first, end), in no set order, each run on one thread. Items next to each other are taken
// together, so that each thread reads its own stretch of memory. `share.leastItems` counts items.
template <typename Work>
void ParallelForRuns(qsizetype count, qsizetype runLength, ThreadShare share, const Work& work) {
    const qsizetype runs = (count + runLength - 1) / runLength;
    const int threads = count < share.leastItems ? 1 : share.threads;
    ParallelFor(runs, ThreadShare{threads, 0}, [&](qsizetype run) {
        const qsizetype first = run * runLength;
        work(first, std::min(count, first + runLength));
    });
}

}  // namespace flickshelf
