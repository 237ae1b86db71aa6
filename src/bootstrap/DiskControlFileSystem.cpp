/*
 * Answers the component check's questions from the real disk. HostControlFileSystem asks for both
 * folders once and stores them in the object, so later calls return the same text.
 */
#include "bootstrap/DiskControlFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <windows.h>

#include <array>
#endif

namespace flickshelf {
namespace {

QString HostSystemDirectory() {
#ifdef Q_OS_WIN
    std::array<wchar_t, 32768> buffer{};
    const UINT length = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    // The call returns 0 on failure and the size it needs when the buffer is too short, so neither
    // case leaves a path to read.
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    return QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length));
#else
    return {};
#endif
}

}  // namespace

bool DiskControlFileSystem::ControlFileExists(const QString& path) const {
    if (path.isEmpty()) {
        return false;
    }
    // Any entry but a folder counts, a link that leads nowhere included.
    const QFileInfo info(path);
    return info.isSymLink() || (info.exists() && !info.isDir());
}

bool DiskControlFileSystem::WriteNewFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it at the path only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        // After cancelWriting, commit discards the temporary file and leaves the path untouched.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

DiskControlFileSystem HostControlFileSystem() {
    return DiskControlFileSystem(HostSystemDirectory(),
                                 QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

}  // namespace flickshelf
