#include "lookup/local/LocalInformationFiles.h"

#include "lookup/BoundedRead.h"
#include "lookup/LookupLog.h"
#include "model/CollectionRules.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kInformationSuffix = u".nfo"_s;
const QString kFolderInformationFile = u"movie.nfo"_s;
const QString kPosterSuffix = u"-poster"_s;
const QStringList kImageSuffixes = {u".jpg"_s, u".png"_s};
const QStringList kFolderPosterNames = {u"poster"_s, u"folder"_s};
// Where disc authoring leaves an information file inside a disc folder.
const QStringList kDiscInformationFiles = {u"VIDEO_TS/VIDEO_TS.nfo"_s, u"BDMV/index.nfo"_s};

bool IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

// A poster is taken only when it is a regular file, after links, that starts as a JPEG or a PNG
// image does: a link beside a movie could lead anywhere, and its bytes are copied to the posters.
bool IsImageFile(const QString& path) {
    static const QByteArray kJpegStart("\xFF\xD8\xFF", 3);
    static const QByteArray kPngStart("\x89PNG\r\n\x1A\n", 8);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLookup) << "a poster that is no readable file is skipped:" << path;
        return false;
    }
    const QByteArray start = file.read(kPngStart.size());
    if (!start.startsWith(kJpegStart) && !start.startsWith(kPngStart)) {
        qCWarning(lcLookup) << "a poster that is no image is skipped:" << path;
        return false;
    }
    return true;
}

// The movie's folder, asked lazily: only the folder-wide names need to know whether it holds
// this one movie, and listing a folder of thousands of movies for every lookup would cost.
// A disc is a folder of its own, which holds only this movie.
class MovieFolder {
public:
    MovieFolder(const QString& moviePath, const QStringList& movieSuffixes, bool recogniseParts)
        : info_(moviePath), movieSuffixes_(movieSuffixes) {
        if (info_.isDir()) {
            folder_ = QDir(moviePath);
            baseNames_ = {info_.fileName()};
            holdsOnlyThisMovie_ = true;
            return;
        }
        folder_ = info_.dir();
        baseNames_ = {info_.completeBaseName()};
        if (recogniseParts) {
            if (const std::optional<PartName> part = PartNameOf(info_.fileName())) {
                baseNames_.append(QFileInfo(part->withoutMarker).completeBaseName());
            }
        }
    }

    bool IsDisc() const { return info_.isDir(); }
    QString PathOf(const QString& name) const { return folder_.filePath(name); }
    // The movie's own names: its file's, then for a part the name without the marker.
    const QStringList& BaseNames() const { return baseNames_; }

    // A file of that name in the folder, taken only while the folder holds this movie alone.
    std::optional<QString> FolderWideFile(const QString& name) {
        const QString path = PathOf(name);
        if (!IsFile(path) || !HoldsOnlyThisMovie()) {
            return std::nullopt;
        }
        return path;
    }

private:
    // Trailers, samples and the other parts of this movie are not other movies. Names that
    // differ even without a part marker are two movies for sure, which ends the listing early.
    bool HoldsOnlyThisMovie() {
        if (!holdsOnlyThisMovie_) {
            QStringList movieFiles;
            QSet<QString> movieNames;
            QDirIterator it(info_.path(), QDir::Files);
            while (it.hasNext() && movieNames.size() < 2) {
                QString name = it.nextFileInfo().fileName();
                if (!IsMovieFileName(name, movieSuffixes_) || IsNotMovieFileName(name)) {
                    continue;
                }
                const std::optional<PartName> part = PartNameOf(name);
                movieNames.insert((part ? part->withoutMarker : name).toCaseFolded());
                movieFiles.append(std::move(name));
            }
            holdsOnlyThisMovie_ = movieNames.size() < 2 && CountFolderMovies(movieFiles) == 1;
        }
        return *holdsOnlyThisMovie_;
    }

    QFileInfo info_;
    QDir folder_;
    QStringList baseNames_;
    const QStringList& movieSuffixes_;
    std::optional<bool> holdsOnlyThisMovie_;
};

std::optional<QString> FindInformationFile(MovieFolder& folder) {
    for (const QString& baseName : folder.BaseNames()) {
        if (const QString own = folder.PathOf(baseName + kInformationSuffix); IsFile(own)) {
            return own;
        }
    }
    if (std::optional<QString> path = folder.FolderWideFile(kFolderInformationFile)) {
        return path;
    }
    if (folder.IsDisc()) {
        for (const QString& name : kDiscInformationFiles) {
            if (std::optional<QString> path = folder.FolderWideFile(name)) {
                return path;
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> FindPosterFile(MovieFolder& folder) {
    for (const QString& baseName : folder.BaseNames()) {
        for (const QString& suffix : kImageSuffixes) {
            if (const QString own = folder.PathOf(baseName + kPosterSuffix + suffix);
                QFileInfo::exists(own) && IsImageFile(own)) {
                return own;
            }
        }
    }
    for (const QString& name : kFolderPosterNames) {
        for (const QString& suffix : kImageSuffixes) {
            if (std::optional<QString> path = folder.FolderWideFile(name + suffix);
                path && IsImageFile(*path)) {
                return path;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

LocalInformation LocalInformationFiles::Find(const QString& moviePath) const {
    LocalInformation local;
    const QStringList movieSuffixes = movieSuffixes_();
    MovieFolder folder(moviePath, movieSuffixes, recogniseParts_ && recogniseParts_());
    const std::optional<QString> informationFile = FindInformationFile(folder);
    if (!informationFile) {
        return local;
    }
    QFile file(*informationFile);
    if (file.size() > kMaxInformationFileSize || !file.open(QIODevice::ReadOnly)) {
        return local;
    }
    // Read with a bound as well: the file may have grown since its size was asked.
    const QByteArray content = ReadBounded(file, kMaxInformationFileSize);
    if (content.size() > kMaxInformationFileSize) {
        return local;
    }
    local.file = ReadInformationFile(content);
    if (local.file.record) {
        local.posterFile = FindPosterFile(folder);
    }
    return local;
}

}  // namespace flickshelf
