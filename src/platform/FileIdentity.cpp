/*
 * Identifies a file by its device and inode numbers, which together are unique among the files
 * existing at one time.
 */
#include "platform/FileIdentity.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace flickshelf {

std::optional<FileIdentity> FileIdentityOf(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    // Follows symbolic links, so a link has its target's identity.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino)};
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

}  // namespace flickshelf
