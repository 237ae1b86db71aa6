#pragma once

#include "model/LibraryPersistence.h"
#include "store/SqliteKeyValueStore.h"

#include <memory>
#include <optional>
#include <thread>

namespace flickshelf {

// The library's rebuild read on a thread of its own while the window is made: a connection of
// its own to the store (see OpenSqliteReadAhead) reads the list and every title and rating. The
// rebuild takes the entries only when nothing was committed to the store since they were read,
// so the library is exactly what a read at that moment gives.
class LibraryReadAhead {
public:
    // Starts the read through `reader`, which nothing else uses from now on.
    explicit LibraryReadAhead(std::unique_ptr<SqliteKeyValueStore> reader);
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
    // Written by the thread, read after it was joined.
    std::optional<StoredEntries> entries_;
    std::optional<qint64> versionRead_;
    std::thread thread_;
};

}  // namespace flickshelf
