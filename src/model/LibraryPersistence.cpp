#include "model/LibraryPersistence.h"

#include "model/MovieFields.h"
#include "platform/PathSeparator.h"
#include "platform/RunBeside.h"
#include "store/GlobalSettings.h"
#include "store/ItemText.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace flickshelf {

namespace {

// From this many movies on, their keys are indexed beside the read of their values.
constexpr qsizetype kKeysIndexedAside = 4096;
// From this many bytes of the stored list on (some 2,000 paths), it is split beside the read,
// in two halves.
constexpr qsizetype kListBytesSplitAside = qsizetype{256} * 1024;

using UntitledItemText = std::function<QString(const QString& movieKey)>;

// Takes a listed field's stored value into the entry: its cache, and its item or sub-items.
void TakeListedValue(const MovieField& field, QStringView movieKey, QString value,
                     const UntitledItemText& untitledItemText, MovieEntry& entry) {
    if (field.listColumn == ListColumn::ItemText) {
        // ItemTextForTitle, without making the untitled text or copying the key for each title.
        if (!IsBlankTitle(value)) {
            entry.itemText = value;
        } else {
            entry.itemText =
                untitledItemText ? untitledItemText(movieKey.toString()) : movieKey.toString();
        }
    } else if (!value.isEmpty()) {
        entry.subItems.append(value);
    }
    entry.cache.SetListed(field.cacheMember, std::move(value));
}

// The sub-items of a movie with a rating: movies with the same rating share one list, so that
// the rebuild makes no list for each of them. At most kSharedLists are kept.
class SharedSubItems {
public:
    static constexpr qsizetype kSharedLists = 1024;

    QStringList Of(const QString& rating) {
        const auto found = lists_.constFind(rating);
        if (found != lists_.constEnd()) {
            return *found;
        }
        QStringList list{rating};
        if (lists_.size() < kSharedLists) {
            lists_.insert(rating, list);
        }
        return list;
    }

private:
    QHash<QString, QStringList> lists_;
};

// Fills `entries` with one entry for each piece of the joined `list`, marked unread, and
// `movieKeys` with views of their MovieKeys (as MovieKeyViewOf finds them), which stay where
// they are as long as the entries.
void SplitIntoEntries(const QString& list, std::vector<MovieEntry>& entries,
                      QList<QStringView>& movieKeys) {
    const auto count = list.isEmpty() ? size_t{0} : static_cast<size_t>(list.count(u'|')) + 1;
    entries.resize(count);
    movieKeys.reserve(static_cast<qsizetype>(count));
    // One pass finds each path's end and its key's start.
    const QChar* const text = list.constData();
    const qsizetype length = list.size();
    qsizetype begin = 0;
    qsizetype keyBegin = 0;
    size_t split = 0;
    for (qsizetype at = 0; split < count; ++at) {
        if (at < length && text[at] != u'|') {
            if (text[at] == kPathSeparator) {
                keyBegin = at + 1;
            }
            continue;
        }
        MovieEntry& entry = entries[split++];
        entry.filePath = list.sliced(begin, at - begin);
        entry.storedTextsUnread = true;
        movieKeys.append(QStringView(entry.filePath).sliced(keyBegin - begin));
        begin = keyBegin = at + 1;
    }
}

// Splits the pieces of a joined list's UTF-8 that lie between `begin` and `end` into the entries
// from `first` on, decoding each alone. False when a piece other than the list's first starts
// with a byte order mark.
bool SplitUtf8Pieces(const char* begin, const char* end, size_t first, MovieEntry* entries,
                     QStringView* movieKeys) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    for (size_t at = first;; ++at) {
        const char* bar = static_cast<const char*>(std::memchr(begin, '|', end - begin));
        if (bar == nullptr) {
            bar = end;
        }
        const std::string_view piece(begin, static_cast<size_t>(bar - begin));
        if (at != 0 && piece.starts_with(kByteOrderMark)) {
            return false;
        }
        MovieEntry& entry = entries[at];
        entry.filePath = QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
        entry.storedTextsUnread = true;
        movieKeys[at] = MovieKeyViewOf(entry.filePath);
        if (bar == end) {
            return true;
        }
        begin = bar + 1;
    }
}

