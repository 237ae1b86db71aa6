#include "model/LibraryReadAhead.h"

#include "model/MovieFields.h"
#include "store/SqliteStoreOpening.h"

#include <utility>

namespace flickshelf {

std::unique_ptr<LibraryReadAhead> LibraryReadAhead::Start(const QString& dataFolder) {
    // The identity before and after the open: the connection is then to that file.
    const QString storeFile = StoreFilePath(dataFolder);
    const std::optional<FileIdentity> before = FileIdentityOf(storeFile);
    std::unique_ptr<SqliteKeyValueStore> reader =
        before ? OpenSqliteReadAhead(dataFolder, ListedValueNames()) : nullptr;
    if (!reader || FileIdentityOf(storeFile) != before) {
        return nullptr;
    }
    return std::make_unique<LibraryReadAhead>(std::move(reader), storeFile, *before);
}

LibraryReadAhead::LibraryReadAhead(std::unique_ptr<SqliteKeyValueStore> reader, QString storeFile,
                                   FileIdentity file)
    : reader_(std::move(reader)), storeFile_(std::move(storeFile)), file_(file) {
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
    // A damaged store replaced meanwhile is another file, which the version does not tell of.
    const bool unchanged = versionRead_ && reader_->DataVersion() == versionRead_ &&
                           FileIdentityOf(storeFile_) == file_;
    reader_.reset();
    std::optional<StoredEntries> entries = std::exchange(entries_, std::nullopt);
    if (!unchanged || !entries || !entries->valuesRead) {
        return std::nullopt;
    }
    return entries;
}

}  // namespace flickshelf
