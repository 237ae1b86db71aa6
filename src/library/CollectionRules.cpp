/*
 * Sorts names into movies, extras and system entries, joins the parts of a cut movie, and
 * recognises disc folders. PartNameOf splits the marker off a name, and GroupFolderMovies uses
 * what remains as the key that brings parts together. MovieMediaOf starts from one listed path: a
 * directory goes to DiscKindOf, while a marked file can have its folder listed and grouped again
 * to find the other parts. The name rules work on text alone; the disc checks and MovieMediaOf
 * read the disk.
 */
#include "library/CollectionRules.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QStringList kNotMovieEndings = {u"-trailer"_s, u".trailer"_s, u"_trailer"_s, u"-sample"_s,
                                      u".sample"_s};
const QString kSampleName = u"sample"_s;
const QStringList kExtrasFolders = {
    u"extras"_s, u"featurettes"_s, u"behind the scenes"_s, u"deleted scenes"_s, u"interviews"_s,
    u"scenes"_s, u"shorts"_s,      u"trailers"_s,          u"sample"_s,         u"samples"_s};
const QStringList kSystemFolders = {
    u"#recycle"_s,  u"#snapshot"_s, u"@eadir"_s, u"$recycle.bin"_s, u"system volume information"_s,
    u"lost+found"_s};
const QString kTrashFolderStart = u".trash-"_s;

const QString kDvdFolder = u"VIDEO_TS"_s;
const QString kDvdIndex = u"VIDEO_TS.IFO"_s;
const QString kBlurayFolder = u"BDMV"_s;
const QString kBlurayIndex = u"index.bdmv"_s;

QString BaseNameOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot at position 0 starts no extension, so ".sample" keeps its whole name and still matches
    // that ending.
    return dot > 0 ? fileName.left(dot) : fileName;
}

bool HasEntry(const QStringList& entryNames, const QString& name) {
    return entryNames.contains(name, Qt::CaseInsensitive);
}

// The file `name` in `folder`, in the letter case that disc authoring tools write or in lower
// case, as some copies keep it.
bool HasFile(const QString& folder, const QString& name) {
    return QFileInfo::exists(folder + u'/' + name) ||
           QFileInfo::exists(folder + u'/' + name.toLower());
}

// The sub-folder of `entryNames` that matches `name` without regard to letter case.
QString EntryNamed(const QStringList& entryNames, const QString& name) {
    for (const QString& entry : entryNames) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

struct MarkedName {
    QString fileName;
    PartName part;
};

}  // namespace

bool IsNotMovieFileName(const QString& fileName) {
    const QString base = BaseNameOf(fileName);
    if (base.compare(kSampleName, Qt::CaseInsensitive) == 0) {
        return true;
    }
    return std::any_of(kNotMovieEndings.begin(), kNotMovieEndings.end(),
                       [&](const QString& end) { return base.endsWith(end, Qt::CaseInsensitive); });
}

bool IsExtrasFolderName(const QString& folderName) {
    return kExtrasFolders.contains(folderName, Qt::CaseInsensitive);
}

bool IsSystemFolderName(const QString& folderName) {
    return kSystemFolders.contains(folderName, Qt::CaseInsensitive) ||
           folderName.startsWith(kTrashFolderStart, Qt::CaseInsensitive);
}

