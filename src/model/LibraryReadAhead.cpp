#include "model/LibraryReadAhead.h"

#include <utility>

namespace flickshelf {

LibraryReadAhead::LibraryReadAhead(std::unique_ptr<SqliteKeyValueStore> reader)
    : reader_(std::move(reader)) {
    if (!reader_) {
        return;
    }
    thread_ = std::thread([this] {
        // The version is read inside the read's snapshot, so that any commit after it shows.
        reader_->BeginBatch();
        const SettingsStore store(*reader_);
        entries_ = ReadStoredEntries(store);
        versionRead_ = reader_->DataVersion();
        reader_->EndBatch();
    });
}

LibraryReadAhead::~LibraryReadAhead() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::optional<StoredEntries> LibraryReadAhead::Take() {
    if (thread_.joinable()) {
        thread_.join();
    }
    if (!reader_) {
        return std::nullopt;
    }
    const bool unchanged = versionRead_ && reader_->DataVersion() == versionRead_;
    reader_.reset();
    std::optional<StoredEntries> entries = std::exchange(entries_, std::nullopt);
    if (!unchanged || !entries || !entries->valuesRead) {
        return std::nullopt;
    }
    return entries;
}

}  // namespace flickshelf
