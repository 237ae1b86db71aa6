#include "lookup/StagedFile.h"

#include "lookup/LookupLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

const QString kTempPattern = u".poster-XXXXXX"_s;

bool SyncToDisk(int handle) {
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(handle))) != 0;
#else
    return ::fsync(handle) == 0;
#endif
}

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

#ifndef Q_OS_WIN
// A new name is on the disk only once its folder is: a file system without a journal keeps the
// folder's entries apart from the file flushed, and a record naming the poster, flushed later,
// could outlive the name (and the number be given to another poster). A folder that cannot be
// flushed leaves the name as durable as the file system makes it; the poster is kept.
void SyncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).path();
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0 || ::fsync(handle) != 0) {
        qCWarning(lcLookup) << "the poster folder" << folder << "was not flushed:" << ErrnoText();
    }
    if (handle >= 0) {
        ::close(handle);
    }
}
#endif

}  // namespace

StagedFile::StagedFile(const QString& folder, const QByteArray& bytes) : bytes_(bytes) {
    QTemporaryFile file(folder + kTempPattern);
    file.setAutoRemove(false);
    if (!file.open()) {
        error_ = file.errorString();
        return;
    }
    // Named before the flush (Qt may open the file unnamed until asked its name), so the flush
    // writes the file as linked into its folder.
    QString tempPath = file.fileName();
    const bool written = file.write(bytes) == bytes.size() && file.flush() &&
                         SyncToDisk(static_cast<int>(file.handle()));
    if (!written) {
        error_ = file.errorString().isEmpty() ? ErrnoText() : file.errorString();
        file.remove();
        return;
    }
    tempPath_ = std::move(tempPath);
}

StagedFile::~StagedFile() {
    if (!tempPath_.isEmpty()) {
        QFile::remove(tempPath_);
    }
}

Placement StagedFile::PlaceAs(const QString& path) {
    if (tempPath_.isEmpty()) {
        return Placement::Failed;
    }
#ifdef Q_OS_WIN
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(tempPath_.utf16()),
                    reinterpret_cast<const wchar_t*>(path.utf16()), MOVEFILE_WRITE_THROUGH)) {
        tempPath_.clear();
        return Placement::Placed;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return Placement::NameTaken;
    }
    return WriteInPlace(path);
#else
    const QByteArray from = QFile::encodeName(tempPath_);
    const QByteArray to = QFile::encodeName(path);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        tempPath_.clear();
        SyncFolderOf(path);
        return Placement::Placed;
    }
    if (errno == EEXIST) {
        return Placement::NameTaken;
    }
#endif
    // File systems without a rename that refuses to replace mostly link: a link is made only
    // under a free name as well.
    if (::link(from.constData(), to.constData()) == 0) {
        QFile::remove(tempPath_);
        tempPath_.clear();
        SyncFolderOf(path);
        return Placement::Placed;
    }
    if (errno == EEXIST) {
        return Placement::NameTaken;
    }
    return WriteInPlace(path);
#endif
}

// The last way, for file systems that neither rename without replacing nor link: the file is
// created under its name only when the name is free, then written.
Placement StagedFile::WriteInPlace(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            return Placement::NameTaken;
        }
        error_ = file.errorString();
        return Placement::Failed;
    }
    if (file.write(bytes_) != bytes_.size() || !file.flush() ||
        !SyncToDisk(static_cast<int>(file.handle()))) {
        error_ = file.errorString();
        file.remove();
        return Placement::Failed;
    }
    QFile::remove(tempPath_);
    tempPath_.clear();
#ifndef Q_OS_WIN
    SyncFolderOf(path);
#endif
    return Placement::Placed;
}

}  // namespace flickshelf