// SplitIntoEntries of the joined list whose valid UTF-8 is `list`: each piece is decoded alone,
// which gives the same text as decoding the whole, since no character's bytes hold a '|', save
// a byte order mark, which only the whole's start drops. False, the entries left empty, when a
// later piece starts with one. A long list is split in two halves, the second on a thread of
// its own.
bool SplitUtf8IntoEntries(const QByteArray& list, std::vector<MovieEntry>& entries,
                          QList<QStringView>& movieKeys) {
    if (list.isEmpty()) {
        return true;
    }
    const char* const begin = list.constData();
    const char* const end = begin + list.size();
    // The second half starts after the first bar past the middle.
    const char* middle = static_cast<const char*>(
        std::memchr(begin + list.size() / 2, '|', end - begin - list.size() / 2));
    if (middle == nullptr) {
        middle = end;
    }
    const auto firstHalf = static_cast<size_t>(std::count(begin, middle, '|')) + 1;
    const size_t secondHalf =
        middle == end ? 0 : static_cast<size_t>(std::count(middle + 1, end, '|')) + 1;
    const size_t pieces = firstHalf + secondHalf;
    entries.resize(pieces);
    movieKeys.resize(static_cast<qsizetype>(pieces));
    MovieEntry* const entry = entries.data();
    QStringView* const movieKey = movieKeys.data();
    std::future<bool> second =
        RunBesideWhen(secondHalf > 0 && list.size() >= kListBytesSplitAside, [&] {
            return secondHalf == 0 || SplitUtf8Pieces(middle + 1, end, firstHalf, entry, movieKey);
        });
    const bool split = SplitUtf8Pieces(begin, middle, 0, entry, movieKey);
    if (!second.get() || !split) {
        entries.clear();
        movieKeys.clear();
        return false;
    }
    return true;
}

// Indexes the keys on a thread of its own when there are many, otherwise when the result is
// asked for; the keys are views of the entries' paths, which the read of the values leaves alone.
std::shared_future<void> IndexKeysBesideWhen(const QList<QStringView>& movieKeys,
                                             MovieKeyIndex& index) {
    return RunBesideWhen(movieKeys.size() >= kKeysIndexedAside,
                         [&movieKeys, &index] { index.InsertEach(movieKeys); })
        .share();
}

// Reads the listed values of every movie in one read, where the store can, each taken straight
// into its entry of `entries`, whose keys `movieKeys` gives. False when the read failed: the
// entries then hold no values, as a failed read reads as the empty text.
bool ReadListedValuesInto(const SettingsStore& store, const KeyValueStore::SubKeyNames& movieKeys,
                          std::vector<MovieEntry>& entries) {
    const QStringList names = ListedValueNames();
    std::vector<const MovieField*> fieldOfName;
    for (const MovieField& field : kMovieFields) {
        if (field.listColumn != ListColumn::None) {
            fieldOfName.push_back(&field);
        }
    }
    SharedSubItems subItems;
    const bool read = store.ReadMovieValuesInto(
        movieKeys, names, [&](qsizetype movie, qsizetype name, QString value) {
            const MovieField& field = *fieldOfName[static_cast<size_t>(name)];
            MovieEntry& entry = entries[static_cast<size_t>(movie)];
            // Nearly every value is within its bound: it is taken as it was read.
            if (value.size() > field.lengthLimit) {
                value = WithinFieldBound(field, value);
            }
            if (field.listColumn == ListColumn::ItemText) {
                // A movie whose item text is still empty after the read is untitled.
                if (!IsBlankTitle(value)) {
                    entry.itemText = value;
                }
            } else if (!value.isEmpty()) {
                // The list has one sub-item, the rating.
                entry.subItems = subItems.Of(value);
            }
            entry.cache.SetListed(field.cacheMember, std::move(value));
        });
    if (!read) {
        movieKeys();  // the entries are whole once their keys are
        for (MovieEntry& entry : entries) {
            entry.subItems.clear();
            entry.itemText.clear();
            for (const MovieField* field : fieldOfName) {
                entry.cache.SetListed(field->cacheMember, QString());
            }
        }
    }
    return read;
}

// The first read of a rebuilt movie's other texts. Its listed values are read again in the same
// read, so that what is kept is one record as stored at one moment.
bool ReadStoredTexts(const SettingsStore& store, const QString& movieKey,
                     const UntitledItemText& untitledItemText, MovieEntry& entry) {
    MovieCache read = ReadStoredRecord(store, movieKey);
    bool listedAsStored = true;
    for (const MovieField& field : kMovieFields) {
        if (field.listColumn != ListColumn::None &&
            read.*field.cacheMember != (*entry.cache).*field.cacheMember) {
            listedAsStored = false;
        }
    }
    if (listedAsStored) {
        entry.cache = std::move(read);
        return false;
    }
    // Another run wrote the record after the rebuild: nothing read at the start is kept, and the
    // movie is shown as one whose record is stored but not in memory.
    entry.subItems.clear();
    for (const MovieField& field : kMovieFields) {
        if (field.listColumn != ListColumn::None) {
            TakeListedValue(field, movieKey, read.*field.cacheMember, untitledItemText, entry);
        }
    }
    entry.cache = MovieCache{};
    return true;
}

}  // namespace

