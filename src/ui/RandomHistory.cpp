#include "ui/RandomHistory.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace flickshelf {

RandomSource SystemRandomSource() {
    return [] { return QRandomGenerator::global()->generateDouble(); };
}

QList<int> RandomHistory::FreeIndexes(int itemCount) const {
    std::vector<bool> picked(static_cast<size_t>(itemCount), false);
    for (int entry : entries_) {
        if (entry >= 0 && entry < itemCount) {
            picked[static_cast<size_t>(entry)] = true;
        }
    }
    QList<int> free;
    for (int index = 0; index < itemCount; ++index) {
        if (!picked[static_cast<size_t>(index)]) {
            free.append(index);
        }
    }
    return free;
}

std::optional<int> RandomHistory::Pick(int itemCount, const RandomSource& random) {
    if (itemCount <= 0) {
        return std::nullopt;
    }
    // Drawing among the free indexes directly gives each the same chance as drawing among all of
    // them until a free one comes up, and never waits on luck.
    QList<int> free = FreeIndexes(itemCount);
    if (free.isEmpty()) {
        entries_ = {entries_.last()};
        free = FreeIndexes(itemCount);
    }
    if (free.isEmpty()) {
        free = {0};  // one movie, which is also the newest pick
    }
    double uniform = random ? random() : 0.0;
    if (!(uniform >= 0.0)) {
        uniform = 0.0;  // a source that breaks its range still yields an index
    }
    uniform = std::min(uniform, 1.0);
    const auto drawn =
        static_cast<qsizetype>(std::floor(uniform * static_cast<double>(free.size())));
    const int index = free.at(std::clamp<qsizetype>(drawn, 0, free.size() - 1));

    int end = End() + 1;
    if (end >= itemCount - 2) {
        end = 0;
    }
    entries_.resize(end + 1);
    entries_[end] = index;
    return index;
}

std::optional<int> RandomHistory::Draw(const EventPump& pump, const std::function<int()>& itemCount,
                                       const RandomSource& random) {
    Pump(pump);
    return Pick(itemCount ? itemCount() : 0, random);
}

}  // namespace flickshelf
