#pragma once

#include "model/MovieCache.h"

#include <QString>

#include <memory>

namespace flickshelf {

// The cache of one library entry. Most entries hold no value but the listed title and rating (a
// scanned movie holds none at all), so only those two are kept in the entry; the whole cache is
// made the first time it is reached through * or ->, and then stays where it is. Reading through a
// const entry makes it too: an entry reads as holding what it was given, whichever way.
class EntryCache {
public:
    EntryCache() = default;
    EntryCache(const EntryCache& other);
    EntryCache& operator=(const EntryCache& other);
    EntryCache(EntryCache&& other) noexcept = default;
    EntryCache& operator=(EntryCache&& other) noexcept = default;
    ~EntryCache() = default;
    // The cache now holds `values`.
    EntryCache& operator=(MovieCache values);

    // A listed value (the title or the rating) set without making the whole cache; any other
    // member makes it.
    void SetListed(QString MovieCache::*member, QString value);

    const MovieCache& operator*() const { return Whole(); }
    const MovieCache* operator->() const { return &Whole(); }
    MovieCache& operator*() { return Whole(); }
    MovieCache* operator->() { return &Whole(); }

private:
    MovieCache& Whole() const;

    // Until the whole cache is made; moved into it then.
    mutable QString title_;
    mutable QString rating_;
    mutable std::unique_ptr<MovieCache> whole_;
};

}  // namespace flickshelf
