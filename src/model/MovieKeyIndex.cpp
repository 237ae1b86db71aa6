#include "model/MovieKeyIndex.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>

namespace flickshelf {
namespace {

constexpr size_t kFewestSlots = 16;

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
    // A rescan meets the listed keys in the order they were added: the key after the last one
    // found is tried first, read in order through memory and without hashing.
    if (nextGuess_ < keys_.size() && keys_[nextGuess_] == key) {
        ++nextGuess_;
        return true;
    }
    const Slot& slot = slots_[SlotFor(key, HashOf(key))];
    if (slot.keyNumber == 0) {
        return false;
    }
    nextGuess_ = slot.keyNumber;
    return true;
}

bool MovieKeyIndex::Insert(QStringView key) {
    if (2 * (keys_.size() + 1) > slots_.size()) {
        Rehash(SlotsFor(Size() + 1));
    }
    const size_t hash = HashOf(key);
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
    nextGuess_ = 0;
}

}  // namespace flickshelf
