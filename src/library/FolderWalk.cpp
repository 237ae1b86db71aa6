#include "library/FolderWalk.h"

#include "platform/PathSeparator.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kMoviePattern = u"*.avi"_s;
constexpr QChar kListSeparator = u'|';

}  // namespace

QString ChildPath(const QString& folder, const QString& name) {
    if (folder.endsWith(kPathSeparator)) {
        return folder + name;
    }
    return folder + kPathSeparator + name;
}

bool CanListFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return false;  // QDir would take the empty path for the working folder
    }
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable();
}

std::optional<QList<MovieFolder>> WalkMovieFolders(const QString& root) {
    if (!CanListFolder(root)) {
        return std::nullopt;
    }
    QList<MovieFolder> folders;
    if (root.contains(kListSeparator)) {
        return folders;
    }
    QSet<QString> walked{QFileInfo(root).canonicalFilePath()};
    folders.append({root, {}});
    // The list grows while it is walked: each folder's sub-folders join at its end.
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString folder = folders[i].path;
        // Sub-folders are listed whatever their name; the pattern applies to files only.
        const QFileInfoList entries = QDir(folder).entryInfoList(
            {kMoviePattern}, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot,
            QDir::Name | QDir::IgnoreCase);
        QStringList movieFiles;
        for (const QFileInfo& entry : entries) {
            const QString name = entry.fileName();
            if (name.contains(kListSeparator)) {
                continue;
            }
            if (!entry.isDir()) {
                movieFiles.append(name);
                continue;
            }
            const QString canonical = entry.canonicalFilePath();
            if (canonical.isEmpty() || walked.contains(canonical)) {
                continue;
            }
            walked.insert(canonical);
            folders.append({ChildPath(folder, name), {}});
        }
        folders[i].movieFiles = std::move(movieFiles);
    }
    return folders;
}

}  // namespace flickshelf
