#pragma once

#include <QString>

#include <optional>

namespace flickshelf {

// What a folder's own entry says of it: which folder it is and when its list of names last
// changed. Two equal stamps mean, as far as the file system can tell, the same names inside.
struct FolderStamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    friend bool operator==(const FolderStamp&, const FolderStamp&) = default;
};

// The stamp of the folder at `path`; nothing when it is not an existing folder.
std::optional<FolderStamp> StampOfFolder(const QString& path);

}  // namespace flickshelf
