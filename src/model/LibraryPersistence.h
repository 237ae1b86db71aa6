#pragma once

#include "model/MovieLibrary.h"
#include "store/SettingsStore.h"

#include <functional>
#include <optional>
#include <vector>

namespace flickshelf {

// The entries of the stored "movies" list, in its order, each with its record's title and rating
// (held to their bounds) in its cache, item and sub-items; an untitled movie's item text is
// left empty. Reads from one snapshot of `store` and writes nothing.
struct StoredEntries {
    std::vector<MovieEntry> entries;
    bool valuesRead = true;   // false when the read of the values failed: the entries hold none
    MovieKeyIndex movieKeys;  // of the entries' paths, made beside the read of their values
};
StoredEntries ReadStoredEntries(const SettingsStore& store);

// Fills an empty library from the stored "movies" list and each movie's record: its title and
// rating at once, its other texts when the library's cache first needs them, from `store`,
// which must outlive the library's entries. Each value is held to its field's bound
// (ValueBounds.h); the stored record stays as it is. Checks no file and writes nothing.
// `untitledItemText` gives the item text of a movie without a stored title from its MovieKey (a
// movie's parts show their name without the part marker); the MovieKey itself when empty.
// `readAhead`, when given, is what ReadStoredEntries read from the same store with nothing
// written since: it takes the place of the read.
void RebuildLibrary(const SettingsStore& store, MovieLibrary& library,
                    const std::function<QString(const QString& movieKey)>& untitledItemText = {},
                    std::optional<StoredEntries> readAhead = std::nullopt);

// The movie's record as stored, each value held to its field's bound, read in one batch (one
// record at one moment). `storedTitle` is its title when the caller has read it already.
MovieCache ReadStoredRecord(const SettingsStore& store, const QString& movieKey,
                            const std::optional<QString>& storedTitle = std::nullopt);

// Writes the item texts to "titles" and the file paths to "movies", each as a joined list. Ending
// the program afterwards is the window's part.
void SaveLibrary(SettingsStore& store, const MovieLibrary& library);

}  // namespace flickshelf
