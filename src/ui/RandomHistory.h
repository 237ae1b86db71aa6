#pragma once

#include "platform/EventPump.h"

#include <QList>

#include <functional>
#include <optional>

namespace flickshelf {

// A uniform random number in [0, 1).
using RandomSource = std::function<double()>;

// The generator the window uses; tests pass a seeded one.
RandomSource SystemRandomSource();

// RANDOM's memory of recent picks, so a movie is not picked again until the history restarts.
// The history restarts, keeping only the newest pick, whenever it would grow to the number of
// movies less one entries.
class RandomHistory {
public:
    // Start-up: the first movie counts as picked.
    RandomHistory() : entries_{0} {}

    // Picks a 0-based index among `itemCount` movies that is not in the history, uniformly, and
    // records it; none when the list is empty. When every index is in the history, the history
    // restarts first, so a pick always comes (with one movie, that movie).
    std::optional<int> Pick(int itemCount, const RandomSource& random);

    // RANDOM's draw: lets pending window events run, then picks among the movies listed at that
    // moment (the list may have been emptied meanwhile).
    std::optional<int> Draw(const EventPump& pump, const std::function<int()>& itemCount,
                            const RandomSource& random);

    // RandomHistory and RandomHistoryEnd.
    const QList<int>& Entries() const { return entries_; }
    int End() const { return static_cast<int>(entries_.size()) - 1; }

private:
    QList<int> FreeIndexes(int itemCount) const;

    QList<int> entries_;
};

}  // namespace flickshelf
