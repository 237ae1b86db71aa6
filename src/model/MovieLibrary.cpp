#include "model/MovieLibrary.h"

#include <utility>

#include "model/MovieFields.h"
#include "platform/PathSeparator.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace flickshelf {
namespace {

// Keys found by one thread in one go when several share the finding.
constexpr qsizetype kKeysFoundTogether = 1024;

}  // namespace

QString MovieKeyOf(const QString& filePath) {
    return filePath.mid(filePath.lastIndexOf(kPathSeparator) + 1);
}

QStringView MovieKeyViewOf(const QString& filePath) {
    return QStringView(filePath).sliced(filePath.lastIndexOf(kPathSeparator) + 1);
}

void MovieLibrary::Append(const QString& filePath, const QString& itemText) {
    Append(MovieEntry{filePath, itemText, {}, {}});
}

void MovieLibrary::Append(MovieEntry entry) {
    movieKeys_.Reserve(movieKeys_.Size() + 1);
    IndexMovieKey(entry);
    entries_.push_back(std::move(entry));
    if (unreadIndexMade_) {
        IndexIfUnread(Count() - 1);
    }
    emit EntriesAppended(Count() - 1, 1);
}

void MovieLibrary::Append(std::vector<MovieEntry> entries) {
    movieKeys_.Reserve(movieKeys_.Size() + static_cast<qsizetype>(entries.size()));
    for (const MovieEntry& entry : entries) {
        IndexMovieKey(entry);  // a stored list may name a file twice: both are listed
    }
    AppendIndexed(std::move(entries));
}

void MovieLibrary::AppendRebuilt(std::vector<MovieEntry> entries, MovieKeyIndex movieKeys) {
    if (!IsEmpty()) {
        Append(std::move(entries));
        return;
    }
    // The index views the paths' texts, which stay where they are when the entries move.
    movieKeys_ = std::move(movieKeys);
    AppendIndexed(std::move(entries));
}

int MovieLibrary::AppendUnlisted(std::vector<MovieEntry> entries) {
    // The path's text stays where it is when the entry moves, and is never changed. Each lies
    // somewhere else in memory: many are read on several threads, each its own run of them.
    const auto listed = static_cast<qsizetype>(entries.size());
    QList<QStringView> keys(listed);
    QStringView* const keyData = keys.data();
    ParallelForRuns(listed, kKeysFoundTogether, kAppendThreadShare,
                    [&](qsizetype first, qsizetype end) {
                        for (qsizetype i = first; i < end; ++i) {
                            keyData[i] = MovieKeyViewOf(entries[static_cast<size_t>(i)].filePath);
                        }
                    });
    const std::vector<bool> added = movieKeys_.InsertEach(keys, kAppendThreadShare);
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (added[i]) {
            if (kept != i) {
                entries[kept] = std::move(entries[i]);
            }
            ++kept;
        }
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    const int count = static_cast<int>(entries.size());
    AppendIndexed(std::move(entries));
    return count;
}

void MovieLibrary::AppendIndexed(std::vector<MovieEntry> entries) {
    if (entries.empty()) {
        return;
    }
    const int first = Count();
    const int count = static_cast<int>(entries.size());
    if (entries_.empty()) {
        entries_ = std::move(entries);
    } else {
        entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    }
    if (unreadIndexMade_) {
        for (int index = first; index < Count(); ++index) {
            IndexIfUnread(index);
        }
    }
    emit EntriesAppended(first, count);
}

bool MovieLibrary::IndexMovieKey(const MovieEntry& entry) {
    // The path's text stays where it is when the entry moves, and is never changed.
    return movieKeys_.Insert(MovieKeyViewOf(entry.filePath));
}

void MovieLibrary::IndexIfUnread(int index) {
    const MovieEntry& entry = entries_[static_cast<size_t>(index)];
    if (entry.storedTextsUnread) {
        std::vector<int>& unread = unreadByFoldedKey_[MovieKeyOf(entry.filePath).toCaseFolded()];
        if (std::find(unread.begin(), unread.end(), index) == unread.end()) {
            unread.push_back(index);
        }
    }
}

void MovieLibrary::Clear() {
    // The entries' memory is given back between window events: CLEAR answers at once.
    disposal_.Dispose(std::exchange(entries_, {}));
    movieKeys_.Clear();  // before the paths it views go
    disposal_.Dispose(std::exchange(unreadByFoldedKey_, {}));
    unreadIndexMade_ = false;
    readTextsByShowing_.clear();
    readTextsPlaces_.clear();
    emit Cleared();
}

MovieCache& MovieLibrary::ShownCacheAt(int index) {
    MovieEntry& entry = entries_.at(static_cast<size_t>(index));
    if (const auto place = readTextsPlaces_.constFind(index);
        place != readTextsPlaces_.constEnd()) {
        readTextsByShowing_.splice(readTextsByShowing_.begin(), readTextsByShowing_, *place);
    } else if (entry.storedTextsUnread && ReadStoredTexts(entry)) {
        MarkShown(index);
    }
    return *entry.cache;
}

