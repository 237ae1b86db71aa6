#pragma once

#include "bootstrap/ControlFileSystem.h"

#include <utility>

namespace flickshelf {

// The control check's file system on disk, with the system folder and the program's folder
// given; HostControlFileSystem gives the host system's own.
class DiskControlFileSystem final : public ControlFileSystem {
public:
    DiskControlFileSystem(QString systemDirectory, QString programFolder)
        : systemDirectory_(std::move(systemDirectory)), programFolder_(std::move(programFolder)) {}

    QString SystemDirectory() const override { return systemDirectory_; }
    QString ProgramFolder() const override { return programFolder_; }
    bool ControlFileExists(const QString& path) const override;
    bool WriteNewFile(const QString& path, const QByteArray& bytes) override;

private:
    QString systemDirectory_;
    QString programFolder_;
};

// The host's system folder (empty where the platform has none) and the program's folder.
DiskControlFileSystem HostControlFileSystem();

}  // namespace flickshelf
