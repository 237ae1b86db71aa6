#include "library/LocalInformationFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kInformationSuffix = u".nfo"_s;
const QString kFolderInformationFile = u"movie.nfo"_s;
const QString kPosterSuffix = u"-poster"_s;
const QStringList kImageSuffixes = {u".jpg"_s, u".png"_s};
const QStringList kFolderPosterNames = {u"poster"_s, u"folder"_s};

bool IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

// The movie's folder, asked lazily: only the folder-wide names need to know whether it holds
// this one movie, and listing a folder of thousands of movies for every lookup would cost.
class MovieFolder {
public:
    MovieFolder(const QString& moviePath, const QStringList& movieSuffixes)
        : info_(moviePath), movieSuffixes_(movieSuffixes) {}

    QString PathOf(const QString& name) const { return info_.dir().filePath(name); }
    QString MovieBaseName() const { return info_.completeBaseName(); }

    // A file of that name in the folder, taken only while the folder holds this movie alone.
    std::optional<QString> FolderWideFile(const QString& name) {
        const QString path = PathOf(name);
        if (!IsFile(path) || !HoldsOnlyThisMovie()) {
            return std::nullopt;
        }
        return path;
    }

private:
    bool HoldsOnlyThisMovie() {
        if (!holdsOnlyThisMovie_) {
            int movies = 0;
            QDirIterator it(info_.path(), QDir::Files);
            while (it.hasNext() && movies < 2) {
                if (IsMovieFileName(it.nextFileInfo().fileName(), movieSuffixes_)) {
                    ++movies;
                }
            }
            holdsOnlyThisMovie_ = movies == 1;
        }
        return *holdsOnlyThisMovie_;
    }

    QFileInfo info_;
    const QStringList& movieSuffixes_;
    std::optional<bool> holdsOnlyThisMovie_;
};

std::optional<QString> FindInformationFile(MovieFolder& folder) {
    if (const QString own = folder.PathOf(folder.MovieBaseName() + kInformationSuffix);
        IsFile(own)) {
        return own;
    }
    return folder.FolderWideFile(kFolderInformationFile);
}

std::optional<QString> FindPosterFile(MovieFolder& folder) {
    for (const QString& suffix : kImageSuffixes) {
        if (const QString own = folder.PathOf(folder.MovieBaseName() + kPosterSuffix + suffix);
            IsFile(own)) {
            return own;
        }
    }
    for (const QString& name : kFolderPosterNames) {
        for (const QString& suffix : kImageSuffixes) {
            if (std::optional<QString> path = folder.FolderWideFile(name + suffix)) {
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
    MovieFolder folder(moviePath, movieSuffixes);
    const std::optional<QString> informationFile = FindInformationFile(folder);
    if (!informationFile) {
        return local;
    }
    QFile file(*informationFile);
    if (file.size() > kMaxInformationFileSize || !file.open(QIODevice::ReadOnly)) {
        return local;
    }
    // Read with a bound as well: the file may have grown since its size was asked.
    const QByteArray content = file.read(kMaxInformationFileSize + 1);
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
