#pragma once

#include "store/SqliteStoreOpening.h"

#include <QString>
#include <QStringList>

namespace flickshelf::test {

// The values the movie list shows, which the program opens its store with.
inline const QStringList kListedValueNames = {QStringLiteral("title"), QStringLiteral("rating")};

// The root key path and a movie's key path of the layout, as literal texts, for tests of the raw
// store.
QString RootPath();
QString MoviePath(const QString& movieKey);

// Runs SQL on the store file through a connection of its own; true when it ran.
bool RunRawSql(const QString& dataFolder, const QString& sql);

// While alive, the process is subject to file permissions even when it runs as root, so tests
// can make a folder or file read-only with chmod.
class FilePermissionsEnforced {
public:
    FilePermissionsEnforced();
    ~FilePermissionsEnforced();
    FilePermissionsEnforced(const FilePermissionsEnforced&) = delete;
    FilePermissionsEnforced& operator=(const FilePermissionsEnforced&) = delete;

    bool Active() const { return active_; }

private:
    bool active_ = false;
    bool dropped_ = false;
};

}  // namespace flickshelf::test
