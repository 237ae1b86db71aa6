#pragma once

#include <QString>

namespace flickshelf {

// The file-system questions the player set-up asks.
class PlayerFiles {
public:
    virtual ~PlayerFiles() = default;

    // True when anything is found at the path: an existing folder, or a file of that name.
    virtual bool FolderExists(const QString& path) const = 0;
    // True when a plain file (not a folder) is found at the path; never for the empty path.
    virtual bool FileExists(const QString& path) const = 0;
    // True when a plain file at the path may be started as a program.
    virtual bool IsExecutableFile(const QString& path) const = 0;
    // The folder holding the program's executable, without a trailing separator.
    virtual QString ProgramFolder() const = 0;
};

}  // namespace flickshelf
