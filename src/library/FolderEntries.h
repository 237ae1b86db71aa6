#pragma once

#include <QString>
#include <QStringList>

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

// Lists `folder` in one pass; nothing when it cannot be listed.
FolderEntries ListFolderEntries(const QString& folder);

}  // namespace flickshelf
