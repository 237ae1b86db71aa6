/*
 * Lists one folder's entries, telling folders from files after links, with one ListFolderEntries
 * for Unix and one built on QDirIterator for the rest. On Unix the type that readdir gives settles
 * plain folders and files, and KindOfEntry turns to the file system for links and untold types.
 * `keepFile` is asked about files only, so folders are listed whatever it would say. The Unix side
 * puts names that are not valid UTF-8 into `unnamable`.
 */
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

EntryKind KindOfEntry(unsigned char dType, const char* path, bool& isLink) {
    isLink = dType == DT_LNK;
    if (dType == DT_DIR) {
        return EntryKind::Folder;
    }
    if (dType == DT_REG) {
        return EntryKind::File;
    }
    if (dType != DT_LNK && dType != DT_UNKNOWN) {
        return EntryKind::Other;
    }
    struct stat status {};
    // Where the listing gives no type, lstat looks at the entry itself; the stat below follows
    // links and could not tell that it was one.
    if (dType == DT_UNKNOWN) {
        if (lstat(path, &status) != 0) {
            return EntryKind::Other;
        }
        isLink = S_ISLNK(status.st_mode);
    }
    if (stat(path, &status) != 0) {
        return EntryKind::Other;  // a link that leads nowhere
    }
    return S_ISDIR(status.st_mode)   ? EntryKind::Folder
           : S_ISREG(status.st_mode) ? EntryKind::File
                                     : EntryKind::Other;
}

// readdir rather than QDirIterator: one pass that also sees the names Qt leaves out unsaid. A
// name is made a text only when its entry is kept, and a path only when the listing does not
// tell the entry's kind.
FolderEntries ListFolderEntries(const QString& folder, const KeepFile& keepFile) {
    FolderEntries listing;
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/')) {
        path.append('/');
    }
    const qsizetype folderLength = path.size();
    // The deleter closes the directory on every way out; unique_ptr does not call it for a null
    // pointer.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.constData()), closedir);
    if (!dir) {
        return listing;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith('.')) {
            continue;  // hidden, and "." and ".."
        }
        bool isLink = false;
        EntryKind kind = EntryKind::File;
        if (entry->d_type == DT_DIR) {
            kind = EntryKind::Folder;
        } else if (entry->d_type != DT_REG) {
            // Cuts off the name left by an earlier entry, so one buffer serves the whole listing.
            path.truncate(folderLength);
            path.append(name);
            kind = KindOfEntry(entry->d_type, path.constData(), isLink);
        }
        if (kind == EntryKind::Other || (kind == EntryKind::File && keepFile && !keepFile(name))) {
            continue;
        }
        const bool isFolder = kind == EntryKind::Folder;
        FolderEntry found{QString::fromUtf8(name), isFolder, isFolder && isLink};
        (name.isValidUtf8() ? listing.entries : listing.unnamable).push_back(std::move(found));
    }
    return listing;
}

#else

FolderEntries ListFolderEntries(const QString& folder, const KeepFile& keepFile) {
    FolderEntries listing;
    // Without QDir::Hidden the iterator passes over hidden entries, as the dot test does on Unix;
    // `unnamable` stays empty here.
    QDirIterator it(folder, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const bool isFolder = info.isDir();
        if (!isFolder && keepFile && !keepFile(info.fileName().toUtf8())) {
            continue;
        }
        listing.entries.push_back(
            {info.fileName(), isFolder, isFolder && (info.isSymLink() || info.isJunction())});
    }
    return listing;
}

#endif

}  // namespace flickshelf
