#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace flickshelf {

// One entry of a folder as the scan sees it.
struct FolderEntry {
    QString name;
    bool isFolder = false;  // a folder, or a link to one
    bool isLink = false;    // a link (or junction) to a folder
};

// The entries directly in a folder, in the order the file system gives them.
struct FolderEntries {
    // The sub-folders and the files (after links) that are not hidden. Devices, pipes, sockets
    // and links that lead nowhere are left out.
    std::vector<FolderEntry> entries;
    // Entries Qt cannot name, and so cannot open: names whose bytes are not valid UTF-8, given
    // with those bytes replaced (for a log), also not hidden ones.
    std::vector<FolderEntry> unnamable;
};

// Whether a listing keeps a file (after links), asked of its name as the file system gives it
// (UTF-8, perhaps not valid) before anything is made of it.
using KeepFile = std::function<bool(QByteArrayView name)>;

// Lists `folder` in one pass, keeping the files for which `keepFile` holds (every file when it
// is empty); nothing when the folder cannot be listed.
FolderEntries ListFolderEntries(const QString& folder, const KeepFile& keepFile = {});

#ifdef Q_OS_UNIX
// What a listed entry is after links: from the listing's own type (`dType`, a dirent's d_type)
// where it tells, else from the file system at `path`. `isLink` tells whether the entry itself
// is a link.
enum class EntryKind { Folder, File, Other };
EntryKind KindOfEntry(unsigned char dType, const char* path, bool& isLink);
#endif

}  // namespace flickshelf
