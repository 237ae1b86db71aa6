#pragma once

#include "store/KeyValueStore.h"
#include "store/SqliteHandles.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace flickshelf {

// The KeyValueStore in one SQLite file: one row per key path in registry_keys, one row per value
// in registry_values, both matched through their case-folded columns. Texts are stored as UTF-8.
// Each write outside a batch is its own transaction, durable when it returns (WAL with
// synchronous=FULL). A write that fails on a writable store goes to the write failure handler.
// Open one through OpenSqliteStore.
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

    // The folder of the store file; empty for a store without a file.
    QString Folder() const;

private:
    // The folded form of the key path; a movie's values are read one after the other, so the last
    // one is remembered.
    const QByteArray& FoldedKeyPath(const QString& keyPath);
    // Inside a batch's transaction: the value from all values of the key, read in one go when
    // the key changes (one index range instead of a lookup per value).
    QString ReadFromKeyValues(const QByteArray& foldedPath, const QByteArray& foldedName);
    bool AddKeyAndAncestors(const QString& keyPath);
    bool AddKey(const QString& keyPath);
    bool StoreValue(const QString& keyPath, const QString& valueName, const QString& text);

    SqliteConnection db_;
    SqliteStatement readValue_;
    SqliteStatement readKey_;
    SqliteStatement hasKey_;
    SqliteStatement begin_;
    SqliteStatement beginImmediate_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
    SqliteStatement addKey_;       // null when read-only
    SqliteStatement upsertValue_;  // null when read-only
    int batchDepth_ = 0;
    QString lastKeyPath_;
    QByteArray lastFoldedKeyPath_;
    struct KeyValue {
        QByteArray foldedName;
        QString text;
    };
    // The values of lastKeyPath_ while keyValuesLoaded_, within one batch.
    std::vector<KeyValue> keyValues_;
    bool keyValuesLoaded_ = false;
};

}  // namespace flickshelf
