#include "model/LibraryPersistence.h"

#include "model/MovieFields.h"
#include "store/GlobalSettings.h"
#include "store/ItemText.h"
#include "store/JoinedList.h"

#include <vector>

namespace flickshelf {

void RebuildLibrary(const SettingsStore& store, MovieLibrary& library,
                    const std::function<QString(const QString& movieKey)>& untitledItemText) {
    // Only what the list shows is read for every movie; the other texts of a record are read
    // when the movie is first shown (see MovieLibrary::CacheAt). The reader outlives the rebuild:
    // the store lives as long as the library.
    library.SetStoredTextsReader([&store](const QString& movieKey, MovieCache& cache) {
        const KeyValueBatch batch = store.Batch();
        for (const MovieField& field : kMovieFields) {
            if (!IsPosterField(field) && field.listColumn == ListColumn::None) {
                cache.*field.cacheMember =
                    WithinFieldBound(field, store.ReadMovieValue(field.valueName, movieKey));
            }
        }
    });
    // A read per listed field of every movie: one batch lets the backend serve them from a
    // single snapshot.
    const KeyValueBatch batch = store.Batch();
    const QStringList paths = SplitList(store.ReadSetting(kMoviesSetting));
    std::vector<MovieEntry> entries(static_cast<size_t>(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString movieKey = MovieKeyOf(paths[i]);
        MovieEntry& entry = entries[static_cast<size_t>(i)];
        entry.filePath = paths[i];
        for (const MovieField& field : kMovieFields) {
            if (field.listColumn == ListColumn::None) {
                continue;
            }
            QString& value = entry.cache.*field.cacheMember;
            value = WithinFieldBound(field, store.ReadMovieValue(field.valueName, movieKey));
            if (field.listColumn == ListColumn::ItemText) {
                entry.itemText =
                    ItemTextForTitle(value, untitledItemText && TrimSpaces(value).isEmpty()
                                                ? untitledItemText(movieKey)
                                                : movieKey);
            } else if (!value.isEmpty()) {
                entry.subItems.append(value);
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
