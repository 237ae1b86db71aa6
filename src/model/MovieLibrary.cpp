#include "model/MovieLibrary.h"

#include <utility>

#include "platform/PathSeparator.h"

#include <iterator>

namespace flickshelf {

QString MovieKeyOf(const QString& filePath) {
    return filePath.mid(filePath.lastIndexOf(kPathSeparator) + 1);
}

void MovieLibrary::Append(const QString& filePath, const QString& itemText) {
    Append(MovieEntry{filePath, itemText, {}, {}});
}

void MovieLibrary::Append(MovieEntry entry) {
    entries_.push_back(std::move(entry));
    IndexLastEntries(1);
    emit EntriesAppended(Count() - 1, 1);
}

void MovieLibrary::Append(std::vector<MovieEntry> entries) {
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
    IndexLastEntries(count);
    emit EntriesAppended(first, count);
}

void MovieLibrary::IndexLastEntries(int count) {
    if (count > 1) {
        movieKeys_.reserve(movieKeys_.size() + count);
    }
    for (int index = Count() - count; index < Count(); ++index) {
        const MovieEntry& entry = entries_[static_cast<size_t>(index)];
        const QString movieKey = MovieKeyOf(entry.filePath);
        ++movieKeys_[movieKey];
        if (unreadIndexMade_) {
            IndexIfUnread(index);
        }
    }
}

void MovieLibrary::IndexIfUnread(int index) {
    const MovieEntry& entry = entries_[static_cast<size_t>(index)];
    if (entry.storedTextsUnread) {
        unreadByFoldedKey_[MovieKeyOf(entry.filePath).toCaseFolded()].push_back(index);
    }
}

void MovieLibrary::Clear() {
    // The entries' memory is given back between window events: CLEAR answers at once.
    disposal_.Dispose(std::exchange(entries_, {}));
    disposal_.Dispose(std::exchange(movieKeys_, {}));
    disposal_.Dispose(std::exchange(unreadByFoldedKey_, {}));
    unreadIndexMade_ = false;
    emit Cleared();
}

MovieCache& MovieLibrary::CacheAt(int index) {
    MovieEntry& entry = entries_.at(static_cast<size_t>(index));
    ReadStoredTexts(entry);
    return entry.cache;
}

const MovieCache& MovieLibrary::CacheAt(int index) const {
    MovieEntry& entry = entries_.at(static_cast<size_t>(index));
    ReadStoredTexts(entry);
    return entry.cache;
}

void MovieLibrary::ReadStoredTexts(MovieEntry& entry) const {
    if (!entry.storedTextsUnread) {
        return;
    }
    entry.storedTextsUnread = false;
    if (readStoredTexts_) {
        readStoredTexts_(MovieKeyOf(entry.filePath), entry.cache);
    }
}

void MovieLibrary::ReadUnreadTextsOf(const QString& movieKey) {
    if (!unreadIndexMade_) {
        // Only rebuilt entries have unread texts, and the rebuild comes first: one pass, once.
        unreadIndexMade_ = true;
        for (int index = 0; index < Count(); ++index) {
            IndexIfUnread(index);
        }
    }
    const auto found = unreadByFoldedKey_.constFind(movieKey.toCaseFolded());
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

QStringList MovieLibrary::ItemTexts() const {
    QStringList texts;
    texts.reserve(Count());
    for (const MovieEntry& entry : entries_) {
        texts.append(entry.itemText);
    }
    return texts;
}

}  // namespace flickshelf