std::optional<PartName> PartNameOf(const QString& fileName) {
    // At least one character must stand before the separator, so "cd1.avi" carries no marker. No
    // dot may stand between the number and the extension, so "Film.cd1.x264.avi" has none either.
    // "Jaws (1975) - part2.mkv" splits into "Jaws (1975)", 2, an empty rest and ".mkv".
    static const QRegularExpression kPartMarker(
        u"^(.+?)[ ._-]+(?:cd|dvd|part|pt|disc|disk)[ ._-]?([0-9]+)([^.]*)(\\.[^.]+)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kPartMarker.match(fileName);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = match.captured(2).toInt(&ok);
    // toInt fails when the digits exceed an int, and the file then counts as unmarked.
    if (!ok) {
        return std::nullopt;
    }
    // Text after the number stays in the name, as does the extension: "Film cd1 extended.avi"
    // gives "Film extended.avi", and "Film cd1.srt" never shares a key with "Film cd2.avi".
    return PartName{match.captured(1) + match.captured(3) + match.captured(4), number};
}

QList<FolderMovie> GroupFolderMovies(const QStringList& movieFileNames) {
    QList<FolderMovie> movies;
    // The groups of marked names by their name without the marker, and where each one's movie
    // stands in `movies`.
    QHash<QString, qsizetype> groupAt;
    QList<QList<MarkedName>> groups;
    QList<qsizetype> groupMovie;
    for (const QString& fileName : movieFileNames) {
        if (IsNotMovieFileName(fileName)) {
            continue;
        }
        const std::optional<PartName> part = PartNameOf(fileName);
        if (!part) {
            movies.append({fileName, fileName, {}});
            continue;
        }
        const QString key = part->withoutMarker.toCaseFolded();
        const auto found = groupAt.constFind(key);
        if (found == groupAt.cend()) {
            groupAt.insert(key, groups.size());
            groups.append({{fileName, *part}});
            // Until the groups are resolved below, `movies` is only appended to, so this index
            // stays valid.
            groupMovie.append(movies.size());
            movies.append({fileName, fileName, {}});
            continue;
        }
        QList<MarkedName>& group = groups[*found];
        const bool numberTaken = std::any_of(group.begin(), group.end(), [&](const MarkedName& m) {
            return m.part.number == part->number;
        });
        // "Film cd1.avi" and "Film part1.avi" share both key and number; the second is listed on
        // its own, so no number occurs twice in a group.
        if (numberTaken) {
            movies.append({fileName, fileName, {}});  // a copy, not another part
        } else {
            group.append({fileName, *part});
        }
    }
    // A group of two or more parts becomes one movie at the place of the name met first; a
    // lone marked name stays the single file it was listed as.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QList<MarkedName>& group = groups[g];
        if (group.size() < 2) {
            continue;
        }
        // Name order can put "part10" before "part2"; sorting by number gives 2, 10. The lowest
        // part then stands for the movie, even where another name was met first.
        std::stable_sort(group.begin(), group.end(), [](const MarkedName& a, const MarkedName& b) {
            return a.part.number < b.part.number;
        });
        FolderMovie& movie = movies[groupMovie[g]];
        movie.fileName = group.first().fileName;
        movie.itemText = group.first().part.withoutMarker;
        for (const MarkedName& part : group) {
            movie.parts.append(part.fileName);
        }
    }
    return movies;
}

int CountFolderMovies(const QStringList& movieFileNames) {
    return static_cast<int>(GroupFolderMovies(movieFileNames).size());
}

DiscKind DiscKindOf(const QString& folder, const QStringList& entryNames) {
    if (HasEntry(entryNames, kDvdIndex)) {
        return DiscKind::Dvd;
    }
    // The entry's own spelling goes into the path, so "video_ts" is also found where the file
    // system tells letter cases apart.
    if (const QString dvd = EntryNamed(entryNames, kDvdFolder);
        !dvd.isEmpty() && HasFile(folder + u'/' + dvd, kDvdIndex)) {
        return DiscKind::Dvd;
    }
    if (const QString bluray = EntryNamed(entryNames, kBlurayFolder);
        !bluray.isEmpty() && HasFile(folder + u'/' + bluray, kBlurayIndex)) {
        return DiscKind::Bluray;
    }
    return DiscKind::None;
}

DiscKind DiscKindOf(const QString& folder) {
    return DiscKindOf(folder, QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
}

MovieMedia MovieMediaOf(const QString& moviePath, bool everyPart) {
    const QFileInfo info(moviePath);
    // A directory is handed over as itself whatever `everyPart` says, with DiscKind::None when no
    // disc index is found.
    if (info.isDir()) {
        return {DiscKindOf(moviePath), {moviePath}};
    }
    const QString fileName = info.fileName();
    if (!everyPart || !PartNameOf(fileName)) {
        return {DiscKind::None, {moviePath}};
    }
    // Cutting the name off keeps the caller's spelling of the folder and its separator, so the
    // part paths begin just as `moviePath` does.
    const QString folder = moviePath.left(moviePath.size() - fileName.size());
    QStringList names = info.dir().entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const FolderMovie& movie : GroupFolderMovies(names)) {
        // Only the first part stands for its movie: for "Film part2.avi" beside "Film part1.avi"
        // no entry matches, and the file is returned alone below.
        if (movie.fileName != fileName || movie.parts.isEmpty()) {
            continue;
        }
        QStringList paths;
        for (const QString& part : movie.parts) {
            paths.append(folder + part);
        }
        return {DiscKind::None, paths};
    }
    return {DiscKind::None, {moviePath}};
}

}  // namespace flickshelf