MovieCache ReadStoredRecord(const SettingsStore& store, const QString& movieKey,
                            const std::optional<QString>& storedTitle) {
    const KeyValueBatch batch = store.Batch();
    MovieCache record;
    for (const MovieField& field : kMovieFields) {
        if (IsPosterField(field)) {
            continue;
        }
        record.*field.cacheMember =
            WithinFieldBound(field, field.cacheMember == &MovieCache::title && storedTitle
                                        ? *storedTitle
                                        : store.ReadMovieValue(field.valueName, movieKey));
    }
    return record;
}

StoredEntries ReadStoredEntries(const SettingsStore& store) {
    // The list and the records from one snapshot.
    const KeyValueBatch batch = store.Batch();
    StoredEntries stored;
    QList<QStringView> movieKeys;
    // The joined list split straight into the entries' paths (as SplitList splits it), from its
    // stored bytes where the store hands them over. A long list is split on a thread of its own
    // while the store reads the values, which asks for the movies' keys only once it matches
    // them to what it read; the keys are then indexed on another.
    const std::optional<QByteArray> utf8 = store.ReadSettingUtf8(kMoviesSetting);
    if (utf8 && utf8->isEmpty()) {
        return stored;  // the empty library
    }
    if (utf8) {
        bool splitUtf8 = false;
        std::shared_future<std::shared_future<void>> split =
            RunBesideWhen(utf8->size() >= kListBytesSplitAside, [&] {
                splitUtf8 = SplitUtf8IntoEntries(*utf8, stored.entries, movieKeys);
                return IndexKeysBesideWhen(movieKeys, stored.movieKeys);
            }).share();
        stored.valuesRead = ReadListedValuesInto(
            store,
            [split, &movieKeys]() -> const QList<QStringView>& {
                split.wait();
                return movieKeys;
            },
            stored.entries);
        split.get().get();
        if (splitUtf8) {
            return stored;
        }
    }
    // A later piece starts with a byte order mark, or the store hands over no bytes: the list
    // is split from its text, before the read.
    stored = StoredEntries{};
    movieKeys.clear();
    SplitIntoEntries(store.ReadSetting(kMoviesSetting), stored.entries, movieKeys);
    if (movieKeys.isEmpty()) {
        return stored;
    }
    const std::shared_future<void> keysIndexed = IndexKeysBesideWhen(movieKeys, stored.movieKeys);
    stored.valuesRead = ReadListedValuesInto(
        store, [&movieKeys]() -> const QList<QStringView>& { return movieKeys; }, stored.entries);
    keysIndexed.get();
    return stored;
}

void RebuildLibrary(const SettingsStore& store, MovieLibrary& library,
                    const UntitledItemText& untitledItemText,
                    std::optional<StoredEntries> readAhead) {
    // Only what the list shows is read for every movie; the other texts of a record are read
    // when the movie is first shown (see MovieLibrary::CacheAt). The reader outlives the rebuild:
    // the store lives as long as the library.
    library.SetStoredTextsReader(
        [&store, untitledItemText](const QString& movieKey, MovieEntry& entry) {
            return ReadStoredTexts(store, movieKey, untitledItemText, entry);
        });
    StoredEntries stored = readAhead ? std::move(*readAhead) : ReadStoredEntries(store);
    for (MovieEntry& entry : stored.entries) {
        if (entry.itemText.isEmpty()) {
            // ItemTextForTitle, without copying the key for each titled movie.
            const QStringView movieKey = MovieKeyViewOf(entry.filePath);
            entry.itemText =
                untitledItemText ? untitledItemText(movieKey.toString()) : movieKey.toString();
        }
    }
    library.AppendRebuilt(std::move(stored.entries), std::move(stored.movieKeys));
}

void SaveLibrary(SettingsStore& store, const MovieLibrary& library) {
    // One commit for both lists; the program ends right after this. Each list is encoded for
    // the store in one pass, without its joined text.
    const KeyValueBatch batch = store.Batch();
    const QStringList itemTexts = library.ItemTexts();
    store.WriteJoinedSetting(kTitlesSetting,
                             QList<QStringView>(itemTexts.begin(), itemTexts.end()));
    store.WriteJoinedSetting(kMoviesSetting, library.FilePathViews());
}

}  // namespace flickshelf
