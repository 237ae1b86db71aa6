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

}  // namespace flickshelf
