#pragma once

#include "platform/ParallelFor.h"
#include "store/MovieFileTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace flickshelf {

// One folder of a scan and the movie files directly inside it.
struct MovieFolder {
    QString path;            // as the scan writes it: the parent's path, a separator, the name
    QStringList movieFiles;  // file names only, in name order ignoring letter case
    // When collections are recognised: the item text of a movie whose text is not its file name
    // (the parts of a movie, listed by their first part), and whether the folder is a disc, which
    // is one movie itself and holds no movie files.
    QHash<QString, QString> itemTexts{};
    bool isDisc = false;
    // Movie files and sub-folders left out because Qt cannot name them (see FolderEntries).
    QStringList unnamableEntries{};
};

// The walk lists the folders of one level on up to this many threads, the calling one among
// them. Four, the cores of a small desktop: more would gain on a larger machine (100,000 files
// in 1,000 folders walked in about 31 ms on four, 17 ms on eight, 90 ms on one) but crowd a
// small one.
inline constexpr int kWalkThreads = 4;
// A level of fewer folders is listed on the calling thread alone: a small tree pays no threads.
inline constexpr qsizetype kLeastFoldersForThreads = 8;
inline constexpr ThreadShare kWalkThreadShare{kWalkThreads, kLeastFoldersForThreads};

// Of the movie file names of one folder, which ones to leave out: one answer for each name, in
// their order (asked of all of them at once, which lets a lookup fetch its memory in one go).
// Without collections it is asked from the threads that list the folders, at the same time: it
// must only read.
using LeaveOutFiles = std::function<std::vector<bool>(const QStringList& fileNames)>;

// `folder` joined with `name` by the platform separator, unless the folder already ends in one
// (a root "/" gives "/a.avi").
QString ChildPath(const QString& folder, const QString& name);

// True when `folder` is an existing folder whose entries can be listed.
bool CanListFolder(const QString& folder);

// Walks `root` and every folder below it, breadth first: the root, then its sub-folders, then
// theirs, each level's sub-folders in name order ignoring letter case. Lists the files of each
// folder that end in one of `movieSuffixes` (".avi" unless told), letter case ignored.
//
// Left out: hidden files and folders; a folder already walked under another path (a symbolic
// link back up the tree ends there); a sub-folder that cannot be listed (nothing comes from it);
// and every path containing "|", which a joined list cannot hold.
//
// Movie files for which `leaveOut` holds (a rescan's files that are listed already) are neither
// kept nor sorted.
//
// With `recogniseCollections`, a collection's layout is read as CollectionRules.h tells: system
// and extras folders are not walked, trailers and samples left out, the parts of a movie listed
// as their first part, and a disc folder listed as itself, with nothing inside it walked.
// `leaveOut` is then asked of the first part only.
//
// The folders of one level are listed on the threads `share` allows; the result is the same on
// any number of them.
//
// Nothing when the root itself does not exist or cannot be listed.
std::optional<QList<MovieFolder>> WalkMovieFolders(
    const QString& root, const QStringList& movieSuffixes = DefaultMovieFileSuffixes(),
    const LeaveOutFiles& leaveOut = {}, bool recogniseCollections = false,
    ThreadShare share = kWalkThreadShare);

}  // namespace flickshelf
