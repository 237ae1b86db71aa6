/*
 * Answers questions about paths by asking Qt afresh at each call; an empty path gives false
 * without a lookup.
 */
#include "player/QtPlayerFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace flickshelf {

bool QtPlayerFiles::FolderExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool QtPlayerFiles::FileExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool QtPlayerFiles::IsExecutableFile(const QString& path) const {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString QtPlayerFiles::ProgramFolder() const {
    // Qt gives this folder with "/" on every platform; on Windows "C:/Apps" becomes "C:\Apps"
    // here.
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

}  // namespace flickshelf
