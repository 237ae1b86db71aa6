#pragma once

#include "store/KeyValueStore.h"
#include "store/SqliteHandles.h"

#include <QString>

namespace flickshelf {

// The KeyValueStore in one SQLite file: one row per key path in registry_keys, one row per value
// in registry_values, both matched through their case-folded columns. Texts are stored as UTF-8.
// Each write outside a batch is its own transaction, durable when it returns (WAL with
// synchronous=FULL). Open one through OpenSqliteStore.
class SqliteKeyValueStore final : public KeyValueStore {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Takes an open connection with the current schema. A null connection, or one whose
    // statements do not prepare, gives a store that reads the empty text and writes nothing.
    SqliteKeyValueStore(SqliteConnection db, Access access);

    QString RegistryReadString(const QString& keyPath, const QString& valueName) override;
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override;
    void BeginBatch() override;
    void EndBatch() override;

    // Whether the key exists (it was created by a write), matched without regard to case.
    bool HasKey(const QString& keyPath);
    bool IsWritable() const { return upsertValue_ != nullptr; }

private:
    bool AddKeyAndAncestors(const QString& keyPath);
    bool AddKey(const QString& keyPath);
    bool StoreValue(const QString& keyPath, const QString& valueName, const QString& text);

    SqliteConnection db_;
    SqliteStatement readValue_;
    SqliteStatement hasKey_;
    SqliteStatement begin_;
    SqliteStatement beginImmediate_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
    SqliteStatement addKey_;       // null when read-only
    SqliteStatement upsertValue_;  // null when read-only
    int batchDepth_ = 0;
};

}  // namespace flickshelf
