#include "model/MovieKeyIndex.h"

#include "platform/ParallelFor.h"
#include "platform/Prefetch.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>

namespace flickshelf {
namespace {

constexpr size_t kFewestSlots = 16;
// Keys hashed by one thread in one go when several share the hashing.
constexpr qsizetype kKeysHashedTogether = 1024;

quint32 TagOf(size_t hash) {
    return static_cast<quint32>(static_cast<quint64>(hash) >> 32);
}

// Slots for `count` keys at most half full.
size_t SlotsFor(qsizetype count) {
    return std::max(kFewestSlots, std::bit_ceil(2 * static_cast<size_t>(count)));
}

}  // namespace

size_t MovieKeyIndex::HashOf(QStringView key) {
    return qHash(key, QHashSeed::globalSeed());
}

size_t MovieKeyIndex::SlotFor(QStringView key, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    const quint32 tag = TagOf(hash);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.keyNumber == 0 || (slot.tag == tag && keys_[slot.keyNumber - 1] == key)) {
            return at;
        }
    }
}

bool MovieKeyIndex::Contains(QStringView key) const {
    if (keys_.empty()) {
        return false;
    }
    return slots_[SlotFor(key, HashOf(key))].keyNumber != 0;
}

std::vector<bool> MovieKeyIndex::ContainsEach(const QStringList& keys) const {
    std::vector<bool> found(static_cast<size_t>(keys.size()), false);
    if (keys_.empty()) {
        return found;
    }
    // Each key's slot, and the text it is compared with, lies somewhere else in memory: all of
    // them are fetched first, so that their waits overlap instead of coming one by one.
    const size_t mask = slots_.size() - 1;
    std::vector<size_t> hashes(static_cast<size_t>(keys.size()));
    for (size_t i = 0; i < hashes.size(); ++i) {
        hashes[i] = HashOf(keys[static_cast<qsizetype>(i)]);
        Prefetch(&slots_[hashes[i] & mask]);
    }
    for (const size_t hash : hashes) {
        if (const Slot& slot = slots_[hash & mask];
            slot.keyNumber != 0 && slot.tag == TagOf(hash)) {
            Prefetch(&keys_[slot.keyNumber - 1]);
        }
    }
    for (const size_t hash : hashes) {
        if (const Slot& slot = slots_[hash & mask];
            slot.keyNumber != 0 && slot.tag == TagOf(hash)) {
            Prefetch(keys_[slot.keyNumber - 1].data());
        }
    }
    for (size_t i = 0; i < hashes.size(); ++i) {
        found[i] = slots_[SlotFor(keys[static_cast<qsizetype>(i)], hashes[i])].keyNumber != 0;
    }
    return found;
}

bool MovieKeyIndex::Insert(QStringView key) {
    if (2 * (keys_.size() + 1) > slots_.size()) {
        Rehash(SlotsFor(Size() + 1));
    }
    return InsertHashed(key, HashOf(key));
}

std::vector<bool> MovieKeyIndex::InsertEach(const QList<QStringView>& keys, ThreadShare share) {
    const auto count = static_cast<size_t>(keys.size());
    std::vector<bool> added(count, false);
    if (count == 0) {
        return added;
    }
    Reserve(Size() + keys.size());
    // Each key's text lies somewhere else in memory: many keys are hashed on several threads
    // first, each thread reading its own run of them.
    std::vector<size_t> hashes(count);
    const bool hashedFirst = share.threads > 1 && keys.size() >= share.leastItems;
    if (hashedFirst) {
        ParallelForRuns(keys.size(), kKeysHashedTogether, share,
                        [&](qsizetype first, qsizetype end) {
                            for (qsizetype i = first; i < end; ++i) {
                                hashes[static_cast<size_t>(i)] = HashOf(keys[i]);
                            }
                        });
    }
    // Each key's slot lies somewhere else in memory: it is fetched while the keys a few places
    // before it are added, so that the waits overlap instead of coming one by one.
    constexpr size_t kFetchAhead = 16;
    const size_t mask = slots_.size() - 1;
    const auto fetch = [&](size_t i) {
        if (!hashedFirst) {
            hashes[i] = HashOf(keys[static_cast<qsizetype>(i)]);
        }
        Prefetch(&slots_[hashes[i] & mask]);
    };
    for (size_t i = 0; i < std::min(count, kFetchAhead); ++i) {
        fetch(i);
    }
    for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) {
            fetch(i + kFetchAhead);
        }
        added[i] = InsertHashed(keys[static_cast<qsizetype>(i)], hashes[i]);
    }
    return added;
}

bool MovieKeyIndex::InsertHashed(QStringView key, size_t hash) {
    Slot& slot = slots_[SlotFor(key, hash)];
    if (slot.keyNumber != 0) {
        return false;
    }
    keys_.push_back(key);
    slot = Slot{TagOf(hash), static_cast<quint32>(keys_.size())};
    return true;
}

void MovieKeyIndex::Reserve(qsizetype count) {
    // Geometric, so that reserving one more at every append stays linear.
    if (const auto wanted = static_cast<size_t>(count); wanted > keys_.capacity()) {
        keys_.reserve(std::max(wanted, 2 * keys_.capacity()));
    }
    if (SlotsFor(count) > slots_.size()) {
        Rehash(SlotsFor(count));
    }
}

void MovieKeyIndex::Rehash(size_t slotCount) {
    slots_.assign(slotCount, Slot{});
    const size_t mask = slotCount - 1;
    for (size_t number = 1; number <= keys_.size(); ++number) {
        const size_t hash = HashOf(keys_[number - 1]);
        size_t at = hash & mask;
        while (slots_[at].keyNumber != 0) {
            at = (at + 1) & mask;
        }
        slots_[at] = Slot{TagOf(hash), static_cast<quint32>(number)};
    }
}

void MovieKeyIndex::Clear() {
    slots_ = {};
    keys_ = {};
}

}  // namespace flickshelf
