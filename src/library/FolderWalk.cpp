#include "library/FolderWalk.h"

#include "library/FolderEntries.h"
#include "library/NameOrder.h"
#include "model/CollectionRules.h"
#include "platform/ParallelFor.h"
#include "platform/PathSeparator.h"

#include <QFileInfo>
#include <QSet>

#include <QLatin1StringView>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr QChar kListSeparator = u'|';
const LeaveOutFiles kKeepAll;

const QString kDiscMarks[] = {u"VIDEO_TS"_s, u"VIDEO_TS.IFO"_s, u"BDMV"_s};

// The names of a folder's entries that can make it a disc.
bool CanMarkDisc(const QString& name) {
    return std::any_of(std::begin(kDiscMarks), std::end(kDiscMarks), [&name](const QString& mark) {
        return name.compare(mark, Qt::CaseInsensitive) == 0;
    });
}

// False only for a name that cannot make a folder a disc, told from its bytes: an ASCII name
// differs from every mark ignoring the case of its letters; any other name may fold to one.
bool MayMarkDisc(QByteArrayView utf8Name) {
    const bool ascii = std::all_of(utf8Name.begin(), utf8Name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii ||
           std::any_of(
               std::begin(kDiscMarks), std::end(kDiscMarks), [utf8Name](const QString& mark) {
                   return QLatin1StringView(utf8Name).compare(mark, Qt::CaseInsensitive) == 0;
               });
}

struct FolderListing {
    std::vector<FolderEntry> entries;
    QStringList discMarks;  // when collections are recognised: entries that can make a disc
    QStringList unnamable;  // sub-folders and movie files that Qt cannot name
};

// Moves the files that `leaveOut` does not leave out to the end of `kept`, in their order.
void KeepFiles(std::vector<FolderEntry>& files, const LeaveOutFiles& leaveOut,
               std::vector<FolderEntry>& kept) {
    if (files.empty()) {
        return;
    }
    std::vector<bool> leftOut;
    if (leaveOut) {
        QStringList names;
        names.reserve(static_cast<qsizetype>(files.size()));
        for (const FolderEntry& file : files) {
            names.append(file.name);
        }
        leftOut = leaveOut(names);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (i >= leftOut.size() || !leftOut[i]) {
            kept.push_back(std::move(files[i]));
        }
    }
}

// Sorts `entries` in name order; each name is prepared once, not at every comparison.
void SortInNameOrder(std::vector<FolderEntry>& entries) {
    std::vector<std::pair<NameOrderKey, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        keys.emplace_back(NameOrderKey(entries[i].name), i);
    }
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys) {
        sorted.push_back(std::move(entries[key.second]));
    }
    entries = std::move(sorted);
}

// The sub-folders and movie files directly in `folder`, hidden ones left out, in name order.
// Files are told movie files by their raw names, before a text is made of them, rather than
// through a name filter, which would build a regular expression for every folder.
FolderListing ListFolder(const QString& folder, const MovieFileNameTest& movieFileNames,
                         const QStringList& movieSuffixes, const LeaveOutFiles& leaveOut,
                         bool recogniseCollections) {
    FolderListing listing;
    std::vector<FolderEntry>& entries = listing.entries;
    std::vector<FolderEntry> files;
    FolderEntries found =
        ListFolderEntries(folder, [&movieFileNames, recogniseCollections](QByteArrayView name) {
            return movieFileNames.Matches(name) || (recogniseCollections && MayMarkDisc(name));
        });
    for (FolderEntry& entry : found.unnamable) {
        if (entry.isFolder || IsMovieFileName(entry.name, movieSuffixes)) {
            listing.unnamable.append(std::move(entry.name));
        }
    }
    for (FolderEntry& entry : found.entries) {
        const bool isFolder = entry.isFolder;
        const QString& name = entry.name;
        if (recogniseCollections) {
            if (CanMarkDisc(name)) {
                listing.discMarks.append(name);
            }
            if (isFolder && (IsSystemFolderName(name) || IsExtrasFolderName(name))) {
                continue;
            }
            // Kept for the disc marks only.
            if (!isFolder && !IsMovieFileName(name, movieSuffixes)) {
                continue;
            }
        }
        if (name.contains(kListSeparator)) {
            continue;
        }
        (isFolder ? entries : files).push_back(std::move(entry));
    }
    KeepFiles(files, leaveOut, entries);
    SortInNameOrder(entries);
    return listing;
}

// A sub-folder as its parent's listing found it: the path the walk would give it, and the
// canonical path that tells whether it was reached before (empty when it leads nowhere).
struct SubFolder {
    QString path;
    QString canonicalPath;
};

// One folder of the walk listed: what becomes of it and the sub-folders it leads to, before the
// walk takes them in order.
struct ListedFolder {
    bool isDisc = false;
    QStringList movieFiles;
    QStringList unnamable;
    std::vector<SubFolder> subFolders;
};

