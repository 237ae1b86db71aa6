#pragma once

#include "store/MovieLibrary.h"
#include "store/SettingsStore.h"

namespace flickshelf {

// Fills an empty library from the stored "movies" list and each movie's record. Checks no file
// and writes nothing.
void RebuildLibrary(const SettingsStore& store, MovieLibrary& library);

// Writes the item texts to "titles" and the file paths to "movies", each as a joined list. Ending
// the program afterwards is the window's part.
void SaveLibrary(SettingsStore& store, const MovieLibrary& library);

}  // namespace flickshelf
