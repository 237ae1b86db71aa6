#pragma once

#include "player/PlayerFiles.h"

namespace flickshelf {

// The host file system through QFileInfo.
class QtPlayerFiles final : public PlayerFiles {
public:
    bool FolderExists(const QString& path) const override;
    bool FileExists(const QString& path) const override;
    bool IsExecutableFile(const QString& path) const override;
    QString ProgramFolder() const override;
};

}  // namespace flickshelf
