#include "model/LibraryPersistence.h"

#include "model/MovieFields.h"
#include "store/GlobalSettings.h"
#include "store/ItemText.h"
#include "store/JoinedList.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace flickshelf {

namespace {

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
    entry.cache.*field.cacheMember = std::move(value);
}

// The first read of a rebuilt movie's other texts. Its listed values are read again in the same
// read, so that what is kept is one record as stored at one moment.
bool ReadStoredTexts(const SettingsStore& store, const QString& movieKey,
                     const UntitledItemText& untitledItemText, MovieEntry& entry) {
    MovieCache read = ReadStoredRecord(store, movieKey);
    bool listedAsStored = true;
    for (const MovieField& field : kMovieFields) {
        if (field.listColumn != ListColumn::None &&
            read.*field.cacheMember != entry.cache.*field.cacheMember) {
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
    entry.cache = {};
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

void RebuildLibrary(const SettingsStore& store, MovieLibrary& library,
                    const UntitledItemText& untitledItemText) {
    // Only what the list shows is read for every movie; the other texts of a record are read
    // when the movie is first shown (see MovieLibrary::CacheAt). The reader outlives the rebuild:
    // the store lives as long as the library.
    library.SetStoredTextsReader(
        [&store, untitledItemText](const QString& movieKey, MovieEntry& entry) {
            return ReadStoredTexts(store, movieKey, untitledItemText, entry);
        });
    // The list and the records from one snapshot.
    const KeyValueBatch batch = store.Batch();
    QStringList paths = SplitList(store.ReadSetting(kMoviesSetting));
    // Views into the paths: each stays on its text when the path moves into its entry.
    QList<QStringView> movieKeys;
    movieKeys.reserve(paths.size());
    for (const QString& path : paths) {
        movieKeys.append(MovieKeyViewOf(path));
    }
    // The listed values of every movie in one read, where the store can.
    const QStringList names = ListedValueNames();
    QStringList values = store.ReadMovieValues(movieKeys, names);
    QString* value = values.data();
    QString* const pathAt = paths.data();
    std::vector<MovieEntry> entries(static_cast<size_t>(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        MovieEntry& entry = entries[static_cast<size_t>(i)];
        entry.filePath = std::move(pathAt[i]);
        for (const MovieField& field : kMovieFields) {
            if (field.listColumn != ListColumn::None) {
                // Nearly every value is within its bound: it is taken as it was read.
                if (value->size() > field.lengthLimit) {
                    *value = WithinFieldBound(field, *value);
                }
                TakeListedValue(field, movieKeys[i], std::move(*value++), untitledItemText, entry);
            }
        }
        entry.storedTextsUnread = true;
    }
    library.Append(std::move(entries));
}

void SaveLibrary(SettingsStore& store, const MovieLibrary& library) {
    // One commit for both lists; the program ends right after this.
    const KeyValueBatch batch = store.Batch();
    store.WriteSetting(kTitlesSetting, JoinList(library.ItemTexts()));
    store.WriteSetting(kMoviesSetting, JoinList(library.FilePaths()));
}

}  // namespace flickshelf
