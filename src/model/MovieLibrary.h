#pragma once

#include "model/EntryCache.h"
#include "model/MovieCache.h"
#include "model/MovieKeyIndex.h"
#include "platform/ParallelFor.h"
#include "platform/PiecewiseDisposal.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <vector>

namespace flickshelf {

// The name of a movie's record: the file name with its extension, the text after the path's last
// separator (the whole path when it has none).
QString MovieKeyOf(const QString& filePath);
// The same text, as a view into `filePath`.
QStringView MovieKeyViewOf(const QString& filePath);

// One movie of the library: its file, the item shown for it in the movie list, and its cache.
// Keeping the three in one entry keeps them in lockstep by construction. Read the cache through
// MovieLibrary::CacheAt, which reads what is still unread.
struct MovieEntry {
    QString filePath;      // never changed once the entry is in a library
    QString itemText;      // shown in the column "Title"
    QStringList subItems;  // the first one shows in the column "Rat"
    EntryCache cache;
    // A rebuilt entry holds only its title and rating at first: its other cached values stand
    // for the record's stored ones until they are first needed.
    bool storedTextsUnread = false;
};

// How many shown movies keep the texts the list does not show (synopsis, cast, plot, reviews)
// read from the store; a movie shown longer ago gives them back and reads them again when shown
// again. A movie holds about 17 KB of such texts: about 17 MB in all.
inline constexpr int kShownTextsLimit = 1000;

// Reads the stored record of a rebuilt entry's movie. When its title and rating are still the
// ones listed, the entry's cache takes the record's other texts; when another run wrote them
// meanwhile, the cache is left empty (the movie is shown through its stored record) and the
// entry's item and sub-items show the new values. True when the item or sub-items changed.
using StoredTextsReader = std::function<bool(const QString& movieKey, MovieEntry& entry)>;

// A scan's new entries are keyed on up to this many threads, the calling one among them, when
// there are at least this many of them.
inline constexpr ThreadShare kAppendThreadShare{4, 8192};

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
    // are read from the store first. Texts read so are kept for the last kShownTextsLimit movies
    // shown and read again after that; the reference lasts until the next call.
    const MovieCache& CacheAt(int index) const;
    // The entry's cache for writing values into it: what is written stays in memory.
    MovieCache& WritableCacheAt(int index);
    // Takes the movie's record as just read from the store into the entry's cache. It counts as
    // texts the cache read itself: given back when the movie was shown longest ago and read
    // again when shown again. An entry holding values a lookup wrote keeps them in memory.
    void TakeStoredRecord(int index, MovieCache record);
    // How many shown movies keep their read texts (kShownTextsLimit unless set otherwise).
    void SetShownTextsLimit(int limit);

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
    // Append of a rebuild's entries, with `movieKeys`, the index of their paths' MovieKeys made
    // by inserting each in their order; the library must be empty (the index is made again
    // otherwise).
    void AppendRebuilt(std::vector<MovieEntry> entries, MovieKeyIndex movieKeys);
    // Appends, in their order and telling of them once, the movies whose MovieKey is neither
    // listed yet nor that of an earlier one of `entries` (a scan's new movies); the others are
    // dropped. The number appended.
    int AppendUnlisted(std::vector<MovieEntry> entries);
    void Clear();

    void SetItemText(int index, const QString& text);
    void AddSubItem(int index, const QString& text);

    // True when some listed path has this MovieKey (compared exactly, letter case counts).
    bool ContainsMovieKey(QStringView movieKey) const { return movieKeys_.Contains(movieKey); }
    // ContainsMovieKey for each of `movieKeys`, in their order.
    std::vector<bool> ContainsMovieKeys(const QStringList& movieKeys) const {
        return movieKeys_.ContainsEach(movieKeys);
    }

    // The paths of the entries, in order.
    QStringList FilePaths() const;
    // The paths of the entries from `first` on, as views into the entries, valid until the
    // library next changes.
    QList<QStringView> FilePathViews(int first = 0) const;
    QStringList ItemTexts() const;

signals:
    // The entries from `first` on, `count` of them, were appended.
    void EntriesAppended(int first, int count);
    void ItemChanged(int index);
    void Cleared();

private:
    // Reads the entry's unread texts; tells when its list row changed with them. True when the
    // texts read are the record as stored.
    bool ReadStoredTexts(MovieEntry& entry);
    // The entry's cache, its unread texts read; ones read so count as recently shown.
    MovieCache& ShownCacheAt(int index);
    // Keeps the entry's texts in memory from now on: it no longer gives them back.
    void KeepTexts(int index);
    // Counts the entry as shown last among those that can give their texts back.
    void MarkShown(int index);
    // Gives back the read texts of the movies shown longest ago, beyond the limit.
    void GiveBackOldestTexts();
    // Adds the entry's MovieKey to the index; false when it was there already.
    bool IndexMovieKey(const MovieEntry& entry);
    // Appends entries already in the index of movie keys and tells of them.
    void AppendIndexed(std::vector<MovieEntry> entries);
    // Adds the entry to the index of unread texts when it has any.
    void IndexIfUnread(int index);

    std::vector<MovieEntry> entries_;
    MovieKeyIndex movieKeys_;  // of every entry, viewing the entries' paths
    StoredTextsReader readStoredTexts_;
    // Case-folded MovieKey -> entries with unread texts; made at the first write of a record.
    QHash<QString, std::vector<int>> unreadByFoldedKey_;
    bool unreadIndexMade_ = false;
    // Entries whose unlisted texts are the record as read and not written since, the one shown
    // last first; they can give their texts back.
    std::list<int> readTextsByShowing_;
    QHash<int, std::list<int>::iterator> readTextsPlaces_;
    int shownTextsLimit_ = kShownTextsLimit;
    PiecewiseDisposal disposal_;  // what Clear dropped
};

}  // namespace flickshelf