void MovieLibrary::MarkShown(int index) {
    readTextsByShowing_.push_front(index);
    readTextsPlaces_.insert(index, readTextsByShowing_.begin());
    GiveBackOldestTexts();
}

const MovieCache& MovieLibrary::CacheAt(int index) const {
    // Filling the cache on first use does not change what the library holds, only when it reads.
    return const_cast<MovieLibrary*>(this)->ShownCacheAt(index);
}

MovieCache& MovieLibrary::WritableCacheAt(int index) {
    MovieCache& cache = ShownCacheAt(index);
    KeepTexts(index);
    return cache;
}

void MovieLibrary::TakeStoredRecord(int index, MovieCache record) {
    MovieCache& cache = ShownCacheAt(index);
    const bool canGiveBack = readTextsPlaces_.contains(index);
    // Only an entry that holds nothing yet can be sure to hold no value a lookup wrote.
    const bool holdsNothing = std::all_of(
        std::begin(kMovieFields), std::end(kMovieFields), [&cache](const MovieField& field) {
            return IsPosterField(field) || (cache.*field.cacheMember).isEmpty();
        });
    cache = std::move(record);
    // Given back, the texts are read again through the reader; without one they stay.
    if (!canGiveBack && holdsNothing && readStoredTexts_) {
        MarkShown(index);
    }
}

void MovieLibrary::SetShownTextsLimit(int limit) {
    shownTextsLimit_ = std::max(limit, 1);
    GiveBackOldestTexts();
}

void MovieLibrary::KeepTexts(int index) {
    if (const auto place = readTextsPlaces_.find(index); place != readTextsPlaces_.end()) {
        readTextsByShowing_.erase(*place);
        readTextsPlaces_.erase(place);
    }
}

void MovieLibrary::GiveBackOldestTexts() {
    // The movie shown last is first in the list and stays: the limit is at least one.
    while (static_cast<int>(readTextsByShowing_.size()) > shownTextsLimit_) {
        const int index = readTextsByShowing_.back();
        readTextsByShowing_.pop_back();
        readTextsPlaces_.remove(index);
        MovieEntry& entry = entries_[static_cast<size_t>(index)];
        for (const MovieField& field : kMovieFields) {
            if (field.listColumn == ListColumn::None && !IsPosterField(field)) {
                (*entry.cache).*field.cacheMember = QString();
            }
        }
        entry.storedTextsUnread = true;
        if (unreadIndexMade_) {
            IndexIfUnread(index);
        }
    }
}

bool MovieLibrary::ReadStoredTexts(MovieEntry& entry) {
    if (!entry.storedTextsUnread) {
        return false;
    }
    entry.storedTextsUnread = false;
    if (!readStoredTexts_) {
        return false;
    }
    if (readStoredTexts_(MovieKeyOf(entry.filePath), entry)) {
        emit ItemChanged(static_cast<int>(&entry - entries_.data()));
        return false;
    }
    return true;
}

void MovieLibrary::ReadUnreadTextsOf(const QString& movieKey) {
    if (!unreadIndexMade_) {
        // Only rebuilt entries have unread texts, and the rebuild comes first: one pass, once.
        unreadIndexMade_ = true;
        for (int index = 0; index < Count(); ++index) {
            IndexIfUnread(index);
        }
    }
    const QString foldedKey = movieKey.toCaseFolded();
    // Texts read before the write stay as they were read: the store no longer holds them.
    for (auto index = readTextsByShowing_.begin(); index != readTextsByShowing_.end();) {
        const int entryIndex = *index++;
        if (MovieKeyOf(entries_[static_cast<size_t>(entryIndex)].filePath).toCaseFolded() ==
            foldedKey) {
            KeepTexts(entryIndex);
        }
    }
    const auto found = unreadByFoldedKey_.constFind(foldedKey);
    if (found == unreadByFoldedKey_.constEnd()) {
        return;
    }
    for (const int index : *found) {
        ReadStoredTexts(entries_[static_cast<size_t>(index)]);
    }
    unreadByFoldedKey_.erase(found);
}

void MovieLibrary::SetItemText(int index, const QString& text) {
    entries_.at(static_cast<size_t>(index)).itemText = text;
    emit ItemChanged(index);
}

void MovieLibrary::AddSubItem(int index, const QString& text) {
    entries_.at(static_cast<size_t>(index)).subItems.append(text);
    emit ItemChanged(index);
}

QStringList MovieLibrary::FilePaths() const {
    QStringList paths;
    paths.reserve(Count());
    for (const MovieEntry& entry : entries_) {
        paths.append(entry.filePath);
    }
    return paths;
}

QList<QStringView> MovieLibrary::FilePathViews(int first) const {
    QList<QStringView> paths;
    paths.reserve(std::max(Count() - first, 0));
    for (int index = std::max(first, 0); index < Count(); ++index) {
        paths.append(entries_[static_cast<size_t>(index)].filePath);
    }
    return paths;
}

QStringList MovieLibrary::ItemTexts() const {
    QStringList texts;
    texts.reserve(Count());
    for (const MovieEntry& entry : entries_) {
        texts.append(entry.itemText);
    }
    return texts;
}

}  // namespace flickshelf
