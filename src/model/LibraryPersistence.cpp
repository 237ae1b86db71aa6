#include "model/LibraryPersistence.h"

#include "model/ValueBounds.h"
#include "store/GlobalSettings.h"
#include "store/ItemText.h"
#include "store/JoinedList.h"
#include "store/MovieRecord.h"

#include <vector>

namespace flickshelf {

void RebuildLibrary(const SettingsStore& store, MovieLibrary& library) {
    // Only what the list shows is read for every movie; the other texts of a record are read
    // when the movie is first shown (see MovieLibrary::CacheAt). The reader outlives the rebuild:
    // the store lives as long as the library.
    library.SetStoredTextsReader([&store](const QString& movieKey, MovieCache& cache) {
        const KeyValueBatch batch = store.Batch();
        cache.synopsis = ReadBoundedMovieValue(store, kSynopsisValue, movieKey);
        cache.cast = ReadBoundedMovieValue(store, kCastValue, movieKey);
        cache.plot = ReadBoundedMovieValue(store, kPlotValue, movieKey);
        cache.reviews = ReadBoundedMovieValue(store, kReviewsValue, movieKey);
    });
    // Two reads per movie: one batch lets the backend serve them from a single snapshot.
    const KeyValueBatch batch = store.Batch();
    const QStringList paths = SplitList(store.ReadSetting(kMoviesSetting));
    std::vector<MovieEntry> entries(static_cast<size_t>(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString movieKey = MovieKeyOf(paths[i]);
        MovieEntry& entry = entries[static_cast<size_t>(i)];
        entry.filePath = paths[i];
        entry.cache.title = ReadBoundedMovieValue(store, kTitleValue, movieKey);
        entry.itemText = ItemTextForTitle(entry.cache.title, movieKey);
        entry.cache.rating = ReadBoundedMovieValue(store, kRatingValue, movieKey);
        if (!entry.cache.rating.isEmpty()) {
            entry.subItems.append(entry.cache.rating);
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
