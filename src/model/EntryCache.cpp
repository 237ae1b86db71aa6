/*
 * Keeps an entry's title and rating in two strings until more is needed, then moves them into a
 * MovieCache on the heap. whole_ tells which side counts: while it is null the strings do,
 * afterwards they are not read.
 */
#include "model/EntryCache.h"

#include <utility>

namespace flickshelf {

EntryCache::EntryCache(const EntryCache& other)
    : title_(other.title_),
      rating_(other.rating_),
      whole_(other.whole_ ? std::make_unique<MovieCache>(*other.whole_) : nullptr) {}

// The copy is built first and then moved in. This replaces whole_, so references into the former
// cache end, unlike when a MovieCache is assigned.
EntryCache& EntryCache::operator=(const EntryCache& other) {
    if (this != &other) {
        *this = EntryCache(other);
    }
    return *this;
}

EntryCache& EntryCache::operator=(MovieCache values) {
    if (whole_) {
        // References to the cache stay valid.
        *whole_ = std::move(values);
    } else if (values.synopsis.isEmpty() && values.cast.isEmpty() && values.plot.isEmpty() &&
               values.reviews.isEmpty()) {
        title_ = std::move(values.title);
        rating_ = std::move(values.rating);
    } else {
        whole_ = std::make_unique<MovieCache>(std::move(values));
        title_ = QString();
        rating_ = QString();
    }
    return *this;
}

void EntryCache::SetListed(QString MovieCache::*member, QString value) {
    if (!whole_ && member == &MovieCache::title) {
        title_ = std::move(value);
    } else if (!whole_ && member == &MovieCache::rating) {
        rating_ = std::move(value);
    } else {
        Whole().*member = std::move(value);
    }
}

// Though const, this fills whole_ and empties the strings, so a first read counts as a write where
// threads share an entry.
MovieCache& EntryCache::Whole() const {
    if (!whole_) {
        whole_ = std::make_unique<MovieCache>();
        whole_->title = std::move(title_);
        whole_->rating = std::move(rating_);
    }
    return *whole_;
}

}  // namespace flickshelf
