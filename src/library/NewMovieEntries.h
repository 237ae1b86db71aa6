#pragma once

#include "library/FolderWalk.h"
#include "model/MovieLibrary.h"
#include "platform/ParallelFor.h"

#include <QList>

#include <vector>

namespace flickshelf {

// The new entries of a walk's folders are made on up to this many threads, the calling one among
// them, a folder at a time.
inline constexpr int kNewEntryThreads = 4;
// Fewer movies are made into entries on the calling thread alone.
inline constexpr qsizetype kLeastMoviesForThreads = 2048;
inline constexpr ThreadShare kNewEntryThreadShare{kNewEntryThreads, kLeastMoviesForThreads};

// An entry for every movie of `folders`, in their order: each movie file with its full path and
// its item text (the file name unless the folder tells another), each disc with its folder's
// path and name (none for a disc without a name). The entries are the same on any number of
// threads.
std::vector<MovieEntry> NewMovieEntries(const QList<MovieFolder>& folders,
                                        ThreadShare share = kNewEntryThreadShare);

}  // namespace flickshelf
