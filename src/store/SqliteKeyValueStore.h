#pragma once

#include "store/KeyValueStore.h"
#include "store/SqliteHandles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    // The values named in `shownValueNames` are read through the index of shown values (see
    // AddReadIndexes), when the store has it.
    SqliteKeyValueStore(SqliteConnection db, Access access, const QStringList& shownValueNames);

    QString RegistryReadString(const QString& keyPath, const QString& valueName) override;
    std::optional<QByteArray> RegistryReadUtf8(const QString& keyPath,
                                               const QString& valueName) override;
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override;
    // Encodes the entries straight into the stored bytes.
    void RegistryWriteJoinedList(const QString& keyPath, const QString& valueName,
                                 const QList<QStringView>& entries) override;
    // In one pass over the index of shown values when every name is a shown value's and the
    // store has the index; the keyed reads otherwise.
    QStringList RegistryReadStrings(const QString& parentKeyPath,
                                    const QList<QStringView>& subKeyNames,
                                    const QStringList& valueNames) override;
    bool RegistryReadStringsInto(const QString& parentKeyPath, const SubKeyNames& subKeyNames,
                                 const QStringList& valueNames, const StringSink& take) override;
    void BeginBatch() override;
    void EndBatch() override;
    // Makes the index of shown values when the store lacks it and can be written; the reads of
    // shown values use it from then on. A failure (a full disk) is logged: the store stays
    // writable without it, and a later run makes it.
    void MakeReadIndexes() override;

    // Whether the key exists (it was created by a write), matched without regard to case.
    bool HasKey(const QString& keyPath);

    // True when the store's file keeps a write-ahead log: a connection that reads it and one that
    // writes it then never wait for each other.
    bool KeepsLog();
    // True when the shown values are read through their index (see RegistryReadStrings).
    bool ReadsShownValuesInOnePass() const { return readAllShownValues_ != nullptr; }
    // SQLite's data version: read twice on this connection, the two differ when another
    // connection committed in between. Inside a batch, that of the batch's snapshot. Nothing
    // when the store has no connection (it met damage) or the read failed.
    std::optional<qint64> DataVersion();

    // The folder of the store file; empty for a store without a file.
    QString Folder() const;
    // What a read or write that finds the file damaged gets: the connection to go on with (a new
    // store in place of the damaged file, or null for none) and the message for the user.
    struct Replacement {
        SqliteConnection db;
        QString userMessage;
    };
    // Called at most once per damaged connection, after it was closed: it keeps the damaged file
    // aside and starts a new store (see OpenSqliteStore), or gives none. The read that found the
    // damage gives the empty text; a write is made again in the new store. A read-only store
    // stays read-only with any connection it is given.
    void SetDamageRecovery(std::function<Replacement(const QString& detail)> recover) {
        recover_ = std::move(recover);
    }
    // Told the message of each replacement made during the run; it must not let events run
    // inside the store call (queue the message instead).
    void SetDamageNotice(std::function<void(const QString& userMessage)> notice) {
        notice_ = std::move(notice);
    }

private:
    void PrepareStatements(Access access);
    // The reads through the index of shown values; left null where the store lacks the index.
    void PrepareShownValueReads();
    // True when every name is a shown value's and the store has the index; `foldedNames` gets
    // the names folded.
    bool CanReadInOnePass(const QStringList& valueNames,
                          std::vector<QByteArray>& foldedNames) const;
    // The values of every sub-key in one pass over the index of shown values; false when the
    // read failed part way. The sub-keys are asked for after the scan of the index.
    bool ReadShownValuesInOnePass(const QString& parentKeyPath, const SubKeyNames& subKeyNames,
                                  const std::vector<QByteArray>& foldedNames,
                                  const StringSink& take);
    // Steps `statement`, a keyed read of one value, with the folded key path and value name
    // bound (they outlive the step) and hands the value's UTF-8 (up to its first NUL, empty for
    // another type) to `take` when the value exists. Damage is met as by every read.
    void ReadValueRow(sqlite3_stmt* statement, const QByteArray& foldedPath,
                      const QByteArray& foldedName,
                      const std::function<void(std::string_view utf8)>& take);
    // True when `rc` tells of a damaged file; the store then goes on with the replacement.
    bool ReplacedWhenDamaged(int rc);
    // The folded form of the key path; a movie's values are read one after the other, so the last
    // one is remembered.
    const QByteArray& FoldedKeyPath(const QString& keyPath);
    // Inside a batch's transaction: the value from all values of the key, read in one go at the
    // key's second value read (one index range instead of a lookup per value).
    QString ReadFromKeyValues(const QByteArray& foldedPath, const QByteArray& foldedName);
    // Each gives the result code of its last step: SQLITE_DONE when it ran through.
    int AddKeyAndAncestors(const QString& keyPath);
    int AddKey(const QString& keyPath);
    int StoreValue(const QString& keyPath, const QString& valueName, const QByteArray& utf8);
    // RegistryWriteString of the text whose UTF-8 is `utf8`.
    void WriteValue(const QString& keyPath, const QString& valueName, const QByteArray& utf8);

    SqliteConnection db_;
    Access access_;
    SqliteStatement readValue_;
    QStringList shownValueNames_;
    std::string readShownValueSql_;
    std::string readAllShownValuesSql_;
    std::vector<QByteArray> foldedShownNames_;
    SqliteStatement readShownValue_;      // null where the store has no index of shown values
    SqliteStatement readAllShownValues_;  // null with readShownValue_
    SqliteStatement readKey_;
    SqliteStatement hasKey_;
    SqliteStatement begin_;
    SqliteStatement beginImmediate_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
    SqliteStatement addKey_;       // null when read-only
    SqliteStatement upsertValue_;  // null when read-only
    int batchDepth_ = 0;
    // A write of the open batch failed: the batch was rolled back and makes no more writes.
    bool batchWriteFailed_ = false;
    WriteFailureCause batchFailureCause_ = WriteFailureCause::Other;
    QString lastKeyPath_;
    QByteArray lastFoldedKeyPath_;
    QString lastParentPath_;
    QByteArray lastFoldedParentPath_;
    struct KeyValue {
        QByteArray foldedName;
        QString text;
    };
    // The values of lastKeyPath_ while keyValuesLoaded_, within one batch.
    std::vector<KeyValue> keyValues_;
    bool keyValuesLoaded_ = false;
    // A value of lastKeyPath_ was read alone in this batch: the next one loads them all.
    bool keyReadOnce_ = false;
    std::function<Replacement(const QString& detail)> recover_;
    std::function<void(const QString& userMessage)> notice_;
};

}  // namespace flickshelf
