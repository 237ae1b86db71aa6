#include "library/FolderEntries.h"

#include <QByteArrayView>
#include <QFile>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#else
#include <QDirIterator>
#include <QFileInfo>
#endif

namespace flickshelf {

#ifdef Q_OS_UNIX

namespace {

enum class Kind { Folder, File, Other };

// What the entry is after links, from the file system's own answer where it gives one.
Kind KindOf(const dirent& entry, const QByteArray& path, bool& isLink) {
    isLink = entry.d_type == DT_LNK;
    if (entry.d_type == DT_DIR) {
        return Kind::Folder;
    }
    if (entry.d_type == DT_REG) {
        return Kind::File;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return Kind::Other;
    }
    struct stat status {};
    if (entry.d_type == DT_UNKNOWN) {
        if (lstat(path.constData(), &status) != 0) {
            return Kind::Other;
        }
        isLink = S_ISLNK(status.st_mode);
    }
    if (stat(path.constData(), &status) != 0) {
        return Kind::Other;  // a link that leads nowhere
    }
    return S_ISDIR(status.st_mode)   ? Kind::Folder
           : S_ISREG(status.st_mode) ? Kind::File
                                     : Kind::Other;
}

}  // namespace

// readdir rather than QDirIterator: one pass that also sees the names Qt leaves out unsaid.
FolderEntries ListFolderEntries(const QString& folder) {
    FolderEntries listing;
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/')) {
        path.append('/');
    }
    const qsizetype folderLength = path.size();
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.constData()), closedir);
    if (!dir) {
        return listing;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith('.')) {
            continue;  // hidden, and "." and ".."
        }
        path.truncate(folderLength);
        path.append(name);
        bool isLink = false;
        const Kind kind = KindOf(*entry, path, isLink);
        if (kind == Kind::Other) {
            continue;
        }
        const bool isFolder = kind == Kind::Folder;
        FolderEntry found{QString::fromUtf8(name), isFolder, isFolder && isLink};
        (name.isValidUtf8() ? listing.entries : listing.unnamable).push_back(std::move(found));
    }
    return listing;
}

#else

FolderEntries ListFolderEntries(const QString& folder) {
    FolderEntries listing;
    QDirIterator it(folder, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const bool isFolder = info.isDir();
        listing.entries.push_back(
            {info.fileName(), isFolder, isFolder && (info.isSymLink() || info.isJunction())});
    }
    return listing;
}

#endif

}  // namespace flickshelf
