/*
 * Identifies a folder and its last change from file system metadata, through Qt on Windows and
 * stat() elsewhere.
 */
#include "lookup/FolderStamp.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace flickshelf {

std::optional<FolderStamp> StampOfFolder(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.isDir()) {
        return std::nullopt;
    }
    // Milliseconds become whole seconds plus nanoseconds: 1500 gives 1 and 500000000.
    const qint64 changed = info.lastModified().toMSecsSinceEpoch();
    // The creation time takes the inode's place, and the device stays 0.
    return FolderStamp{0, info.birthTime().toMSecsSinceEpoch(), changed / 1000,
                       (changed % 1000) * 1000000};
#else
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return FolderStamp{static_cast<qint64>(info.st_dev), static_cast<qint64>(info.st_ino),
                       static_cast<qint64>(info.st_mtim.tv_sec),
                       static_cast<qint64>(info.st_mtim.tv_nsec)};
#endif
}

}  // namespace flickshelf
