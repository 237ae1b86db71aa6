#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace flickshelf {

// How collections kept by media-centre tools lie on disk: trailers and samples beside a movie,
// folders of extras, a movie cut into parts, and disc folders. Pure rules over names; the few
// that need to look at the disk say so.

// True for a trailer or a sample: a file whose name without its extension ends in "-trailer",
// ".trailer", "_trailer", "-sample" or ".sample", or is "sample" (letter case ignored).
bool IsNotMovieFileName(const QString& fileName);

// True for a folder whose files are extras of the movie beside it ("Extras", "Trailers",
// "Behind The Scenes", ...; letter case ignored).
bool IsExtrasFolderName(const QString& folderName);

// True for a folder that file systems, NAS boxes and desktops keep for themselves ("#recycle",
// "@eaDir", "$RECYCLE.BIN", "lost+found", ".Trash-1000", ...).
bool IsSystemFolderName(const QString& folderName);

// A file name that carries a part marker: "cd", "dvd", "part", "pt", "disc" or "disk" and a
// number, after a blank, "-", "_" or ".", as in "Jaws (1975) - part2.mkv".
struct PartName {
    QString withoutMarker;  // the name with the marker and the separators before it taken out
    int number = 0;
};
std::optional<PartName> PartNameOf(const QString& fileName);

// One movie among the movie files of a folder: a single file, or the parts of one movie.
struct FolderMovie {
    QString fileName;   // the file that stands for the movie: its first part
    QString itemText;   // the file name, for parts the name without the marker
    QStringList parts;  // every part's file name in part order; empty for a single file
};

// The movies of one folder's movie files (given in name order): files that differ only in their
// part marker become one movie, at the place of its first part; trailers and samples are left
// out. The order of the rest is kept.
QList<FolderMovie> GroupFolderMovies(const QStringList& movieFileNames);

// How many movies `movieFileNames` of one folder hold by the rules above.
int CountFolderMovies(const QStringList& movieFileNames);

// The kind of disc a folder holds, read from the disk.
enum class DiscKind { None, Dvd, Bluray };

// A folder holding "VIDEO_TS/VIDEO_TS.IFO" or "VIDEO_TS.IFO" itself is a DVD, one holding
// "BDMV/index.bdmv" a Blu-ray. `entryNames` are the names directly in the folder, so that only
// a folder that looks like a disc is asked of the disk again.
DiscKind DiscKindOf(const QString& folder, const QStringList& entryNames);
DiscKind DiscKindOf(const QString& folder);

// What PLAY hands the player for a listed movie.
struct MovieMedia {
    DiscKind disc = DiscKind::None;
    QStringList paths;  // the disc folder, the parts in order, or the movie file alone
};

// The media of the movie listed at `moviePath`: a disc folder is a disc; with `everyPart`, a
// first part brings every part of its folder; anything else is the file itself.
MovieMedia MovieMediaOf(const QString& moviePath, bool everyPart);

}  // namespace flickshelf