// Everything of one folder that needs no other folder's listing, so that the folders of one
// level can be listed at the same time.
ListedFolder ListWalkedFolder(const QString& folder, const QString& canonicalFolder,
                              const MovieFileNameTest& movieFileNames,
                              const QStringList& movieSuffixes, const LeaveOutFiles& leaveOut,
                              bool recogniseCollections) {
    ListedFolder listed;
    FolderListing listing =
        ListFolder(folder, movieFileNames, movieSuffixes, leaveOut, recogniseCollections);
    if (!listing.discMarks.isEmpty() && DiscKindOf(folder, listing.discMarks) != DiscKind::None) {
        listed.isDisc = true;
        return listed;
    }
    // Only a link can lead to a folder already taken, so a plain sub-folder's canonical path is
    // its parent's plus its name, without asking the file system.
    const QString canonicalStart =
        canonicalFolder.endsWith(u'/') ? canonicalFolder : canonicalFolder + u'/';
    for (FolderEntry& entry : listing.entries) {
        if (!entry.isFolder) {
            listed.movieFiles.append(std::move(entry.name));
            continue;
        }
        QString path = ChildPath(folder, entry.name);
        QString canonical =
            entry.isLink ? QFileInfo(path).canonicalFilePath() : canonicalStart + entry.name;
        listed.subFolders.push_back({std::move(path), std::move(canonical)});
    }
    listed.unnamable = std::move(listing.unnamable);
    return listed;
}

// The movies of one folder's movie files, by the collection rules.
void GroupMovies(MovieFolder& folder, const LeaveOutFiles& leaveOut) {
    QStringList movieFiles;
    QList<FolderMovie> movies = GroupFolderMovies(folder.movieFiles);
    std::vector<bool> leftOut;
    if (leaveOut) {
        QStringList firstParts;
        for (const FolderMovie& movie : movies) {
            firstParts.append(movie.fileName);
        }
        leftOut = leaveOut(firstParts);
    }
    for (qsizetype i = 0; i < movies.size(); ++i) {
        FolderMovie& movie = movies[i];
        if (static_cast<size_t>(i) < leftOut.size() && leftOut[static_cast<size_t>(i)]) {
            continue;
        }
        if (movie.itemText != movie.fileName) {
            folder.itemTexts.insert(movie.fileName, movie.itemText);
        }
        movieFiles.append(std::move(movie.fileName));
    }
    folder.movieFiles = std::move(movieFiles);
}

}  // namespace

QString ChildPath(const QString& folder, const QString& name) {
    const bool separated = folder.endsWith(kPathSeparator);
    QString path;
    path.reserve(folder.size() + (separated ? 0 : 1) + name.size());
    path.append(folder);
    if (!separated) {
        path.append(kPathSeparator);
    }
    return path.append(name);
}

bool CanListFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return false;  // Qt would take the empty path for the working folder
    }
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable();
}

std::optional<QList<MovieFolder>> WalkMovieFolders(const QString& root,
                                                   const QStringList& movieSuffixes,
                                                   const LeaveOutFiles& leaveOut,
                                                   bool recogniseCollections, ThreadShare share) {
    if (!CanListFolder(root)) {
        return std::nullopt;
    }
    QList<MovieFolder> folders;
    if (root.contains(kListSeparator)) {
        return folders;
    }
    const MovieFileNameTest movieFileNames(movieSuffixes);
    // Parts are grouped before anything is left out: a listed first part leaves its other parts
    // out with it.
    const LeaveOutFiles& leaveOutListed = recogniseCollections ? kKeepAll : leaveOut;
    // Canonical paths of the folders taken so far, parallel to `folders`.
    QStringList canonicalPaths{QFileInfo(root).canonicalFilePath()};
    QSet<QString> taken{canonicalPaths.first()};
    folders.append({root, {}});
    // Level by level: the folders of one level are listed at the same time, then taken in their
    // order, each one's new sub-folders joining the end of the list, so the walk is the same as
    // one that lists the folders one after the other.
    for (qsizetype levelStart = 0; levelStart < folders.size();) {
        const qsizetype levelEnd = folders.size();
        std::vector<ListedFolder> level(static_cast<size_t>(levelEnd - levelStart));
        // Read only while the level is listed.
        const QList<MovieFolder>& walked = folders;
        const QStringList& walkedCanonical = canonicalPaths;
        ParallelFor(levelEnd - levelStart, share, [&](qsizetype k) {
            level[static_cast<size_t>(k)] = ListWalkedFolder(
                walked[levelStart + k].path, walkedCanonical[levelStart + k], movieFileNames,
                movieSuffixes, leaveOutListed, recogniseCollections);
        });
        for (qsizetype i = levelStart; i < levelEnd; ++i) {
            ListedFolder& listed = level[static_cast<size_t>(i - levelStart)];
            if (listed.isDisc) {
                folders[i].isDisc = true;
                continue;
            }
            for (SubFolder& subFolder : listed.subFolders) {
                if (subFolder.canonicalPath.isEmpty() || taken.contains(subFolder.canonicalPath)) {
                    continue;
                }
                taken.insert(subFolder.canonicalPath);
                canonicalPaths.append(std::move(subFolder.canonicalPath));
                folders.append({std::move(subFolder.path), {}});
            }
            folders[i].movieFiles = std::move(listed.movieFiles);
            folders[i].unnamableEntries = std::move(listed.unnamable);
            if (recogniseCollections) {
                GroupMovies(folders[i], leaveOut);
            }
        }
        levelStart = levelEnd;
    }
    return folders;
}

}  // namespace flickshelf
