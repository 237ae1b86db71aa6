#include "library/NewMovieEntries.h"

namespace flickshelf {

std::vector<MovieEntry> NewMovieEntries(const QList<MovieFolder>& folders, ThreadShare share) {
    // Each folder's place among the entries, so that folders can be made at the same time.
    std::vector<size_t> firsts;
    firsts.reserve(static_cast<size_t>(folders.size()) + 1);
    size_t count = 0;
    for (const MovieFolder& folder : folders) {
        firsts.push_back(count);
        if (folder.isDisc) {
            count += MovieKeyViewOf(folder.path).isEmpty() ? 0 : 1;
        } else {
            count += static_cast<size_t>(folder.movieFiles.size());
        }
    }
    // Made in place: an entry is large, and moving one moves each of its texts.
    std::vector<MovieEntry> entries(count);
    // Shared by the number of movies, not of folders.
    const bool few = count < static_cast<size_t>(share.leastItems);
    ParallelFor(folders.size(), ThreadShare{few ? 1 : share.threads, 0}, [&](qsizetype f) {
        const MovieFolder& folder = folders[f];
        MovieEntry* entry = entries.data() + firsts[static_cast<size_t>(f)];
        if (folder.isDisc) {
            // A disc is keyed and shown by its folder's name.
            if (QString name = MovieKeyOf(folder.path); !name.isEmpty()) {
                entry->filePath = folder.path;
                entry->itemText = std::move(name);
            }
            return;
        }
        for (const QString& fileName : folder.movieFiles) {
            entry->filePath = ChildPath(folder.path, fileName);
            entry->itemText = folder.itemTexts.value(fileName, fileName);
            ++entry;
        }
    });
    return entries;
}

}  // namespace flickshelf
