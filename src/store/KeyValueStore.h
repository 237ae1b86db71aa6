#pragma once

#include "store/JoinedList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace flickshelf {

// A per-user store of named text values in keys addressed by a "\"-separated key path, as the
// registry below the current user's root. Key paths and value names match without regard to
// letter case. Implementations never report an error to the caller: a failed read is the empty
// text, a failed write leaves the store as it was and is told to the write failure handler.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The string value `valueName` of the key `keyPath`. An absent key, an absent value and a
    // value of another type all read as the empty text; the text ends before its first NUL.
    // Reading never creates a key.
    virtual QString RegistryReadString(const QString& keyPath, const QString& valueName) = 0;

    // The UTF-8 of RegistryReadString's text as the backend holds it, when that is valid UTF-8,
    // so that a long list is split without a text of the whole first; nothing when it is not or
    // the backend cannot tell (the default).
    virtual std::optional<QByteArray> RegistryReadUtf8(const QString& keyPath,
                                                       const QString& valueName) {
        Q_UNUSED(keyPath);
        Q_UNUSED(valueName);
        return std::nullopt;
    }

    // Stores `text` as the string value `valueName` of the key `keyPath`, creating the key and
    // every missing key on its path, replacing an earlier value of any type whole.
    virtual void RegistryWriteString(const QString& keyPath, const QString& valueName,
                                     const QString& text) = 0;

    // Stores the joined list of `entries` (store/JoinedList.h) as RegistryWriteString would
    // store it. A backend may write it without making the joined text first (the scan writes the
    // paths of all the movies it added); this one joins them and writes the text.
    virtual void RegistryWriteJoinedList(const QString& keyPath, const QString& valueName,
                                         const QList<QStringView>& entries);

    // The string values `valueNames` of every key `parentKeyPath` + "\" + subKeyNames[i], each
    // as RegistryReadString reads it, in one list: those of sub-key i at i * valueNames.size()
    // on, in the order of `valueNames`. A backend may read them in one pass (the library rebuild
    // reads the listed values of every movie); this one makes the keyed reads in one batch.
    virtual QStringList RegistryReadStrings(const QString& parentKeyPath,
                                            const QList<QStringView>& subKeyNames,
                                            const QStringList& valueNames);

    // Takes one value of a bulk read: the value valueNames[name] of the sub-key
    // subKeyNames[subKey], as RegistryReadString reads it.
    using StringSink = std::function<void(qsizetype subKey, qsizetype name, QString text)>;
    // The sub-key names of a bulk read, asked for when the read needs them, the same list at
    // every call and possibly from another thread. A backend that reads in one pass asks only
    // once it matches what it read, so the caller may still be making them meanwhile (the
    // rebuild splits the list of movies while the store reads).
    using SubKeyNames = std::function<const QList<QStringView>&()>;
    // RegistryReadStrings, handing each value to `take` as it is read instead of gathering them
    // in a list, in no set order; a value that reads as the empty text may be left out. False
    // when the read failed part way: what was handed over is then to be dropped, as a failed
    // read reads as the empty text.
    virtual bool RegistryReadStringsInto(const QString& parentKeyPath,
                                         const SubKeyNames& subKeyNames,
                                         const QStringList& valueNames, const StringSink& take);

    // Optional grouping of many calls (the library rebuild reads six values per movie): a backend
    // may serve the calls up to the matching EndBatch from one transaction. Writes made inside a
    // batch are durable when the outermost EndBatch returns. Batches nest. The default does
    // nothing, so every call stands alone. Use through KeyValueBatch.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    // Makes what only speeds up later reads and may take long in a large store (an index that a
    // store written by an earlier build lacks), so that the caller can show something first.
    // Every read gives the same values before and after; a store that cannot make it goes on
    // without it. Call outside a batch. The default has nothing to make.
    virtual void MakeReadIndexes() {}

    // Hears of every write that a writable store could not carry out (a full disk, an I/O
    // error), with the place the store lives in (its folder) and, where the backend can tell,
    // that there was no room for it. A store opened for reading only drops writes without a word:
    // that was said when it was opened.
    enum class WriteFailureCause { Other, DiskFull };
    using WriteFailureHandler = std::function<void(const QString& place, WriteFailureCause cause)>;
    void SetWriteFailureHandler(WriteFailureHandler handler) {
        writeFailureHandler_ = std::move(handler);
    }

protected:
    void ReportWriteFailure(const QString& place,
                            WriteFailureCause cause = WriteFailureCause::Other) const {
        if (writeFailureHandler_) {
            writeFailureHandler_(place, cause);
        }
    }

private:
    WriteFailureHandler writeFailureHandler_;
};

// Groups the store calls made during its lifetime into one batch.
class KeyValueBatch {
public:
    explicit KeyValueBatch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
    ~KeyValueBatch() { store_.EndBatch(); }
    KeyValueBatch(const KeyValueBatch&) = delete;
    KeyValueBatch& operator=(const KeyValueBatch&) = delete;

private:
    KeyValueStore& store_;
};

inline void KeyValueStore::RegistryWriteJoinedList(const QString& keyPath, const QString& valueName,
                                                   const QList<QStringView>& entries) {
    RegistryWriteString(keyPath, valueName, JoinViews(entries));
}

inline QStringList KeyValueStore::RegistryReadStrings(const QString& parentKeyPath,
                                                      const QList<QStringView>& subKeyNames,
                                                      const QStringList& valueNames) {
    const KeyValueBatch batch(*this);
    QStringList values;
    values.reserve(subKeyNames.size() * valueNames.size());
    QString keyPath = parentKeyPath + u'\\';
    const qsizetype parentLength = keyPath.size();
    for (const QStringView subKeyName : subKeyNames) {
        keyPath.truncate(parentLength);
        keyPath.append(subKeyName);
        for (const QString& valueName : valueNames) {
            values.append(RegistryReadString(keyPath, valueName));
        }
    }
    return values;
}

// Hands each value of a RegistryReadStrings list of `names` values a sub-key to `take`.
inline void HandOverEach(QStringList values, qsizetype names,
                         const KeyValueStore::StringSink& take) {
    for (qsizetype at = 0; at < values.size(); ++at) {
        take(at / names, at % names, std::move(values[at]));
    }
}

inline bool KeyValueStore::RegistryReadStringsInto(const QString& parentKeyPath,
                                                   const SubKeyNames& subKeyNames,
                                                   const QStringList& valueNames,
                                                   const StringSink& take) {
    HandOverEach(RegistryReadStrings(parentKeyPath, subKeyNames(), valueNames), valueNames.size(),
                 take);
    return true;
}

}  // namespace flickshelf
