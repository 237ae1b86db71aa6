#pragma once

#include "platform/ParallelFor.h"

#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace flickshelf {

// A set of MovieKeys, compared exactly (letter case counts), for the scan's test whether a file
// is listed already. Each slot holds 32 bits of its key's hash beside the key's number, so a
// lookup reads one small slot and compares texts only when those bits match: about once for a
// key that is there, almost never for one that is not. The index holds views: the texts it is
// given must stay unchanged, where they are, for as long as it holds them.
class MovieKeyIndex {
public:
    qsizetype Size() const { return static_cast<qsizetype>(keys_.size()); }
    bool Contains(QStringView key) const;
    // Contains for each of `keys`, in their order; quicker than asking one by one.
    std::vector<bool> ContainsEach(const QStringList& keys) const;
    // Adds `key` unless it is there already; true when it was added.
    bool Insert(QStringView key);
    // Insert for each of `keys`, in their order (a key added is there for the ones after it);
    // quicker than adding one by one. The keys are hashed first on the threads `share` allows.
    std::vector<bool> InsertEach(const QList<QStringView>& keys, ThreadShare share = {});
    // Room for `count` keys in all without growing; grows geometrically.
    void Reserve(qsizetype count);
    void Clear();

private:
    struct Slot {
        quint32 tag = 0;        // the high half of the key's hash
        quint32 keyNumber = 0;  // 1 + the key's place in keys_; 0 for a free slot
    };

    static size_t HashOf(QStringView key);
    // The slot holding `key`, or the free slot where it would go.
    size_t SlotFor(QStringView key, size_t hash) const;
    void Rehash(size_t slotCount);
    // Insert with the key's hash, into slots with room for it.
    bool InsertHashed(QStringView key, size_t hash);

    std::vector<Slot> slots_;  // a power of two of them, at most half in use
    std::vector<QStringView> keys_;
};

}  // namespace flickshelf
