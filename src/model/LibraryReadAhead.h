#pragma once

#include "model/LibraryPersistence.h"
#include "platform/FileIdentity.h"
#include "store/SqliteKeyValueStore.h"

#include <memory>
#include <optional>
#include <thread>

namespace flickshelf {

// The library's rebuild read on a thread of its own while the program starts: a connection of
// its own to the store file reads the list and every title and rating. The rebuild takes the
// entries only when the file is still the one read and nothing was committed to it since, so
// the library is exactly what a read at that moment gives.
class LibraryReadAhead {
public:
    // Starts reading the store file in `dataFolder`; null where it cannot be read so (see
    // OpenSqliteReadAhead).
    static std::unique_ptr<LibraryReadAhead> Start(const QString& dataFolder);

    // Starts the read through `reader`, a connection to `storeFile` (whose identity was `file`
    // when it was opened), which nothing else uses from now on.
    LibraryReadAhead(std::unique_ptr<SqliteKeyValueStore> reader, QString storeFile,
                     FileIdentity file);
    // Waits for the read.
    ~LibraryReadAhead();

    LibraryReadAhead(const LibraryReadAhead&) = delete;
    LibraryReadAhead& operator=(const LibraryReadAhead&) = delete;

    // Waits for the read and closes the connection. The entries when the read went through and
    // the store is unchanged since; nothing otherwise (the caller then reads the store itself),
    // and nothing on every later call.
    std::optional<StoredEntries> Take();

private:
    std::unique_ptr<SqliteKeyValueStore> reader_;
    QString storeFile_;
    FileIdentity file_;
    // Written by the thread, read after it was joined.
    std::optional<StoredEntries> entries_;
    std::optional<qint64> versionRead_;
    std::thread thread_;
};

}  // namespace flickshelf
