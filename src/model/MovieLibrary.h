#pragma once

#include "model/MovieCache.h"
#include "platform/PiecewiseDisposal.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace flickshelf {

// The name of a movie's record: the file name with its extension, the text after the path's last
// separator (the whole path when it has none).
QString MovieKeyOf(const QString& filePath);

// One movie of the library: its file, the item shown for it in the movie list, and its cache.
// Keeping the three in one entry keeps them in lockstep by construction. Read the cache through
// MovieLibrary::CacheAt, which reads what is still unread.
struct MovieEntry {
    QString filePath;
    QString itemText;      // shown in the column "Title"
    QStringList subItems;  // the first one shows in the column "Rat"
    MovieCache cache;
    // A rebuilt entry holds only its title and rating at first: its other cached values stand
    // for the record's stored ones until they are first needed.
    bool storedTextsUnread = false;
};

// Fills the synopsis, cast, plot and reviews of `cache` with the stored values of a movie's
// record.
using StoredTextsReader = std::function<void(const QString& movieKey, MovieCache& cache)>;

// The window's movie library, in the order in which movies were added. Entries are only ever
// appended at the end or all removed together; the list view observes the signals.
class MovieLibrary : public QObject {
    Q_OBJECT

public:
    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }

    // Entry at a 0-based index; the index must be valid.
    const MovieEntry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }
    // The entry's cache, as if the whole record had been read at the rebuild: texts still unread
    // are read from the store first and stay cached.
    MovieCache& CacheAt(int index);
    const MovieCache& CacheAt(int index) const;

    // How the unread texts of rebuilt entries are read; set by the rebuild.
    void SetStoredTextsReader(StoredTextsReader reader) { readStoredTexts_ = std::move(reader); }
    // Before a value of the record `movieKey` is written: every entry that shares the record
    // (the store matches names without regard to letter case) and has not read it yet reads it
    // now, so that its cache keeps the values from before the write.
    void ReadUnreadTextsOf(const QString& movieKey);

    // Appends a movie with an empty cache and an item showing `itemText`.
    void Append(const QString& filePath, const QString& itemText);
    // Appends a movie with an already known cache.
    void Append(MovieEntry entry);
    // Appends movies with already known caches (the rebuild from the store), in their order,
    // telling of them once.
    void Append(std::vector<MovieEntry> entries);
    void Clear();

    void SetItemText(int index, const QString& text);
    void AddSubItem(int index, const QString& text);

    // True when some listed path has this MovieKey (compared exactly, letter case counts).
    bool ContainsMovieKey(const QString& movieKey) const { return movieKeys_.contains(movieKey); }

    QStringList FilePaths() const;
    QStringList ItemTexts() const;

signals:
    // The entries from `first` on, `count` of them, were appended.
    void EntriesAppended(int first, int count);
    void ItemChanged(int index);
    void Cleared();

private:
    void ReadStoredTexts(MovieEntry& entry) const;
    // Adds the last `count` entries to the indexes of movie keys.
    void IndexLastEntries(int count);
    // Adds the entry to the index of unread texts when it has any.
    void IndexIfUnread(int index);

    // Filling the cache on first use does not change what the library holds.
    mutable std::vector<MovieEntry> entries_;
    QHash<QString, int> movieKeys_;  // MovieKey -> number of entries that have it
    StoredTextsReader readStoredTexts_;
    // Case-folded MovieKey -> entries with unread texts; made at the first write of a record.
    QHash<QString, std::vector<int>> unreadByFoldedKey_;
    bool unreadIndexMade_ = false;
    PiecewiseDisposal disposal_;  // what Clear dropped
};

}  // namespace flickshelf
